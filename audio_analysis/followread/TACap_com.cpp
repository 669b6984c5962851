/*
 * Records a chosen audio input into a file through a DirectShow graph. The constructor collects
 * the input devices and the file writer; SelectDevice binds one device and reads its formats and
 * input lines. StartRecording builds a new graph each time from the same device and writer
 * filters, and StopRecording stops and takes it apart so that those filters can join the next one.
 * BuildAndRun reports failure as a text, an empty one meaning that the graph runs.
 */
#include "audio_analysis/followread/TACap_com.h"

#include "foundation/QzMessageBox.h"
#include "foundation/UiLanguage.h"
#include "platform/dshow/ClassTable.h"
#include "platform/dshow/SystemDeviceEnum.h"

#include <QDir>

#include <cmath>
#include <cstdlib>

namespace {
// Why a recording did not start, in the interface's language.
QString recordingText(const char *key, const char *english) {
  return UiText("FmFoloRd_ARec_UI", key, QString::fromUtf8(english));
}

QString friendlyName(IMoniker *moniker) {
  ComPtr<IPropertyBag> bag;
  char16_t *text = nullptr;
  if (FAILED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, bag.putVoid())) || !bag ||
      FAILED(bag->Read(u"FriendlyName", &text)))
    return {};
  const QString name = text ? QString::fromStdU16String(text) : QString();
  std::free(text);
  return name;
}

ComPtr<IBaseFilter> findFileWriter() {
  for (const auto &moniker : CSystemDeviceEnum::Monikers(CLSID_LegacyAmFilterCategory)) {
    // The writer is found by its registered name within the legacy filter category; a match that
    // cannot be bound does not end the search.
    if (friendlyName(moniker.get()) != QLatin1String("File writer")) continue;
    ComPtr<IBaseFilter> filter;
    if (SUCCEEDED(moniker->BindToObject(nullptr, nullptr, IID_IBaseFilter, filter.putVoid())))
      return filter;
  }
  return {};
}

// The pins of one direction in the filter's own order; a null filter gives an empty list. Input
// line numbers are indexes into this list for the input direction.
std::vector<ComPtr<IPin>> pinsOf(IBaseFilter *filter, PIN_DIRECTION wanted) {
  std::vector<ComPtr<IPin>> out;
  ComPtr<IEnumPins> pins;
  if (!filter || FAILED(filter->EnumPins(pins.put())) || !pins) return out;
  IPin *pin = nullptr;
  while (pins->Next(1, &pin, nullptr) == S_OK) {
    // Next has already added a reference to the pin, so it is adopted rather than counted again.
    auto p = ComPtr<IPin>::adopt(pin);
    PIN_DIRECTION dir;
    if (SUCCEEDED(p->QueryDirection(&dir)) && dir == wanted) out.push_back(p);
  }
  return out;
}

QString pinName(IPin *pin) {
  PIN_INFO info{};
  if (FAILED(pin->QueryPinInfo(&info))) return {};
  // QueryPinInfo adds a reference to the owning filter; without this release the filter would
  // never be freed.
  if (info.pFilter) info.pFilter->Release();
  return QString::fromStdU16String(info.achName);
}

// Rounded so that a level survives the trip: 29 percent is stored as 0.29, and 0.29 * 100 lies
// just under 29.
int percentOf(double level) { return int(std::lround(level * 100)); }
}  // namespace

TACap_com::TACap_com() {
  m_monikers = CSystemDeviceEnum::Monikers(CLSID_AudioInputDeviceCategory);
  // One name for each moniker, even an empty one, so that a device index fits both lists.
  for (const auto &moniker : m_monikers) m_devices << friendlyName(moniker.get());
  if (m_monikers.empty()) QzMessageBox(QStringLiteral("no AudioInputDevice"));
  m_fileWriter = findFileWriter();
  if (!m_fileWriter) QzMessageBox(QStringLiteral("no filter:File writer"));
}

TACap_com::~TACap_com() { StopRecording(); }

bool TACap_com::SelectDevice(int index) {
  if (index < 0 || index >= int(m_monikers.size())) {
    QzMessageBox(QStringLiteral("no audio device found "));
    return false;
  }
  // Recording stops before the new device is tried. If binding then fails, the earlier device, its
  // formats and its lines stay selected.
  StopRecording();
  ComPtr<IBaseFilter> device;
  if (FAILED(m_monikers[size_t(index)]->BindToObject(nullptr, nullptr, IID_IBaseFilter,
                                                     device.putVoid())) ||
      !device)
    return false;
  m_device = device;
  m_deviceIndex = index;
  // The old format index pointed into the previous device's list, so it is dropped before the new
  // list is read.
  m_formatIndex = -1;
  LoadDeviceInfo();
  return true;
}

