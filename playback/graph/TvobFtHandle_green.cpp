/*
 * Builds a DVD chain in a graph: reader, splitter, decoder and two subtitle filters in series,
 * with the graph rendering the end of the video path and then the audio pin. SetUp prepares one
 * factory per filter file on the first BuildChain, and MakeFilters creates a fresh set of filters
 * on each call. BuildChain then adds, loads and connects them in stream order. The first step that
 * fails ends the build and leaves the filters added so far in the graph; the return value is 0
 * whether or not the chain was completed.
 */
#include "playback/graph/TvobFtHandle_green.h"

#include "playback/graph/FilterFolders.h"
#include "playback/graph/GraphRoutines.h"
#include "playback/graph/TftFactory_base.h"

#include "platform/dshow/ClassTable.h"

namespace {
constexpr CLSID kVtsReader = {
    0x773EAEDE, 0xD5EE, 0x4FCE, {0x9C, 0x8F, 0xC4, 0xF5, 0x3D, 0x0A, 0x2F, 0x73}};
constexpr CLSID kGreenMpegSplitter = {
    0xDC257063, 0x045F, 0x4BE2, {0xBD, 0x5B, 0xE1, 0x22, 0x79, 0xC4, 0x64, 0xF0}};
constexpr CLSID kMpeg2Decoder = {
    0x39F498AF, 0x1A09, 0x4275, {0xB1, 0x93, 0x67, 0x3B, 0x0B, 0xA3, 0xD4, 0x78}};
constexpr CLSID kSubtitleFilter = {
    0x93A22E7A, 0x5091, 0x45EF, {0xBA, 0x61, 0x6D, 0xA2, 0x61, 0x56, 0xA5, 0xD0}};

// Asked of the system once per run, on the first chain handler made.
bool subtitleFilterRegistered() {
  static const bool registered = CanCreateFilter(kSubtitleFilter);
  return registered;
}

// Only records the path and the class; the file is not loaded until make calls CreateFilter.
std::unique_ptr<TftFactory_base> factory(const QString &file, const CLSID &clsid) {
  auto f = std::make_unique<TftFactory_base>();
  f->SetFile(DirectxFolder() + file, clsid);
  return f;
}

// CreateFilter's result can be dropped because it clears the pointer on failure; a null return
// tells the caller.
ComPtr<IBaseFilter> make(TftFactory_base *f) {
  ComPtr<IBaseFilter> filter;
  if (f) f->CreateFilter(&filter);
  return filter;
}

ComPtr<IBaseFilter> makeRegistered(const CLSID &clsid) {
  ComPtr<IBaseFilter> filter;
  CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER, IID_IBaseFilter,
                   filter.putVoid());
  return filter;
}

// A null filter counts as a failure, so one that MakeFilters could not create ends the build here,
// when its turn comes.
bool add(IGraphBuilder *graph, IBaseFilter *filter, const QString &name) {
  return filter && SUCCEEDED(graph->AddFilter(filter, name.toStdU16String().c_str()));
}

ComPtr<IPin> firstFreePin(IBaseFilter *filter, PIN_DIRECTION dir) {
  ComPtr<IPin> pin;
  FindPin(filter, dir, 0, false, &pin);
  return pin;
}

bool connectTo(IGraphBuilder *graph, IPin *out, IBaseFilter *filter) {
  return out && SUCCEEDED(ConnectPinToFilter(graph, out, filter));
}
}  // namespace

// References for a single build. They are dropped when BuildChain returns, after which the graph's
// own references keep the added filters alive.
struct TvobFtHandle_green::Filters {
  ComPtr<IBaseFilter> reader;
  ComPtr<IBaseFilter> splitter;
  ComPtr<IBaseFilter> decoder;
  ComPtr<IBaseFilter> subtitle1;
  ComPtr<IBaseFilter> subtitle2;
};

// The answer is taken over when the handler is made, and both SetUp and MakeFilters go by it, so
// they agree on where the subtitle filters come from.
TvobFtHandle_green::TvobFtHandle_green() : m_subtitleRegistered(subtitleFilterRegistered()) {}

TvobFtHandle_green::~TvobFtHandle_green() = default;

QString VsSubName(int number) { return QStringLiteral("VsSub") + QString::number(number); }

