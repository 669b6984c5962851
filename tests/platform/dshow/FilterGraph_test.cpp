#include "GraphTestKit.h"
#include "support/AudioFixture.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using MediaFixtures::Media;

namespace {
constexpr REFERENCE_TIME kGraphSecond = 10000000;
constexpr REFERENCE_TIME kGraphMs = 10000;

QString fixture(Media media) {
  QString error;
  const QString path = MediaFixtures::file(media, &error);
  EXPECT_FALSE(path.isEmpty()) << error.toStdString();
  return path;
}

struct AudioRow {
  const char *name;
  Media media;
};

const AudioRow kAudioFiles[] = {
    {"wav", Media::TonesWav},        {"mp3 cbr", Media::TonesMp3Cbr},
    {"mp3 vbr", Media::TonesMp3Vbr}, {"m4a", Media::TonesM4a},
    {"ogg", Media::TonesOgg},        {"mp4 video", Media::VideoMp4},
    {"mkv video", Media::VideoMkv},  {"rm video", Media::VideoRm},
};

// Byte offset in the collected PCM where the segment starting at target begins; -1 if none yet.
// The last one: a sample of the stream before a seek may start there too.
long segmentOffset(const std::vector<PcmCollector::Span> &spans, REFERENCE_TIME target) {
  long offset = 0, found = -1;
  for (const auto &span : spans) {
    if (span.start == target) found = offset;
    offset += span.bytes;
  }
  return found;
}

REFERENCE_TIME expectedLength(Media media) {
  const bool video =
      media == Media::VideoMp4 || media == Media::VideoMkv || media == Media::VideoRm;
  return (video ? MediaFixtures::kVideoSeconds : MediaFixtures::kTonesSeconds) * kGraphSecond;
}
}  // namespace

TEST(FilterGraph, ReportsTheDurationOfEachFormat) {
  for (const AudioRow &row : kAudioFiles) {
    SCOPED_TRACE(row.name);
    TapGraph tap;
    ASSERT_EQ(tap.build(fixture(row.media)), S_OK);
    int64_t duration = 0;
    ASSERT_EQ(tap.seeking->GetDuration(&duration), S_OK);
    EXPECT_NEAR(double(duration), double(expectedLength(row.media)), double(60 * kGraphMs));
  }
}

TEST(FilterGraph, DecodesTheWholeFileAndSignalsCompletion) {
  for (const AudioRow &row : kAudioFiles) {
    SCOPED_TRACE(row.name);
    TapGraph tap;
    ASSERT_EQ(tap.build(fixture(row.media)), S_OK);
    ASSERT_EQ(tap.control->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
    const auto spans = tap.collector->spans();
    ASSERT_FALSE(spans.empty());
    // (Vorbis in Matroska labels its first frame a packet late, 3 ms.)
    EXPECT_NEAR(double(spans.front().start), 0.0, double(5 * kGraphMs));
    // The decoded length matches the media (encoders pad the last frame a little).
    const double seconds = double(tap.collector->pcm().size()) / (MediaFixtures::kTonesRate * 4);
    EXPECT_NEAR(seconds, double(expectedLength(row.media)) / kGraphSecond, 0.06);
    // Sample times run on without gaps or overlaps.
    for (size_t i = 1; i < spans.size(); ++i)
      ASSERT_NEAR(double(spans[i].start), double(spans[i - 1].stop), 2.0);
    tap.control->Stop();
  }
}

// Each sample's time is the first one's plus its place in the count: rounded
// frame by frame (an MPEG frame of 1152 samples at 44.1 kHz lasts
// 261224.49 units) the times fell behind the frames' own by 7 ms an hour,
// and after hours the next frame's time looked like a gap in the sound.
TEST(FilterGraph, SampleTimesFollowTheSampleCountThroughALongStream) {
  const QString mp2 =
      MakeAudioFile("sine-5min-mp2.mkv",
                    {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=300",
                     "-ac", "1", "-c:a", "mp2", "-b:a", "64k", "-f", "matroska"});
  ASSERT_FALSE(mp2.isEmpty());
  TapGraph tap;
  ASSERT_EQ(tap.build(mp2), S_OK);
  ASSERT_EQ(tap.control->Run(), S_OK);
  ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 60000));
  const auto spans = tap.collector->spans();
  ASSERT_GT(spans.size(), 1000u);
  qint64 samples = 0;
  for (const PcmCollector::Span &span : spans) {
    const double counted = double(spans.front().start) + double(samples) * kGraphSecond / 44100;
    ASSERT_NEAR(double(span.start), counted, 1.0) << "after " << samples << " samples";
    samples += span.bytes / 2;
  }
  EXPECT_NEAR(double(samples) / 44100, 300.0, 0.1);
  tap.control->Stop();
}

