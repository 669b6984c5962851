/*
 * Holds a set of filters and connects, runs, seeks and listens to them as one graph. Connect and
 * Render search for a chain of pins, adding filters from the system class table and removing them
 * again when a try fails. changeState() carries a state change through the members from renderers
 * to sources and keeps the media clock and the stored position in step with it. Seeking and audio
 * calls go out to the members that support them, and their answers are merged. Events are queued
 * under m_eventLock and leave through the notify callback, GetEvent or WaitForCompletion.
 */
#include "platform/dshow/FilterGraph.h"

#include "platform/dshow/BasePin.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/EnumList.h"
#include "platform/dshow/MediaClock.h"

#include <QCoreApplication>
#include <QObject>

#include <algorithm>
#include <chrono>
#include <set>

namespace {
// Bounds the search in connectVia() and renderPin(), where each further filter adds one level;
// without it, filters that accept one another's output could be chained endlessly.
constexpr int kMaxConnectDepth = 5;

std::vector<ComPtr<IPin>> pinsOf(IBaseFilter *filter) {
  std::vector<ComPtr<IPin>> pins;
  ComPtr<IEnumPins> e;
  // A filter whose pins cannot be listed is treated as having none, so the callers need no error
  // path.
  if (FAILED(filter->EnumPins(e.put())) || !e) return pins;
  IPin *pin = nullptr;
  ULONG fetched = 0;
  while (e->Next(1, &pin, &fetched) == S_OK && fetched == 1)
    pins.push_back(ComPtr<IPin>::adopt(pin));
  return pins;
}

PIN_DIRECTION directionOf(IPin *pin) {
  // This default is the answer if the query fails.
  PIN_DIRECTION dir = PINDIR_INPUT;
  pin->QueryDirection(&dir);
  return dir;
}

bool connected(IPin *pin) {
  ComPtr<IPin> peer;
  return SUCCEEDED(pin->ConnectedTo(peer.put())) && peer;
}

ComPtr<IBaseFilter> ownerOf(IPin *pin) {
  PIN_INFO info{};
  if (FAILED(pin->QueryPinInfo(&info))) return {};
  // QueryPinInfo returns pFilter with a reference added; adopt() takes that one over instead of
  // adding another.
  return ComPtr<IBaseFilter>::adopt(info.pFilter);
}

std::u16string pinName(IPin *pin) {
  PIN_INFO info{};
  if (FAILED(pin->QueryPinInfo(&info))) return {};
  // Only the name is wanted, so the reference that came with the info is given back at once.
  if (info.pFilter) info.pFilter->Release();
  return info.achName;
}

// The filter's own flag decides when it offers IAMFilterMiscFlags. Otherwise its shape does: at
// least one input pin and no output pin, so a filter without pins is not a renderer.
bool isRendererFilter(IBaseFilter *filter) {
  ComPtr<IAMFilterMiscFlags> flags =
      ComPtr<IBaseFilter>(filter).as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags);
  if (flags) return flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER;
  bool hasInput = false;
  for (auto &pin : pinsOf(filter)) {
    if (directionOf(pin.get()) == PINDIR_OUTPUT) return false;
    hasInput = true;
  }
  return hasInput;
}

// The major and subtype pairs a pin offers, for the quick pre-check of candidates.
std::vector<std::pair<GUID, GUID>> offeredTypes(IPin *out) {
  std::vector<std::pair<GUID, GUID>> types;
  ComPtr<IEnumMediaTypes> e;
  if (FAILED(out->EnumMediaTypes(e.put())) || !e) return types;
  AM_MEDIA_TYPE *mt = nullptr;
  ULONG fetched = 0;
  while (e->Next(1, &mt, &fetched) == S_OK && fetched == 1) {
    types.emplace_back(mt->majortype, mt->subtype);
    // Next passes ownership of the type to the caller, so it is freed once its two GUIDs are
    // copied.
    DeleteMediaType(mt);
  }
  return types;
}

bool mayAccept(const SystemClass &entry, const std::vector<std::pair<GUID, GUID>> &offered) {
  if (offered.empty()) return true;  // the pin names no type: only a real connect can tell
  for (const auto &[major, sub] : entry.inputTypes) {
    for (const auto &[oMajor, oSub] : offered) {
      // GUID_NULL in the table matches anything, but both halves must fit the same offered pair:
      // (audio, GUID_NULL) fits (audio, PCM) and not (video, PCM). A match only admits a
      // candidate; ConnectDirect() still has to succeed.
      const bool majorOk = major == GUID_NULL || major == oMajor;
      const bool subOk = sub == GUID_NULL || sub == oSub;
      if (majorOk && subOk) return true;
    }
  }
  return false;
}

std::u16string toU16(const QString &s) { return s.toStdU16String(); }
}  // namespace

CFilterGraph::CFilterGraph()
    : m_notifier(std::make_unique<QObject>()),
      m_mediaClock(ComPtr<CMediaClock>::adopt(new CMediaClock)),
      m_timeFormat(TIME_FORMAT_MEDIA_TIME) {}

CFilterGraph::~CFilterGraph() {
  // Filters may still be streaming, so they are stopped before any is disconnected. Members then
  // go from the back, where erasing shifts no others.
  changeState(State_Stopped);
  while (!m_members.empty()) removeFilterAt(m_members.size() - 1);
  m_cache.clear();
}

