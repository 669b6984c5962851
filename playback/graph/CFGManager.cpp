/*
 * Builds a DirectShow graph by depth-first search with backtracking. RenderFile ranks the
 * candidate sources and loads them in turn; ConnectFilter then passes the free outputs of the
 * source to Connect, which tries a direct link, filters already in the graph and new candidates. A
 * filter that accepts the data goes back through ConnectFilter, so the chain grows until a filter
 * with no free outputs ends it. A dead end is undone before the next choice is tried. The steps
 * share m_graph, which RenderFileInto sets before RenderFile runs.
 */
#include "playback/graph/CFGManager.h"

#include "playback/graph/CFGFilterBuildIn.h"
#include "playback/graph/CFGFilterRegistry.h"
#include "playback/graph/FilterLoader.h"
#include "playback/graph/MatchCheckBytes.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/GraphFilters.h"
#include "platform/dshow/SystemRegistry.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

namespace {
GUID managerGuid(const char *text) {
  GUID g;
  GuidFromString(QLatin1String(text), &g);
  return g;
}

const GUID kStreamBufferSource = managerGuid("{C9F5FE02-F851-4EB5-99EE-AD602AF1E619}");
const GUID kAsyncReader = managerGuid("{E436EBB5-524F-11CE-9F53-0020AF0BA770}");
const GUID kWindowsMediaSource = managerGuid("{6B6D0800-9ADA-11D0-A520-00A0D10129C0}");
const GUID kAsfSubtypes[] = {managerGuid("{640999A0-A946-11D0-A520-000000000000}"),
                             managerGuid("{640999A1-A946-11D0-A520-000000000000}"),
                             managerGuid("{D51BD5AE-7548-11CF-A520-0080C77EF58A}")};
const GUID kNotChainedTo = managerGuid("{E30629D2-27E5-11CE-875D-00608CB78066}");
const GUID kFfdshowVideo = managerGuid("{04FE9017-F873-410E-871E-AB91661A4EF7}");
const QString kSourceFilter = QStringLiteral("Source Filter");

// A longer chain than this is a loop in the graph, not a real chain.
constexpr int kMaxUpstream = 256;

// Lets pending events run at the builder's trace points.
void GnfDebugLog() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

bool isDirection(IPin *pin, PIN_DIRECTION dir) {
  PIN_DIRECTION d;
  return pin && SUCCEEDED(pin->QueryDirection(&d)) && d == dir;
}

bool isConnected(IPin *pin) {
  ComPtr<IPin> peer;
  return pin && SUCCEEDED(pin->ConnectedTo(peer.put())) && peer;
}

CLSID classOf(IBaseFilter *filter) {
  CLSID clsid = GUID_NULL;
  if (filter) filter->GetClassID(&clsid);
  return clsid;
}

// Takes a snapshot that holds a reference to each pin, so callers can connect pins while looping
// without upsetting a live enumerator. A null filter or a failed enumeration gives an empty list.
std::vector<ComPtr<IPin>> pinsOf(IBaseFilter *filter) {
  std::vector<ComPtr<IPin>> pins;
  ComPtr<IEnumPins> e;
  if (!filter || FAILED(filter->EnumPins(e.put()))) return pins;
  ComPtr<IPin> pin;
  while (e->Next(1, pin.put(), nullptr) == S_OK) pins.push_back(pin);
  return pins;
}

// Pins the builder may use: named, and not hidden by a leading "~".
bool isUsablePin(IPin *pin) {
  const QString name = QueryPinName(pin);
  return !name.isEmpty() && !name.startsWith(QLatin1Char('~'));
}

// Picks the first usable unconnected input and stops there; when that pin later refuses a
// connection, the filter's other inputs are not tried. An empty pointer means no input is free.
ComPtr<IPin> firstFreeInput(IBaseFilter *filter) {
  for (const ComPtr<IPin> &pin : pinsOf(filter)) {
    if (isUsablePin(pin.get()) && isDirection(pin.get(), PINDIR_INPUT) && !isConnected(pin.get()))
      return pin;
  }
  return {};
}

std::vector<std::pair<GUID, GUID>> typesOf(IPin *pin) {
  std::vector<std::pair<GUID, GUID>> types;
  ComPtr<IEnumMediaTypes> e;
  if (!pin || FAILED(pin->EnumMediaTypes(e.put()))) return types;
  AM_MEDIA_TYPE *mt = nullptr;
  while (e->Next(1, &mt, nullptr) == S_OK) {
    types.emplace_back(mt->majortype, mt->subtype);
    DeleteMediaType(mt);
  }
  return types;
}

// What the filter mapper offers for the pin's types: usable merit, an input,
// and an output when one is needed. Nothing without types or a mapper.
std::vector<ComPtr<IMoniker>> mappedFilters(IFilterMapper2 *mapper,
                                            const std::vector<std::pair<GUID, GUID>> &pinTypes,
                                            bool outputNeeded) {
  std::vector<ComPtr<IMoniker>> found;
  if (!mapper || pinTypes.empty()) return found;
  std::vector<GUID> flat;
  // The mapper wants a flat array of major and subtype GUIDs but a count of pairs: three types
  // become six GUIDs with a count of 3.
  for (const auto &[major, subtype] : pinTypes) flat.insert(flat.end(), {major, subtype});
  ComPtr<IEnumMoniker> e;
  // 0x200001 is one above MERIT_DO_NOT_USE, so filters registered as not to be used stay out.
  if (FAILED(mapper->EnumMatchingFilters(e.put(), 0, false, 0x200001, true,
                                         uint32_t(pinTypes.size()), flat.data(), nullptr, nullptr,
                                         false, outputNeeded, 0, nullptr, nullptr, nullptr)) ||
      !e)
    return found;
  ComPtr<IMoniker> m;
  while (e->Next(1, m.put(), nullptr) == S_OK) found.push_back(m);
  return found;
}

// The registry's "Media Type\{major}\{subtype}" keys: the first check-byte
// pattern of a key that matches offers its "Source Filter" (group 9).
void addRegisteredByCheckBytes(QIODevice *file, CFGFilterList &list) {
  const QString root = QStringLiteral("Media Type");
  for (const QString &majorKey : SystemRegistry::SubKeys(root)) {
    GUID major;
    if (!GuidFromString(majorKey, &major)) continue;
    for (const QString &subKey : SystemRegistry::SubKeys(root + QLatin1Char('\\') + majorKey)) {
      GUID subtype;
      if (!GuidFromString(subKey, &subtype)) continue;
      const QString key = root + QLatin1Char('\\') + majorKey + QLatin1Char('\\') + subKey;
      QString sourceText;
      GUID source;
      if (!SystemRegistry::ReadString(key, kSourceFilter, &sourceText) || sourceText.isEmpty() ||
          !GuidFromString(sourceText, &source))
        continue;
      for (const QString &name : SystemRegistry::ValueNames(key)) {
        QString pattern;
        if (name.isEmpty() || name.compare(kSourceFilter, Qt::CaseInsensitive) == 0 ||
            !SystemRegistry::ReadString(key, name, &pattern) || !MatchCheckBytes(file, pattern))
          continue;
        auto registered = CFGFilterRegistry::CreateByClsid(source, kLowestUsableMerit);
        registered->AppendType(major, subtype);
        list.AddFilter(std::move(registered), 9, false);
        // One match is enough; going on would offer the same source again for each further pattern
        // that matches.
        break;
      }
    }
  }
}

// The registry's "Media Type\Extensions\<ext>" key offers its "Source Filter"
// with the key's type (group 7).
void addRegisteredByExtension(const QString &ext, CFGFilterList &list) {
  // ext keeps its leading dot, so an .mkv file reads the key "Media Type\Extensions\.mkv".
  const QString key = QStringLiteral("Media Type\\Extensions\\") + ext;
  QString sourceText;
  GUID source;
  if (!SystemRegistry::ReadString(key, kSourceFilter, &sourceText) || sourceText.isEmpty() ||
      !GuidFromString(sourceText, &source))
    return;
  const auto typeValue = [&](const char *name) {
    QString text;
    GUID type = GUID_NULL;
    if (SystemRegistry::ReadString(key, QLatin1String(name), &text)) GuidFromString(text, &type);
    return type;
  };
  auto registered = CFGFilterRegistry::CreateByClsid(source, kLowestUsableMerit);
  registered->AppendType(typeValue("Media Type"), typeValue("Subtype"));
  list.AddFilter(std::move(registered), 7, false);
}

// Returns the extension with its dot, in lower case: "C:\Clips\A.MKV" gives ".mkv". A dot before
// the last separator belongs to a folder, so "C:\a.b\movie" (dot at 4, separator at 6) gives an
// empty string. Only ASCII letters are folded.
QString extensionOf(const QString &fn) {
  const qsizetype dot = fn.lastIndexOf(QLatin1Char('.'));
  const qsizetype sep =
      std::max({fn.lastIndexOf(QLatin1Char('/')), fn.lastIndexOf(QLatin1Char('\\')),
                fn.lastIndexOf(QLatin1Char(':'))});
  if (dot < 0 || dot < sep) return {};
  QString ext = fn.mid(dot);
  for (QChar &c : ext) {
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  }
  return ext;
}

// Cuts characters below code 33, which are the control characters and the space, from both ends;
// inner ones stay. Text made only of them becomes empty.
QString trimControl(const QString &text) {
  qsizetype b = 0;
  qsizetype e = text.size();
  while (b < e && text.at(b).unicode() < 33) ++b;
  while (e > b && text.at(e - 1).unicode() < 33) --e;
  return text.mid(b, e - b);
}

// Decides by the first output pin alone: its types are compared with kAsfSubtypes, and later
// outputs are not looked at. A filter without outputs gives false.
bool hasAsfSubtype(IBaseFilter *filter) {
  for (const ComPtr<IPin> &pin : pinsOf(filter)) {
    if (!isDirection(pin.get(), PINDIR_OUTPUT)) continue;
    for (const auto &[major, sub] : typesOf(pin.get())) {
      for (const GUID &asf : kAsfSubtypes) {
        if (sub == asf) return true;
      }
    }
    return false;
  }
  return false;
}
}  // namespace