// The first output pin stands for the device's capture side; formats and buffer size are set on
// it.
ComPtr<IPin> TACap_com::CapturePin() const {
  const auto outputs = pinsOf(m_device.get(), PINDIR_OUTPUT);
  return outputs.empty() ? ComPtr<IPin>() : outputs.front();
}

// An index outside the input pins, -1 included, gives an empty pointer, so callers test the result
// instead of the range.
ComPtr<IAMAudioInputMixer> TACap_com::LineMixer(int line) const {
  const auto inputs = pinsOf(m_device.get(), PINDIR_INPUT);
  if (line < 0 || line >= int(inputs.size())) return {};
  return inputs[size_t(line)].as<IAMAudioInputMixer>(IID_IAMAudioInputMixer);
}

void TACap_com::LoadDeviceInfo() {
  m_formats.clear();
  m_lines.clear();
  m_lineIndex = -1;
  m_mixLevel = -1;
  if (auto config = CapturePin().as<IAMStreamConfig>(IID_IAMStreamConfig)) {
    int count = 0, size = 0;
    config->GetNumberOfCapabilities(&count, &size);
    for (int i = 0; i < count; ++i) {
      AM_MEDIA_TYPE *mt = nullptr;
      AUDIO_STREAM_CONFIG_CAPS caps{};
      // An unreadable capability is skipped, so a format index counts the entries kept here and
      // may differ from the device's own numbering.
      if (FAILED(config->GetStreamCaps(i, &mt, reinterpret_cast<uint8_t *>(&caps))) || !mt)
        continue;
      m_formats.emplace_back(*mt);
      // GetStreamCaps allocates the media type for the caller, who has to free it once it has been
      // stored.
      DeleteMediaType(mt);
    }
  }
  const auto inputs = pinsOf(m_device.get(), PINDIR_INPUT);
  for (size_t i = 0; i < inputs.size(); ++i) {
    m_lines << pinName(inputs[i].get());
    auto mixer = inputs[i].as<IAMAudioInputMixer>(IID_IAMAudioInputMixer);
    bool enabled = false;
    // The first enabled line is taken as the current one, and only its level is read; with none
    // enabled both stay -1.
    if (m_lineIndex < 0 && mixer && SUCCEEDED(mixer->get_Enable(&enabled)) && enabled) {
      m_lineIndex = int(i);
      m_mixLevel = GetMixLevel(int(i));
    }
  }
}

void TACap_com::SelectFormat(int index) {
  // An index outside the list becomes -1, for which BuildAndRun leaves the device's format alone.
  m_formatIndex = index >= 0 && index < int(m_formats.size()) ? index : -1;
}

void TACap_com::SelectInputLine(int index) {
  auto mixer = LineMixer(index);
  if (!mixer) return;
  mixer->put_Enable(true);
  m_lineIndex = index;
}

void TACap_com::SetMixLevel(int line, int percent) {
  // Percent becomes the mixer's 0 to 1 scale, 75 giving 0.75; the stored level changes only when
  // the mixer accepted it.
  if (auto mixer = LineMixer(line); mixer && SUCCEEDED(mixer->put_MixLevel(percent / 100.0)))
    m_mixLevel = percent;
}

int TACap_com::GetMixLevel(int line) const {
  double level = 0;
  auto mixer = LineMixer(line);
  return mixer && SUCCEEDED(mixer->get_MixLevel(&level)) ? percentOf(level) : -1;
}

bool TACap_com::GetCaptureFormat(WAVEFORMATEX &format) const {
  auto config = CapturePin().as<IAMStreamConfig>(IID_IAMStreamConfig);
  AM_MEDIA_TYPE *mt = nullptr;
  if (!config || FAILED(config->GetFormat(&mt)) || !mt) return false;
  // The type is copied so that the allocated one can be freed at once, before the format block is
  // looked at.
  const CMediaType type(*mt);
  DeleteMediaType(mt);
  const WAVEFORMATEX *wf = type.formattype == FORMAT_WaveFormatEx ? type.waveFormat() : nullptr;
  // Only the fixed WAVEFORMATEX part is copied, not extra bytes that may follow it; on failure the
  // caller's struct is left untouched.
  if (wf) format = *wf;
  return wf != nullptr;
}

