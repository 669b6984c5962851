/*
 * Renders an MP4 with the player's own tables and checks that the subtitle filter's input comes
 * from a video decoder and its output goes to a filter that hands out frames. A paused seek then
 * has to bring a real frame to that filter, so the chain is proved by a picture as well as by its
 * pins.
 */
#include "support/MediaFixtures.h"

#include "playback/graph/CFGManagerPlayer.h"
#include "playback/graph/FilterLoader.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/IDirectVobSub.h"
#include "platform/filters/IVideoFrameSource.h"
#include "platform/filters/SystemFilters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {
// Follows the named pin's connection to the filter that owns the other end; a missing or
// unconnected pin gives an empty pointer.
ComPtr<IBaseFilter> peerFilter(IBaseFilter *filter, const char16_t *pinName) {
  ComPtr<IPin> pin, peer;
  if (FAILED(filter->FindPin(pinName, pin.put())) || FAILED(pin->ConnectedTo(peer.put())))
    return {};
  PIN_INFO info{};
  peer->QueryPinInfo(&info);
  // QueryPinInfo returns pFilter with a reference already added, so adopt takes that one over
  // instead of adding a second that would leak.
  return ComPtr<IBaseFilter>::adopt(info.pFilter);
}

// The player's tables install the subtitle renderer as a filter file ranked just
// above the video renderer: every video passes through it on its way to the screen.
TEST(SubtitleRendererInPlayback, SitsBetweenTheVideoDecoderAndTheRenderer) {
  RegisterSystemFilters();
  ComPtr<IFilterGraph2> graph;
  CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterGraph2,
                   graph.putVoid());
  {
    CFGManagerPlayer builder(QStringLiteral(SONVERA_PROGRAM_DIR), TGnF_appsettings());
    ASSERT_EQ(builder.RenderFileInto(MediaFixtures::file(MediaFixtures::Media::VideoMp4),
                                     graph.get(), QString()),
              S_OK);
  }
  ComPtr<IBaseFilter> subtitles;
  ASSERT_EQ(graph->FindFilterByName(u"GnF_DirectVobsub (auto)", subtitles.put()), S_OK);
  EXPECT_TRUE(subtitles.as<IDirectVobSub>(IID_IDirectVobSub));
  ComPtr<IBaseFilter> decoder = peerFilter(subtitles.get(), u"Video");
  ASSERT_TRUE(decoder);
  EXPECT_TRUE(QueryFilterName(decoder.get()).contains(QLatin1String("Video Decoder")));
  ComPtr<IBaseFilter> renderer = peerFilter(subtitles.get(), u"Output");
  ASSERT_TRUE(renderer);
  auto video = renderer.as<IVideoFrameSource>(IID_IVideoFrameSource);
  ASSERT_TRUE(video);

  // A seek while paused brings the picture through to the renderer.
  auto control = graph.as<IMediaControl>(IID_IMediaControl);
  ASSERT_EQ(control->Pause(), S_OK);
  // One second in 100 ns units: 10000000 x 100 ns.
  int64_t target = 10000000;
  graph.as<IMediaSeeking>(IID_IMediaSeeking)
      ->SetPositions(&target, AM_SEEKING_AbsolutePositioning, nullptr, 0);
  QElapsedTimer timer;
  timer.start();
  // The wait keeps events flowing and ends after 5 s, so a missing frame fails the check below
  // instead of hanging.
  while (!video->CurrentFrame() && timer.elapsed() < 5000) {
    QCoreApplication::processEvents();
    QThread::msleep(5);
  }
  EXPECT_TRUE(video->CurrentFrame());
  control->Stop();
  // The graph and filter references go before the libraries, since releasing a filter runs code
  // that may live in one of them.
  graph.reset();
  subtitles.reset();
  decoder.reset();
  renderer.reset();
  video.reset();
  FreeFilterLibraries();
}
}  // namespace