CFGManager::CFGManager(const TGnF_appsettings &settings) : m_settings(settings) {
  // COM must already be initialised on this thread. If the mapper cannot be created, m_mapper
  // stays empty, mappedFilters then returns nothing, and building goes on with the graph's own
  // filters and the tables.
  CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                   m_mapper.putVoid());
}

void CFGManager::showStatus(const QString &text) {
  if (statusControl) statusControl(text);
}

HRESULT CFGManager::IsPinDirection(IPin *pin, PIN_DIRECTION dir) {
  PIN_DIRECTION d;
  if (!pin || FAILED(pin->QueryDirection(&d))) return E_FAIL;
  return d == dir ? S_OK : S_FALSE;
}

HRESULT CFGManager::IsPinConnected(IPin *pin) {
  if (!pin) return E_POINTER;
  return isConnected(pin) ? S_OK : S_FALSE;
}

HRESULT CFGManager::RenderFileInto(const QString &fileName, IUnknown *graph,
                                   const QString &keepName) {
  ComPtr<IFilterGraph> inner;
  if (graph) graph->QueryInterface(IID_IFilterGraph, inner.putVoid());
  if (!inner) return E_INVALIDARG;
  m_graph = inner;
  m_keepName = keepName;
  const HRESULT hr = RenderFile(fileName);
  // Runs after a failed render too, so unconnected leftovers of abandoned attempts do not stay in
  // the caller's graph. The render result is already held in hr and is not changed by it.
  RemoveUnconnectedFilters();
  return hr;
}

