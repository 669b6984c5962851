#include "platform/dshow/GraphTestKit.h"

#include "platform/filters/AudioStopHold.h"
#include "platform/filters/SdlDevices.h"
#include "support/AudioCallbackAudit.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {
constexpr REFERENCE_TIME kGraphMs = 10000;

// A graph that plays the tones' WAV to the device; none, with the reason told, when it can't.
ComPtr<IFilterGraph2> TonesGraph() {
  QString error;
  const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesWav, &error);
  if (tones.isEmpty()) {
    ADD_FAILURE() << error.toStdString();
    return {};
  }
  ComPtr<IFilterGraph2> graph = NewGraph();
  if (graph->RenderFile(tones.toStdU16String().c_str(), nullptr) != S_OK) {
    ADD_FAILURE() << "the tones' WAV does not render";
    return {};
  }
  return graph;
}

// The device's callback only moves samples: while the graph plays, seeks,
// holds at a stop and plays on, pauses and changes the volume, the streaming
// and the graph's threads never make it take a lock, allocate or free.
TEST(SdlAudioRenderer, CallbackNeverLocksAllocatesOrFrees) {
  if (!AudioCallbackAudit::Available()) GTEST_SKIP() << "a sanitizer stands in for the audit";
  ComPtr<IFilterGraph2> graph = TonesGraph();
  ASSERT_TRUE(graph);
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  auto audio = graph.as<IBasicAudio>(IID_IBasicAudio);

  AudioCallbackAudit audit;
  const auto playFor = [&](long callbacks) {
    const long until = audit.counts().callbacks + callbacks;
    return PumpUntil([&] { return audit.counts().callbacks >= until; }, 20000);
  };
  int64_t pos = 0;
  const auto seekTo = [&](int64_t ms) {
    pos = ms * kGraphMs;
    return seeking->SetPositions(&pos, AM_SEEKING_AbsolutePositioning, nullptr, 0);
  };
  ASSERT_EQ(control->Run(), S_OK);
  ASSERT_TRUE(playFor(8));
  ASSERT_EQ(seekTo(2000), S_OK);
  SetGraphStopHold(graph.get(), pos + 150 * kGraphMs);
  ASSERT_TRUE(playFor(16));  // past the stop: held
  ReleaseGraphStopHold(graph.get());
  ASSERT_TRUE(playFor(4));
  ASSERT_EQ(control->Pause(), S_OK);
  ASSERT_EQ(seekTo(500), S_OK);
  ASSERT_EQ(audio->put_Volume(-600), S_OK);
  ASSERT_EQ(control->Run(), S_OK);
  ASSERT_TRUE(playFor(8));
  control->Stop();

  const AudioCallbackAudit::Counts counts = audit.counts();
  EXPECT_EQ(counts.locks, 0);
  EXPECT_EQ(counts.allocations, 0);
  EXPECT_EQ(counts.frees, 0);
}
void silentOutput(void *, uint8_t *stream, int len) { std::memset(stream, 0, size_t(len)); }

// Another output of the program (one's own recording, a preview) on a system
// with one output, as the tests' driver has: a graph that plays keeps the
// device; paused, it lets the device go, stays without it at a second pause,
// and at Run opens it again and plays on from where it paused.
TEST(SdlAudioRenderer, PausedItLetsTheOnlyOutputGoAndPlaysOnAfter) {
  ComPtr<IFilterGraph2> graph = TonesGraph();
  ASSERT_TRUE(graph);
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  const auto position = [&] {
    int64_t at = 0;
    seeking->GetCurrentPosition(&at);
    return at;
  };
  const auto otherOutput = [] {
    return OpenSdlAudioDevice({}, false, 44100, 2, 1024, silentOutput, nullptr);
  };
  ASSERT_EQ(control->Run(), S_OK);
  ASSERT_TRUE(PumpUntil([&] { return position() > 300 * kGraphMs; }, 20000));
  EXPECT_EQ(otherOutput(), 0u) << "playing, the graph keeps the device";

  ASSERT_EQ(control->Pause(), S_OK);
  const int64_t pausedAt = position();
  uint32_t other = otherOutput();
  ASSERT_NE(other, 0u) << "paused, the graph lets it go";
  EXPECT_EQ(control->Pause(), S_OK);
  EXPECT_EQ(OpenAudioDevices(), 1) << "a second pause leaves it to the other output";
  CloseSdlAudioDevice(other);

  ASSERT_EQ(control->Run(), S_OK);
  EXPECT_EQ(OpenAudioDevices(), 1);
  EXPECT_GE(position(), pausedAt - kGraphMs) << "it plays on from there, not from the start";
  EXPECT_TRUE(PumpUntil([&] { return position() > pausedAt + 300 * kGraphMs; }, 20000));
  control->Stop();
  EXPECT_EQ(OpenAudioDevices(), 0);
}
}  // namespace
