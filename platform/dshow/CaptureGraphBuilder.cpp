/*
 * Links a source to an optional intermediate filter and a sink by finding free pins and asking the
 * graph to connect them. RenderStream does the work, with freePin choosing each pin by direction
 * and, for the source, by category and major type. SetFiltergraph has to come first.
 */
#include "platform/dshow/CaptureGraphBuilder.h"

namespace {
// A pin without the property set, or with a reply of the wrong size, yields GUID_NULL and so fails
// a search for a specific category.
GUID categoryOf(IPin *pin) {
  auto props = ComPtr<IPin>(pin).as<IKsPropertySet>(IID_IKsPropertySet);
  GUID category;
  ULONG got = 0;
  if (!props ||
      FAILED(props->Get(AMPROPSETID_Pin, AMPROPERTY_PIN_CATEGORY, nullptr, 0, &category,
                        sizeof category, &got)) ||
      got != sizeof category)
    return GUID_NULL;
  return category;
}

bool carries(IPin *pin, const GUID &major) {
  ComPtr<IEnumMediaTypes> types;
  if (FAILED(pin->EnumMediaTypes(types.put()))) return false;
  AM_MEDIA_TYPE *mt = nullptr;
  bool found = false;
  // One matching type among those offered is enough. found is tested first, so no type is fetched
  // after the match and each fetched one is freed.
  while (!found && types->Next(1, &mt, nullptr) == S_OK) {
    found = mt->majortype == major;
    DeleteMediaType(mt);
  }
  return found;
}

// The filter's first unconnected pin of that direction, category and major type.
ComPtr<IPin> freePin(IBaseFilter *filter, PIN_DIRECTION dir, const GUID *category,
                     const GUID *major) {
  ComPtr<IEnumPins> pins;
  if (!filter || FAILED(filter->EnumPins(pins.put()))) return {};
  IPin *raw = nullptr;
  while (pins->Next(1, &raw, nullptr) == S_OK) {
    // Takes over the reference that Next returned, so skipped pins are released on each continue.
    auto pin = ComPtr<IPin>::adopt(raw);
    PIN_DIRECTION d;
    ComPtr<IPin> peer;
    if (FAILED(pin->QueryDirection(&d)) || d != dir || pin->ConnectedTo(peer.put()) == S_OK)
      continue;
    if (category && categoryOf(pin.get()) != *category) continue;
    if (major && !carries(pin.get(), *major)) continue;
    return pin;
  }
  return {};
}
}  // namespace

void *CCaptureGraphBuilder::getInterface(REFIID iid) {
  return iid == IID_ICaptureGraphBuilder2 ? static_cast<ICaptureGraphBuilder2 *>(this) : nullptr;
}

HRESULT CCaptureGraphBuilder::SetFiltergraph(IGraphBuilder *graph) {
  if (!graph) return E_POINTER;
  // The graph can be set once only; a second call fails, even with the same graph.
  if (m_graph) return E_UNEXPECTED;
  m_graph = graph;
  return S_OK;
}

HRESULT CCaptureGraphBuilder::GetFiltergraph(IGraphBuilder **graph) {
  if (!graph) return E_POINTER;
  *graph = m_graph.get();
  if (!*graph) return E_UNEXPECTED;
  (*graph)->AddRef();
  return S_OK;
}

HRESULT CCaptureGraphBuilder::RenderStream(const GUID *category, const GUID *mediaType,
                                           IUnknown *source, IBaseFilter *intermediate,
                                           IBaseFilter *sink) {
  if (!m_graph) return E_UNEXPECTED;
  if (!source) return E_POINTER;
  ComPtr<IPin> out;
  // A source that is itself a pin is used as it is, and category and mediaType are then ignored.
  if (auto pin = ComPtr<IUnknown>(source).as<IPin>(IID_IPin)) {
    out = pin;
  } else {
    // If the source is not a filter either, freePin gets null and returns no pin, which ends in
    // E_FAIL. The temporary pointer lives until the call returns.
    out = freePin(ComPtr<IUnknown>(source).as<IBaseFilter>(IID_IBaseFilter).get(), PINDIR_OUTPUT,
                  category, mediaType);
  }
  if (!out) return E_FAIL;
  // With no target filter given, the graph chooses the rest of the chain.
  if (!intermediate && !sink) return m_graph->Render(out.get());
  IBaseFilter *next = intermediate ? intermediate : sink;
  ComPtr<IPin> in = freePin(next, PINDIR_INPUT, nullptr, nullptr);
  if (!in) return E_FAIL;
  HRESULT hr = m_graph->Connect(out.get(), in.get());
  if (FAILED(hr) || !intermediate) return hr;
  // Looked up after the input is connected, so output pins that a filter adds on connection are
  // found too.
  ComPtr<IPin> onward = freePin(intermediate, PINDIR_OUTPUT, nullptr, nullptr);
  if (!onward) return E_FAIL;
  if (!sink) return m_graph->Render(onward.get());
  ComPtr<IPin> last = freePin(sink, PINDIR_INPUT, nullptr, nullptr);
  return last ? m_graph->Connect(onward.get(), last.get()) : E_FAIL;
}
