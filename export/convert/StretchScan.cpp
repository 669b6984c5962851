/*
 * Cuts incoming sound into stretches, scans them on worker threads and joins the results in order.
 * Bytes gather in filling_ through Add, or Room then Added; a full stretch goes by dispatch into
 * stretches_, where work takes it, scans it with a copy of setup_ and calls handOver for the
 * consumer. lock_ guards the deque, its counters and the spare buffers, while filling_ and
 * lastTail_ belong to the adding thread. Finish must come last: it sends the short remainder,
 * waits, and appends each scan to the target.
 */
#include "export/convert/StretchScan.h"

#include <algorithm>
#include <cstring>

StretchScan::~StretchScan() { stop(); }

int StretchScan::SpareThreads() {
  const int cpus = int(std::thread::hardware_concurrency());
  return std::clamp(cpus - 2, 1, 4);
}

void StretchScan::Start(TwaveVolumeFrame &target, int threads, Consumer inOrder) {
  stop();
  target_ = &target;
  inOrder_ = std::move(inOrder);
  setup_.SampleRate = target.SampleRate;
  setup_.Stride = target.Stride;
  setup_.Offset = target.Offset;
  setup_.ByteIndex = target.ByteIndex;
  setup_.FrameSize = target.FrameSize;
  setup_.Reference = target.Reference;
  setup_.FrameCount = 0;  // a stretch's frames grow as they come
  const qint64 frameBytes = qint64(std::max(target.Stride, 1)) * std::max(target.FrameSize, 1);
  stretchBytes_ = kStretchFrames * frameBytes;
  warmUpBytes_ = kWarmUpFrames * frameBytes;
  filling_ = freshStretch();
  filled_ = 0;
  lastTail_.clear();
  stopping_ = false;
  most_ = size_t(2 * std::max(threads, 1));
  for (int i = 0; i < std::max(threads, 1); ++i) threads_.emplace_back([this] { work(); });
}

void StretchScan::Add(const char *data, qint64 bytes) {
  if (!target_) return;
  while (bytes > 0) {
    qint64 room = 0;
    char *to = Room(&room);
    const qint64 take = std::min(bytes, room);
    std::memcpy(to, data, size_t(take));
    Added(take);
    data += take;
    bytes -= take;
  }
}

char *StretchScan::Room(qint64 *bytes) {
  *bytes = stretchBytes_ - filled_;
  return filling_.data() + filled_;
}

void StretchScan::Added(qint64 bytes) {
  if (!target_) return;
  filled_ += std::clamp<qint64>(bytes, 0, stretchBytes_ - filled_);
  // Sent at once when full, so after Start Room has at least one free byte and the loop in Add
  // gets on.
  if (filled_ == stretchBytes_) dispatch();
}

// The stretch being filled goes to the threads, with the end of the one
// before it to warm up on.
void StretchScan::dispatch() {
  if (filled_ == 0) return;
  filling_.resize(filled_);  // keeps its room
  // Taken before the sound moves away. With 4000-byte frames a full stretch is 1024000 bytes and
  // its tail the last 32000.
  QByteArray tail = filling_.right(warmUpBytes_);
  {
    std::unique_lock lock(lock_);
    // pending_ also counts the stretches being scanned: with 4 threads, a ninth unfinished one has
    // to wait.
    changed_.wait(lock, [this] { return pending_ < most_; });
    stretches_.push_back({std::move(lastTail_), std::move(filling_), {}});
    ++pending_;
  }
  changed_.notify_all();
  lastTail_ = std::move(tail);
  filling_ = freshStretch();
  filled_ = 0;
}

QByteArray StretchScan::freshStretch() {
  QByteArray room;
  {
    std::lock_guard lock(lock_);
    if (!spare_.empty()) {
      room = std::move(spare_.back());
      spare_.pop_back();
    }
  }
  room.resize(stretchBytes_);  // keeps its room; the new bytes are not set
  return room;
}

void StretchScan::work() {
  for (;;) {
    Stretch *stretch = nullptr;
    {
      std::unique_lock lock(lock_);
      changed_.wait(lock, [this] { return stopping_ || next_ < stretches_.size(); });
      if (stopping_) return;
      stretch = &stretches_[next_++];  // a deque's elements stay where they are
    }
    TwaveVolumeFrame &scan = stretch->scanned;
    scan = setup_;
    scan.Reset();
    if (!stretch->warmUp.isEmpty())
      scan.WarmUp(stretch->warmUp.constData(), stretch->warmUp.size());
    scan.AddSamples(stretch->sound.constData(), stretch->sound.size());
    stretch->warmUp = QByteArray();
    {
      std::unique_lock lock(lock_);
      stretch->done = true;
      --pending_;
      handOver(lock);
    }
    changed_.notify_all();
  }
}

void StretchScan::handOver(std::unique_lock<std::mutex> &lock) {
  // The thread already handing over looks at the deque again after each call, so it picks up what
  // was finished meanwhile. If stretch 1 is scanned before stretch 0, nothing goes out until 0 is
  // done, and then both go in turn.
  if (handing_) return;
  handing_ = true;
  while (handed_ < stretches_.size() && stretches_[handed_].done && !stopping_) {
    Stretch &stretch = stretches_[handed_];  // a deque's elements stay where they are
    if (inOrder_) {
      lock.unlock();
      inOrder_(stretch.sound.constData(), stretch.sound.size());
      lock.lock();
    }
    spare_.push_back(std::move(stretch.sound));
    stretch.sound = QByteArray();
    ++handed_;
  }
  handing_ = false;
}

void StretchScan::Finish() {
  if (!target_) return;
  dispatch();
  {
    std::unique_lock lock(lock_);
    // pending_ reaches 0 before the consumer has had the last stretches, so the handing over is
    // waited for too.
    changed_.wait(lock,
                  [this] { return pending_ == 0 && !handing_ && handed_ == stretches_.size(); });
  }
  TwaveVolumeFrame &target = *target_;
  std::deque<Stretch> scanned;
  {
    std::lock_guard lock(lock_);
    // Moved out first because stop clears stretches_; it also nulls target_, hence the reference
    // taken above.
    scanned.swap(stretches_);
  }
  stop();
  for (Stretch &stretch : scanned) target.Append(std::move(stretch.scanned));
}

void StretchScan::stop() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread &thread : threads_) thread.join();
  threads_.clear();
  stretches_.clear();
  spare_.clear();
  next_ = 0;
  pending_ = 0;
  handed_ = 0;
  handing_ = false;
  target_ = nullptr;
}