void *CFilterGraph::getInterface(REFIID iid) {
  // One pointer serves all three ids because IFilterGraph2 extends IGraphBuilder, which extends
  // IFilterGraph. The same holds for IMediaEventEx and IMediaEvent below.
  if (iid == IID_IFilterGraph || iid == IID_IGraphBuilder || iid == IID_IFilterGraph2)
    return static_cast<IFilterGraph2 *>(this);
  if (iid == IID_IMediaControl) return static_cast<IMediaControl *>(this);
  if (iid == IID_IMediaSeeking) return static_cast<IMediaSeeking *>(this);
  if (iid == IID_IMediaEvent || iid == IID_IMediaEventEx) return static_cast<IMediaEventEx *>(this);
  if (iid == IID_IMediaEventSink) return static_cast<IMediaEventSink *>(this);
  if (iid == IID_IMediaFilter) return static_cast<IMediaFilter *>(this);
  if (iid == IID_IBasicAudio) return static_cast<IBasicAudio *>(this);
  if (iid == IID_IGraphConfig) return static_cast<IGraphConfig *>(this);
  if (iid == IID_IDecodeOnlyGraph) return static_cast<IDecodeOnlyGraph *>(this);
  return nullptr;
}

// ---- membership ----

std::u16string CFilterGraph::uniqueName(const std::u16string &wanted) const {
  auto taken = [&](const std::u16string &n) {
    return std::any_of(m_members.begin(), m_members.end(),
                       [&](const Member &m) { return m.name == n; });
  };
  // Cutting the name leaves room for a number within the fixed-size name field. With "Splitter"
  // taken, the next one becomes "Splitter 1" and the one after that "Splitter 2".
  std::u16string base = wanted.substr(0, MAX_FILTER_NAME - 8);
  if (!taken(base)) return base;
  for (int i = 1;; ++i) {
    std::u16string candidate = base + u" " + toU16(QString::number(i));
    if (!taken(candidate)) return candidate;
  }
}

bool CFilterGraph::inGraph(IBaseFilter *filter) const {
  return std::any_of(m_members.begin(), m_members.end(),
                     [&](const Member &m) { return m.filter.get() == filter; });
}

bool CFilterGraph::inGraph(IPin *pin) const {
  ComPtr<IBaseFilter> owner = ownerOf(pin);
  return owner && inGraph(owner.get());
}

HRESULT CFilterGraph::AddFilter(IBaseFilter *filter, const char16_t *name) {
  if (!filter) return E_POINTER;
  if (inGraph(filter)) return VFW_E_ALREADY_CONNECTED;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  std::u16string wanted = name ? std::u16string(name) : std::u16string();
  if (wanted.empty()) {
    FILTER_INFO info{};
    if (SUCCEEDED(filter->QueryFilterInfo(&info))) {
      wanted = info.achName;
      // The graph pointer in the info carries a reference that is not needed here.
      if (info.pGraph) info.pGraph->Release();
    }
  }
  const std::u16string unique = uniqueName(wanted);
  // The filter joins before it is listed, so a refusal leaves m_members as it was.
  const HRESULT hr = filter->JoinFilterGraph(this, unique.c_str());
  if (FAILED(hr)) return hr;
  m_members.push_back({ComPtr<IBaseFilter>(filter), unique});
  if (filter->SetSyncSource(m_clock.get()) < 0) return E_FAIL;
  // S_FALSE tells the caller that the filter was added under a changed name, either numbered or
  // shortened.
  return unique == wanted ? S_OK : S_FALSE;
}

void CFilterGraph::removeFilterAt(size_t index) {
  // Holds the filter through the steps below and past the erase, which drops the graph's own
  // reference.
  ComPtr<IBaseFilter> filter = m_members[index].filter;
  filter->Stop();
  for (auto &pin : pinsOf(filter.get())) {
    ComPtr<IPin> peer;
    // A connection is recorded at both ends, and Disconnect clears just the pin it is called on,
    // so each end needs its own call.
    if (SUCCEEDED(pin->ConnectedTo(peer.put())) && peer) peer->Disconnect();
    pin->Disconnect();
  }
  filter->SetSyncSource(nullptr);
  filter->JoinFilterGraph(nullptr, nullptr);
  m_members.erase(m_members.begin() + long(index));
}

HRESULT CFilterGraph::RemoveFilter(IBaseFilter *filter) {
  if (!filter) return E_POINTER;
  for (size_t i = 0; i < m_members.size(); ++i) {
    if (m_members[i].filter.get() == filter) {
      if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
      removeFilterAt(i);
      return S_OK;
    }
  }
  return VFW_E_NOT_FOUND;
}

HRESULT CFilterGraph::EnumFilters(IEnumFilters **filters) {
  if (!filters) return E_POINTER;
  std::vector<ComPtr<IBaseFilter>> list;
  // Newest first, as the platform's graph lists them.
  for (auto it = m_members.rbegin(); it != m_members.rend(); ++it) list.push_back(it->filter);
  *filters = new CEnumFilters(std::move(list));
  return S_OK;
}

HRESULT CFilterGraph::FindFilterByName(const char16_t *name, IBaseFilter **filter) {
  if (!name || !filter) return E_POINTER;
  *filter = nullptr;
  for (const Member &m : m_members) {
    if (m.name == name) {
      *filter = m.filter.get();
      (*filter)->AddRef();
      return S_OK;
    }
  }
  return VFW_E_NOT_FOUND;
}

// ---- connection ----

bool CFilterGraph::upstreamOf(IBaseFilter *candidate, IBaseFilter *from) const {
  // True when candidate feeds `from` through connected pins (a connection would close a loop).
  std::vector<ComPtr<IBaseFilter>> todo{ComPtr<IBaseFilter>(from)};
  std::set<IBaseFilter *> seen;
  while (!todo.empty()) {
    ComPtr<IBaseFilter> f = todo.back();
    todo.pop_back();
    // The starting filter counts too: upstreamOf(f, f) is true.
    if (f.get() == candidate) return true;
    // Where branches split and join again, a filter can be reached twice; the second visit adds
    // nothing and is skipped.
    if (!seen.insert(f.get()).second) continue;
    for (auto &pin : pinsOf(f.get())) {
      ComPtr<IPin> peer;
      if (directionOf(pin.get()) == PINDIR_INPUT && SUCCEEDED(pin->ConnectedTo(peer.put())) && peer)
        todo.push_back(ownerOf(peer.get()));
    }
  }
  return false;
}

