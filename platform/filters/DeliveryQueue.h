#pragma once

#include "platform/dshow/BasePin.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// Delivers one output pin's samples on its own thread, so a renderer waiting
// for its presentation time holds up only its own stream while the demuxer
// goes on feeding the others. The queue is bounded generously by media time
// and by count; end-of-stream follows the samples in order. The thread of a
// sound stream feeds the sound device, at that device's priority.
class CDeliveryQueue {
 public:
  CDeliveryQueue(CBasePin *pin, bool feedsSound) : m_pin(pin), m_feedsSound(feedsSound) {}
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

 private:
  struct Item {
    ComPtr<IMediaSample> sample;  // none: end of stream
    int64_t duration = 0;
  };
  bool full() const;
  bool halfEmpty() const;
  void run();

  CBasePin *m_pin;
  bool m_feedsSound;
  std::thread m_thread;
  std::mutex m_lock;
  std::condition_variable m_changed;
  std::deque<Item> m_items;
  int64_t m_queuedDuration = 0;
  bool m_cancelled = false;
  bool m_producerWaits = false;
  bool m_consumerWaits = false;
  std::atomic<int64_t> m_lastDelivered{0};
};
