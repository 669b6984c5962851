/*
 * Tests the SDL capture source as a filter: the formats and buffer sizes its pins negotiate, the
 * sound it delivers, what its device callback does, and how the capture graph builder connects it.
 * The recording tests share DiskRecording, which writes a known wave to a file, points SDL's disk
 * driver at it and runs source, sample grabber and null renderer until a collector has enough
 * bytes. The collected bytes are then compared with the wave. These tests must first check that
 * the file was written and that a device is offered.
 */
#include "platform/dshow/GraphTestKit.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/SystemDeviceEnum.h"
#include "platform/filters/SdlCaptureSource.h"
#include "support/AudioCallbackAudit.h"
#include "support/EnvGuard.h"

#include <QString>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <optional>
#include <thread>

namespace {
// Gives an empty pointer when the filter has no pin of that name.
template <class T>
ComPtr<T> pinAs(IBaseFilter *filter, const char16_t *pin, const IID &iid) {
  ComPtr<IPin> p;
  filter->FindPin(pin, p.put());
  return p ? p.as<T>(iid) : ComPtr<T>();
}

TEST(SdlCaptureSource, TakesOnlyTheFormatsItOffers) {
  auto source = ComPtr<IBaseFilter>::adopt(new CSdlCaptureSource);
  auto config = pinAs<IAMStreamConfig>(source.get(), u"Capture", IID_IAMStreamConfig);
  ASSERT_TRUE(config);
  int count = 0, size = 0;
  ASSERT_EQ(config->GetNumberOfCapabilities(&count, &size), S_OK);
  // GetStreamCaps fills the caps through a plain byte pointer, so the size it reports must be that
  // of the struct it is given here.
  ASSERT_EQ(size, int(sizeof(AUDIO_STREAM_CONFIG_CAPS)));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    AM_MEDIA_TYPE *mt = nullptr;
    AUDIO_STREAM_CONFIG_CAPS caps{};
    ASSERT_EQ(config->GetStreamCaps(i, &mt, reinterpret_cast<uint8_t *>(&caps)), S_OK);
    // The offered type is freed on the next line but still used below, so the checks rely on this
    // copy.
    const CMediaType type(*mt);
    DeleteMediaType(mt);
    EXPECT_EQ(type.waveFormat()->nSamplesPerSec, caps.MinimumSampleFrequency);
    // Each format the pin lists must also be one it accepts.
    EXPECT_EQ(config->SetFormat(&type), S_OK);
  }

  CMediaType video;
  video.majortype = MEDIATYPE_Video;
  CMediaType float32 = PcmMediaType(16000, 1, 32);
  CMediaType tooFast = PcmMediaType(96000, 2, 16);
  CMediaType mono16k = PcmMediaType(16000, 1, 16);
  struct Row {
    const char *name;
    const CMediaType *type;
    HRESULT expected;
  };
  // The accepted row comes last, because the GetFormat check below expects the format set by the
  // last successful call.
  const Row rows[] = {{"video", &video, VFW_E_INVALIDMEDIATYPE},
                      {"32-bit", &float32, VFW_E_INVALIDMEDIATYPE},
                      {"96 kHz", &tooFast, VFW_E_INVALIDMEDIATYPE},
                      {"16 kHz mono", &mono16k, S_OK}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(config->SetFormat(row.type), row.expected);
  }
  AM_MEDIA_TYPE *now = nullptr;
  ASSERT_EQ(config->GetFormat(&now), S_OK);
  EXPECT_TRUE(mono16k.sameAs(*now));
  // GetFormat hands out an allocated type which the caller must free.
  DeleteMediaType(now);
}