// The automatic searches below make their links through this method as well, so the membership,
// state, direction and loop checks hold for them too.
HRESULT CFilterGraph::ConnectDirect(IPin *out, IPin *in, const AM_MEDIA_TYPE *mt) {
  if (!out || !in) return E_POINTER;
  if (!inGraph(out) || !inGraph(in)) return VFW_E_NOT_FOUND;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  if (directionOf(out) != PINDIR_OUTPUT || directionOf(in) != PINDIR_INPUT)
    return VFW_E_INVALID_DIRECTION;
  ComPtr<IBaseFilter> outOwner = ownerOf(out), inOwner = ownerOf(in);
  // With A feeding B, joining an output of B to an input of A is refused: the input's owner A is
  // found upstream of the output's owner B.
  if (outOwner.get() == inOwner.get() || upstreamOf(inOwner.get(), outOwner.get()))
    return VFW_E_CIRCULAR_GRAPH;
  return out->Connect(in, mt);
}

HRESULT CFilterGraph::Reconnect(IPin *pin) { return ReconnectEx(pin, nullptr); }

HRESULT CFilterGraph::ReconnectEx(IPin *pin, const AM_MEDIA_TYPE *mt) {
  if (!pin) return E_POINTER;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  ComPtr<IPin> peer;
  if (FAILED(pin->ConnectedTo(peer.put())) || !peer) return VFW_E_NOT_CONNECTED;
  // The caller may name either end of the connection; the other end comes from peer.
  IPin *out = directionOf(pin) == PINDIR_OUTPUT ? pin : peer.get();
  IPin *in = out == pin ? peer.get() : pin;
  // Both pins are held here so that they outlast the disconnects, whatever references those
  // release.
  ComPtr<IPin> keepOut(out), keepIn(in);
  out->Disconnect();
  in->Disconnect();
  // A failure here leaves both pins disconnected.
  return out->Connect(in, mt);
}

HRESULT CFilterGraph::Disconnect(IPin *pin) {
  if (!pin) return E_POINTER;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  return pin->Disconnect();
}

HRESULT CFilterGraph::Connect(IPin *out, IPin *in) {
  if (!out || !in) return E_POINTER;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  if (directionOf(out) != PINDIR_OUTPUT || directionOf(in) != PINDIR_INPUT)
    return VFW_E_INVALID_DIRECTION;
  if (connected(out) || connected(in)) return VFW_E_ALREADY_CONNECTED;
  return connectVia(out, in, 0);
}

// Tries a direct link first, then each Transform class that may take what the pin offers, and goes
// on from that filter's free outputs until the target pin is reached. Depth 0 can insert a first
// filter and depth 4 a fifth; at depth 5 only the direct link is tried.
HRESULT CFilterGraph::connectVia(IPin *out, IPin *in, int depth) {
  if (SUCCEEDED(ConnectDirect(out, in, nullptr))) return S_OK;
  if (depth >= kMaxConnectDepth) return VFW_E_CANNOT_CONNECT;
  const auto offered = offeredTypes(out);
  for (const SystemClass &entry : SystemClasses()) {
    if (entry.role != SystemClass::Transform || !entry.create || !mayAccept(entry, offered))
      continue;
    ComPtr<IBaseFilter> filter;
    if (FAILED(CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                filter.putVoid())))
      continue;
    // The filter has to be a member before its pins are used, because ConnectDirect() refuses pins
    // from outside the graph.
    if (FAILED(AddFilter(filter.get(), entry.name.c_str()))) continue;
    bool done = false;
    for (auto &pin : pinsOf(filter.get())) {
      if (directionOf(pin.get()) != PINDIR_INPUT) continue;
      if (FAILED(ConnectDirect(out, pin.get(), nullptr))) break;
      for (auto &next : pinsOf(filter.get())) {
        if (directionOf(next.get()) == PINDIR_OUTPUT && !connected(next.get()) &&
            SUCCEEDED(connectVia(next.get(), in, depth + 1))) {
          done = true;
          break;
        }
      }
      // Only the first input pin of a candidate is tried, whether or not the chain behind it could
      // be completed.
      break;
    }
    if (done) return S_OK;
    // Removal also disconnects the output pin, which leaves it free for the next candidate.
    // Filters added at deeper levels are already gone, as each failed inner call removes its own.
    RemoveFilter(filter.get());
  }
  return VFW_E_CANNOT_CONNECT;
}

HRESULT CFilterGraph::Render(IPin *out) {
  if (!out) return E_POINTER;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  if (directionOf(out) != PINDIR_OUTPUT) return VFW_E_INVALID_DIRECTION;
  if (connected(out)) return VFW_E_ALREADY_CONNECTED;
  return renderPin(out, 0);
}

HRESULT CFilterGraph::RenderEx(IPin *out, uint32_t, uint32_t *) { return Render(out); }

