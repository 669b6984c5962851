/*
 * A ring between one filling and one taking thread, with a single mutex over its counts and flags.
 * The bytes themselves are written and read outside the lock: a slot belongs to the decoder until
 * Commit counts it, and to the main thread until Pop gives it back. Each Commit therefore needs a
 * successful Reserve before it, and Finish comes after the last one.
 */
#include "export/convert/EngineBlockQueue.h"

#include <algorithm>

// 512 slots give a wake step of 128; under 8 slots it is 1, since a step of 0 would let Front's
// wait end on an empty ring.
EngineBlockQueue::EngineBlockQueue(int ring)
    : wakeBlocks_(std::max(1, ring / 4)), slots_(size_t(std::max(1, ring))) {}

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
  if (!waitForSlot()) return false;
  slots_[size_t(reserved_)].bytes.assign(bytes, bytes + qMax<qint64>(count, 0));
  return Commit(count, positionMs);
}

char *EngineBlockQueue::Reserve(qint64 count) {
  if (!waitForSlot()) return nullptr;
  // Its room is kept from block to block.
  std::vector<char> &bytes = slots_[size_t(reserved_)].bytes;
  bytes.resize(size_t(qMax<qint64>(count, 1)));
  return bytes.data();
}

bool EngineBlockQueue::waitForSlot() {
  const int ring = int(slots_.size());
  std::unique_lock lock(lock_);
  decoderWaits_ = true;
  freedOne_.wait(lock, [this, ring] { return abandoned_ || filled_ < ring; });
  decoderWaits_ = false;
  if (abandoned_) return false;
  // The slot is the decoder's alone until it is counted as filled.
  reserved_ = (first_ + filled_) % ring;
  return true;
}

bool EngineBlockQueue::Commit(qint64 count, qint64 positionMs) {
  Block &block = slots_[size_t(reserved_)];
  // Can only shorten the block: after Reserve(100), a count of 60 keeps 60 bytes and 200 keeps
  // 100.
  block.bytes.resize(size_t(std::clamp<qint64>(count, 0, qint64(block.bytes.size()))));
  block.positionMs = positionMs;
  std::lock_guard lock(lock_);
  ++filled_;
  if (mainWaits_ && filled_ >= wakeBlocks_) filledOne_.notify_one();
  return !abandoned_;
}

void EngineBlockQueue::Finish() {
  std::lock_guard lock(lock_);
  finished_ = true;
  filledOne_.notify_one();
}

const EngineBlockQueue::Block *EngineBlockQueue::Front() {
  std::unique_lock lock(lock_);
  // A block already there is taken at once; only an empty ring makes this side wait for a whole
  // wake step, or for Finish, which lets a smaller remainder through.
  if (filled_ == 0 && !finished_ && !abandoned_) {
    mainWaits_ = true;
    filledOne_.wait(lock, [this] { return abandoned_ || finished_ || filled_ >= wakeBlocks_; });
    mainWaits_ = false;
  }
  if (abandoned_ || filled_ == 0) return nullptr;
  return &slots_[size_t(first_)];
}

void EngineBlockQueue::Pop() {
  std::lock_guard lock(lock_);
  if (filled_ == 0) return;
  const int ring = int(slots_.size());
  // The sum of first_ and filled_ stays the same round the ring, so a slot reserved before this
  // call is still the next one to be counted.
  first_ = (first_ + 1) % ring;
  --filled_;
  if (decoderWaits_ && filled_ <= ring - wakeBlocks_) freedOne_.notify_one();
}

void EngineBlockQueue::Abandon() {
  std::lock_guard lock(lock_);
  abandoned_ = true;
  freedOne_.notify_one();
  filledOne_.notify_one();
}