TEST(SdlCaptureSource, BufferSizeFollowsTheSuggestionInWholeFrames) {
  auto source = ComPtr<IBaseFilter>::adopt(new CSdlCaptureSource);
  auto config = pinAs<IAMStreamConfig>(source.get(), u"Capture", IID_IAMStreamConfig);
  // The format is set on the capture pin and the size is asked of the preview pin, so this also
  // checks that the two share a format.
  auto buffers = pinAs<IAMBufferNegotiation>(source.get(), u"Preview", IID_IAMBufferNegotiation);
  ASSERT_TRUE(buffers);
  CMediaType stereo = PcmMediaType(44100, 2, 16);
  ASSERT_EQ(config->SetFormat(&stereo), S_OK);
  struct Row {
    const char *name;
    LONG suggested, expected;
  };
  // At 44100 Hz, stereo, 16 bits, a frame is 4 bytes and a second 176400. So 10 ms is 441 frames
  // or 1764 bytes, and 1766 is cut to the same 441 frames. No suggestion gives 88200, the upper
  // limit is 352800, and 2 bytes are raised to one whole frame.
  const Row rows[] = {{"10 ms", 1764, 1764},
                      {"not a whole frame", 1766, 1764},
                      {"no suggestion: half a second", 0, 88200},
                      {"beyond two seconds", 10000000, 352800},
                      {"less than a frame", 2, 4}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // In these properties -1 means no preference, so the buffer size is the one thing suggested.
    const ALLOCATOR_PROPERTIES suggestion{-1, row.suggested, -1, -1};
    ASSERT_EQ(buffers->SuggestAllocatorProperties(&suggestion), S_OK);
    ALLOCATOR_PROPERTIES got{};
    ASSERT_EQ(buffers->GetAllocatorProperties(&got), S_OK);
    EXPECT_EQ(got.cbBuffer, row.expected);
  }
}

// A recording through SDL's disk driver, which records from a raw file: 16 kHz
// mono in samples of 10 ms, into a sample grabber.
class DiskRecording {
 public:
  // `seconds` of a saw wave that is nowhere silent.
  explicit DiskRecording(int seconds) : m_heard(seconds * 32000, '\0') {
    auto *s = reinterpret_cast<int16_t *>(m_heard.data());
    // The lowest bit is set, so each sample is odd and none is 0: the values run from -9999 to
    // 9999. Neighbours differ by 36 or 38 except where the saw falls back, so sound shifted by one
    // sample doesn't pass for the original.
    for (int i = 0; i < seconds * 16000; ++i) s[i] = int16_t(((i * 37) % 20000 - 10000) | 1);
    QFile in(m_dir.filePath("in.raw"));
    m_written = in.open(QIODevice::WriteOnly) && in.write(m_heard) == m_heard.size();
    in.close();
    // SDL finds its input and output files through these variables, so they are set before any
    // device is opened. The driver variable is already set by then, as members are initialised
    // before the constructor's body runs.
    m_input.emplace("SDL_DISKAUDIOFILEIN", in.fileName().toLocal8Bit());
    m_output.emplace("SDL_DISKAUDIOFILE", m_dir.filePath("out.raw").toLocal8Bit());
    NewGraph();  // registers the device categories
  }
  bool written() const { return m_written; }
  bool hasDevice() const {
    return !CSystemDeviceEnum::Monikers(CLSID_AudioInputDeviceCategory).empty();
  }
  const QByteArray &heard() const { return m_heard; }