// Links the output to the first free input that takes it and then asks whether the data can get
// anywhere. A renderer settles that at once; any other filter needs at least one output that can
// itself be rendered.
HRESULT CFilterGraph::tryRenderThrough(IPin *out, IBaseFilter *filter, int depth) {
  for (auto &pin : pinsOf(filter)) {
    if (directionOf(pin.get()) != PINDIR_INPUT || connected(pin.get())) continue;
    if (FAILED(ConnectDirect(out, pin.get(), nullptr))) continue;
    if (isRendererFilter(filter)) return S_OK;
    bool any = false;
    for (auto &next : pinsOf(filter)) {
      if (directionOf(next.get()) != PINDIR_OUTPUT || connected(next.get())) continue;
      // Pins whose name begins with "~" are passed over by automatic rendering; RenderFile()
      // applies the same rule to the source.
      if (pinName(next.get()).starts_with(u"~")) continue;
      if (SUCCEEDED(renderPin(next.get(), depth + 1))) any = true;
    }
    if (any) return S_OK;
    // The link is undone here and not left to the caller, since a filter that was already in the
    // graph stays there and must get its input back.
    out->Disconnect();
    pin->Disconnect();
    return VFW_E_CANNOT_RENDER;
  }
  return VFW_E_CANNOT_CONNECT;
}

// Finds a way from an output pin to a renderer, using present members before new filters from the
// table. Depths 0 to 4 may each add a link, so at most five filters follow one another.
HRESULT CFilterGraph::renderPin(IPin *out, int depth) {
  if (depth >= kMaxConnectDepth) return VFW_E_CANNOT_RENDER;
  ComPtr<IBaseFilter> self = ownerOf(out);
  // Filters already in the graph first (a renderer the caller added, say).
  std::vector<ComPtr<IBaseFilter>> present;
  // A copy is walked because the recursion adds and removes members, which would invalidate
  // iterators into m_members.
  for (const Member &m : m_members) present.push_back(m.filter);
  for (auto &filter : present) {
    // The pin's own filter and those that feed it would close a loop, so they are left out before
    // any pin is tried.
    if (filter.get() == self.get() || upstreamOf(filter.get(), self.get())) continue;
    if (SUCCEEDED(tryRenderThrough(out, filter.get(), depth))) return S_OK;
  }
  const auto offered = offeredTypes(out);
  for (const SystemClass &entry : SystemClasses()) {
    const bool usable = entry.role == SystemClass::Transform || entry.role == SystemClass::Renderer;
    if (!usable || !entry.create || !mayAccept(entry, offered)) continue;
    ComPtr<IBaseFilter> filter;
    if (FAILED(CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                filter.putVoid())))
      continue;
    if (FAILED(AddFilter(filter.get(), entry.name.c_str()))) continue;
    if (SUCCEEDED(tryRenderThrough(out, filter.get(), depth))) return S_OK;
    // tryRenderThrough() has undone its links by now, but the filter added for this try is still a
    // member.
    RemoveFilter(filter.get());
  }
  return VFW_E_CANNOT_RENDER;
}

HRESULT CFilterGraph::AddSourceFilter(const char16_t *file, const char16_t *name,
                                      IBaseFilter **filter) {
  if (!file || !filter) return E_POINTER;
  *filter = nullptr;
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  // This remains the answer when no source class could be created or none offers
  // IFileSourceFilter.
  HRESULT lastError = VFW_E_UNKNOWN_FILE_TYPE;
  for (const SystemClass &entry : SystemClasses()) {
    if (entry.role != SystemClass::FileSource || !entry.create) continue;
    ComPtr<IBaseFilter> source;
    if (FAILED(CoCreateInstance(entry.clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                source.putVoid())))
      continue;
    ComPtr<IFileSourceFilter> load = source.as<IFileSourceFilter>(IID_IFileSourceFilter);
    if (!load) continue;
    // Loading comes before joining, so a class that cannot read the file never enters the graph.
    const HRESULT hr = load->Load(file, nullptr);
    if (FAILED(hr)) {
      // A missing file stays the answer whatever else is tried.
      if (lastError != VFW_E_NOT_FOUND_FILE) lastError = hr;
      continue;
    }
    const HRESULT added = AddFilter(source.get(), name ? name : file);
    // Unlike a failed Load, a filter that has read the file but cannot join ends the search.
    if (FAILED(added)) return added;
    *filter = source.detach();
    return S_OK;
  }
  return lastError;
}

HRESULT CFilterGraph::RenderFile(const char16_t *file, const char16_t *) {
  ComPtr<IBaseFilter> source;
  const HRESULT hr = AddSourceFilter(file, nullptr, source.put());
  if (FAILED(hr)) return hr;
  int rendered = 0, outputs = 0;
  for (auto &pin : pinsOf(source.get())) {
    if (directionOf(pin.get()) != PINDIR_OUTPUT || pinName(pin.get()).starts_with(u"~")) continue;
    ++outputs;
    if (SUCCEEDED(renderPin(pin.get(), 0))) ++rendered;
  }
  // With 3 outputs of which 2 found a renderer, the source stays and the result is
  // VFW_S_PARTIAL_RENDER. With none it is taken out again, so a failed call leaves no source
  // behind.
  if (rendered == 0) {
    RemoveFilter(source.get());
    return VFW_E_CANNOT_RENDER;
  }
  return rendered == outputs ? S_OK : VFW_S_PARTIAL_RENDER;
}

HRESULT CFilterGraph::RenderFile(const char16_t *file) { return RenderFile(file, nullptr); }

HRESULT CFilterGraph::SetLogFile(uintptr_t) { return S_OK; }

HRESULT CFilterGraph::Abort() { return S_OK; }

HRESULT CFilterGraph::ShouldOperationContinue() { return S_OK; }

HRESULT CFilterGraph::AddSourceFilterForMoniker(IUnknown *, IUnknown *, const char16_t *,
                                                IBaseFilter **) {
  return E_NOTIMPL;
}

// ---- state ----