void CFGManager::RemoveUnconnectedFilters() {
  if (!m_graph) return;
  if (auto control = m_graph.as<IMediaControl>(IID_IMediaControl)) control->Stop();
  std::vector<ComPtr<IBaseFilter>> filters = GraphFilters(m_graph.get());
  for (auto it = filters.rbegin(); it != filters.rend(); ++it) {
    if (QueryFilterName(it->get()).compare(m_keepName, Qt::CaseInsensitive) == 0) continue;
    const auto pins = pinsOf(it->get());
    if (std::none_of(pins.begin(), pins.end(),
                     [](const ComPtr<IPin> &p) { return isConnected(p.get()); }))
      m_graph->RemoveFilter(it->get());
  }
}

// Offers sources in groups: 0 for .dvr-ms files and matching protocols, 1 for check bytes, 2 for
// extensions, 3 for built-ins with no criteria at all, 7 for the registry's extension key, 9 for
// its check-byte keys and the async reader. A built-in that matches by both bytes and extension is
// offered under both groups. The list is cleared before the file checks, so an E_FAIL return
// leaves it empty.
HRESULT CFGManager::EnumSourceFilters(const QString &fileName, CFGFilterList &list) {
  const QString fn = trimControl(fileName);
  const qsizetype colon = fn.indexOf(QLatin1Char(':'));
  const QString protocol = colon < 0 ? QString() : fn.left(colon);
  const QString ext = extensionOf(fn);
  list.Clear();
  // A one-letter prefix is a drive: "C:\a.avi" gives "C" (size 1) and counts as a file, while an
  // "http" prefix has size 4 and does not. A path with no colon gives size 0, also a file.
  const bool isFile = protocol.size() < 2;
  QFile file(fn);
  if (isFile) {
    if (!QFileInfo(fn).isFile()) return E_FAIL;
    if (!file.open(QIODevice::ReadOnly)) return E_FAIL;
  }
  if (ext == QLatin1String(".dvr-ms"))
    list.AddFilter(CFGFilterRegistry::CreateByClsid(kStreamBufferSource, kPreferredMerit), 0,
                   false);
  std::vector<CFGFilterBuildIn *> builtIns;
  for (const auto &f : m_source) {
    // Entries of other types in m_source are passed over. The pointers stay owned by m_source, so
    // the filled list must not outlive this manager's tables.
    if (auto *b = dynamic_cast<CFGFilterBuildIn *>(f.get())) builtIns.push_back(b);
  }
  for (CFGFilterBuildIn *b : builtIns) {
    if (isFile) {
      if (std::any_of(b->checkBytes.begin(), b->checkBytes.end(),
                      [&](const QString &p) { return MatchCheckBytes(&file, p); }))
        list.AddFilter(b, 1, false, false);
    } else if (b->protocols.contains(protocol, Qt::CaseInsensitive)) {
      list.AddFilter(b, 0, false, false);
    }
  }
  if (!ext.isEmpty()) {
    for (CFGFilterBuildIn *b : builtIns) {
      if (b->extensions.contains(ext, Qt::CaseInsensitive)) list.AddFilter(b, 2, false, false);
    }
  }
  for (CFGFilterBuildIn *b : builtIns) {
    if (b->protocols.isEmpty() && b->extensions.isEmpty() && b->checkBytes.isEmpty())
      list.AddFilter(b, 3, false, false);
  }
  if (isFile) addRegisteredByCheckBytes(&file, list);
  if (!ext.isEmpty()) addRegisteredByExtension(ext, list);
  auto reader = CFGFilterRegistry::CreateByClsid(kAsyncReader, kLowestUsableMerit);
  reader->AppendType(MEDIATYPE_Stream, GUID_NULL);
  list.AddFilter(std::move(reader), 9, false);
  return S_OK;
}

