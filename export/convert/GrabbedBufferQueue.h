#pragma once

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>

class TQzDxWriter_Base;

// Hands the grabbed buffers from the graph's streaming threads to the main
// thread, which runs the writers. Bounded: a streaming thread waits while the
// queue is full, so decoding never runs far ahead of the writers; closing the
// queue releases it and drops whatever comes later.
class GrabbedBufferQueue {
 public:
  struct Item {
    TQzDxWriter_Base *writer;
    QByteArray data;
    double seconds;
    // Where its sound ends, in media seconds, when the branch can tell (whole
    // compressed frames); below 0 otherwise.
    double end = -1;
  };

  static constexpr qint64 kCapacityBytes = 4 * 1024 * 1024;
  // The main thread is woken once this much waits (or the queue is full);
  // smaller amounts are picked up by its polling.
  static constexpr qint64 kWakeBytes = 256 * 1024;

  // Streaming thread: copies the buffer in; false when the queue was closed.
  bool Push(TQzDxWriter_Base *writer, const char *data, qint64 bytes, double seconds,
            double end = -1);

  // Main thread: takes everything queued.
  std::deque<Item> TakeAll();
  // Main thread: waits until enough data waits, the queue closes, or the time passes.
  void WaitForData(int timeoutMs);

  // Opens the queue for a run, empty.
  void Open();
  // Drops further pushes and releases a waiting streaming thread.
  void Close();
  void Clear();
  bool Empty() const;

 private:
  mutable std::mutex lock_;
  std::condition_variable space_;
  std::condition_variable data_;
  std::deque<Item> items_;
  qint64 bytes_ = 0;
  bool open_ = false;
};
