/*
 * Builds, searches and takes apart DirectShow filter graphs. Most routines start from listPins,
 * which copies a filter's pins into a vector of counted references, so links can be cut or made
 * while the vector is walked. Searches hand results back through ComPtr parameters that they reset
 * first, so those must not be null. Removal works against the data flow: disconnectDownstream and
 * detachFeeder call each other up the chain until they meet a filter with no feeder or one whose
 * output count is not one, whose free outputs are then ended in null renderers.
 */
#include "playback/graph/GraphRoutines.h"

#include "playback/graph/FilterLoader.h"

#include "platform/dshow/ClassTable.h"

#include <vector>

namespace {
constexpr GUID kAnalogAudio = {
    0x0482DEE1, 0x7817, 0x11CF, {0x8A, 0x03, 0x00, 0xAA, 0x00, 0x6E, 0xCB, 0x65}};
constexpr GUID kAnalogVideo = {
    0x0482DDE1, 0x7817, 0x11CF, {0x8A, 0x03, 0x00, 0xAA, 0x00, 0x6E, 0xCB, 0x65}};

// A chain feeding a filter longer than this is a loop in the graph.
constexpr int kMaxChain = 256;

bool isAudioMajor(const GUID &major) { return major == MEDIATYPE_Audio || major == kAnalogAudio; }
bool isVideoMajor(const GUID &major) { return major == MEDIATYPE_Video || major == kAnalogVideo; }

// The filter's pins in its own order; the enumeration's failure otherwise.
HRESULT listPins(IBaseFilter *filter, std::vector<ComPtr<IPin>> *pins) {
  pins->clear();
  if (!filter) return E_POINTER;
  ComPtr<IEnumPins> e;
  const HRESULT hr = filter->EnumPins(e.put());
  if (FAILED(hr)) return hr;
  if (!e) return E_FAIL;
  e->Reset();
  ComPtr<IPin> pin;
  while (e->Next(1, pin.put(), nullptr) == S_OK) pins->push_back(pin);
  return S_OK;
}

bool hasDirection(IPin *pin, PIN_DIRECTION dir) {
  PIN_DIRECTION d;
  return SUCCEEDED(pin->QueryDirection(&d)) && d == dir;
}

struct PinCounts {
  int inputs = 0;
  int outputs = 0;
};

PinCounts countPins(const std::vector<ComPtr<IPin>> &pins) {
  PinCounts counts;
  for (const ComPtr<IPin> &pin : pins) {
    PIN_DIRECTION d;
    // A pin that cannot tell its direction counts on neither side, so both numbers may be zero for
    // a filter that has pins.
    if (FAILED(pin->QueryDirection(&d))) continue;
    (d == PINDIR_INPUT ? counts.inputs : counts.outputs)++;
  }
  return counts;
}

enum class PinKind { Neither, Audio, Video };

// The first offered type that is audio or video decides.
PinKind classifyOutput(IPin *pin) {
  ComPtr<IEnumMediaTypes> types;
  if (FAILED(pin->EnumMediaTypes(types.put())) || !types) return PinKind::Neither;
  AM_MEDIA_TYPE *mt = nullptr;
  while (types->Next(1, &mt, nullptr) == S_OK && mt) {
    // The major type is copied out because DeleteMediaType frees the block it lies in. Clearing mt
    // afterwards keeps the loop condition from testing a freed pointer.
    const GUID major = mt->majortype;
    DeleteMediaType(mt);
    mt = nullptr;
    if (isAudioMajor(major)) return PinKind::Audio;
    if (isVideoMajor(major)) return PinKind::Video;
  }
  return PinKind::Neither;
}

// Declared ahead because it and detachFeeder call each other.
HRESULT disconnectDownstream(IGraphBuilder *graph, IBaseFilter *filter, int depth);

// The pin was fed by `feeder` through `peer`: cut the link, then take the
// feeder away or, when it is a splitter, end its outputs in null renderers.
HRESULT detachFeeder(IGraphBuilder *graph, IPin *pin, IPin *peer, IBaseFilter *feeder, int depth) {
  std::vector<ComPtr<IPin>> feederPins;
  listPins(feeder, &feederPins);
  // Counted while the link still stands, and connected outputs count too: a splitter with one
  // output in use and one free gives 2 and is kept.
  const int outputs = countPins(feederPins).outputs;
  // Disconnect breaks only the side of the pin it is given, so a link takes two calls.
  graph->Disconnect(peer);
  graph->Disconnect(pin);
  if (outputs == 1) {
    // The feeder's own inputs are followed before it is removed, because removal breaks its
    // connections and the rest of the chain could no longer be found.
    const HRESULT hr = disconnectDownstream(graph, feeder, depth + 1);
    graph->RemoveFilter(feeder);
    return hr;
  }
  // The output just freed gets a null renderer first; TerminateFreeOutputs then deals with the
  // outputs that are still free.
  ComPtr<IPin> nullIn;
  AddNullRendererInput(graph, &nullIn);
  if (nullIn) graph->ConnectDirect(peer, nullIn.get(), nullptr);
  return TerminateFreeOutputs(graph, feeder);
}

// Follows the filter's inputs up to what feeds them; its outputs and the filter itself stay as
// they are. The result is that of the last feeder detached, or of the pin listing when there was
// none.
HRESULT disconnectDownstream(IGraphBuilder *graph, IBaseFilter *filter, int depth) {
  std::vector<ComPtr<IPin>> pins;
  HRESULT hr = listPins(filter, &pins);
  if (FAILED(hr) || !graph) return FAILED(hr) ? hr : E_POINTER;
  // Depth starts at 0 and grows by one per removed feeder, so levels 0 to 256 are worked and level
  // 257 is refused.
  if (depth > kMaxChain) return VFW_E_CIRCULAR_GRAPH;
  for (const ComPtr<IPin> &pin : pins) {
    ComPtr<IPin> peer;
    if (FAILED(pin->ConnectedTo(peer.put())) || !peer || !hasDirection(peer.get(), PINDIR_OUTPUT))
      continue;
    const ComPtr<IBaseFilter> feeder = OwnerFilterOfPin(peer.get());
    if (!feeder || feeder.get() == filter) continue;
    hr = detachFeeder(graph, pin.get(), peer.get(), feeder.get(), depth);
  }
  return hr;
}
}  // namespace

