/*
 * Turns the graph of an opened media file into one that feeds a single audio stream to writers
 * through sample grabbers. `OpenSource` must come first, because `BuildGraph` only rearranges
 * filters that are already rendered: it cuts the picture off, picks the audio renderer, optionally
 * sets up a DSP filter and puts the grabber where the renderer was. From then on the grabber
 * callbacks push buffers into the shared `queue_`, which the base class drains into the writers of
 * `main_` and `second_`. `Execute` in the base class drives building, running and teardown in that
 * order.
 */
#include "export/convert/TDxAudioConverter.h"

#include "export/convert/TQzDxWaveWriter.h"
#include "foundation/QzMessageBox.h"
#include "platform/filters/IDspFilter.h"
#include "playback/graph/BuiltinFilters.h"
#include "playback/graph/FilterLoader.h"
#include "playback/graph/GraphRoutines.h"
#include "playback/graph/TdcdspBandPass.h"
#include "playback/graph/TdcdspManager.h"
#include "playback/graph/TvobFilterHandler.h"
#include "playback/graph/TvobFtHandle_green.h"

#include <QDebug>
#include <QFileInfo>

namespace {

// A filter that reports its flags is judged by them alone. For the others, having no output pin at
// all, connected or free, makes it a renderer.
bool isRenderer(IBaseFilter *filter) {
  if (auto flags = ComPtr<IBaseFilter>(filter).as<IAMFilterMiscFlags>(IID_IAMFilterMiscFlags))
    return flags->GetMiscFlags() & AM_FILTER_MISC_FLAGS_IS_RENDERER;
  ComPtr<IPin> pin;
  return FAILED(FindPin(filter, PINDIR_OUTPUT, 0, true, &pin)) &&
         FAILED(FindPin(filter, PINDIR_OUTPUT, 0, false, &pin));
}

bool inputCarries(IBaseFilter *filter, const GUID &major) {
  ComPtr<IPin> in;
  if (FAILED(FindPin(filter, PINDIR_INPUT, 0, true, &in))) return false;
  AM_MEDIA_TYPE mt{};
  if (FAILED(in->ConnectionMediaType(&mt))) return false;
  const bool match = mt.majortype == major;
  // The media type is a copy whose format block the caller must free, so the comparison is stored
  // first and both outcomes pass through here.
  FreeMediaType(mt);
  return match;
}

// The first renderer whose connected input carries the major type.
ComPtr<IBaseFilter> findRenderer(IFilterGraph *graph, const GUID &major) {
  ComPtr<IEnumFilters> filters;
  if (!graph || FAILED(graph->EnumFilters(filters.put())) || !filters) return {};
  ComPtr<IBaseFilter> filter;
  while (filters->Next(1, filter.put(), nullptr) == S_OK) {
    if (isRenderer(filter.get()) && inputCarries(filter.get(), major)) return filter;
  }
  return {};
}

bool hasSuffix(const QString &path, const char *suffix) {
  return path.endsWith(QLatin1String(suffix), Qt::CaseInsensitive);
}

}  // namespace

TDxAudioConverter::TDxAudioConverter() = default;

// Defined here because the header only forward-declares `TdcdspManager` and `TvobFtHandle_green`,
// and `unique_ptr` needs the complete types to destroy them.
TDxAudioConverter::~TDxAudioConverter() = default;

// Only the last suffix counts: "take.wav" has 8 characters, loses 3 + 1 and becomes "take_by.wav",
// while "a.tar.gz" becomes "a.tar_by.gz". A dot in a directory name is not taken for a suffix.
QString TDxAudioConverter::SecondOutputName(const QString &name) {
  const QFileInfo info(name);
  const QString suffix = info.suffix();
  if (suffix.isEmpty()) return name + QStringLiteral("_by");
  return name.left(name.size() - suffix.size() - 1) + QStringLiteral("_by.") + suffix;
}