// Creates the descriptor's filter, adds it to the graph and loads the file. *out is set only on
// success; a failed load takes the filter out of the graph again, so the caller has nothing to
// clean up after an error.
HRESULT CFGManager::AddSourceFromDescriptor(CFGFilter *descriptor, const QString &fileName,
                                            const QString &filterName, ComPtr<IBaseFilter> *out) {
  ComPtr<IBaseFilter> filter;
  HRESULT hr = descriptor->CreateInstance(&filter);
  if (FAILED(hr)) return hr;
  if (!filter) return E_FAIL;
  auto load = filter.as<IFileSourceFilter>(IID_IFileSourceFilter);
  if (!load) return E_NOINTERFACE;
  hr = m_graph->AddFilter(filter.get(), filterName.toStdU16String().c_str());
  if (FAILED(hr)) return hr;
  hr = load->Load(fileName.toStdU16String().c_str(), nullptr);
  if (FAILED(hr)) {
    m_graph->RemoveFilter(filter.get());
    return hr;
  }
  // The output types are read after Load, once the source knows its file. A source that shows an
  // ASF subtype is replaced by the Windows Media one, through the same steps and under the same
  // filter name.
  if (hasAsfSubtype(filter.get())) {
    m_graph->RemoveFilter(filter.get());
    auto wm = CFGFilterRegistry::CreateByClsid(kWindowsMediaSource, kLowestUsableMerit);
    return AddSourceFromDescriptor(wm.get(), fileName, filterName, out);
  }
  *out = filter;
  return S_OK;
}