namespace {
// Seeks the paused graph to target and returns the first `frames` stereo frames
// presented there once it runs (empty on failure).
QByteArray FirstFramesAfterPausedSeek(TapGraph &tap, REFERENCE_TIME target, long frames) {
  tap.collector->clear();
  int64_t pos = target;
  EXPECT_EQ(tap.seeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning | AM_SEEKING_NoFlush,
                                      nullptr, 0),
            S_OK);
  int64_t now = 0;
  tap.seeking->GetCurrentPosition(&now);
  EXPECT_EQ(now, target);
  // Paused, the first sample of the new position arrives and waits at the renderer.
  // (A sample of the old position may still slip in before the seek's flush.)
  FILTER_STATE state = State_Stopped;
  EXPECT_EQ(tap.control->GetState(5000, &state), S_OK);
  if (!PumpUntil([&] { return segmentOffset(tap.collector->spans(), target) >= 0; }, 20000))
    return {};
  tap.seeking->GetCurrentPosition(&now);
  EXPECT_EQ(now, target);  // nothing was presented yet
  EXPECT_EQ(tap.control->Run(), S_OK);
  const long offset = segmentOffset(tap.collector->spans(), target);
  const bool enough =
      PumpUntil([&] { return tap.collector->pcm().size() >= offset + 4 * frames; }, 20000);
  EXPECT_EQ(tap.control->Pause(), S_OK);
  return enough ? tap.collector->pcm().mid(offset, 4 * frames) : QByteArray();
}

// The first sample presented after a paused seek is the reference's audio at the
// target, to the millisecond.
void ExpectPausedSeekLandsOn(TapGraph &tap, const QByteArray &reference, REFERENCE_TIME target) {
  SCOPED_TRACE(double(target) / kGraphSecond);
  const QByteArray first = FirstFramesAfterPausedSeek(tap, target, 441);
  ASSERT_FALSE(first.isEmpty());
  const long expectedFrame = long(target * MediaFixtures::kTonesRate / kGraphSecond);
  const long found =
      MediaFixtures::locateIn(reference, first, 2, expectedFrame - 441, expectedFrame + 441);
  ASSERT_GE(found, 0);
  EXPECT_LE(std::abs(found - expectedFrame), 44);
}

// The largest difference between two runs of 16-bit samples of the same length.
int LargestDifference(const QByteArray &a, const QByteArray &b) {
  const auto *x = reinterpret_cast<const int16_t *>(a.constData());
  const auto *y = reinterpret_cast<const int16_t *>(b.constData());
  int most = 0;
  for (qsizetype i = 0; i < std::min(a.size(), b.size()) / 2; ++i)
    most = std::max(most, std::abs(int(x[i]) - int(y[i])));
  return most;
}
}  // namespace

TEST(FilterGraph, SeekWhilePausedLandsOnTheExactSample) {
  const REFERENCE_TIME targets[] = {3 * kGraphSecond + 217 * kGraphMs,
                                    7 * kGraphSecond + 5 * kGraphMs, 250 * kGraphMs};
  for (const AudioRow &row : kAudioFiles) {
    if (expectedLength(row.media) < 8 * kGraphSecond) continue;
    SCOPED_TRACE(row.name);
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(fixture(row.media));
    ASSERT_FALSE(reference.isEmpty());
    TapGraph tap;
    ASSERT_EQ(tap.build(fixture(row.media)), S_OK);
    ASSERT_EQ(tap.control->Pause(), S_OK);
    for (REFERENCE_TIME target : targets) ExpectPausedSeekLandsOn(tap, reference, target);
    tap.control->Stop();
  }
}

