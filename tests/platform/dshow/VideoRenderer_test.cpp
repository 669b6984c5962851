/*
 * Renders video fixtures through complete graphs and checks the current picture, the media
 * position and the count of frames presented. RenderFile chooses and connects the filters, after
 * which the tests find the renderer by the interface it offers. Seeking and playback go on after
 * the calls return, so results are polled with PumpUntil or read after EC_COMPLETE.
 */
#include "GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/dshow/GraphFilters.h"
#include "platform/filters/FilterClasses.h"
#include "platform/filters/IDspFilter.h"
#include "platform/filters/IVideoFrameSource.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using MediaFixtures::Media;

namespace {
// Media times count 100 ns units, so a second is 10,000,000 and a millisecond 10,000.
constexpr REFERENCE_TIME kVideoSecond = 10000000;
constexpr REFERENCE_TIME kVideoMs = 10000;

// Returns the first filter that offers IVideoFrameSource, or an empty pointer if the graph has
// none.
ComPtr<IVideoFrameSource> findVideo(IFilterGraph2 *graph) {
  for (const ComPtr<IBaseFilter> &filter : GraphFilters(graph)) {
    if (auto video = filter.as<IVideoFrameSource>(IID_IVideoFrameSource)) return video;
  }
  return {};
}
}  // namespace

TEST(VideoRenderer, ShowsTheFrameAtAPausedSeek) {
  for (Media media : {Media::VideoMp4, Media::VideoMkv}) {
    SCOPED_TRACE(int(media));
    ComPtr<IFilterGraph2> graph = NewGraph();
    ASSERT_EQ(graph->RenderFile(MediaFixtures::file(media).toStdU16String().c_str(), nullptr),
              S_OK);
    ComPtr<IVideoFrameSource> video = findVideo(graph.get());
    ASSERT_TRUE(video);
    auto control = graph.as<IMediaControl>(IID_IMediaControl);
    auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
    ASSERT_EQ(control->Pause(), S_OK);
    // 2.05 s lies in the middle of a frame that starts at 2.0 s, so the test can tell the frame's
    // start from the position asked for.
    int64_t target = 2 * kVideoSecond + 50 * kVideoMs;
    ASSERT_EQ(seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, 0), S_OK);
    // The picture of the target: the 10 fps frame that covers 2.05 s.
    ASSERT_TRUE(PumpUntil(
        [&] {
          // Until the seek has taken effect there may be no frame, or one from the start of the
          // file; the lower bound keeps waiting through both.
          auto frame = video->CurrentFrame();
          return frame && frame->start >= 2 * kVideoSecond && frame->start <= target;
        },
        5000));
    const auto frame = video->CurrentFrame();
    EXPECT_EQ(frame->width, 320);
    EXPECT_EQ(frame->height, 240);
    // Four bytes a pixel with no padding between rows: 320 * 240 * 4 = 307,200.
    ASSERT_EQ(frame->bgra.size(), size_t(320 * 240 * 4));
    int64_t now = 0;
    seeking->GetCurrentPosition(&now);
    // The position reported while paused is the exact target, not the 2.0 s at which the shown
    // frame starts.
    EXPECT_EQ(now, target);
    control->Stop();
  }
}

TEST(VideoRenderer, PlaysVideoWithoutAudioOnTheGraphClock) {
  ComPtr<IFilterGraph2> graph = NewGraph();
  ASSERT_EQ(
      graph->RenderFile(MediaFixtures::file(Media::VideoOnlyMp4).toStdU16String().c_str(), nullptr),
      S_OK);
  ComPtr<IVideoFrameSource> video = findVideo(graph.get());
  ASSERT_TRUE(video);
  QElapsedTimer timer;
  timer.start();
  ASSERT_EQ(graph.as<IMediaControl>(IID_IMediaControl)->Run(), S_OK);
  ASSERT_TRUE(WaitForGraphEvent(graph.get(), EC_COMPLETE, 10000));
  // 2 s of pictures at 10 fps, shown at their pace (generous bounds for loaded hosts).
  EXPECT_GE(timer.elapsed(), 1500);
  // 2 s at 10 fps make 20 frames, so up to five may be missed on a busy host.
  EXPECT_GE(video->FramesPresented(), 15);
}

TEST(VideoRenderer, VideoWithAudioKeepsPlayingAtHalfSpeed) {
  // Slow audio processing holds back the clock while the demuxer reads ahead:
  // the picture waiting for its time must not stall the audio feeding that clock.
  ComPtr<IFilterGraph2> graph = NewGraph();
  ComPtr<IBaseFilter> dsp;
  CoCreateInstance(CLSID_SnvDspFilter, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                   dsp.putVoid());
  ASSERT_TRUE(dsp);
  ASSERT_EQ(dsp.as<IDspFilter>(IID_IDspFilter)->put_Tempo(500), S_OK);
  // The DSP filter goes in before RenderFile, because graph building tries filters already present
  // and can then route the audio through this one.
  ASSERT_EQ(graph->AddFilter(dsp.get(), u"DSP"), S_OK);
  ASSERT_EQ(
      graph->RenderFile(MediaFixtures::file(Media::VideoMp4).toStdU16String().c_str(), nullptr),
      S_OK);
  ComPtr<IPin> dspOut = FindPinByDirection(dsp.get(), PINDIR_OUTPUT);
  ComPtr<IPin> peer;
  // Proves that RenderFile really used the DSP filter. Left unconnected, it would slow nothing
  // down and the rest of the test would show nothing.
  ASSERT_EQ(dspOut->ConnectedTo(peer.put()), S_OK);
  ComPtr<IVideoFrameSource> video = findVideo(graph.get());
  ASSERT_TRUE(video);
  auto seeking = graph.as<IMediaSeeking>(IID_IMediaSeeking);
  ASSERT_EQ(graph.as<IMediaControl>(IID_IMediaControl)->Run(), S_OK);
  int64_t now = 0;
  EXPECT_TRUE(PumpUntil(
      [&] {
        seeking->GetCurrentPosition(&now);
        // 1.5 s of media takes about 3 s at half speed, well inside the 15 s limit. The last
        // position stays in now for the failure message.
        return now >= 1500 * kVideoMs;
      },
      15000))
      << "position stuck at " << now / kVideoMs << " ms";
  // About 15 frames fall due in 1.5 s at 10 fps; roughly half of them are enough here.
  EXPECT_GE(video->FramesPresented(), 8);
  graph.as<IMediaControl>(IID_IMediaControl)->Stop();
}
