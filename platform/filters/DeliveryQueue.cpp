#include "platform/filters/DeliveryQueue.h"

#include "platform/filters/SdlDevices.h"
#include "platform/win/ProcessWork.h"

namespace {
// A few seconds of media covers any lag of the audio behind the packets read
// (tempo processing holds back blocks); the count bounds streams of tiny packets.
constexpr int64_t kMaxQueued100ns = 30000000;
constexpr size_t kMaxQueuedSamples = 600;
}  // namespace

CDeliveryQueue::~CDeliveryQueue() {
  cancel();
  join();
}

void CDeliveryQueue::start() {
  {
    std::lock_guard lock(m_lock);
    m_cancelled = false;
  }
  m_lastDelivered = 0;  // a new segment: nothing of it delivered yet
  m_thread = std::thread([this] { run(); });
}

bool CDeliveryQueue::full() const {
  return m_items.size() >= kMaxQueuedSamples || m_queuedDuration >= kMaxQueued100ns;
}

bool CDeliveryQueue::halfEmpty() const {
  return m_items.size() <= kMaxQueuedSamples / 2 && m_queuedDuration <= kMaxQueued100ns / 2;
}

// Each side wakes the other only when it waits, and a full queue lets its
// producer go on only once it is half empty: one wake-up per packet costs as
// much as decoding the packet.
bool CDeliveryQueue::push(ComPtr<IMediaSample> sample) {
  REFERENCE_TIME start = 0, stop = 0;
  const int64_t duration = sample->GetTime(&start, &stop) == S_OK ? stop - start : 0;
  std::unique_lock lock(m_lock);
  if (full()) {
    m_producerWaits = true;
    m_changed.wait(lock, [this] { return m_cancelled || halfEmpty(); });
    m_producerWaits = false;
  }
  if (m_cancelled) return false;
  m_items.push_back({std::move(sample), duration});
  m_queuedDuration += duration;
  if (m_consumerWaits) m_changed.notify_all();
  return true;
}

void CDeliveryQueue::pushEndOfStream() {
  std::lock_guard lock(m_lock);
  if (m_cancelled) return;
  m_items.push_back({});
  m_changed.notify_all();
}

void CDeliveryQueue::cancel() {
  std::lock_guard lock(m_lock);
  m_cancelled = true;
  m_items.clear();
  m_queuedDuration = 0;
  m_changed.notify_all();
}

void CDeliveryQueue::join() {
  if (m_thread.joinable()) m_thread.join();
}

void CDeliveryQueue::run() {
  ProcessWork::NameThisThread(kStreamingThreadName);
  for (;;) {
    Item item;
    {
      std::unique_lock lock(m_lock);
      if (m_items.empty() && !m_cancelled) {
        m_consumerWaits = true;
        m_changed.wait(lock, [this] { return m_cancelled || !m_items.empty(); });
        m_consumerWaits = false;
      }
      if (m_cancelled) return;
      item = std::move(m_items.front());
      m_items.pop_front();
      m_queuedDuration -= item.duration;
      if (m_producerWaits && halfEmpty()) m_changed.notify_all();
    }
    if (!item.sample) {
      m_pin->deliverEndOfStream();
      continue;
    }
    REFERENCE_TIME start = 0, stop = 0;
    if (item.sample->GetTime(&start, &stop) == S_OK) m_lastDelivered = start;
    m_pin->deliver(item.sample.get());
    if (!m_feedsDevice && RunsAtAudioDevicePriority()) m_feedsDevice = true;
  }
}