TEST(FilterGraph, FirstSamplesAfterASeekMatchTheWholeFileDecode) {
  // Noise substitution is off: its random noise makes any AAC seek differ.
  const QString aac = MakeAudioFile(
      "sine440-nopns.m4a", {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=5",
                            "-ac", "2", "-c:a", "aac", "-aac_pns", "0"});
  ASSERT_FALSE(aac.isEmpty());
  const struct {
    const char *name;
    QString path;
  } files[] = {{"aac", aac},
               {"mp3", fixture(Media::TonesMp3Cbr)},
               {"vorbis", fixture(Media::TonesOgg)},
               {"wav", fixture(Media::TonesWav)}};
  // 0 and 10 ms lie inside the first AAC frame, where the encoder's priming
  // packet (stamped before 0) must be decoded first.
  const REFERENCE_TIME targets[] = {0, 10 * kGraphMs, 1217 * kGraphMs, 0};
  constexpr long kFrames = 2048;
  for (const auto &file : files) {
    SCOPED_TRACE(file.name);
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(file.path);
    ASSERT_FALSE(reference.isEmpty());
    TapGraph tap;
    ASSERT_EQ(tap.build(file.path), S_OK);
    ASSERT_EQ(tap.control->Pause(), S_OK);
    for (size_t i = 0; i < std::size(targets); ++i) {
      const REFERENCE_TIME target = targets[i];
      SCOPED_TRACE(QString("seek %1 to %2 ms").arg(i).arg(target / kGraphMs).toStdString());
      const QByteArray first = FirstFramesAfterPausedSeek(tap, target, kFrames);
      ASSERT_EQ(first.size(), 4 * kFrames);
      // The decoders start at the sample nearest the target.
      const long frame =
          long(std::llround(double(target) * MediaFixtures::kTonesRate / kGraphSecond));
      EXPECT_LE(LargestDifference(first, reference.mid(4 * frame, 4 * kFrames)), 4);
    }
    tap.control->Stop();
  }
}

TEST(FilterGraph, SeeksBackAfterPlayingToTheEnd) {
  // Once a demuxer has read to the end its timestamp search can fail (RealMedia's
  // does for some of these targets); the seek must still land where it was asked to.
  // (Vorbis in Matroska is left out: its block times label each decoded frame a
  // packet late, about 3 ms, as FFmpeg reads them.)
  const REFERENCE_TIME targets[] = {750 * kGraphMs, 2350 * kGraphMs, 3150 * kGraphMs,
                                    1217 * kGraphMs};
  const AudioRow rows[] = {{"wav", Media::TonesWav},
                           {"mp3 vbr", Media::TonesMp3Vbr},
                           {"mp4 video", Media::VideoMp4},
                           {"rm video", Media::VideoRm}};
  for (const AudioRow &row : rows) {
    SCOPED_TRACE(row.name);
    const QByteArray reference = MediaFixtures::decodeWithFfmpeg(fixture(row.media));
    ASSERT_FALSE(reference.isEmpty());
    TapGraph tap;
    ASSERT_EQ(tap.build(fixture(row.media)), S_OK);
    ASSERT_EQ(tap.control->Run(), S_OK);
    ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 20000));
    ASSERT_EQ(tap.control->Pause(), S_OK);
    for (REFERENCE_TIME target : targets) ExpectPausedSeekLandsOn(tap, reference, target);
    tap.control->Stop();
  }
}

TEST(FilterGraph, StopPositionEndsTheStream) {
  TapGraph tap;
  ASSERT_EQ(tap.build(fixture(Media::TonesMp3Cbr)), S_OK);
  int64_t from = 2 * kGraphSecond, to = 3 * kGraphSecond;
  ASSERT_EQ(tap.seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to,
                                      AM_SEEKING_AbsolutePositioning),
            S_OK);
  ASSERT_EQ(tap.control->Run(), S_OK);
  ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 10000));
  const auto spans = tap.collector->spans();
  ASSERT_FALSE(spans.empty());
  EXPECT_EQ(spans.front().start, from);
  EXPECT_LE(spans.back().start, to);
  EXPECT_GE(spans.back().stop, to - 60 * kGraphMs);
}