  // Records at the line's level into `into` until it holds `bytes`.
  void record(double level, ISampleGrabberCB *into, const std::function<qsizetype()> &got,
              qsizetype bytes) {
    // The first device is taken without a check, so callers must have seen hasDevice() return
    // true. A failed ASSERT in here leaves only this function; the calling test runs on to its own
    // checks.
    const auto inputs = CSystemDeviceEnum::Monikers(CLSID_AudioInputDeviceCategory);
    ComPtr<IBaseFilter> source;
    ASSERT_EQ(inputs[0]->BindToObject(nullptr, nullptr, IID_IBaseFilter, source.putVoid()), S_OK);
    CMediaType mono16k = PcmMediaType(16000, 1, 16);
    pinAs<IAMStreamConfig>(source.get(), u"Capture", IID_IAMStreamConfig)->SetFormat(&mono16k);
    // The format is set first, since a size in bytes gets its length in time from it: 320 bytes
    // are 160 mono 16-bit frames, 10 ms at 16 kHz.
    const ALLOCATOR_PROPERTIES tenMs{-1, 320, -1, -1};
    pinAs<IAMBufferNegotiation>(source.get(), u"Capture", IID_IAMBufferNegotiation)
        ->SuggestAllocatorProperties(&tenMs);
    // The first pin listed is the input line, which carries the mixer interface. Next returns it
    // with a reference of its own, which adopt takes over.
    ComPtr<IEnumPins> pins;
    source->EnumPins(pins.put());
    IPin *line = nullptr;
    ASSERT_EQ(pins->Next(1, &line, nullptr), S_OK);
    auto mixer = ComPtr<IPin>::adopt(line).as<IAMAudioInputMixer>(IID_IAMAudioInputMixer);
    ASSERT_TRUE(mixer);
    ASSERT_EQ(mixer->put_MixLevel(level), S_OK);

    TapGraph tap;
    tap.graph = NewGraph();
    tap.graph->AddFilter(source.get(), u"Capture source");
    ComPtr<IPin> capture;
    source->FindPin(u"Capture", capture.put());
    CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     tap.grabber.putVoid());
    CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     tap.sink.putVoid());
    // The 0 selects SampleCB, which receives the media sample with its times; 1 would select
    // BufferCB.
    tap.grabber.as<ISampleGrabber>(IID_ISampleGrabber)->SetCallback(into, 0);
    tap.graph->AddFilter(tap.grabber.get(), u"Grabber");
    tap.graph->AddFilter(tap.sink.get(), u"Sink");
    ASSERT_EQ(
        tap.graph->ConnectDirect(
            capture.get(), FindPinByDirection(tap.grabber.get(), PINDIR_INPUT).get(), nullptr),
        S_OK);
    ASSERT_EQ(
        tap.graph->ConnectDirect(FindPinByDirection(tap.grabber.get(), PINDIR_OUTPUT).get(),
                                 FindPinByDirection(tap.sink.get(), PINDIR_INPUT).get(), nullptr),
        S_OK);
    // With no clock the null renderer doesn't hold samples until their time, so they pass through
    // as fast as they come.
    tap.graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    auto control = tap.graph.as<IMediaControl>(IID_IMediaControl);
    ASSERT_EQ(control->Run(), S_OK);
    // The samples arrive on the graph's own thread while this one polls the collected size. More
    // than the bytes asked for may have arrived by the time the graph stops.
    ASSERT_TRUE(PumpUntil([&] { return got() >= bytes; }, 20000));
    control->Stop();
  }

 private:
  // Members are destroyed in reverse order, so the environment guards go before the directory
  // their paths lie in.
  QTemporaryDir m_dir;
  QByteArray m_heard;
  bool m_written = false;
  EnvGuard m_driver{"SDL_AUDIODRIVER", "disk"};
  std::optional<EnvGuard> m_input;
  std::optional<EnvGuard> m_output;
};