HRESULT CFGManager::RenderFile(const QString &fileName) {
  if (!m_graph) return E_UNEXPECTED;
  CFGFilterList list;
  HRESULT hr = EnumSourceFilters(fileName, list);
  if (FAILED(hr)) return hr;
  // Stands when there are no candidates; otherwise each failure overwrites it and the last one is
  // returned.
  hr = VFW_E_CANNOT_RENDER;
  for (CFGFilter *candidate : list.SortByMerit()) {
    const QString name = candidate->FilterName().isEmpty()
                             ? fileName
                             : candidate->FilterName() + QStringLiteral(" , ") + fileName;
    ComPtr<IBaseFilter> source;
    const HRESULT added = AddSourceFromDescriptor(candidate, fileName, name, &source);
    if (FAILED(added)) {
      hr = added;
      continue;
    }
    GnfDebugLog();
    // Success here includes a partial render and a source with no free outputs, so later
    // candidates are not tried in the hope of a better result.
    hr = ConnectFilter(source.get(), nullptr);
    if (SUCCEEDED(hr)) return hr;
    // The chain behind the source is found through its pins, so it has to go before the source
    // does.
    TearDownDownstream(source.get());
    m_graph->RemoveFilter(source.get());
  }
  return hr;
}

// With in given, the first output that reaches it ends the loop. With in null, each free output is
// rendered on its own: two of three connected gives VFW_S_PARTIAL_RENDER, none of three
// VFW_E_CANNOT_RENDER. No free output leaves both counts at 0 and gives S_FALSE, a success code,
// which is how a renderer ends the recursion.
HRESULT CFGManager::ConnectFilter(IBaseFilter *filter, IPin *in) {
  if (!filter) return E_POINTER;
  if (in && !isDirection(in, PINDIR_INPUT)) return VFW_E_INVALID_DIRECTION;
  int tried = 0;
  int rendered = 0;
  for (const ComPtr<IPin> &pin : pinsOf(filter)) {
    if (!isUsablePin(pin.get()) || !isDirection(pin.get(), PINDIR_OUTPUT) || isConnected(pin.get()))
      continue;
    GnfDebugLog();
    const HRESULT hr = Connect(pin.get(), in);
    ++tried;
    if (SUCCEEDED(hr)) {
      ++rendered;
      if (in) return hr;
    }
  }
  if (rendered == tried) return rendered > 0 ? S_OK : S_FALSE;
  return rendered > 0 ? VFW_S_PARTIAL_RENDER : VFW_E_CANNOT_RENDER;
}

// Goes from the least change to the most: the two pins alone, then filters the graph holds, then
// new ones. A null in means render out to any end, and the direct step is skipped. Errors from the
// steps are replaced by one general code.
HRESULT CFGManager::Connect(IPin *out, IPin *in) {
  if (!out || !m_graph) return E_POINTER;
  GnfDebugLog();
  if (!isDirection(out, PINDIR_OUTPUT) || (in && !isDirection(in, PINDIR_INPUT)))
    return VFW_E_INVALID_DIRECTION;
  if (isConnected(out) || (in && isConnected(in))) return VFW_E_ALREADY_CONNECTED;
  if (in && SUCCEEDED(ConnectDirect(out, in, nullptr))) return S_OK;
  HRESULT hr = ConnectThroughGraph(out, in);
  if (SUCCEEDED(hr)) return hr;
  hr = ConnectThroughCandidates(out, in);
  if (SUCCEEDED(hr)) return hr;
  GnfDebugLog();
  return in ? VFW_E_CANNOT_CONNECT : VFW_E_CANNOT_RENDER;
}