std::vector<ComPtr<IBaseFilter>> CFilterGraph::downstreamFirst() const {
  // Renderers first, sources last: a stopping renderer releases the threads feeding
  // it, and a pausing one is ready before data flows.
  std::vector<ComPtr<IBaseFilter>> order;
  std::set<IBaseFilter *> placed;
  // Each pass places the members whose connected outputs all lead to placed filters. For source,
  // decoder and renderer listed in that order, the first pass places the renderer, the second the
  // decoder and the third the source.
  while (order.size() < m_members.size()) {
    bool progress = false;
    for (const Member &m : m_members) {
      if (placed.count(m.filter.get())) continue;
      bool ready = true;
      for (auto &pin : pinsOf(m.filter.get())) {
        ComPtr<IPin> peer;
        if (directionOf(pin.get()) == PINDIR_OUTPUT && SUCCEEDED(pin->ConnectedTo(peer.put())) &&
            peer && !placed.count(ownerOf(peer.get()).get()))
          ready = false;
      }
      if (ready) {
        order.push_back(m.filter);
        placed.insert(m.filter.get());
        progress = true;
      }
    }
    if (!progress) break;  // a loop cannot be built, but never spin
  }
  return order;
}

// Counts the completions that Notify() waits for. A renderer without a connected pin is left out:
// no stream reaches it, so waiting for its end could hold back the completion of the whole graph.
int CFilterGraph::countRenderers() const {
  int n = 0;
  for (const Member &m : m_members) {
    if (!isRendererFilter(m.filter.get())) continue;
    for (auto &pin : pinsOf(m.filter.get())) {
      if (connected(pin.get())) {
        ++n;
        break;
      }
    }
  }
  return n;
}

HRESULT CFilterGraph::SetDefaultSyncSource() {
  ComPtr<IReferenceClock> chosen;
  // The first member that offers a clock wins, in the order the filters were added; the graph's
  // own media clock is the fallback.
  for (const Member &m : m_members) {
    chosen = m.filter.as<IReferenceClock>(IID_IReferenceClock);
    if (chosen) break;
  }
  if (!chosen) chosen = ComPtr<IReferenceClock>(m_mediaClock.get());
  return SetSyncSource(chosen.get());
}

HRESULT CFilterGraph::SetSyncSource(IReferenceClock *clock) {
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  m_clock = clock;
  // Keeps changeState() from putting the default in place of this choice, even when the clock
  // passed in is null.
  m_clockChosen = true;
  for (const Member &m : m_members) m.filter->SetSyncSource(clock);
  return S_OK;
}

HRESULT CFilterGraph::GetSyncSource(IReferenceClock **clock) {
  if (!clock) return E_POINTER;
  *clock = m_clock.get();
  if (*clock) (*clock)->AddRef();
  return S_OK;
}

// The order of steps matters: counters and positions are set before the filters start, and the
// current position is read before they stop.
HRESULT CFilterGraph::changeState(FILTER_STATE target) {
  if (target == m_state) return S_OK;
  if (target != State_Stopped && m_state == State_Stopped) {
    if (!m_clockChosen) SetDefaultSyncSource();
    {
      // Done before any filter is started, since Notify() compares against these values as soon as
      // a renderer reports its end.
      std::lock_guard lock(m_eventLock);
      m_renderers = countRenderers();
      m_completes = 0;
      m_completed = false;
    }
    // A seek made while stopped is kept in m_position, so each start hands it to the seekers
    // again. A negative m_stop means that no stop position is set.
    for (auto &seeker : seekers())
      seeker->SetPositions(&m_position, AM_SEEKING_AbsolutePositioning,
                           m_stop >= 0 ? &m_stop : nullptr,
                           m_stop >= 0 ? AM_SEEKING_AbsolutePositioning : 0);
    m_mediaClock->setPosition(m_position);
  }
  if (target == State_Stopped) {
    // Must come before the loop and before m_state changes: once the state is stopped,
    // GetCurrentPosition() no longer asks the renderers and would give back the old position.
    GetCurrentPosition(&m_position);
  }
  HRESULT result = S_OK;
  for (auto &filter : downstreamFirst()) {
    HRESULT hr = S_OK;
    switch (target) {
      case State_Stopped:
        hr = filter->Stop();
        break;
      case State_Paused:
        hr = filter->Pause();
        break;
      case State_Running:
        hr = filter->Run(0);
        break;
    }
    // One failure does not keep the remaining filters from being told; the last failure becomes
    // the result.
    if (FAILED(hr)) result = hr;
  }
  m_state = target;
  if (target == State_Running) {
    m_mediaClock->start();
  } else {
    m_mediaClock->pause();
  }
  // Puts the clock at the place where playback stopped, so that clock and stored position agree
  // for the next start.
  if (target == State_Stopped) m_mediaClock->setPosition(m_position);
  return result;
}

HRESULT CFilterGraph::Run() {
  // Passing through Paused gets every filter ready before the first one is told to run.
  if (m_state == State_Stopped) {
    const HRESULT hr = changeState(State_Paused);
    if (FAILED(hr)) return hr;
  }
  return changeState(State_Running);
}

HRESULT CFilterGraph::Run(REFERENCE_TIME) { return Run(); }

HRESULT CFilterGraph::Pause() { return changeState(State_Paused); }

HRESULT CFilterGraph::Stop() { return changeState(State_Stopped); }

HRESULT CFilterGraph::StopWhenReady() { return Stop(); }

HRESULT CFilterGraph::GetState(LONG timeoutMs, FILTER_STATE *state) {
  return GetState(uint32_t(std::max<LONG>(0, timeoutMs)), state);
}

HRESULT CFilterGraph::GetState(uint32_t timeoutMs, FILTER_STATE *state) {
  if (!state) return E_POINTER;
  *state = m_state;
  if (m_state != State_Paused) return S_OK;
  // One deadline covers all members: with 500 ms, if the first filter takes 200, the second is
  // given about 300.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  HRESULT result = S_OK;
  for (const Member &m : m_members) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    FILTER_STATE fs;
    if (m.filter->GetState(uint32_t(std::max<int64_t>(0, left.count())), &fs) ==
        VFW_S_STATE_INTERMEDIATE)
      result = VFW_S_STATE_INTERMEDIATE;
  }
  return result;
}

