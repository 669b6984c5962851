#include "export/convert/EngineBlockQueue.h"

#include <cstring>

void EngineBlockQueue::Open() {
  std::lock_guard lock(lock_);
  first_ = 0;
  filled_ = 0;
  finished_ = false;
  abandoned_ = false;
  mainWaits_ = false;
  decoderWaits_ = false;
}

bool EngineBlockQueue::Push(const char *bytes, qint64 count, qint64 positionMs) {
  int slot;
  {
    std::unique_lock lock(lock_);
    decoderWaits_ = true;
    freedOne_.wait(lock, [this] { return abandoned_ || filled_ < kSlots; });
    decoderWaits_ = false;
    if (abandoned_) return false;
    slot = (first_ + filled_) % kSlots;
  }
  // The slot is the decoder's alone until it is counted as filled.
  Block &block = slots_[size_t(slot)];
  block.bytes.assign(bytes, bytes + qMax<qint64>(count, 0));
  block.positionMs = positionMs;
  std::lock_guard lock(lock_);
  ++filled_;
  if (mainWaits_ && filled_ >= kWakeBlocks) filledOne_.notify_one();
  return !abandoned_;
}

void EngineBlockQueue::Finish() {
  std::lock_guard lock(lock_);
  finished_ = true;
  filledOne_.notify_one();
}

const EngineBlockQueue::Block *EngineBlockQueue::Front() {
  std::unique_lock lock(lock_);
  if (filled_ == 0 && !finished_ && !abandoned_) {
    mainWaits_ = true;
    filledOne_.wait(lock, [this] { return abandoned_ || finished_ || filled_ >= kWakeBlocks; });
    mainWaits_ = false;
  }
  if (abandoned_ || filled_ == 0) return nullptr;
  return &slots_[size_t(first_)];
}

void EngineBlockQueue::Pop() {
  std::lock_guard lock(lock_);
  if (filled_ == 0) return;
  first_ = (first_ + 1) % kSlots;
  --filled_;
  if (decoderWaits_ && filled_ <= kSlots - kWakeBlocks) freedOne_.notify_one();
}

void EngineBlockQueue::Abandon() {
  std::lock_guard lock(lock_);
  abandoned_ = true;
  freedOne_.notify_one();
  filledOne_.notify_one();
}