// The stream that reached its stop completes; a seek before the learner's
// program heard of it (its event loop was busy) starts a new stream, which that
// completion must not end: only the new stream's own completion arrives.
TEST(FilterGraph, ACompletionLeftBehindByASeekIsNotDelivered) {
  TapGraph tap;
  ASSERT_EQ(tap.build(fixture(Media::TonesMp3Cbr)), S_OK);
  int completions = 0;
  auto events = tap.graph.as<IMediaEventEx>(IID_IMediaEventEx);
  events->SetNotifyCallback(
      [](void *count, long code, intptr_t, intptr_t) {
        if (code == EC_COMPLETE) ++*static_cast<int *>(count);
      },
      &completions);
  int64_t from = 0, to = kGraphSecond;
  ASSERT_EQ(tap.seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to,
                                      AM_SEEKING_AbsolutePositioning),
            S_OK);
  ASSERT_EQ(tap.control->Run(), S_OK);
  // The completion is queued for the event loop, which does not run meanwhile.
  for (int waited = 0; waited < 20000; waited += 10) {
    const auto spans = tap.collector->spans();
    if (!spans.empty() && spans.back().stop >= to - 60 * kGraphMs) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(tap.control->Pause(), S_OK);
  from = 2 * kGraphSecond;
  to = 3 * kGraphSecond;
  ASSERT_EQ(tap.seeking->SetPositions(&from, AM_SEEKING_AbsolutePositioning, &to,
                                      AM_SEEKING_AbsolutePositioning),
            S_OK);
  PumpFor(200);
  EXPECT_EQ(completions, 0) << "the first stream's completion reached the new one";
  ASSERT_EQ(tap.control->Run(), S_OK);
  EXPECT_TRUE(PumpUntil([&] { return completions > 0; }, 20000));
  PumpFor(100);
  EXPECT_EQ(completions, 1);
  tap.control->Stop();
  events->SetNotifyCallback(nullptr, nullptr);
}

TEST(FilterGraph, BadFilesFailClearly) {
  struct Row {
    const char *name;
    QString path;
    HRESULT expected;  // S_OK: any success; E_FAIL: any failure
  };
  const Row rows[] = {
      {"missing", "/nonexistent/sonvera/none.mp3", VFW_E_NOT_FOUND_FILE},
      {"empty", fixture(Media::EmptyFile), VFW_E_FILE_TOO_SHORT},
      {"garbage", fixture(Media::GarbageMp3), E_FAIL},
      {"wav named mp3", fixture(Media::WavNamedMp3), S_OK},
      {"truncated mp3", fixture(Media::TruncatedMp3), S_OK},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ComPtr<IFilterGraph2> graph = NewGraph();
    const HRESULT hr = graph->RenderFile(row.path.toStdU16String().c_str(), nullptr);
    if (row.expected == S_OK) {
      EXPECT_TRUE(SUCCEEDED(hr)) << std::hex << hr;
    } else if (row.expected == E_FAIL) {
      EXPECT_TRUE(FAILED(hr)) << std::hex << hr;
    } else {
      EXPECT_EQ(hr, row.expected);
    }
  }
}

TEST(FilterGraph, TruncatedFilePlaysWhatItHoldsToTheEnd) {
  TapGraph tap;
  ASSERT_EQ(tap.build(fixture(Media::TruncatedMp3)), S_OK);
  ASSERT_EQ(tap.control->Run(), S_OK);
  ASSERT_TRUE(WaitForGraphEvent(tap.graph.get(), EC_COMPLETE, 10000));
  const double seconds = double(tap.collector->pcm().size()) / (MediaFixtures::kTonesRate * 4);
  EXPECT_NEAR(seconds, 20000.0 * 8 / 128000, 0.1);  // 20 kB at 128 kbit/s
}

TEST(FilterGraph, FileWithoutAudioCannotFeedAnAudioTap) {
  TapGraph tap;
  EXPECT_TRUE(FAILED(tap.build(fixture(Media::VideoOnlyMp4))));
}