// True says that the file exists and rendering was attempted. Whether there is sound to convert is
// settled later, by `ChooseAudioRenderer`.
bool TDxAudioConverter::OpenSource(const QString &path) {
  if (!QFileInfo::exists(path)) {
    QzMessageBox(QStringLiteral("the file does not exist!"));
    return false;
  }
  // The DSP filter is one of our system classes: there is nothing to register.
  sourcePath_ = path;
  if (hasSuffix(path, ".ifo")) {
    // Kept as a member because the chain object has to outlast this call; `TearDownGraph` lets it
    // go.
    dvdChain_ = std::make_unique<TvobFtHandle_green>();
    dvdChain_->BuildChain(graph_.get(), path);
    return true;
  }
  if (FAILED(RenderWithBuiltinFilters(path, graph_.get(), QString(), false)))
    graph_->RenderFile(path.toStdU16String().c_str(), nullptr);
  return true;
}

// The index is ignored: the main branch (0) and the unfiltered one (2) both get a WAV writer.
std::unique_ptr<TQzDxWriter_Base> TDxAudioConverter::CreateWriter(int) {
  auto writer = std::make_unique<TQzDxWaveWriter>();
  writer->SetProgressCallback(writerProgress_);
  return writer;
}

void TDxAudioConverter::DropVideo() {
  const ComPtr<IBaseFilter> video = findRenderer(graph_.get(), MEDIATYPE_Video);
  if (!video) return;
  DisconnectDownstream(graph_.get(), video.get());
  DisconnectFilterPins(graph_.get(), video.get());
}

// Streams come in two layouts. Without branch mode they share one audio renderer and the wanted
// stream is switched in ahead of it; in branch mode each branch has its own renderer, so one is
// picked and the others are muted.
ComPtr<IBaseFilter> TDxAudioConverter::ChooseAudioRenderer() {
  shifter_.Scan(graph_.get(), StreamIndex);
  ComPtr<IBaseFilter> renderer;
  if (!shifter_.IsBranchMode()) {
    renderer = findRenderer(graph_.get(), MEDIATYPE_Audio);
    // Switching by pins is the fallback, tried only when `SelectStream` returns false.
    if (renderer && shifter_.StreamCount() > 1 && !shifter_.SelectStream(StreamIndex) &&
        shifter_.HasStreamPins())
      shifter_.SwitchToStream(StreamIndex);
  } else if (shifter_.Branches().size() > 1) {
    // An index out of range is clamped: with 3 branches, 5 gives 2 and -1 gives 0.
    const size_t chosen = size_t(qBound(0, StreamIndex, int(shifter_.Branches().size()) - 1));
    renderer = shifter_.Branches()[chosen];
    shifter_.MuteOtherBranches(int(chosen));
  }
  shifter_.ClearLists();
  // `InsertGrabber` starts from the renderer's connected input, so a renderer left unconnected
  // counts as none.
  return renderer && HasConnectedPin(renderer.get()) ? renderer : ComPtr<IBaseFilter>();
}

// On false `Execute` skips the run. Without an audio renderer that is not a failure, since
// `runFailed_` stays unset; a refused writer does set it.
bool TDxAudioConverter::BuildGraph() {
  if (!graph_) return false;
  DropVideo();
  if (hasSuffix(sourcePath_, ".vob") || (hasSuffix(sourcePath_, ".ifo") && !IfoThroughDvdChain)) {
    ComPtr<IBaseFilter> splitter;
    ComPtr<IPin> videoOut, videoIn;
    if (TvobFilterHandler().BuildChain(graph_.get(), true, &splitter) == 0 &&
        FindPinByName(splitter.get(), PINDIR_OUTPUT, QStringLiteral("Video"), &videoOut) == S_OK &&
        SUCCEEDED(videoOut->ConnectedTo(videoIn.put())) && videoIn)
      DisconnectFilterPins(graph_.get(), OwnerFilterOfPin(videoIn.get()).get());
  }
  const ComPtr<IBaseFilter> renderer = ChooseAudioRenderer();
  if (!renderer) return false;
  bool ok = false;
  if (DspFlag) InsertBandpass(ok);
  // Must follow `InsertBandpass`, which reads the choice. It is good for one build only.
  ChannelChoice = 0;
  if (UseGrabber &&
      InsertGrabber(renderer.get(), DspFlag && ok ? dspFilter_.get() : nullptr, main_,
                    CLSID_SampleGrabber) &&
      !ConnectWriter(main_.grabber.get(), main_, 0, outputName_)) {
    // Run, the branch without a writer would hold the graph back for ever.
    runFailed_ = true;
    return false;
  }
  return true;
}