// Filters already in the graph (the graph's filter cache first).
HRESULT CFGManager::ConnectThroughGraph(IPin *out, IPin *in) {
  const ComPtr<IBaseFilter> inFilter = OwnerFilterOfPin(in);
  const ComPtr<IBaseFilter> outFilter = OwnerFilterOfPin(out);
  if (auto config = m_graph.as<IGraphConfig>(IID_IGraphConfig)) {
    // Collected first, because the loop below takes filters out of the cache and puts them back.
    std::vector<ComPtr<IBaseFilter>> cached;
    ComPtr<IEnumFilters> e;
    if (SUCCEEDED(config->EnumCacheFilter(e.put())) && e) {
      ComPtr<IBaseFilter> f;
      while (e->Next(1, f.put(), nullptr) == S_OK) cached.push_back(f);
    }
    for (const ComPtr<IBaseFilter> &f : cached) {
      if (f.get() == inFilter.get()) continue;
      config->RemoveFilterFromCache(f.get());
      if (SUCCEEDED(ConnectOutputDirect(out, f.get(), nullptr))) {
        const HRESULT hr = ConnectFilter(f.get(), in);
        if (SUCCEEDED(hr)) return hr;
      }
      config->AddFilterToCache(f.get());
    }
  }
  // Past the cache, an output of this class is not linked to filters already in the graph; Connect
  // goes on to new candidates instead.
  if (classOf(outFilter.get()) == kFfdshowVideo) return VFW_E_CANNOT_CONNECT;
  for (const ComPtr<IBaseFilter> &f : GraphFilters(m_graph.get())) {
    if (f.get() == inFilter.get() || f.get() == outFilter.get() ||
        classOf(f.get()) == kNotChainedTo)
      continue;
    showStatus(QueryFilterName(f.get()));
    if (FAILED(ConnectOutputDirect(out, f.get(), nullptr))) continue;
    const HRESULT hr = ConnectFilter(f.get(), in);
    if (SUCCEEDED(hr)) return hr;
    // Both ends: a half-undone connection would leave the peer believing it is fed.
    ComPtr<IPin> peer;
    if (SUCCEEDED(out->ConnectedTo(peer.put())) && peer) m_graph->Disconnect(peer.get());
    m_graph->Disconnect(out);
  }
  return VFW_E_CANNOT_CONNECT;
}

HRESULT CFGManager::ConnectThroughCandidates(IPin *out, IPin *in) {
  GnfDebugLog();
  CFGFilterList list;
  ComPtr<IEnumMediaTypes> types;
  out->EnumMediaTypes(types.put());
  for (const TLt_FGFtr *table : {&m_transform, &m_override}) {
    for (const auto &f : *table) {
      // Type matching screens only entries at or above the lowest usable merit; entries below it
      // go into the list whatever the pin offers.
      if (f->Merit() >= kLowestUsableMerit && !f->AcceptsTypes(types.get(), false)) continue;
      list.AddFilter(f.get(), 0, false, f->AcceptsTypes(types.get(), true));
    }
  }
  // With a target pin, a mapped filter must also have an output, or it could not lead on to in.
  for (const ComPtr<IMoniker> &moniker :
       mappedFilters(m_mapper.get(), typesOf(out), in != nullptr)) {
    auto registry = CFGFilterRegistry::CreateByMoniker(moniker.get(), kLowestUsableMerit);
    const bool exact = registry->AcceptsTypes(types.get(), true);
    list.AddFilter(std::move(registry), 0, exact);
  }
  GnfDebugLog();
  int index = 0;
  for (CFGFilter *candidate : list.SortByMerit()) {
    showStatus(QStringLiteral("%1 :").arg(index++) + candidate->FilterName());
    GnfDebugLog();
    ComPtr<IBaseFilter> filter;
    if (FAILED(candidate->CreateInstance(&filter)) || !filter) continue;
    if (FAILED(m_graph->AddFilter(filter.get(), candidate->FilterName().toStdU16String().c_str())))
      continue;
    if (SUCCEEDED(ConnectOutputDirect(out, filter.get(), nullptr))) {
      const HRESULT hr = ConnectFilter(filter.get(), in);
      if (SUCCEEDED(hr)) return hr;
    }
    // Takes away the chain this candidate built before the candidate itself, so that none of it is
    // left when the next one is tried.
    TearDownDownstream(filter.get());
    m_graph->RemoveFilter(filter.get());
  }
  return VFW_E_CANNOT_CONNECT;
}

