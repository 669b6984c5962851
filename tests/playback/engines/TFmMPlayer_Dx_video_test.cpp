/*
 * Plays generated media through a real filter graph and video window, and checks which filters
 * were used, where the picture is drawn, how clicks and the full-screen key are routed, and which
 * audio stream is enabled. A test builds a VideoRig, which joins the player, the player window and
 * the fakes; its Open then loads a file and marks the player ready. The fakes write calls that
 * reach them as lines into one shared log, which tests compare with expected text. The graph
 * helpers ask the filter graph itself, so those checks do not rest on what the player reports.
 */
#include "playback/player/PlayerFakes.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/IDxWindowHost.h"
#include "playback/engines/TDSVideoWindowEx2.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/graph/BuiltinFilters.h"
#include "playback/graph/FilterLoader.h"
#include "playback/graph/TvobFtHandle_green.h"

#include "platform/filters/IVideoFrameSource.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using MediaFixtures::Media;

// The main window as the player window sees it, with the open media
// (registered while the fake lives).
class FakeDxHost : public IDxWindowHost, public ICurrentMedia {
 public:
  // Registering returns the media that was current before; it is kept so the destructor can put it
  // back. Fakes that overlap must therefore be destroyed in reverse order of their creation.
  explicit FakeDxHost(QStringList &log) : m_log(log), m_previous(SetCurrentMedia(this)) {}
  ~FakeDxHost() override { SetCurrentMedia(m_previous); }
  // A copy would restore the previous media when it died, while the original still counts on being
  // registered.
  FakeDxHost(const FakeDxHost &) = delete;
  FakeDxHost &operator=(const FakeDxHost &) = delete;
  QString CurrentMediaFile() override { return {}; }
  QString CurrentProjectDir() override { return {}; }
  bool MediaHasVideo() override { return hasVideo; }
  void FlipFullScreen() override { m_log << "flip full screen"; }
  void RefreshAfterSentenceClick() override { m_log << "refresh bars"; }
  void ShowAudioStreamMenu(qint32 count, const QStringList &names) override {
    m_log << QStringLiteral("streams %1 [%2]").arg(count).arg(names.join(','));
  }
  QString ResolveMediaPath(const QString &path) override { return path; }

  // What the host answers when asked, set by hand; it is separate from the player window's own
  // HasVideo, which the tests read after an open.
  bool hasVideo = false;

 private:
  QStringList &m_log;
  ICurrentMedia *m_previous;
};

// A missing graph, or one that cannot be enumerated, gives an empty list, so a test that looks for
// a name fails instead of crashing.
QStringList FilterNames(IFilterGraph *graph) {
  QStringList names;
  ComPtr<IEnumFilters> e;
  if (!graph || FAILED(graph->EnumFilters(e.put()))) return names;
  ComPtr<IBaseFilter> f;
  // The name is cut at its first " , ", so "A , B" is listed as "A" and a name without that
  // separator stays whole.
  while (e->Next(1, f.put(), nullptr) == S_OK)
    names << QueryFilterName(f.get()).section(QStringLiteral(" , "), 0, 0);
  return names;
}

// False covers two cases: no filter of that name, and a filter whose input pins are all
// unconnected. A connected output alone does not count.
bool InputConnected(IFilterGraph *graph, const char *name) {
  ComPtr<IBaseFilter> filter;
  if (FAILED(graph->FindFilterByName(QString::fromLatin1(name).toStdU16String().c_str(),
                                     filter.put())))
    return false;
  ComPtr<IEnumPins> e;
  filter->EnumPins(e.put());
  ComPtr<IPin> pin;
  while (e->Next(1, pin.put(), nullptr) == S_OK) {
    PIN_DIRECTION dir;
    ComPtr<IPin> peer;
    // ConnectedTo fails on a pin without a peer, so its success is the test for a connection.
    if (SUCCEEDED(pin->QueryDirection(&dir)) && dir == PINDIR_INPUT &&
        SUCCEEDED(pin->ConnectedTo(peer.put())))
      return true;
  }
  return false;
}