void TvobFtHandle_green::SetUp() {
  m_setUp = true;
  m_vtsReader = factory(QStringLiteral("VTSReader.ax"), kVtsReader);
  m_splitter = factory(QStringLiteral("MpegSplitter.ax"), kGreenMpegSplitter);
  m_decoder = factory(QStringLiteral("Mpeg2DecFilter.ax"), kMpeg2Decoder);
  // Each subtitle filter has its own factory, since a factory holds just the library of its latest
  // CreateFilter. For a registered class both factories stay empty and MakeFilters does not touch
  // them.
  if (!m_subtitleRegistered) {
    m_subtitle1 = factory(QStringLiteral("VSFilter.dll"), kSubtitleFilter);
    m_subtitle2 = factory(QStringLiteral("VSFilter.dll"), kSubtitleFilter);
  }
}

TvobFtHandle_green::Filters TvobFtHandle_green::MakeFilters() {
  Filters f;
  f.reader = make(m_vtsReader.get());
  f.splitter = make(m_splitter.get());
  f.decoder = make(m_decoder.get());
  if (m_subtitleRegistered) {
    f.subtitle1 = makeRegistered(kSubtitleFilter);
    // The second is tried only after the first succeeds; BuildChain needs both.
    if (f.subtitle1) f.subtitle2 = makeRegistered(kSubtitleFilter);
  } else {
    f.subtitle1 = make(m_subtitle1.get());
    f.subtitle2 = make(m_subtitle2.get());
  }
  return f;
}

int TvobFtHandle_green::BuildChain(IGraphBuilder *graph, const QString &fileName) {
  // Runs before the graph check, so a call without a graph still prepares the factories.
  if (!m_setUp) SetUp();
  if (!graph) return 0;
  const Filters f = MakeFilters();
  if (!add(graph, f.reader.get(), QStringLiteral("ifoReader"))) return 0;
  const auto load = f.reader.as<IFileSourceFilter>(IID_IFileSourceFilter);
  if (!load || FAILED(load->Load(fileName.toStdU16String().c_str(), nullptr))) return 0;
  if (!add(graph, f.splitter.get(), QStringLiteral("mgsplitter")) ||
      !connectTo(graph, firstFreePin(f.reader.get(), PINDIR_OUTPUT).get(), f.splitter.get()))
    return 0;
  ComPtr<IPin> audio, video;
  // A result of 0 only means that the pins could be listed. A missing video pin is caught by
  // connectTo below, while a missing audio pin is allowed and leaves the chain without sound.
  if (FindSplitterOutputs(f.splitter.get(), &audio, &video) != 0) return 0;
  if (!add(graph, f.decoder.get(), QStringLiteral("Vdecod")) ||
      !connectTo(graph, video.get(), f.decoder.get()))
    return 0;
  if (!add(graph, f.subtitle1.get(), VsSubName(1)) || !add(graph, f.subtitle2.get(), VsSubName(2)))
    return 0;
  ComPtr<IPin> video1, output1, video2, output2;
  // All four pins are looked up before any is joined, so a missing name leaves both subtitle
  // filters unconnected. kPinNotFound and enumeration failures alike differ from S_OK.
  if (FindPinByName(f.subtitle1.get(), PINDIR_INPUT, QStringLiteral("Video"), &video1) != S_OK ||
      FindPinByName(f.subtitle1.get(), PINDIR_OUTPUT, QStringLiteral("Output"), &output1) != S_OK ||
      FindPinByName(f.subtitle2.get(), PINDIR_INPUT, QStringLiteral("Video"), &video2) != S_OK ||
      FindPinByName(f.subtitle2.get(), PINDIR_OUTPUT, QStringLiteral("Output"), &output2) != S_OK)
    return 0;
  // Joined in stream order: decoder to the first filter's "Video", then its "Output" to the
  // second's "Video". That leaves output2 as the open end of the video path.
  const ComPtr<IPin> decoded = firstFreePin(f.decoder.get(), PINDIR_OUTPUT);
  if (!decoded || FAILED(ConnectPins(graph, decoded.get(), video1.get())) ||
      FAILED(ConnectPins(graph, output1.get(), video2.get())))
    return 0;
  // Audio is rendered only once the video path has been, and its own result is not looked at.
  if (SUCCEEDED(graph->Render(output2.get())) && audio) graph->Render(audio.get());
  return 0;
}