HRESULT CFilterGraph::GetClassID(CLSID *clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID_FilterGraph;
  return S_OK;
}

// ---- seeking ----

std::vector<ComPtr<IMediaSeeking>> CFilterGraph::seekers() const {
  std::vector<ComPtr<IMediaSeeking>> list;
  for (const Member &m : m_members) {
    if (auto s = m.filter.as<IMediaSeeking>(IID_IMediaSeeking)) list.push_back(s);
  }
  return list;
}

HRESULT CFilterGraph::GetCapabilities(uint32_t *caps) {
  if (!caps) return E_POINTER;
  *caps = 0;
  auto list = seekers();
  if (list.empty()) return E_NOTIMPL;
  *caps = ~0u;
  for (auto &s : list) {
    uint32_t c = 0;
    // Starting from all bits set, the AND keeps what every answering seeker can do: 0x7 and 0x5
    // give 0x5.
    if (SUCCEEDED(s->GetCapabilities(&c))) *caps &= c;
  }
  return S_OK;
}

HRESULT CFilterGraph::CheckCapabilities(uint32_t *caps) {
  if (!caps) return E_POINTER;
  uint32_t have = 0;
  GetCapabilities(&have);
  const uint32_t wanted = *caps;
  *caps &= have;
  // S_OK means all the wanted bits are there, S_FALSE some and E_FAIL none. Asking for 0x3 when
  // only 0x1 is available gives 0x1 and S_FALSE.
  return *caps == wanted ? S_OK : (*caps ? S_FALSE : E_FAIL);
}