// Really creates the filter and lets it go again, so it costs as much as a normal creation.
bool CanCreateFilter(REFCLSID clsid) {
  ComPtr<IBaseFilter> filter;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                          IID_IBaseFilter, filter.putVoid()) == S_OK;
}

HRESULT AddFilterByClsid(IGraphBuilder *graph, REFCLSID clsid, const QString &name,
                         ComPtr<IBaseFilter> *filter) {
  filter->reset();
  if (!graph) return E_POINTER;
  ComPtr<IBaseFilter> made;
  const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER,
                                      IID_IBaseFilter, made.putVoid());
  if (FAILED(hr)) return hr;
  // A creation that reports success without an object is turned into a failure, so the graph is
  // not given a null filter.
  if (!made) return E_NOINTERFACE;
  *filter = made;
  return graph->AddFilter(made.get(), name.toStdU16String().c_str());
}

void AddNullRendererInput(IGraphBuilder *graph, ComPtr<IPin> *pin) {
  pin->reset();
  ComPtr<IBaseFilter> renderer;
  // The fixed name may be used many times in one graph: AddFilter makes a repeated name unique and
  // still reports success.
  if (FAILED(AddFilterByClsid(graph, CLSID_NullRenderer, QStringLiteral("Null Render"), &renderer)))
    return;
  FindPin(renderer.get(), PINDIR_INPUT, 0, false, pin);
}

bool PinHasPeer(IPin *pin) {
  ComPtr<IPin> peer;
  return pin && SUCCEEDED(pin->ConnectedTo(peer.put())) && peer;
}

// Takes the first pin in the filter's order, whatever its direction. A filter without pins gives
// S_OK and an empty peer, so callers must check both, as FilterAfterSource does.
HRESULT GetFirstPinPeer(IBaseFilter *filter, ComPtr<IPin> *peer) {
  peer->reset();
  std::vector<ComPtr<IPin>> pins;
  const HRESULT hr = listPins(filter, &pins);
  if (FAILED(hr)) return hr;
  if (pins.empty()) return S_OK;
  return pins.front()->ConnectedTo(peer->put());
}

HRESULT FindPin(IBaseFilter *filter, PIN_DIRECTION dir, int n, bool connected, ComPtr<IPin> *pin) {
  pin->reset();
  if (!filter) return E_POINTER;
  std::vector<ComPtr<IPin>> pins;
  const HRESULT hr = listPins(filter, &pins);
  if (FAILED(hr)) return hr;
  for (const ComPtr<IPin> &p : pins) {
    if (!hasDirection(p.get(), dir) || PinHasPeer(p.get()) != connected) continue;
    // Counts only pins that passed both tests, from 0. With outputs connected, free, free, asking
    // for free output 1 returns the third.
    if (n-- == 0) {
      *pin = p;
      return S_OK;
    }
  }
  return E_FAIL;
}