void TDxAudioConverter::InsertBandpass(bool &ok) {
  ok = false;
  ComPtr<IEnumFilters> filters;
  graph_->EnumFilters(filters.put());
  ComPtr<IBaseFilter> filter;
  while (filters && filters->Next(1, filter.put(), nullptr) == S_OK) {
    auto dsp = filter.as<IDspFilter>(IID_IDspFilter);
    if (!dsp) continue;
    dspFilter_ = filter;
    dsp->put_BandPass(BandPassOn, BandPassLowHz, BandPassHighHz);
    // The choice counts from 1 and the filter from 0: 2 passes (true, 1, 1), and 0 passes false,
    // switching the reordering off in a filter that was already there.
    dsp->put_ChannelOrder(ChannelChoice > 0, ChannelChoice - 1, ChannelChoice - 1);
    dsp->put_DSPEnabled(true);
    ok = true;
    return;
  }
  dspManager_ = std::make_unique<TdcdspManager>();
  if (FAILED(dspManager_->AddToGraph(graph_.get()))) {
    // `ok` is still false here, so the conversion goes on without the DSP stage.
    dspManager_.reset();
    return;
  }
  graph_->FindFilterByName(dspManager_->FilterName().toStdU16String().c_str(), dspFilter_.put());
  dspManager_->BandPass()->SetBandPass(BandPassOn, BandPassLowHz, BandPassHighHz);
  if (auto dsp = dspFilter_.as<IDspFilter>(IID_IDspFilter)) {
    // The learner's channel, as in a filter found in the graph.
    if (ChannelChoice > 0) dsp->put_ChannelOrder(true, ChannelChoice - 1, ChannelChoice - 1);
    dsp->put_DSPEnabled(true);
  }
  ok = true;
}

// With a DSP filter the decoded sound enters a tee that feeds `second_` directly and `slot`
// through the filter; without one it goes straight to the grabber. The second writer is connected
// here, the main one by the caller.
bool TDxAudioConverter::InsertGrabber(IBaseFilter *renderer, IBaseFilter *dspFilter,
                                      TDxWriterSlot &slot, REFCLSID classId) {
  IGraphBuilder *graph = graph_.get();
  // The decoder's pin has to be fetched before the renderer is disconnected; afterwards
  // `ConnectedTo` has nothing to return.
  ComPtr<IPin> rendererIn, decoded;
  if (FAILED(FindPin(renderer, PINDIR_INPUT, 0, true, &rendererIn)) ||
      FAILED(rendererIn->ConnectedTo(decoded.put())) || !decoded)
    return false;
  // The renderer leaves the graph: left in it, it would hold the completion back.
  DisconnectFilterPins(graph, renderer);
  if (dspFilter) {
    ComPtr<IBaseFilter> tee;
    if (FAILED(
            AddFilterByClsid(graph, CLSID_InfTee, QStringLiteral("Infinite   Pin   Tee"), &tee)) ||
        FAILED(ConnectDecoded(decoded.get(), tee.get())))
      return false;
    // The unfiltered branch is optional: if its grabber cannot be added or connected, the main
    // branch is still built.
    ComPtr<IBaseFilter> secondGrabber;
    if (SUCCEEDED(AddFilterByClsid(graph, CLSID_SampleGrabber, QStringLiteral("SampleGrabber_by"),
                                   &secondGrabber)) &&
        SUCCEEDED(ConnectFilters(graph, tee.get(), secondGrabber.get())))
      ConnectWriter(secondGrabber.get(), second_, 2, SecondOutputName(outputName_));
    if (FAILED(ConnectFilters(graph, tee.get(), dspFilter)) ||
        FAILED(AddFilterByClsid(graph, classId, QStringLiteral("SampleGrabber"), &slot.grabber)))
      return false;
    return SUCCEEDED(ConnectFilters(graph, dspFilter, slot.grabber.get()));
  }
  if (FAILED(AddFilterByClsid(graph, classId, QStringLiteral("SampleGrabber"), &slot.grabber)))
    return false;
  return SUCCEEDED(ConnectDecoded(decoded.get(), slot.grabber.get()));
}