HRESULT CFilterGraph::IsFormatSupported(const GUID *format) {
  if (!format) return E_POINTER;
  return *format == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

HRESULT CFilterGraph::QueryPreferredFormat(GUID *format) {
  if (!format) return E_POINTER;
  *format = TIME_FORMAT_MEDIA_TIME;
  return S_OK;
}

HRESULT CFilterGraph::GetTimeFormat(GUID *format) {
  if (!format) return E_POINTER;
  *format = m_timeFormat;
  return S_OK;
}

HRESULT CFilterGraph::IsUsingTimeFormat(const GUID *format) {
  if (!format) return E_POINTER;
  return *format == m_timeFormat ? S_OK : S_FALSE;
}

HRESULT CFilterGraph::SetTimeFormat(const GUID *format) {
  if (!format) return E_POINTER;
  if (m_state != State_Stopped) return VFW_E_WRONG_STATE;
  if (!(*format == TIME_FORMAT_MEDIA_TIME)) return E_INVALIDARG;
  m_timeFormat = *format;
  return S_OK;
}

HRESULT CFilterGraph::GetDuration(int64_t *duration) {
  if (!duration) return E_POINTER;
  *duration = 0;
  HRESULT result = E_NOTIMPL;
  for (auto &s : seekers()) {
    int64_t d = 0;
    if (SUCCEEDED(s->GetDuration(&d))) {
      *duration = std::max(*duration, d);
      result = S_OK;
    }
  }
  return result;
}

HRESULT CFilterGraph::GetStopPosition(int64_t *stop) {
  if (!stop) return E_POINTER;
  // Without a stop position, the end of the stream stands in for it.
  if (m_stop >= 0) {
    *stop = m_stop;
    return S_OK;
  }
  return GetDuration(stop);
}

HRESULT CFilterGraph::GetCurrentPosition(int64_t *current) {
  if (!current) return E_POINTER;
  REFERENCE_TIME pos = m_position;
  if (m_state != State_Stopped) {
    // The audio renderer keeps time when there is one; else the furthest renderer.
    bool haveClockRenderer = false;
    REFERENCE_TIME best = -1;
    for (const Member &m : m_members) {
      auto sp = m.filter.as<IStreamPosition>(IID_IStreamPosition);
      REFERENCE_TIME t = 0;
      if (!sp || sp->GetPresentedTime(&t) != S_OK) continue;
      const bool isClock = bool(m.filter.as<IReferenceClock>(IID_IReferenceClock));
      // The first clock renderer discards what the others reported. If a video renderer says 120
      // and an audio renderer with a clock then says 100, best goes from 120 to -1 to 100, and
      // later renderers without a clock are ignored.
      if (isClock && !haveClockRenderer) best = -1;
      if (isClock || !haveClockRenderer) best = std::max(best, t);
      haveClockRenderer = haveClockRenderer || isClock;
    }
    if (best >= 0) pos = best;
  }
  int64_t duration = 0;
  // Limits the position to the stream's length, but only when a length is known; a duration of 0
  // would otherwise pin the position to the start.
  if (SUCCEEDED(GetDuration(&duration)) && duration > 0) pos = std::min<int64_t>(pos, duration);
  *current = std::max<int64_t>(0, pos);
  return S_OK;
}

HRESULT CFilterGraph::ConvertTimeFormat(int64_t *target, const GUID *targetFormat, int64_t source,
                                        const GUID *sourceFormat) {
  if (!target) return E_POINTER;
  // A null format means the current one, which SetTimeFormat() allows to be media time only, so
  // converting comes down to copying.
  const bool targetOk = !targetFormat || *targetFormat == TIME_FORMAT_MEDIA_TIME;
  const bool sourceOk = !sourceFormat || *sourceFormat == TIME_FORMAT_MEDIA_TIME;
  if (!targetOk || !sourceOk) return E_INVALIDARG;
  *target = source;
  return S_OK;
}

HRESULT CFilterGraph::SetPositions(int64_t *current, uint32_t currentFlags, int64_t *stop,
                                   uint32_t stopFlags) {
  // A mode of zero means that this position is not to change, and its pointer may then be null.
  const uint32_t curMode = currentFlags & AM_SEEKING_PositioningBitsMask;
  const uint32_t stopMode = stopFlags & AM_SEEKING_PositioningBitsMask;
  if ((curMode && !current) || (stopMode && !stop)) return E_POINTER;
  auto list = seekers();
  if (list.empty()) return E_NOTIMPL;
  int64_t now = 0;
  GetCurrentPosition(&now);
  // Offsets are worked out once here and sent on as absolute values, so all seekers get the same
  // target. From 100, a relative move of -30 gives 70, and a relative stop of 20 then gives 90.
  int64_t target = now;
  if (curMode == AM_SEEKING_RelativePositioning) {
    target = now + *current;
  } else if (curMode) {  // absolute; incremental is taken as absolute too
    target = *current;
  }
  int64_t newStop = m_stop;
  if (stopMode == AM_SEEKING_RelativePositioning) {
    newStop = target + *stop;
  } else if (stopMode == AM_SEEKING_IncrementalPositioning) {
    newStop = target + *stop;
  } else if (stopMode) {
    newStop = *stop;
  }
  // A relative move can reach back past the start: from 100, a move of -150 gives -50, which
  // becomes 0.
  target = std::max<int64_t>(0, target);
  HRESULT result = S_OK;
  // Cleared before the seekers are called, so that old completions are not added to those of the
  // new stream.
  forgetCompletion(curMode != 0);
  for (auto &s : list) {
    // Each seeker gets fresh copies, because SetPositions may write through its pointers and would
    // change the target for the next one.
    int64_t t = target, st = newStop;
    const HRESULT hr =
        s->SetPositions(curMode ? &t : nullptr, curMode ? AM_SEEKING_AbsolutePositioning : 0,
                        stopMode ? &st : nullptr, stopMode ? AM_SEEKING_AbsolutePositioning : 0);
    if (FAILED(hr)) result = hr;
  }
  if (curMode) {
    m_position = target;
    m_mediaClock->setPosition(target);
    // A renderer may have finished the old stream while it was flushed.
    forgetCompletion(true);
  }
  m_stop = newStop;
  if (curMode && current) *current = target;
  return result;
}

HRESULT CFilterGraph::GetPositions(int64_t *current, int64_t *stop) {
  if (current) GetCurrentPosition(current);
  if (stop) GetStopPosition(stop);
  return S_OK;
}

HRESULT CFilterGraph::GetAvailable(int64_t *earliest, int64_t *latest) {
  if (earliest) *earliest = 0;
  if (latest) GetDuration(latest);
  return S_OK;
}

HRESULT CFilterGraph::SetRate(double rate) {
  if (rate <= 0) return E_INVALIDARG;
  HRESULT result = S_OK;
  for (auto &s : seekers()) {
    const HRESULT hr = s->SetRate(rate);
    if (FAILED(hr)) result = hr;
  }
  // The rate is remembered only when no seeker refused it; with no seekers at all it is stored as
  // well.
  if (SUCCEEDED(result)) m_rate = rate;
  return result;
}

HRESULT CFilterGraph::GetRate(double *rate) {
  if (!rate) return E_POINTER;
  *rate = m_rate;
  return S_OK;
}

HRESULT CFilterGraph::GetPreroll(int64_t *preroll) {
  if (!preroll) return E_POINTER;
  *preroll = 0;
  return S_OK;
}

// ---- events ----

// The completion of a stream a seek left behind must not end the new one: a
// player would take it for the end of the section it has just begun.
void CFilterGraph::forgetCompletion(bool seeked) {
  std::lock_guard lock(m_eventLock);
  m_completes = 0;
  m_completed = false;
  // When only the stop position changed, an EC_COMPLETE already in the queue is still valid and
  // stays.
  if (seeked) std::erase_if(m_events, [](const Event &e) { return e.code == EC_COMPLETE; });
}

HRESULT CFilterGraph::Notify(long code, intptr_t param1, intptr_t param2) {
  {
    std::lock_guard lock(m_eventLock);
    // With 2 renderers, the first EC_COMPLETE raises m_completes to 1 and goes no further; the
    // second raises it to 2 and is queued. Any later one is dropped because m_completed is set.
    if (code == EC_COMPLETE) {
      // One completion for the whole graph, when every renderer has finished.
      if (m_completed || ++m_completes < m_renderers) return S_OK;
      m_completed = true;
    }
  }
  // queueEvent() takes m_eventLock itself, so the block above has to end first.
  queueEvent({code, param1, param2});
  return S_OK;
}

void CFilterGraph::queueEvent(const Event &event) {
  {
    std::lock_guard lock(m_eventLock);
    m_events.push_back(event);
  }
  // Wakes threads blocked in GetEvent() or WaitForCompletion(); the queued call below serves the
  // callback.
  m_eventArrived.notify_all();
  // The call is posted to the thread of m_notifier, so the callback does not run inside the filter
  // that raised the event. Qt discards calls still pending when the notifier is destroyed, so none
  // reaches a graph that is gone.
  QMetaObject::invokeMethod(
      m_notifier.get(), [this] { deliverEvents(); }, Qt::QueuedConnection);
}

void CFilterGraph::deliverEvents() {
  GraphNotifyFn fn;
  void *context;
  std::deque<Event> pending;
  {
    std::lock_guard lock(m_eventLock);
    fn = m_notifyFn;
    context = m_notifyContext;
    // With no listener the events stay queued for GetEvent() and WaitForCompletion().
    if (!fn) return;
    // The queue is emptied under the lock, but the callback runs without it, so it can call back
    // into the graph. One delivery takes everything queued so far; further posted calls may find
    // nothing left.
    pending = m_events;
    m_events.clear();
  }
  // The callback may ask GetEvent too; it has been given these already.
  for (const Event &e : pending) fn(context, e.code, e.param1, e.param2);
}

HRESULT CFilterGraph::GetEventHandle(intptr_t *handle) {
  if (!handle) return E_POINTER;
  *handle = 0;
  return E_NOTIMPL;
}

HRESULT CFilterGraph::GetEvent(long *code, intptr_t *param1, intptr_t *param2, LONG timeoutMs) {
  if (!code || !param1 || !param2) return E_POINTER;
  std::unique_lock lock(m_eventLock);
  // The condition is tested before any waiting, so a queued event is returned even with a timeout
  // of 0.
  if (!m_eventArrived.wait_for(lock, std::chrono::milliseconds(std::max<LONG>(0, timeoutMs)),
                               [&] { return !m_events.empty(); }))
    return E_ABORT;
  const Event e = m_events.front();
  m_events.pop_front();
  *code = e.code;
  *param1 = e.param1;
  *param2 = e.param2;
  return S_OK;
}

HRESULT CFilterGraph::WaitForCompletion(LONG timeoutMs, long *code) {
  if (!code) return E_POINTER;
  *code = 0;
  if (m_state != State_Running) return VFW_E_WRONG_STATE;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max<LONG>(0, timeoutMs));
  std::unique_lock lock(m_eventLock);
  for (;;) {
    // Other events are passed over and keep their order in the queue; only the one that ends the
    // wait is taken out.
    for (auto it = m_events.begin(); it != m_events.end(); ++it) {
      if (it->code == EC_COMPLETE || it->code == EC_ERRORABORT || it->code == EC_USERABORT) {
        *code = it->code;
        m_events.erase(it);
        return S_OK;
      }
    }
    // The deadline is fixed, so events of other kinds wake the loop for another look but do not
    // lengthen the wait.
    if (m_eventArrived.wait_until(lock, deadline) == std::cv_status::timeout) return E_ABORT;
  }
}