// Whether the graph's stream-select filter has the stream at index enabled.
bool StreamEnabled(IFilterGraph *graph, long index) {
  ComPtr<IEnumFilters> e;
  graph->EnumFilters(e.put());
  ComPtr<IBaseFilter> f;
  while (e->Next(1, f.put(), nullptr) == S_OK) {
    // Filters without the interface give a null pointer and are passed over.
    auto select = f.as<IAMStreamSelect>(IID_IAMStreamSelect);
    uint32_t flags = 0;
    // Info answers S_OK only for an index the filter has, so the first filter that knows the
    // stream decides. False can also mean that no filter has it, which is why the stream test
    // first asserts that stream 0 is enabled.
    if (select &&
        select->Info(index, nullptr, &flags, nullptr, nullptr, nullptr, nullptr, nullptr) == S_OK)
      return flags & (AMSTREAMSELECTINFO_ENABLED | AMSTREAMSELECTINFO_EXCLUSIVE);
  }
  return false;
}

// The player window on a panel of a shown main window, over fakes.
struct VideoRig {
  VideoRig() : dx(player), host(log), bar(player, log), dxHost(log) {
    // The dummy audio driver has a single output device: BASS, when an earlier
    // test left it started, holds it.
    BassShutdown();
    SetUpBuiltinFilters(QStringLiteral(SONVERA_PROGRAM_DIR), userDir.path());
    host.Attach(player);
    player.SetSentenceNav(&bar);
    dx.SetHost(&dxHost);
    mainWindow.resize(640, 480);
    panel = new QWidget(&mainWindow);
    // The panel is 640 x 400 inside the 640 x 480 window; the expected picture rectangles further
    // down are worked out from this size.
    panel->setGeometry(0, 0, 640, 400);
    dx.AttachVideo(panel);
    // A child widget counts as visible only while its ancestors are shown, so the visibility
    // checks need this.
    mainWindow.show();
  }
  // This body runs before any member is destroyed, so playback is stopped while the filter
  // libraries are still loaded. The decoder switch goes back to its normal setting, or the next
  // test would open its files without the built-in decoders.
  ~VideoRig() {
    player.SetLocked(true);
    dx.Stop();
    SetNoBuiltinDecoders(false);
    FreeFilterLibraries();
  }
  // A failed ASSERT returns from this helper only and the test runs on, so tests still check the
  // state they depend on.
  void Open(Media media) {
    QString error;
    const QString path = MediaFixtures::file(media, &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    ASSERT_GE(player.OpenFile(path), 0);
    player.GetDuration();
    // Set by hand once the file is open; until then the window refuses actions such as the
    // full-screen key.
    player.SetOpenPhase(TOpenPhase::Ready);
  }
  // Share of the video window's pixels that are not black.
  double LitShare() {
    const QImage image = dx.DSVideoWindowEx21->grab().toImage();
    // Grey levels up to 24 count as black, so slightly raised video black is not taken for a
    // picture.
    qint64 lit = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) lit += qGray(image.pixel(x, y)) > 24;
    // A null image has no pixels to divide by and counts as unlit.
    return image.isNull() ? 0 : double(lit) / (image.width() * image.height());
  }

  // Members are built from here downwards and destroyed upwards: the log comes before the fakes
  // that hold a reference to it, and the player before the window built on it.
  QTemporaryDir userDir;
  QStringList log;
  // Every engine kind reaches the player window, so a test can let another
  // engine's rules apply.
  Tmp_base player{[](quint8, Tmp_base &owner) { return std::make_unique<Tmp_base_fun>(owner); }};
  TFmMPlayer_Dx dx;
  FakeHost host;
  FakeSentenceBar bar;
  FakeDxHost dxHost;
  QWidget mainWindow;
  // Owned by mainWindow through the Qt parent link, so it is not deleted here.
  QWidget *panel = nullptr;
};

