/*
 * Paces a stream against the filter state and the clock, and reports its end. The streaming thread
 * enters through receive or endOfStream and sleeps on m_wake; Stop, Pause, Run and beginFlush
 * change the state under m_lock and notify it. Each wait then checks again whether it may go on,
 * must keep waiting or has to give up. The flags for readiness and end of stream are reset by a
 * stop, a flush or a pause from stopped.
 */
#include "platform/dshow/BaseRenderer.h"

#include <chrono>

CBaseRenderer::CBaseRenderer(const CLSID &clsid, std::u16string name)
    : CBaseFilter(clsid, std::move(name)), m_in(addPin(u"In", PINDIR_INPUT)) {}

void *CBaseRenderer::getInterface(REFIID iid) {
  if (iid == IID_IStreamPosition) return static_cast<IStreamPosition *>(this);
  if (iid == IID_IAMFilterMiscFlags) return static_cast<IAMFilterMiscFlags *>(this);
  return CBaseFilter::getInterface(iid);
}

HRESULT CBaseRenderer::Stop() {
  {
    std::lock_guard lock(m_lock);
    CBaseFilter::Stop();
    m_ready = m_endOfStream = m_drained = m_completeSent = false;
    m_wake.notify_all();
  }
  // Called without m_lock, since an override may need locks or waits of its own.
  discard();
  return S_OK;
}

HRESULT CBaseRenderer::Pause() {
  std::lock_guard lock(m_lock);
  if (m_state == State_Stopped) {
    m_ready = m_endOfStream = m_drained = m_completeSent = false;
    m_presented = false;
  }
  CBaseFilter::Pause();
  m_wake.notify_all();
  return S_OK;
}

HRESULT CBaseRenderer::Run(REFERENCE_TIME start) {
  std::lock_guard lock(m_lock);
  CBaseFilter::Run(start);
  m_wake.notify_all();
  // Covers a stream that finished draining while the graph was not running; the state has to be
  // Running before this call.
  sendCompleteIfDue();
  return S_OK;
}

HRESULT CBaseRenderer::GetState(uint32_t timeoutMs, FILTER_STATE *state) {
  if (!state) return E_POINTER;
  std::unique_lock lock(m_lock);
  *state = m_state;
  // An unconnected input never gets a sample, so waiting for readiness would only use up the
  // timeout.
  if (m_state != State_Paused || !m_in->isConnected()) return S_OK;
  m_wake.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                  [&] { return m_ready || m_state != State_Paused; });
  *state = m_state;
  return m_ready || m_state != State_Paused ? S_OK : VFW_S_STATE_INTERMEDIATE;
}

HRESULT CBaseRenderer::GetPresentedTime(REFERENCE_TIME *mediaTime) {
  if (!mediaTime) return E_POINTER;
  std::lock_guard lock(m_lock);
  *mediaTime = m_presented ? m_lastPresented : m_segmentStart;
  return m_presented ? S_OK : S_FALSE;
}

bool CBaseRenderer::interrupted() const { return m_state == State_Stopped || m_flushing; }

bool CBaseRenderer::waitUntilRunning() {
  std::unique_lock lock(m_lock);
  m_wake.wait(lock, [&] { return interrupted() || m_state == State_Running; });
  return !interrupted();
}

bool CBaseRenderer::waitForMediaTime(REFERENCE_TIME mediaTime) {
  const ComPtr<IReferenceClock> clk = clock();
  if (!clk) return true;
  std::unique_lock lock(m_lock);
  for (;;) {
    if (interrupted() || m_state != State_Running) return false;
    REFERENCE_TIME now = 0;
    if (FAILED(clk->GetTime(&now)) || now >= mediaTime) return true;
    // Times are in 100 ns units, so 10000 make a millisecond. With 25000 left the wait is 2 + 1 =
    // 3 ms; with 400000 left, 41 is cut to 10, so the clock is read again regularly.
    const auto waitMs = std::min<REFERENCE_TIME>(10, (mediaTime - now) / 10000 + 1);
    m_wake.wait_for(lock, std::chrono::milliseconds(waitMs));
  }
}

HRESULT CBaseRenderer::receive(CBasePin *, IMediaSample *sample) {
  {
    std::lock_guard lock(m_lock);
    if (interrupted()) return S_FALSE;
    // Set before this thread blocks below, so GetState can report the pause as complete while the
    // sample is held.
    m_ready = true;
    m_wake.notify_all();
  }
  if (holdsWhilePaused()) {
    for (;;) {
      if (!waitUntilRunning()) return S_FALSE;
      REFERENCE_TIME start = 0, stop = 0;
      // A sample without a time is rendered as soon as the filter runs.
      if (FAILED(sample->GetTime(&start, &stop)) || waitForMediaTime(start)) break;
      std::lock_guard lock(m_lock);
      if (interrupted()) return S_FALSE;  // else paused again mid-wait: hold on
    }
  }
  return render(sample);
}

bool CBaseRenderer::drain() { return waitUntilRunning(); }

HRESULT CBaseRenderer::endOfStream(CBasePin *) {
  {
    std::lock_guard lock(m_lock);
    if (interrupted()) return S_FALSE;
    m_endOfStream = true;
    // A stream that ends without any sample must also count as ready, or a pause would stay
    // intermediate.
    m_ready = true;
    m_wake.notify_all();
  }
  const bool drained = drain();
  std::lock_guard lock(m_lock);
  // Checked again because a stop or flush can come between the end of drain and taking the lock.
  if (!drained || interrupted()) return S_FALSE;
  m_drained = true;
  sendCompleteIfDue();
  return S_OK;
}

// The caller holds m_lock. m_completeSent limits the event to one per stream until the flags are
// reset.
void CBaseRenderer::sendCompleteIfDue() {
  if (m_drained && !m_completeSent && m_state == State_Running) {
    m_completeSent = true;
    notifyEvent(EC_COMPLETE, S_OK, 0);
  }
}

HRESULT CBaseRenderer::beginFlush(CBasePin *) {
  {
    std::lock_guard lock(m_lock);
    // Set before discard, so that receive takes no further samples once the queue is emptied.
    m_flushing = true;
    m_wake.notify_all();
  }
  discard();
  return S_OK;
}

HRESULT CBaseRenderer::endFlush(CBasePin *) {
  std::lock_guard lock(m_lock);
  m_flushing = false;
  m_ready = m_endOfStream = m_drained = m_completeSent = false;
  m_presented = false;
  return S_OK;
}

HRESULT CBaseRenderer::newSegment(CBasePin *, REFERENCE_TIME start, REFERENCE_TIME, double) {
  std::lock_guard lock(m_lock);
  m_segmentStart = start;
  m_presented = false;
  return S_OK;
}