HRESULT CFilterGraph::CancelDefaultHandling(long) { return S_OK; }

HRESULT CFilterGraph::RestoreDefaultHandling(long) { return S_OK; }

HRESULT CFilterGraph::FreeEventParams(long, intptr_t, intptr_t) { return S_OK; }

HRESULT CFilterGraph::SetNotifyCallback(GraphNotifyFn fn, void *context) {
  bool pending = false;
  {
    std::lock_guard lock(m_eventLock);
    // A null function ends delivery, and events then collect in the queue again.
    m_notifyFn = fn;
    m_notifyContext = context;
    pending = fn && !m_events.empty();
  }
  // Events queued while nobody listened reach the new listener too.
  if (pending)
    QMetaObject::invokeMethod(
        m_notifier.get(), [this] { deliverEvents(); }, Qt::QueuedConnection);
  return S_OK;
}

HRESULT CFilterGraph::SetNotifyFlags(LONG) { return S_OK; }

HRESULT CFilterGraph::GetNotifyFlags(LONG *flags) {
  if (!flags) return E_POINTER;
  *flags = 0;
  return S_OK;
}

// ---- basic audio ----

HRESULT CFilterGraph::put_Volume(long volume) {
  // Volume is in hundredths of a decibel, from silence at -10000 to full level at 0; -600 is 6 dB
  // down.
  if (volume < -10000 || volume > 0) return E_INVALIDARG;
  HRESULT result = E_NOTIMPL;
  for (const Member &m : m_members) {
    if (auto audio = m.filter.as<IBasicAudio>(IID_IBasicAudio)) result = audio->put_Volume(volume);
  }
  // E_NOTIMPL stands when no member offers IBasicAudio, and the stored volume then keeps its old
  // value.
  if (SUCCEEDED(result)) m_volume = volume;
  return result;
}

HRESULT CFilterGraph::get_Volume(long *volume) {
  if (!volume) return E_POINTER;
  *volume = m_volume;
  return S_OK;
}

HRESULT CFilterGraph::put_Balance(long balance) {
  // Zero is the centre; negative values favour the left channel and positive ones the right.
  if (balance < -10000 || balance > 10000) return E_INVALIDARG;
  HRESULT result = E_NOTIMPL;
  for (const Member &m : m_members) {
    if (auto audio = m.filter.as<IBasicAudio>(IID_IBasicAudio))
      result = audio->put_Balance(balance);
  }
  if (SUCCEEDED(result)) m_balance = balance;
  return result;
}

HRESULT CFilterGraph::get_Balance(long *balance) {
  if (!balance) return E_POINTER;
  *balance = m_balance;
  return S_OK;
}

// ---- filter cache ----

HRESULT CFilterGraph::AddFilterToCache(IBaseFilter *filter) {
  if (!filter) return E_POINTER;
  // A member is disconnected and taken out of the graph before it is cached. The caller must hold
  // its own reference, as the graph drops its one before the cache takes another.
  if (inGraph(filter)) {
    if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
    RemoveFilter(filter);
  }
  for (auto &f : m_cache) {
    if (f.get() == filter) return S_FALSE;
  }
  m_cache.emplace_back(filter);
  return S_OK;
}

HRESULT CFilterGraph::EnumCacheFilter(IEnumFilters **filters) {
  if (!filters) return E_POINTER;
  *filters = new CEnumFilters(m_cache);
  return S_OK;
}

HRESULT CFilterGraph::RemoveFilterFromCache(IBaseFilter *filter) {
  // Filters are matched by pointer, and one that is not cached gives S_FALSE. Erasing drops the
  // cache's reference and does not put the filter back into the graph.
  for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
    if (it->get() == filter) {
      m_cache.erase(it);
      return S_OK;
    }
  }
  return S_FALSE;
}