void TACap_com::SuggestBuffer() {
  WAVEFORMATEX format{};
  auto buffers = CapturePin().as<IAMBufferNegotiation>(IID_IAMBufferNegotiation);
  if (!buffers || !GetCaptureFormat(format)) return;
  // The buffer size is bytes per second times milliseconds: 88200 bytes/s and 100 ms give 8820
  // bytes. The product is formed in 64 bits, and -1 leaves the other properties to the filter.
  const ALLOCATOR_PROPERTIES props{-1, LONG(int64_t(format.nAvgBytesPerSec) * m_bufferMs / 1000),
                                   -1, -1};
  buffers->SuggestAllocatorProperties(&props);
}

// The reason the graph did not run, or empty when it runs.
QString TACap_com::BuildAndRun() {
  if (!m_device) return recordingText("Text_NoDevice", "no recording device is chosen");
  if (!m_fileWriter) return recordingText("Text_NoFileWriter", "no file writer");
  if (m_formatIndex >= 0) {
    if (auto config = CapturePin().as<IAMStreamConfig>(IID_IAMStreamConfig))
      config->SetFormat(&m_formats[size_t(m_formatIndex)]);
  }
  // Comes after SetFormat, because the size is worked out from the format in force, and before the
  // pins connect, because that is when buffers are negotiated.
  SuggestBuffer();
  // Enables the remembered line again for this recording; -1 does nothing.
  SelectInputLine(m_lineIndex);
  auto sink = m_fileWriter.as<IFileSinkFilter>(IID_IFileSinkFilter);
  // The writer needs its file name before the graph is connected and run.
  if (!sink || FAILED(sink->SetFileName(m_outputFile.toStdU16String().c_str(), nullptr)))
    return recordingText("Text_NoFileName", "the file writer takes no file name");
  // The graph pointer must be empty at this point; StartRecording sees to that by stopping first.
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                   m_graph.putVoid());
  ComPtr<ICaptureGraphBuilder2> builder;
  CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                   IID_ICaptureGraphBuilder2, builder.putVoid());
  if (!m_graph || !builder || FAILED(builder->SetFiltergraph(m_graph.get())) ||
      FAILED(m_graph->AddFilter(m_device.get(), u"Audio capture")) ||
      FAILED(m_graph->AddFilter(m_fileWriter.get(), u"File writer")) ||
      FAILED(AddFilterToGraph(m_wavDest, m_graph.get())))
    return recordingText("Text_NoGraph", "the recording graph cannot be made");
  // Two streams are rendered: capture runs through the wave filter into the file writer, while
  // preview, with no filter named, goes to the default renderer, so the input can be heard.
  if (FAILED(builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, m_device.get(),
                                   m_wavDest.Filter(), m_fileWriter.get())) ||
      FAILED(builder->RenderStream(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Audio, m_device.get(), nullptr,
                                   nullptr)))
    return recordingText("Text_NotConnected", "the device's sound cannot be connected");
  auto control = m_graph.as<IMediaControl>(IID_IMediaControl);
  if (!control || FAILED(control->Run()))
    return recordingText("Text_NotOpened", "the device or the file cannot be opened");
  return {};
}

bool TACap_com::StartRecording() {
  StopRecording();
  const QString failure = BuildAndRun();
  if (failure.isEmpty()) {
    m_recording = true;
    return true;
  }
  // A failure may leave a half-built graph holding the device and writer, so it is taken apart
  // before the message box waits for an answer.
  ClearGraph();
  QzMessageBox(recordingText("Text_CantRecord", "Can't record into %1: %2")
                   .arg(QDir::toNativeSeparators(m_outputFile), failure));
  return false;
}

void TACap_com::StopRecording() {
  if (m_graph) {
    if (auto control = m_graph.as<IMediaControl>(IID_IMediaControl)) control->Stop();
  }
  ClearGraph();
  m_recording = false;
}

// Also serves a graph that was only partly built, and does nothing when there is none.
void TACap_com::ClearGraph() {
  if (!m_graph) return;
  if (auto control = m_graph.as<IMediaControl>(IID_IMediaControl)) control->Stop();
  // The filters are collected first and removed afterwards, as removing one during the enumeration
  // would put the enumerator out of step with the graph.
  std::vector<ComPtr<IBaseFilter>> members;
  ComPtr<IEnumFilters> filters;
  if (SUCCEEDED(m_graph->EnumFilters(filters.put())) && filters) {
    IBaseFilter *filter = nullptr;
    while (filters->Next(1, &filter, nullptr) == S_OK)
      members.push_back(ComPtr<IBaseFilter>::adopt(filter));
  }
  // Taking the filters out explicitly frees the device and writer, which this object keeps, for
  // the next graph.
  for (const auto &filter : members) m_graph->RemoveFilter(filter.get());
  m_graph.reset();
}