TEST(FilterGraph, TearsDownInAnyState) {
  enum Step { None, Paused, Running, RunningAfterSeek, PausedAtEnd };
  for (Step step : {None, Paused, Running, RunningAfterSeek, PausedAtEnd}) {
    SCOPED_TRACE(int(step));
    ComPtr<IFilterGraph2> graph = NewGraph();
    ASSERT_TRUE(SUCCEEDED(
        graph->RenderFile(fixture(Media::TonesMp3Vbr).toStdU16String().c_str(), nullptr)));
    auto control = graph.as<IMediaControl>(IID_IMediaControl);
    auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
    if (step == Paused || step == PausedAtEnd) control->Pause();
    if (step == Running || step == RunningAfterSeek) control->Run();
    int64_t pos = step == PausedAtEnd ? 10 * kGraphSecond : 4 * kGraphSecond;
    if (step == RunningAfterSeek || step == PausedAtEnd)
      seeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    // Well under the 10 s the stream would take to play out, even on a slow machine.
    QElapsedTimer timer;
    timer.start();
    graph.reset();
    EXPECT_LT(timer.elapsed(), 8000);
  }
}

TEST(FilterGraph, PlaysThroughTheAudioDeviceKeepingTime) {
  ComPtr<IFilterGraph2> graph = NewGraph();
  ASSERT_EQ(graph->RenderFile(fixture(Media::TonesOgg).toStdU16String().c_str(), nullptr), S_OK);
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  ASSERT_EQ(control->Pause(), S_OK);
  FILTER_STATE state;
  EXPECT_EQ(control->GetState(2000, &state), S_OK);
  EXPECT_EQ(state, State_Paused);
  int64_t pos = 8 * kGraphSecond + 500 * kGraphMs;
  ASSERT_EQ(seeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
  int64_t now = 0;
  seeking->GetCurrentPosition(&now);
  EXPECT_EQ(now, pos);
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(control->Run(), S_OK);
  ASSERT_TRUE(PumpUntil(
      [&] {
        seeking->GetCurrentPosition(&now);
        return now >= pos + 500 * kGraphMs;
      },
      20000));
  // The position follows real time at normal speed (generous bounds: a loaded CI host).
  EXPECT_GE(timer.elapsed(), 350);
  ASSERT_TRUE(WaitForGraphEvent(graph.get(), EC_COMPLETE, 5000));
  seeking->GetCurrentPosition(&now);
  EXPECT_NEAR(double(now), 10.0 * kGraphSecond, double(100 * kGraphMs));
  control->Stop();
}

TEST(FilterGraph, RefusesConnectionsThatCannotWork) {
  ComPtr<IFilterGraph2> graph = NewGraph();
  ComPtr<IBaseFilter> a, b;
  CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   a.putVoid());
  CoCreateInstance(CLSID_SampleGrabber, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   b.putVoid());
  ASSERT_EQ(graph->AddFilter(a.get(), u"A"), S_OK);
  ASSERT_EQ(graph->AddFilter(b.get(), u"A"), S_FALSE);  // renamed to stay unique
  ComPtr<IPin> aIn = FindPinByDirection(a.get(), PINDIR_INPUT),
               aOut = FindPinByDirection(a.get(), PINDIR_OUTPUT);
  ComPtr<IPin> bIn = FindPinByDirection(b.get(), PINDIR_INPUT);
  EXPECT_EQ(graph->ConnectDirect(aIn.get(), bIn.get(), nullptr), VFW_E_INVALID_DIRECTION);
  EXPECT_EQ(graph->ConnectDirect(aOut.get(), aIn.get(), nullptr), VFW_E_CIRCULAR_GRAPH);
  // An unconnected grabber has no output type to offer.
  EXPECT_TRUE(FAILED(graph->ConnectDirect(aOut.get(), bIn.get(), nullptr)));
  ComPtr<IBaseFilter> found;
  EXPECT_EQ(graph->FindFilterByName(u"A 1", found.put()), S_OK);
  EXPECT_EQ(found.get(), b.get());
}
