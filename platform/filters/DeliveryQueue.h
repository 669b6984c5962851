#pragma once

#include "platform/dshow/BasePin.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// The name of a graph's streaming threads (the demuxer's, each pin's delivery),
// which a wait on the graph's work looks at (ProcessWork::SampleOfThreads).
inline constexpr char kStreamingThreadName[] = "snv-stream";

// Delivers one output pin's samples on its own thread, so a renderer waiting
// for its presentation time holds up only its own stream while the demuxer
// goes on feeding the others. The queue is bounded generously by media time
// and by count; end-of-stream follows the samples in order. A sound renderer
// downstream raises the thread to the sound device's priority as it takes the
// first sample (SdlDevices): the queue then tells the demuxer so.
class CDeliveryQueue {
 public:
  explicit CDeliveryQueue(CBasePin *pin) : m_pin(pin) {}
  ~CDeliveryQueue();
  CDeliveryQueue(const CDeliveryQueue &) = delete;
  CDeliveryQueue &operator=(const CDeliveryQueue &) = delete;

  void start();
  // Waits while the queue is full; false once the queue is cancelled.
  bool push(ComPtr<IMediaSample> sample);
  void pushEndOfStream();
  // Drops what is queued and wakes every waiter; join() then ends the thread
  // (a sample inside the peer's Receive returns once the peer flushes).
  void cancel();
  void join();
  // Start time of the last timed sample handed to the pin.
  int64_t lastDelivered() const { return m_lastDelivered; }
  // Its thread feeds a sound device.
  bool feedsDevice() const { return m_feedsDevice; }

 private:
  struct Item {
    ComPtr<IMediaSample> sample;  // none: end of stream
    int64_t duration = 0;
  };
  bool full() const;
  bool halfEmpty() const;
  void run();

  CBasePin *m_pin;
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<Item> m_items;
  int64_t m_queuedDuration = 0;
  bool m_cancelled = false;
  bool m_producerWaits = false;
  bool m_consumerWaits = false;
  std::atomic<int64_t> m_lastDelivered{0};
  std::atomic<bool> m_feedsDevice{false};
};