TEST(DirectShowVideo, OpensThroughTheProgramsFiltersOrTheSystemsWhenTheyAreOff) {
  struct Row {
    const char *name;
    Media media;
    bool builtinOff;
    const char *decoder;
    bool hasVideo;
  };
  const Row rows[] = {
      {"mp3", Media::TonesMp3Cbr, false, "GnF_mpc_MPEG-1 Audio Decoder", false},
      {"mp4 with video", Media::VideoMp4, false, "GnF_ffdshow Audio Decoder", true},
      {"mp3, built-in off", Media::TonesMp3Cbr, true, "Audio Decoder", false},
      {"mp4, built-in off", Media::VideoMp4, true, "Audio Decoder", true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    VideoRig rig;
    // Has to come before Open, because the filters are chosen while the file is opened.
    SetNoBuiltinDecoders(row.builtinOff);
    rig.Open(row.media);
    const QStringList names = FilterNames(rig.dx.FilterGraph1.get());
    EXPECT_TRUE(names.contains(row.decoder)) << names.join(" | ").toStdString();
    EXPECT_TRUE(InputConnected(rig.dx.FilterGraph1.get(), "DSP"))
        << "the audio runs through the tempo and channel processing";
    EXPECT_EQ(rig.dx.HasVideo, row.hasVideo);
    // The speed check below is for the sound-only rows.
    if (row.hasVideo) continue;
    // Half speed plays half as far.
    rig.player.SetSpeed(500);
    rig.player.Play();
    QElapsedTimer played;
    played.start();
    // Waits by the clock while events are pumped. 1500 ms at 500 thousandths is 750 ms of media;
    // the tolerance accepts 500 to 1000, so playing at full speed, near 1500, would fail.
    ASSERT_TRUE(PumpUntil([&] { return played.elapsed() >= 1500; }, 20000));
    rig.player.Pause();
    EXPECT_NEAR(rig.player.GetPosition(), 750, 250);
  }
}

TEST(DirectShowVideo, ShowsThePictureInTheWindowOnThePanel) {
  VideoRig rig;
  rig.Open(Media::VideoMp4);
  ASSERT_TRUE(rig.dx.HasVideo);
  EXPECT_EQ(rig.dx.DSVideoWindowEx21->parentWidget(), rig.panel);
  EXPECT_EQ(rig.dx.DSVideoWindowEx21->geometry(), rig.panel->rect());
  // The new geometry is checked without pumping events, so the video window has to follow the
  // panel within the resize call.
  rig.panel->resize(500, 300);
  EXPECT_EQ(rig.dx.DSVideoWindowEx21->geometry(), rig.panel->rect());
  rig.player.Play();
  // Frames arrive some time after Play, hence the wait. In the 500 x 300 window, 0.3 means more
  // than 45000 of 150000 pixels are lit.
  ASSERT_TRUE(PumpUntil([&] { return rig.LitShare() > 0.3; }, 20000));
  // A closed file leaves the window black.
  rig.player.Pause();
  rig.dx.Stop();
  EXPECT_EQ(rig.LitShare(), 0.0);
}

// The picture of 320 x 240 in a window of 640 x 400, by picture-size action.
TEST(DirectShowVideo, PictureSizeModesFollowTheirCaptions) {
  struct Row {
    const char *caption;
    qint32 mode;
    QRect drawn;
  };
  // Keeping the ratio takes the smaller scale, min(640/320, 400/240) = 1.67, giving 533 x 400 with
  // (640 - 533) / 2 = 53 at the left. Crop takes the larger, 2, giving 640 x 480 and a top of (400
  // - 480) / 2 = -40. The original size is centred at 160, 80.
  const Row rows[] = {
      {"stretched in keeping ratio", 0, QRect(53, 0, 533, 400)},
      {"original size", 1, QRect(160, 80, 320, 240)},
      {"crop", 2, QRect(0, -40, 640, 480)},
      {"stretched to fit window", 3, QRect(0, 0, 640, 400)},
  };
  // No file is opened, since targetRect is given the picture size. One rig serves all rows, so
  // each mode replaces the one before.
  VideoRig rig;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.caption);
    rig.player.SetAspectRatio(row.mode);
    EXPECT_EQ(rig.dx.GetAspectMode(), row.mode);
    EXPECT_EQ(rig.dx.DSVideoWindowEx21->targetRect(QSize(320, 240)), row.drawn);
  }
  // The table ends with mode 3, so that is the mode an ignored 7 must leave in place.
  rig.player.SetAspectRatio(7);
  EXPECT_EQ(rig.dx.GetAspectMode(), 3) << "an unknown mode changes nothing";
}