HRESULT CFGManager::ConnectDirect(IPin *out, IPin *in, const AM_MEDIA_TYPE *mt) {
  if (!out || !in || !m_graph) return E_POINTER;
  const ComPtr<IBaseFilter> inFilter = OwnerFilterOfPin(in);
  const CLSID inClass = classOf(inFilter.get());
  ComPtr<IBaseFilter> f = OwnerFilterOfPin(out);
  // Walks from out's own filter, at depth 0, back towards the source. Meeting in's filter means
  // the link would close a loop; meeting another filter of the same class stops the search from
  // stacking one kind of filter again and again. Depth 256 is still accepted, and a filter at
  // depth 257 gives VFW_E_CIRCULAR_GRAPH.
  for (int depth = 0; f; ++depth) {
    if (f.get() == inFilter.get() || depth > kMaxUpstream) return VFW_E_CIRCULAR_GRAPH;
    if (classOf(f.get()) == inClass) return VFW_E_CANNOT_CONNECT;
    f = UpstreamFilterOf(f.get());
  }
  return m_graph->ConnectDirect(out, in, mt);
}

HRESULT CFGManager::ConnectOutputToFilter(IPin *out, IBaseFilter *filter) {
  if (!isDirection(out, PINDIR_OUTPUT)) return VFW_E_INVALID_DIRECTION;
  const ComPtr<IPin> in = firstFreeInput(filter);
  return in ? Connect(out, in.get()) : VFW_E_CANNOT_CONNECT;
}

HRESULT CFGManager::ConnectOutputDirect(IPin *out, IBaseFilter *filter, const AM_MEDIA_TYPE *mt) {
  if (!isDirection(out, PINDIR_OUTPUT)) return VFW_E_INVALID_DIRECTION;
  const ComPtr<IPin> in = firstFreeInput(filter);
  return in ? ConnectDirect(out, in.get(), mt) : VFW_E_CANNOT_CONNECT;
}

HRESULT CFGManager::RenderEx(IPin *out, uint32_t flags, uint32_t *context) {
  if (!out || flags > 1 || context) return E_INVALIDARG;
  if (flags == 0) return Connect(out, nullptr);
  // Here flags is 1: only renderers already in the graph may be the end point, though Connect may
  // still add filters on the way to them.
  for (const ComPtr<IBaseFilter> &f : GraphFilters(m_graph.get())) {
    bool renderer = false;
    if (auto misc = f.as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags)) {
      renderer = misc->GetMiscFlags() & 1;
    } else {
      for (const ComPtr<IPin> &pin : pinsOf(f.get())) {
        // A filter without the flags interface counts as a renderer when a pin reports zero
        // internal connections, meaning its data goes to no other pin. count starts at 1 so that
        // an untouched value is not read as zero.
        ULONG count = 1;
        if (SUCCEEDED(pin->QueryInternalConnections(nullptr, &count)) && count == 0)
          renderer = true;
      }
    }
    if (renderer && SUCCEEDED(ConnectOutputToFilter(out, f.get()))) return S_OK;
  }
  return VFW_E_CANNOT_RENDER;
}

// Accepts a filter or a pin. A filter hands over its pins; an input or an unconnected output
// returns at once, so the walk goes only downstream. For a chain A, B, C started at A, B's outputs
// are followed first, so C is disconnected and removed, then B; A itself stays.
HRESULT CFGManager::TearDownDownstream(IUnknown *object) {
  ComPtr<IBaseFilter> filter;
  ComPtr<IPin> pin;
  if (object) object->QueryInterface(IID_IBaseFilter, filter.putVoid());
  if (!filter && object) object->QueryInterface(IID_IPin, pin.putVoid());
  if (filter) {
    for (const ComPtr<IPin> &p : pinsOf(filter.get())) TearDownDownstream(p.get());
    return S_OK;
  }
  if (!pin) return E_INVALIDARG;
  ComPtr<IPin> peer;
  if (!isDirection(pin.get(), PINDIR_OUTPUT) || FAILED(pin->ConnectedTo(peer.put())) || !peer)
    return S_OK;
  const ComPtr<IBaseFilter> downstream = OwnerFilterOfPin(peer.get());
  // The far end goes first, since filters beyond this one can be reached only through its
  // connections.
  TearDownDownstream(downstream.get());
  m_graph->Disconnect(peer.get());
  m_graph->Disconnect(pin.get());
  m_graph->RemoveFilter(downstream.get());
  return S_OK;
}