// What the pin delivers must be the device's sound, in samples of the
// negotiated size, at the line's level.
TEST(SdlCaptureSource, RecordsTheDeviceInNegotiatedSamples) {
  DiskRecording recording(1);
  ASSERT_TRUE(recording.written());
  if (!recording.hasDevice()) GTEST_SKIP() << "SDL offers no capture device here";
  const auto *s = reinterpret_cast<const int16_t *>(recording.heard().constData());

  for (double level : {1.0, 0.5}) {
    SCOPED_TRACE(level);
    // A new collector for each level, so the second run doesn't start with the first one's bytes.
    auto collector = ComPtr<PcmCollector>::adopt(new PcmCollector);
    recording.record(
        level, collector.get(), [&] { return collector->pcm().size(); }, 16000);

    const QByteArray got = collector->pcm();
    const auto spans = collector->spans();
    ASSERT_FALSE(spans.empty());
    // The times must start at 0 and each sample must begin where the one before ended, with no gap
    // or overlap.
    REFERENCE_TIME expectedStart = 0;
    for (const auto &span : spans) {
      ASSERT_EQ(span.bytes, 320);
      EXPECT_EQ(span.start, expectedStart);
      expectedStart = span.stop;
    }
    const auto *g = reinterpret_cast<const int16_t *>(got.constData());
    int wrong = 0;
    for (qsizetype i = 0; i < std::min(got.size(), recording.heard().size()) / 2; ++i) {
      // One step of difference is allowed for rounding: -9999 at level 0.5 is -4999.5, which
      // lround makes -5000 while cutting it off gives -4999.
      if (std::abs(g[i] - std::lround(s[i] * level)) > 1) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

// The device's callback only moves the sound on: it takes no lock, allocates
// nothing and frees nothing.
TEST(SdlCaptureSource, CallbackNeverLocksAllocatesOrFrees) {
  if (!AudioCallbackAudit::Available()) GTEST_SKIP() << "a sanitizer stands in for the audit";
  DiskRecording recording(1);
  ASSERT_TRUE(recording.written());
  if (!recording.hasDevice()) GTEST_SKIP() << "SDL offers no capture device here";
  AudioCallbackAudit audit;
  auto collector = ComPtr<PcmCollector>::adopt(new PcmCollector);
  recording.record(
      1.0, collector.get(), [&] { return collector->pcm().size(); }, 16000);
  const AudioCallbackAudit::Counts counts = audit.counts();
  // Without a callback the three zeros below would prove nothing.
  EXPECT_GT(counts.callbacks, 0);
  EXPECT_EQ(counts.locks, 0);
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.frees, 0);
}

// Stops taking samples at the first one until `resume` holds, as a slow disk would.
class StallingCollector final : public CUnknown, public ISampleGrabberCB {
 public:
  explicit StallingCollector(std::function<bool()> resume) : m_resume(std::move(resume)) {}
  SNV_DECLARE_IUNKNOWN(ISampleGrabberCB)
  HRESULT SampleCB(double time, IMediaSample *sample) override {
    // exchange returns the old value, so the first call alone finds false and waits; later samples
    // go straight on.
    if (!m_stalled.exchange(true)) {
      QElapsedTimer stalled;
      stalled.start();
      // After a minute the wait ends anyway, so a device that never gets far enough can't block
      // the streaming thread for good.
      while (!m_resume() && stalled.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The sample that stalled is late but still collected, so the stall itself loses nothing at
    // the front.
    return m_collected->SampleCB(time, sample);
  }
  // Not called in these tests, as the grabber is told to use SampleCB.
  HRESULT BufferCB(double, uint8_t *, LONG) override { return S_OK; }
  QByteArray pcm() const { return m_collected->pcm(); }

 protected:
  void *getInterface(REFIID iid) override {
    // The cast picks the interface's own part of the object; once it is a void pointer the
    // compiler can no longer adjust it.
    return iid == IID_ISampleGrabberCB ? static_cast<ISampleGrabberCB *>(this) : nullptr;
  }

 private:
  std::function<bool()> m_resume;
  std::atomic<bool> m_stalled{false};
  ComPtr<PcmCollector> m_collected = ComPtr<PcmCollector>::adopt(new PcmCollector);
};

// Behind the device for longer than the recording keeps, the sound that did
// not fit is lost, but not its time: the rest of the recording stays at its
// own time, with silence where the lost sound was.
TEST(SdlCaptureSource, SoundLostBehindASlowSinkLeavesSilenceOfItsLength) {
  if (!AudioCallbackAudit::Available()) GTEST_SKIP() << "the audit tells what the device recorded";
  DiskRecording recording(10);
  ASSERT_TRUE(recording.written());
  if (!recording.hasDevice()) GTEST_SKIP() << "SDL offers no capture device here";
  // The sink stalls until the device has recorded more than the five seconds kept.
  AudioCallbackAudit audit;
  // The wait reads the audit by reference, so the audit is declared first and outlives the
  // collector. Six seconds are 192000 bytes at 32000 a second, one second more than is kept.
  auto collector = ComPtr<StallingCollector>::adopt(
      new StallingCollector([&] { return audit.counts().bytes >= 6 * 32000; }));
  // Seven seconds reach past the stall, so sound from after the gap is checked too, and the ten
  // seconds of input are not used up.
  recording.record(
      1.0, collector.get(), [&] { return collector->pcm().size(); }, 7 * 32000);

  const QByteArray got = collector->pcm();
  const auto *g = reinterpret_cast<const int16_t *>(got.constData());
  const auto *s = reinterpret_cast<const int16_t *>(recording.heard().constData());
  qsizetype silent = 0, moved = 0, firstSilent = -1, lastSilent = -1;
  for (qsizetype i = 0; i < std::min(got.size(), recording.heard().size()) / 2; ++i) {
    // The wave holds no 0, so a 0 here can only be silence put in for lost sound. Any other value
    // must equal the wave at the same index, or the sound has moved in time.
    if (g[i] == 0) {
      ++silent;
      if (firstSilent < 0) firstSilent = i;
      lastSilent = i;
    } else if (g[i] != s[i]) {
      ++moved;
    }
  }
  EXPECT_EQ(moved, 0);
  EXPECT_GT(silent, 0) << "nothing was lost: the stall was shorter than what is kept";
  // Holds only if no sound lies between the first and last silent sample: silence from 100 to 149
  // spans 50 and must count 50.
  EXPECT_EQ(lastSilent - firstSilent + 1, silent) << "the silence is one run";
}
}  // namespace

namespace {
// The result is empty both when the pin doesn't exist and when it isn't connected.
ComPtr<IPin> peerOf(IBaseFilter *filter, const char16_t *pinName) {
  ComPtr<IPin> pin, peer;
  filter->FindPin(pinName, pin.put());
  if (pin) pin->ConnectedTo(peer.put());
  return peer;
}

// QueryPinInfo and QueryFilterInfo each hand out a counted reference, to the filter and to the
// graph, and both are released here. The name is an array inside the struct, so it can still be
// read afterwards.
QString ownerName(IPin *pin) {
  if (!pin) return {};
  PIN_INFO info{};
  pin->QueryPinInfo(&info);
  FILTER_INFO f{};
  info.pFilter->QueryFilterInfo(&f);
  if (f.pGraph) f.pGraph->Release();
  info.pFilter->Release();
  return QString::fromStdU16String(f.achName);
}

// The recording graph: the capture pin through a middle filter into a sink,
// the preview pin to the default output, each found by its category.
TEST(SdlCaptureSource, CaptureGraphBuilderConnectsThePinsByCategory) {
  auto graph = NewGraph();
  auto source = ComPtr<IBaseFilter>::adopt(new CSdlCaptureSource);
  ComPtr<IBaseFilter> middle, sink;
  CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   middle.putVoid());
  CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   sink.putVoid());
  graph->AddFilter(source.get(), u"Capture source");
  graph->AddFilter(middle.get(), u"Middle");
  graph->AddFilter(sink.get(), u"Sink");
  ComPtr<ICaptureGraphBuilder2> builder;
  ASSERT_EQ(CoCreateInstance(CLSID_CaptureGraphBuilder2, nullptr, CLSCTX_INPROC_SERVER,
                             IID_ICaptureGraphBuilder2, builder.putVoid()),
            S_OK);
  // The builder has to work in the graph that already holds the three filters.
  ASSERT_EQ(builder->SetFiltergraph(graph.get()), S_OK);

  ASSERT_EQ(builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, source.get(),
                                  middle.get(), sink.get()),
            S_OK);
  EXPECT_EQ(ownerName(peerOf(source.get(), u"Capture").get()), QStringLiteral("Middle"));
  EXPECT_TRUE(peerOf(sink.get(), u"In"));
  // Rendering the capture category must leave the preview pin alone.
  EXPECT_FALSE(peerOf(source.get(), u"Preview"));

  // The capture pin is taken now; video is no pin's type.
  EXPECT_EQ(builder->RenderStream(&PIN_CATEGORY_CAPTURE, &MEDIATYPE_Audio, source.get(), nullptr,
                                  nullptr),
            E_FAIL);
  // The preview pin is still free at this point, so this fails because of the media type and not
  // because the pin is taken. It therefore has to come before the call that connects it.
  EXPECT_EQ(builder->RenderStream(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Video, source.get(), nullptr,
                                  nullptr),
            E_FAIL);
  // With no sink given, the builder picks the default renderer for the type.
  ASSERT_EQ(builder->RenderStream(&PIN_CATEGORY_PREVIEW, &MEDIATYPE_Audio, source.get(), nullptr,
                                  nullptr),
            S_OK);
  EXPECT_EQ(ownerName(peerOf(source.get(), u"Preview").get()), QStringLiteral("Audio Renderer"));
}
}  // namespace
