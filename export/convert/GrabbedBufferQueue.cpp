/*
 * Queues copies of buffers under one mutex, with two condition variables: space_ holds pushers
 * back while the queue is full, data_ wakes the taker. The queue starts closed, so Open must come
 * before Push takes anything in.
 */
#include "export/convert/GrabbedBufferQueue.h"

#include <chrono>

bool GrabbedBufferQueue::Push(TQzDxWriter_Base *writer, const char *data, qint64 bytes,
                              double seconds, double end) {
  QByteArray copy(data, qsizetype(bytes));
  std::unique_lock lock(lock_);
  // The level is tested before the buffer is added, so one push may pass the capacity: with
  // 4194303 bytes waiting, 65536 more still go in, and an oversized buffer does not wait on an
  // empty queue.
  space_.wait(lock, [&] { return !open_ || bytes_ < kCapacityBytes; });
  if (!open_) return false;
  bytes_ += bytes;
  items_.push_back({writer, std::move(copy), seconds, end});
  if (bytes_ >= kWakeBytes) data_.notify_one();
  return true;
}

std::deque<GrabbedBufferQueue::Item> GrabbedBufferQueue::TakeAll() {
  std::deque<Item> taken;
  {
    std::lock_guard lock(lock_);
    taken.swap(items_);
    bytes_ = 0;
  }
  space_.notify_all();
  return taken;
}

void GrabbedBufferQueue::WaitForData(int timeoutMs) {
  std::unique_lock lock(lock_);
  data_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                 [&] { return !open_ || bytes_ >= kWakeBytes; });
}

void GrabbedBufferQueue::Open() {
  std::lock_guard lock(lock_);
  items_.clear();
  bytes_ = 0;
  open_ = true;
}

void GrabbedBufferQueue::Close() {
  {
    std::lock_guard lock(lock_);
    open_ = false;
  }
  space_.notify_all();
  data_.notify_all();
}

void GrabbedBufferQueue::Clear() {
  {
    std::lock_guard lock(lock_);
    items_.clear();
    bytes_ = 0;
  }
  space_.notify_all();
}

bool GrabbedBufferQueue::Empty() const {
  std::lock_guard lock(lock_);
  return items_.empty();
}
