/*
 * Supplies the default behaviour that concrete filters build on: state changes, clock, graph
 * membership, pin lookup and neutral pin hooks. State changes complete at once, since no streaming
 * is done here; a derived filter overrides Stop, Pause or the hooks to do real work. m_lock is
 * recursive, which lets these methods call one another while holding it.
 */
#include "platform/dshow/BaseFilter.h"

#include "platform/dshow/EnumList.h"

#include <cstdlib>
#include <cstring>

// Capacity counts the terminator and must be at least 1, or capacity - 1 wraps around. With
// capacity 4, "Output" becomes "Out".
void CopyName(char16_t *dst, size_t capacity, const std::u16string &name) {
  const size_t n = std::min(name.size(), capacity - 1);
  std::memcpy(dst, name.data(), n * sizeof(char16_t));
  dst[n] = 0;
}

// Gives nullptr when memory runs out; otherwise the caller owns the copy and releases it with
// free.
char16_t *AllocString(const std::u16string &text) {
  auto *out = static_cast<char16_t *>(std::malloc((text.size() + 1) * sizeof(char16_t)));
  if (out) CopyName(out, text.size() + 1, text);
  return out;
}

CBaseFilter::CBaseFilter(const CLSID &clsid, std::u16string name)
    : m_clsid(clsid), m_name(std::move(name)) {}

CBaseFilter::~CBaseFilter() = default;

void *CBaseFilter::getInterface(REFIID iid) {
  if (iid == IID_IBaseFilter || iid == IID_IMediaFilter) return static_cast<IBaseFilter *>(this);
  return nullptr;
}

CBasePin *CBaseFilter::addPin(std::u16string name, PIN_DIRECTION dir) {
  m_pins.push_back(std::make_unique<CBasePin>(this, std::move(name), dir));
  // The pointer stays owned by m_pins. Pins are held by unique_ptr, so it remains valid when the
  // vector grows.
  return m_pins.back().get();
}

HRESULT CBaseFilter::GetClassID(CLSID *clsid) {
  if (!clsid) return E_POINTER;
  *clsid = m_clsid;
  return S_OK;
}

HRESULT CBaseFilter::Stop() {
  std::lock_guard lock(m_lock);
  m_state = State_Stopped;
  return S_OK;
}

HRESULT CBaseFilter::Pause() {
  std::lock_guard lock(m_lock);
  m_state = State_Paused;
  return S_OK;
}

HRESULT CBaseFilter::Run(REFERENCE_TIME start) {
  std::lock_guard lock(m_lock);
  // A stopped filter passes through Pause first. The call is virtual, so a derived filter's
  // preparation runs here, and if it fails the filter does not enter the running state.
  if (m_state == State_Stopped) {
    const HRESULT hr = Pause();
    if (FAILED(hr)) return hr;
  }
  m_runStart = start;
  m_state = State_Running;
  return S_OK;
}

HRESULT CBaseFilter::GetState(uint32_t, FILTER_STATE *state) {
  if (!state) return E_POINTER;
  *state = this->state();
  return S_OK;
}

HRESULT CBaseFilter::SetSyncSource(IReferenceClock *clock) {
  std::lock_guard lock(m_lock);
  m_clock = clock;
  return S_OK;
}

HRESULT CBaseFilter::GetSyncSource(IReferenceClock **clock) {
  if (!clock) return E_POINTER;
  std::lock_guard lock(m_lock);
  *clock = m_clock.get();
  // The caller receives its own reference and must release it; without a clock it gets nullptr and
  // still S_OK.
  if (*clock) (*clock)->AddRef();
  return S_OK;
}

HRESULT CBaseFilter::EnumPins(IEnumPins **pins) {
  if (!pins) return E_POINTER;
  std::vector<ComPtr<IPin>> list;
  for (auto &p : m_pins) list.emplace_back(p.get());
  *pins = new CEnumPins(std::move(list));
  return S_OK;
}

HRESULT CBaseFilter::FindPin(const char16_t *id, IPin **pin) {
  if (!id || !pin) return E_POINTER;
  for (auto &p : m_pins) {
    // A pin's id is simply its name, so names should be unique within a filter: the first match
    // wins.
    if (p->name() == id) {
      *pin = p.get();
      p->AddRef();
      return S_OK;
    }
  }
  *pin = nullptr;
  return VFW_E_NOT_FOUND;
}

HRESULT CBaseFilter::QueryFilterInfo(FILTER_INFO *info) {
  if (!info) return E_POINTER;
  std::lock_guard lock(m_lock);
  CopyName(info->achName, MAX_FILTER_NAME, m_name);
  info->pGraph = m_graph;
  // The graph pointer handed out carries a reference that the caller releases, although the filter
  // itself holds none.
  if (m_graph) m_graph->AddRef();
  return S_OK;
}

HRESULT CBaseFilter::JoinFilterGraph(IFilterGraph *graph, const char16_t *name) {
  std::lock_guard lock(m_lock);
  // Leaving the graph comes in as a null graph and clears both pointers, after which notifyEvent
  // drops its events. The name changes only when one is given.
  m_graph = graph;
  m_sink = nullptr;
  if (graph) {
    // Weak, like the graph pointer: the graph outlives its members' membership.
    ComPtr<IMediaEventSink> sink =
        ComPtr<IFilterGraph>(graph).as<IMediaEventSink>(IID_IMediaEventSink);
    m_sink = sink.get();
  }
  if (name) m_name = name;
  return S_OK;
}

HRESULT CBaseFilter::QueryVendorInfo(char16_t **) { return E_NOTIMPL; }

// Without an override a pin offers no preferred types, as index 0 is already past the end.
HRESULT CBaseFilter::getMediaType(CBasePin *, int, CMediaType *) { return S_FALSE; }

HRESULT CBaseFilter::completeConnect(CBasePin *, IPin *) { return S_OK; }

void CBaseFilter::breakConnect(CBasePin *) {}

void *CBaseFilter::pinInterface(CBasePin *, REFIID) { return nullptr; }

// Refuses samples by default, so a filter with an input pin has to override this to take data.
HRESULT CBaseFilter::receive(CBasePin *, IMediaSample *) { return E_UNEXPECTED; }

HRESULT CBaseFilter::endOfStream(CBasePin *) { return S_OK; }

HRESULT CBaseFilter::beginFlush(CBasePin *) { return S_OK; }

HRESULT CBaseFilter::endFlush(CBasePin *) { return S_OK; }

HRESULT CBaseFilter::newSegment(CBasePin *, REFERENCE_TIME, REFERENCE_TIME, double) { return S_OK; }

FILTER_STATE CBaseFilter::state() const {
  std::lock_guard lock(m_lock);
  return m_state;
}

void CBaseFilter::notifyEvent(long code, intptr_t param1, intptr_t param2) {
  std::lock_guard lock(m_lock);
  // The lock is held during Notify so that JoinFilterGraph on another thread cannot clear the sink
  // in the middle of the call.
  if (m_sink) m_sink->Notify(code, param1, param2);
}

ComPtr<IReferenceClock> CBaseFilter::clock() const {
  std::lock_guard lock(m_lock);
  // Returned as a ComPtr copied under the lock, so the caller's clock stays alive even if
  // SetSyncSource replaces it.
  return m_clock;
}