TEST(DirectShowVideo, FullScreenTakesTheWholeScreenAndReturnsToThePanel) {
  VideoRig rig;
  rig.Open(Media::VideoMp4);
  TDSVideoWindowEx2 *video = rig.dx.DSVideoWindowEx21;
  rig.player.SetFullScreen(true);
  // In full screen the video is a top-level window, no longer a child of the panel.
  EXPECT_TRUE(video->isWindow());
  EXPECT_TRUE(video->isVisible());
  EXPECT_EQ(video->geometry(), video->screen()->geometry());
  // Hiding a parent hides its children, so staying visible here proves the video was really
  // detached.
  rig.mainWindow.hide();  // the main window hides in full screen
  EXPECT_TRUE(video->isVisible());
  rig.player.SetFullScreen(false);
  // The video is back under the panel by now and can be visible only once the main window is.
  rig.mainWindow.show();
  EXPECT_EQ(video->parentWidget(), rig.panel);
  EXPECT_TRUE(video->isVisible());
  EXPECT_EQ(video->geometry(), rig.panel->rect());
}

TEST(DirectShowVideo, ClicksOnTheVideoMoveSentencesOnlyInFullScreen) {
  struct Row {
    const char *name;
    bool fullScreen;
    Qt::MouseButton button;
    QStringList expected;
  };
  // A windowed click must log nothing at all; in full screen the sentence action has to come
  // before the refresh, as the whole log is compared in order.
  const Row rows[] = {
      {"windowed left", false, Qt::LeftButton, {}},
      {"windowed right", false, Qt::RightButton, {}},
      {"left", true, Qt::LeftButton, {"next sentence", "refresh bars"}},
      {"right", true, Qt::RightButton, {"previous sentence", "refresh bars"}},
      {"middle", true, Qt::MiddleButton, {"button paused", "refresh bars"}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    VideoRig rig;
    rig.Open(Media::VideoMp4);
    rig.player.Play();
    rig.player.SetFullScreen(row.fullScreen);
    // Opening and starting the file write lines of their own, such as the audio streams.
    rig.log.clear();
    TDSVideoWindowEx2 *video = rig.dx.DSVideoWindowEx21;
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10),
                      video->mapToGlobal(QPointF(10, 10)), row.button, row.button, Qt::NoModifier);
    // sendEvent delivers the press before it returns, so the log can be compared at once.
    QCoreApplication::sendEvent(video, &press);
    EXPECT_EQ(rig.log, row.expected);
    rig.player.SetFullScreen(false);
  }
}

