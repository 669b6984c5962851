/*
 * Builds filter graphs for the platform tests and records the audio that flows through them.
 * TapGraph::build joins a source to a sample grabber and a null renderer, and the grabber hands
 * each sample to a PcmCollector, which tests can read at any moment because its buffers share one
 * mutex. WaitForGraphEvent then pumps events until the running graph reports the wanted code.
 */
#include "GraphTestKit.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/SystemFilters.h"

// The cast matters because the class has two bases: the returned void pointer must address the
// ISampleGrabberCB part, not the start of the object.
void *PcmCollector::getInterface(REFIID iid) {
  return iid == IID_ISampleGrabberCB ? static_cast<ISampleGrabberCB *>(this) : nullptr;
}

HRESULT PcmCollector::SampleCB(double, IMediaSample *sample) {
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const LONG len = sample->GetActualDataLength();
  // Both times stay at -1 when GetTime writes nothing, which marks a sample without times.
  REFERENCE_TIME start = -1, stop = -1;
  sample->GetTime(&start, &stop);
  std::lock_guard lock(m_lock);
  m_pcm.append(reinterpret_cast<const char *>(data), len);
  // Spans follow the order of the bytes in m_pcm, so after samples of 4096 and 2048 bytes the
  // second span's data starts at byte 4096.
  m_spans.push_back({start, stop, len});
  return S_OK;
}

QByteArray PcmCollector::pcm() const {
  std::lock_guard lock(m_lock);
  return m_pcm;
}

std::vector<PcmCollector::Span> PcmCollector::spans() const {
  std::lock_guard lock(m_lock);
  return m_spans;
}

// Both containers are emptied under one lock, so no sample can land between them and leave spans
// that don't match the bytes.
void PcmCollector::clear() {
  std::lock_guard lock(m_lock);
  m_pcm.clear();
  m_spans.clear();
}

// Registration comes before creation, so tests need no setup of their own. A failed creation shows
// as an empty pointer, which TapGraph::build turns into E_FAIL.
ComPtr<IFilterGraph2> NewGraph() {
  RegisterSystemFilters();
  ComPtr<IFilterGraph2> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                   graph.putVoid());
  return graph;
}

ComPtr<IPin> FindPinByDirection(IBaseFilter *filter, PIN_DIRECTION dir) {
  ComPtr<IEnumPins> pins;
  filter->EnumPins(pins.put());
  IPin *pin = nullptr;
  ULONG got = 0;
  while (pins->Next(1, &pin, &got) == S_OK) {
    // Next hands over a reference, and adopt takes it without adding another, so pins that don't
    // match are released on each pass.
    ComPtr<IPin> p = ComPtr<IPin>::adopt(pin);
    PIN_DIRECTION d;
    p->QueryDirection(&d);
    if (d == dir) return p;
  }
  return {};
}

ComPtr<IPin> FindPinByName(IBaseFilter *filter, const char16_t *name) {
  ComPtr<IPin> pin;
  filter->FindPin(name, pin.put());
  return pin;
}

HRESULT TapGraph::build(const QString &path, bool withClock, IBaseFilter *middle) {
  graph = NewGraph();
  if (!graph) return E_FAIL;
  control = graph.as<IMediaControl>(IID_IMediaControl);
  seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  HRESULT hr = graph->AddSourceFilter(path.toStdU16String().c_str(), u"Source", source.put());
  if (FAILED(hr)) return hr;
  CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   grabber.putVoid());
  CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   sink.putVoid());
  collector = ComPtr<PcmCollector>::adopt(new PcmCollector);
  auto sg = grabber.as<ISampleGrabber>(IID_ISampleGrabber);
  CMediaType pcm;
  pcm.majortype = MEDIATYPE_Audio;
  pcm.subtype = MEDIASUBTYPE_PCM;
  pcm.formattype = FORMAT_WaveFormatEx;
  // The type is set before connecting so that the grabber asks for PCM, which makes Connect below
  // look for a decoder when the source delivers something else.
  sg->SetMediaType(&pcm);
  // Mode 0 selects SampleCB, which sees the sample's times; BufferCB is left as a stub.
  sg->SetCallback(collector.get(), 0);
  graph->AddFilter(grabber.get(), u"Grabber");
  graph->AddFilter(sink.get(), u"Sink");
  ComPtr<IPin> audioOut;
  source->FindPin(u"Audio", audioOut.put());
  if (!audioOut) return VFW_E_CANNOT_RENDER;
  if (middle) {
    graph->AddFilter(middle, u"Middle");
    hr = graph->Connect(audioOut.get(), FindPinByDirection(middle, PINDIR_INPUT).get());
    if (FAILED(hr)) return hr;
    // From here the middle filter's output takes the source's place as the upstream end.
    audioOut = FindPinByDirection(middle, PINDIR_OUTPUT);
  }
  hr = graph->Connect(audioOut.get(), FindPinByDirection(grabber.get(), PINDIR_INPUT).get());
  if (FAILED(hr)) return hr;
  hr = graph->ConnectDirect(FindPinByDirection(grabber.get(), PINDIR_OUTPUT).get(),
                            FindPinByDirection(sink.get(), PINDIR_INPUT).get(), nullptr);
  if (FAILED(hr)) return hr;
  // Without a clock the samples are not held back to their presentation times, so a file runs
  // through as fast as it can be processed.
  if (!withClock) graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
  return S_OK;
}

namespace {
struct EventWatch {
  long wanted;
  bool seen = false;
};
void onGraphEvent(void *context, long code, intptr_t, intptr_t) {
  auto *watch = static_cast<EventWatch *>(context);
  if (code == watch->wanted) watch->seen = true;
}
}  // namespace

bool WaitForGraphEvent(IFilterGraph2 *graph, long code, int timeoutMs) {
  EventWatch watch{code};
  auto events = ComPtr<IFilterGraph2>(graph).as<IMediaEventEx>(IID_IMediaEventEx);
  events->SetNotifyCallback(&onGraphEvent, &watch);
  const bool ok = PumpUntil([&] { return watch.seen; }, timeoutMs);
  // The watch lives on this stack frame, so the callback must be removed before returning, after a
  // time-out too.
  events->SetNotifyCallback(nullptr, nullptr);
  return ok;
}