HRESULT FindPinByName(IBaseFilter *filter, PIN_DIRECTION dir, const QString &name,
                      ComPtr<IPin> *pin) {
  pin->reset();
  std::vector<ComPtr<IPin>> pins;
  const HRESULT hr = listPins(filter, &pins);
  if (FAILED(hr)) return hr;
  for (const ComPtr<IPin> &p : pins) {
    PIN_DIRECTION d;
    const HRESULT dirResult = p->QueryDirection(&d);
    // A pin that cannot tell its direction ends the search with its error, whereas FindPin passes
    // over it.
    if (FAILED(dirResult)) return dirResult;
    if (d == dir && QueryPinName(p.get()).compare(name, Qt::CaseInsensitive) == 0) {
      *pin = p;
      return S_OK;
    }
  }
  return kPinNotFound;
}

bool HasConnectedPin(IBaseFilter *filter) {
  std::vector<ComPtr<IPin>> pins;
  listPins(filter, &pins);
  for (const ComPtr<IPin> &p : pins) {
    if (PinHasPeer(p.get())) return true;
  }
  return false;
}

bool GetPinFilter(IPin *pin, ComPtr<IBaseFilter> *filter) {
  *filter = OwnerFilterOfPin(pin);
  return bool(*filter);
}

bool GetPeerFilter(IPin *pin, ComPtr<IBaseFilter> *filter, ComPtr<IPin> *peer) {
  filter->reset();
  peer->reset();
  if (!pin || FAILED(pin->ConnectedTo(peer->put())) || !*peer) return false;
  return GetPinFilter(peer->get(), filter);
}

QString FilterNameOf(IBaseFilter *filter) { return QueryFilterName(filter); }

HRESULT ConnectPins(IGraphBuilder *graph, IPin *out, IPin *in) {
  Q_ASSERT(out && in);
  if (!graph || !out || !in) return E_POINTER;
  // Connect may put further filters between the two pins, which ConnectDirect, used for null
  // renderers, does not.
  return graph->Connect(out, in);
}

HRESULT ConnectPinToFilter(IGraphBuilder *graph, IPin *out, IBaseFilter *filter) {
  Q_ASSERT(out);
  ComPtr<IPin> in;
  const HRESULT hr = FindPin(filter, PINDIR_INPUT, 0, false, &in);
  if (FAILED(hr)) return hr;
  return ConnectPins(graph, out, in.get());
}

HRESULT ConnectFilters(IGraphBuilder *graph, IBaseFilter *up, IBaseFilter *down) {
  ComPtr<IPin> out;
  HRESULT hr = FindPin(up, PINDIR_OUTPUT, 0, false, &out);
  if (FAILED(hr)) return hr;
  ComPtr<IPin> in;
  hr = FindPin(down, PINDIR_INPUT, 0, false, &in);
  if (FAILED(hr)) return hr;
  if (!graph || !out || !in) return E_POINTER;
  return graph->Connect(out.get(), in.get());
}

HRESULT DisconnectFilterPins(IGraphBuilder *graph, IBaseFilter *filter) {
  // S_FALSE counts as success for SUCCEEDED, so a caller who needs to know the filter was removed
  // must compare with S_OK.
  if (!graph || !filter) return S_FALSE;
  std::vector<ComPtr<IPin>> pins;
  if (FAILED(listPins(filter, &pins))) return S_FALSE;
  for (const ComPtr<IPin> &pin : pins) {
    ComPtr<IPin> peer;
    if (FAILED(pin->ConnectedTo(peer.put())) || !peer) continue;
    graph->Disconnect(peer.get());
    graph->Disconnect(pin.get());
  }
  return graph->RemoveFilter(filter);
}

// Goes on after a failed pin. The result comes from the last pin visited, so success does not
// prove that each earlier output was ended.
HRESULT TerminateFreeOutputs(IGraphBuilder *graph, IBaseFilter *filter) {
  std::vector<ComPtr<IPin>> pins;
  HRESULT hr = listPins(filter, &pins);
  if (FAILED(hr)) return hr;
  if (!graph) return E_POINTER;
  for (const ComPtr<IPin> &pin : pins) {
    PIN_DIRECTION d;
    hr = pin->QueryDirection(&d);
    if (FAILED(hr) || d != PINDIR_OUTPUT || PinHasPeer(pin.get())) continue;
    ComPtr<IPin> nullIn;
    AddNullRendererInput(graph, &nullIn);
    if (!nullIn) {
      hr = E_FAIL;
      continue;
    }
    hr = graph->ConnectDirect(pin.get(), nullIn.get(), nullptr);
    // A renderer the pin would not take would only clutter the graph.
    if (FAILED(hr)) graph->RemoveFilter(OwnerFilterOfPin(nullIn.get()).get());
  }
  return hr;
}

