/*
 * Keeps media time as a base position plus the steady-clock time elapsed since m_startedAt while
 * running. A mutex guards this state, so GetTime may be called from other threads.
 */
#include "platform/dshow/MediaClock.h"

void *CMediaClock::getInterface(REFIID iid) {
  return iid == IID_IReferenceClock ? static_cast<IReferenceClock *>(this) : nullptr;
}

// The caller holds m_lock. Counts in 100 ns units: 1 ms is 1,000,000 ns, which adds 10,000.
REFERENCE_TIME CMediaClock::nowLocked() const {
  if (!m_running) return m_base;
  const auto elapsed = std::chrono::steady_clock::now() - m_startedAt;
  return m_base + std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100;
}

HRESULT CMediaClock::GetTime(REFERENCE_TIME *time) {
  if (!time) return E_POINTER;
  std::lock_guard lock(m_lock);
  *time = nowLocked();
  return S_OK;
}

void CMediaClock::setPosition(REFERENCE_TIME mediaTime) {
  std::lock_guard lock(m_lock);
  m_base = mediaTime;
  m_startedAt = std::chrono::steady_clock::now();
}

void CMediaClock::start() {
  std::lock_guard lock(m_lock);
  // Restarting a running clock would lose the time elapsed since m_startedAt.
  if (m_running) return;
  m_startedAt = std::chrono::steady_clock::now();
  m_running = true;
}

void CMediaClock::pause() {
  std::lock_guard lock(m_lock);
  // Must come before m_running is cleared, since a stopped clock reports just m_base.
  m_base = nowLocked();
  m_running = false;
}