TEST(DirectShowVideo, FullScreenKeyOnlyForReadyMediaWithAPicture) {
  struct Row {
    const char *name;
    bool ready;
    quint8 engine;
    bool fullScreen;
    bool hasVideo;
    bool flips;
  };
  // Sound only is refused when entering full screen but accepted when leaving it, or the user
  // would be stuck there. The flash row has a picture and is ready, so the engine alone makes the
  // difference.
  const Row rows[] = {
      {"video", true, kEngineDirectShow, false, true, true},
      {"sound only", true, kEngineDirectShow, false, false, false},
      {"sound only, leaving full screen", true, kEngineDirectShow, true, false, true},
      {"not ready", false, kEngineDirectShow, false, true, false},
      {"flash", true, kEngineFlash, false, true, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    VideoRig rig;
    // No file is opened: phase, engine, full screen and picture are all set by hand, which lets
    // each row vary them freely.
    rig.player.SetOpenPhase(row.ready ? TOpenPhase::Ready : TOpenPhase::Idle);
    rig.player.SetEngine(row.engine);
    rig.player.SetFullScreen(row.fullScreen);
    rig.dxHost.hasVideo = row.hasVideo;
    rig.dx.ToggleFullScreenKey();
    EXPECT_EQ(rig.log.contains("flip full screen"), row.flips);
    rig.player.SetEngine(kEngineDirectShow);
  }
}

TEST(DirectShowVideo, AudioStreamsReachTheMenuAndTheChosenOnePlaysFromHalfASecondBack) {
  struct Row {
    const char *name;
    Media media;
    const char *menu;
  };
  // A single stream is reported with its count but no names.
  const Row rows[] = {
      {"one stream", Media::TonesMp3Cbr, "streams 1 []"},
      {"two streams", Media::TwoAudioMkv, "streams 2 [Audio 1 (eng),Audio 2 (deu)]"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    VideoRig rig;
    rig.Open(row.media);
    EXPECT_TRUE(rig.log.contains(row.menu)) << rig.log.join(" | ").toStdString();
  }

  VideoRig rig;
  rig.Open(Media::TwoAudioMkv);
  IFilterGraph *graph = rig.dx.FilterGraph1.get();
  ASSERT_TRUE(StreamEnabled(graph, 0));
  // Switching the engine leaves the DirectShow graph open, so the ignored choice can be read from
  // the same graph.
  rig.player.SetEngine(kEngineBass);
  rig.dx.SelectAudioStream(1);
  EXPECT_FALSE(StreamEnabled(graph, 1)) << "only while DirectShow plays";
  rig.player.SetEngine(kEngineDirectShow);

  rig.player.Play();
  // Far enough in that going back 500 ms does not run into the start of the file.
  ASSERT_TRUE(PumpUntil([&] { return rig.player.GetPosition() >= 1500; }, 20000));
  rig.player.Pause();
  // Read while paused, so the position stands still. If it is 1520, the new stream should start
  // near 1020, with 150 ms allowed either way.
  const qint32 before = rig.player.GetPosition();
  rig.dx.SelectAudioStream(1);
  EXPECT_TRUE(StreamEnabled(graph, 1));
  EXPECT_FALSE(StreamEnabled(graph, 0));
  // Choosing a stream starts playback even though the player was paused.
  EXPECT_TRUE(rig.player.IsPlaying());
  EXPECT_NEAR(rig.player.GetPosition(), before - 500, 150);
}

// Without the DVD filter files the chain stops at its first step: a failed
// open, not an empty graph passed off as playing.
TEST(DirectShowVideo, IfoWithoutTheDvdFilterFilesFailsTheOpen) {
  VideoRig rig;
  QTemporaryDir dir;
  const QString ifo = dir.filePath("VTS_01_0.IFO");
  QFile file(ifo);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(2048, '\0'));
  file.close();
  // The kind is set by hand before the open, which takes the DVD chain because of it.
  rig.player.SetMediaKind({.IsIfo = true});
  EXPECT_LT(rig.player.OpenFile(ifo), 0);
  EXPECT_FALSE(rig.dx.HasVideo);
  EXPECT_TRUE(rig.dx.IfoChain);
  // The same rig opens an ordinary file next, so a flag left over from the failed open would show.
  rig.player.SetMediaKind({});
  rig.Open(Media::TonesMp3Cbr);
  EXPECT_FALSE(rig.dx.IfoChain) << "the chain goes with its file";
}

}  // namespace