HRESULT TDxAudioConverter::ConnectDecoded(IPin *decoded, IBaseFilter *to) {
  return ConnectPinToFilter(graph_.get(), decoded, to);
}

// The grabber's input must already be connected, as the writer is set up from the type agreed on
// there.
bool TDxAudioConverter::ConnectWriter(IBaseFilter *grabber, TDxWriterSlot &slot, int index,
                                      const QString &name) {
  auto sampleGrabber = ComPtr<IBaseFilter>(grabber).as<ISampleGrabber>(IID_ISampleGrabber);
  AM_MEDIA_TYPE mt{};
  if (!sampleGrabber || FAILED(sampleGrabber->GetConnectedMediaType(&mt))) return false;
  slot.grabber = grabber;
  slot.writer = CreateWriter(index);
  slot.writer->SetIndex(index);
  slot.writer->SetOutputFile(name);
  if (FAILED(slot.writer->SetMediaType(&mt))) slot.writer.reset();
  FreeMediaType(mt);
  if (!slot.writer) {
    qWarning() << "Conversion: the writer of" << name << "refused the grabbed stream";
    return false;
  }
  // The callback holds the writer as a bare pointer, so the slot must keep the writer until the
  // queue is emptied.
  slot.callback = ComPtr<TCSampleGrabberCallBack>::adopt(
      new TCSampleGrabberCallBack(slot.writer.get(), &queue_));
  slot.callback->SetRealMediaMode(RealMediaMode);
  // `RunGraphLoop` sets the stop again, because `AdjustRangeToDuration` may rescale it after the
  // graph is built.
  slot.callback->SetStop(stop_);
  sampleGrabber->SetBufferSamples(true);
  // The 1 selects `BufferCB`; 0 would select `SampleCB`.
  sampleGrabber->SetCallback(slot.callback.get(), 1);
  ComPtr<IPin> out, nullIn;
  AddNullRendererInput(graph_.get(), &nullIn);
  if (FAILED(FindPin(grabber, PINDIR_OUTPUT, 0, false, &out)) || !nullIn ||
      FAILED(graph_->ConnectDirect(out.get(), nullIn.get(), nullptr)))
    qWarning() << "Conversion: the grabber of" << name << "has no null renderer (beep)";
  return true;
}

// The DSP filter has to leave while `graph_` still exists, since the base class releases the
// graph. The graph is stopped first so that no data is flowing through the filter as it goes, and
// the DVD chain is freed last, once the graph has been let go.
void TDxAudioConverter::TearDownGraph() {
  dspFilter_.reset();
  if (dspManager_) {
    if (auto control = graph_.as<IMediaControl>(IID_IMediaControl)) control->Stop();
    if (graph_) dspManager_->RemoveFromGraph(graph_.get());
    dspManager_.reset();
  }
  TDxConverterBase::TearDownGraph();
  dvdChain_.reset();
}