HRESULT DisconnectDownstream(IGraphBuilder *graph, IBaseFilter *filter) {
  return disconnectDownstream(graph, filter, 0);
}

bool FindConnectedSourceFilter(IFilterGraph *graph, ComPtr<IBaseFilter> *filter) {
  filter->reset();
  ComPtr<IEnumFilters> e;
  if (!graph || FAILED(graph->EnumFilters(e.put())) || !e) return false;
  ComPtr<IBaseFilter> f;
  while (e->Next(1, f.put(), nullptr) == S_OK) {
    std::vector<ComPtr<IPin>> pins;
    if (FAILED(listPins(f.get(), &pins))) continue;
    const PinCounts counts = countPins(pins);
    // A source here has no inputs and exactly one output, which must also be connected. A file
    // source that splits by itself into audio and video outputs is passed over.
    if (counts.inputs != 0 || counts.outputs != 1) continue;
    ComPtr<IPin> out;
    if (SUCCEEDED(FindPin(f.get(), PINDIR_OUTPUT, 0, true, &out))) {
      *filter = f;
      return true;
    }
  }
  return false;
}

bool FilterAfterSource(IFilterGraph *graph, ComPtr<IBaseFilter> *filter) {
  filter->reset();
  ComPtr<IBaseFilter> source;
  if (!FindConnectedSourceFilter(graph, &source)) return false;
  ComPtr<IPin> peer;
  if (FAILED(GetFirstPinPeer(source.get(), &peer)) || !peer) return false;
  return GetPinFilter(peer.get(), filter);
}

// True when the graph has a filter of this name with at least one linked pin; a renderer that was
// added but not connected gives false.
bool GraphHasVideo(IFilterGraph *graph, const QString &name) {
  ComPtr<IBaseFilter> window;
  if (!graph || FAILED(graph->FindFilterByName(name.toStdU16String().c_str(), window.put())))
    return false;
  return HasConnectedPin(window.get());
}

bool PinCarriesAudio(IPin *pin) {
  CMediaType mt;
  if (!pin || FAILED(pin->ConnectionMediaType(&mt))) return false;
  return isAudioMajor(mt.majortype);
}

void GetFilterPeers(IBaseFilter *filter, ComPtr<IPin> *inputPeer, ComPtr<IPin> *audioPeer,
                    ComPtr<IPin> *otherPeer) {
  inputPeer->reset();
  audioPeer->reset();
  otherPeer->reset();
  std::vector<ComPtr<IPin>> pins;
  listPins(filter, &pins);
  // With several connected pins of one kind the last one wins. A pin that cannot tell its
  // direction stops the walk and leaves the peers found so far in place.
  for (const ComPtr<IPin> &pin : pins) {
    PIN_DIRECTION d;
    if (FAILED(pin->QueryDirection(&d))) return;
    ComPtr<IPin> peer;
    if (FAILED(pin->ConnectedTo(peer.put())) || !peer) continue;
    if (d == PINDIR_INPUT)
      *inputPeer = peer;
    else if (PinCarriesAudio(pin.get()))
      *audioPeer = peer;
    else
      *otherPeer = peer;
  }
}

// True means only that the pins could be listed. Failed connections are not reported, so a caller
// who needs the link must check the pins, for example with PinHasPeer.
bool ConnectSplitterOutputs(IGraphBuilder *graph, IBaseFilter *filter, IPin *audioTarget,
                            IPin *videoTarget) {
  std::vector<ComPtr<IPin>> pins;
  if (FAILED(listPins(filter, &pins))) return false;
  for (const ComPtr<IPin> &pin : pins) {
    if (!hasDirection(pin.get(), PINDIR_OUTPUT)) continue;
    const PinKind kind = classifyOutput(pin.get());
    if (kind == PinKind::Neither) continue;
    // A kind without a target is left as it is.
    IPin *target = kind == PinKind::Audio ? audioTarget : videoTarget;
    if (target) ConnectPins(graph, pin.get(), target);
  }
  return true;
}

// Returns 0 even when no matching output exists, so the two pins need testing. The last output of
// each kind is kept, whether or not it is connected.
int FindSplitterOutputs(IBaseFilter *filter, ComPtr<IPin> *audio, ComPtr<IPin> *video) {
  audio->reset();
  video->reset();
  std::vector<ComPtr<IPin>> pins;
  if (FAILED(listPins(filter, &pins))) return -1;
  for (const ComPtr<IPin> &pin : pins) {
    if (!hasDirection(pin.get(), PINDIR_OUTPUT)) continue;
    const PinKind kind = classifyOutput(pin.get());
    if (kind == PinKind::Audio) *audio = pin;
    if (kind == PinKind::Video) *video = pin;
  }
  return 0;
}
