#include "EngineHostFake.h"
#include "support/AudioFixture.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"

#include "platform/bass/Bass.h"
#include "platform/bass/TSWFStreamReader.h"
#include "playback/engines/BassLoader.h"
#include "playback/engines/TFmFlash_Obj.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TQzShockwaveFlashEx.h"
#include "playback/engines/Tmp_base_fun_Swf.h"
#include "playback/player/Tmp_base.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A 3 s movie at 12 frames per second with an MP3 sound stream, as ffmpeg
// writes it, and the same movie compressed. (ffmpeg writes the true frame count
// only into movies with pictures.)
struct FlashMovies {
  QString plain;
  QString compressed;
};

const FlashMovies &Movies() {
  static QTemporaryDir folder;
  static FlashMovies movies = [] {
    FlashMovies m;
    m.plain = MakeAudioFile("engines-flv-12fps-sine440-mp3-3s.swf",
                            {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=12:duration=3", "-f",
                             "lavfi", "-i", "sine=frequency=440:sample_rate=22050:duration=3",
                             "-c:v", "flv1", "-c:a", "libmp3lame", "-b:a", "64k", "-f", "swf"});
    QFile in(m.plain);
    if (m.plain.isEmpty() || !in.open(QIODevice::ReadOnly)) return m;
    const QByteArray bytes = in.readAll();
    m.compressed = folder.filePath("movie-cws.swf");
    QFile out(m.compressed);
    out.open(QIODevice::WriteOnly);
    out.write("CWS" + QByteArray(1, '\x0a') + bytes.mid(4, 4) + qCompress(bytes.mid(8)).mid(4));
    return m;
  }();
  return movies;
}

QByteArray Le16(int v) { return QByteArray(1, char(v & 0xff)) + char((v >> 8) & 0xff); }
QByteArray Le32(quint32 v) { return Le16(int(v & 0xffff)) + Le16(int(v >> 16)); }
QByteArray ShortTag(int code) { return Le16(code << 6); }
QByteArray LongTag(int code, const QByteArray &data) {
  return Le16((code << 6) | 0x3f) + Le32(quint32(data.size())) + data;
}

// The generated movie's sound as one block that starts at frame delayFrames of
// a movie of 12 frames per second, 36 frames longer than the delay.
QString DelayedSoundMovie(const QString &folder, int delayFrames) {
  TSWFStreamReader reader;
  if (!reader.Load(Movies().plain)) return {};
  QByteArray tags;
  for (const SwfTag &tag : reader.Tags())
    if (tag.code == TSWFStreamReader::kSoundStreamHead ||
        tag.code == TSWFStreamReader::kSoundStreamHead2)
      tags += LongTag(tag.code, reader.TagData(tag));
  for (int frame = 0; frame < delayFrames; ++frame) tags += ShortTag(1);
  tags +=
      LongTag(TSWFStreamReader::kSoundStreamBlock, QByteArray(4, '\0') + reader.SoundStreamMp3());
  for (int frame = 0; frame < 36; ++frame) tags += ShortTag(1);
  tags += ShortTag(0);
  // An empty RECT (field width 0), 12.0 frames per second, the frame count.
  const QByteArray body =
      QByteArray(1, '\0') + QByteArray(1, '\0') + char(12) + Le16(delayFrames + 36) + tags;
  const QString path = QDir(folder).filePath("delayed.swf");
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly)) return {};
  out.write("FWS" + QByteArray(1, '\x06') + Le32(quint32(8 + body.size())) + body);
  return path;
}

double HeardSeconds(HSTREAM sound) {
  return BASS_ChannelBytes2Seconds(sound, BASS_ChannelGetPosition(sound, BASS_POS_BYTE));
}

struct FlashRig {
  FlashRig() : host(engineHost, fullscreen), adapter(player, host) {}
  // The movie's sound starts BASS: it is shut down after the rig, as the program's close does, so
  // the next test's sound device starts afresh (and on the driver that test chose).
  struct BassAfter {
    ~BassAfter() { BassShutdown(); }
  } bassAfter;
  Tmp_base player;
  FakeEngineHost engineHost;
  TFmFullscreen fullscreen;
  TFmFlash_Obj host;
  Tmp_base_fun_Swf adapter;
};

TEST(TFmFlash_Obj, PlaysTheSoundStreamOnTheFrameClock) {
  ASSERT_FALSE(Movies().plain.isEmpty()) << "ffmpeg could not write the movie";
  for (const QString &movie : {Movies().plain, Movies().compressed}) {
    SCOPED_TRACE(movie.toStdString());
    FlashRig rig;
    rig.host.PlaceFlashPanel(false);
    ASSERT_TRUE(rig.host.FlashControl);
    EXPECT_EQ(rig.host.PnlFlash->parentWidget(), &rig.engineHost.filmPanel);
    ASSERT_EQ(rig.adapter.OpenFile(movie), 0);
    // Ready once the loading call returned: the host is told then, once.
    EXPECT_EQ(rig.engineHost.startedPlaying, 0);
    ASSERT_TRUE(PumpUntil([&] { return rig.engineHost.startedPlaying == 1; }, 20000));

    TQzShockwaveFlashEx &control = *rig.host.FlashControl;
    ASSERT_GT(control.FrameRateInt, 0);
    EXPECT_NEAR(double(rig.adapter.GetDurationMs()), 3000, 200);
    EXPECT_EQ(control.MovieDurationMs, rig.adapter.GetDurationMs());
    const qint64 frameMs = 1000 / control.FrameRateInt;
    ASSERT_NE(control.SoundChannel(), 0u);

    QElapsedTimer wall;
    wall.start();
    rig.adapter.Play();
    EXPECT_TRUE(rig.adapter.IsPlaying());
    EXPECT_EQ(BASS_ChannelIsActive(control.SoundChannel()), BASS_ACTIVE_PLAYING);
    ASSERT_TRUE(PumpUntil([&] { return rig.adapter.GetPositionMs() >= 200; }, 20000));
    EXPECT_LE(rig.adapter.GetPositionMs(), wall.elapsed() + 300) << "no faster than time goes";
    rig.adapter.Pause();
    EXPECT_TRUE(rig.adapter.IsPaused());
    EXPECT_NE(BASS_ChannelIsActive(control.SoundChannel()), BASS_ACTIVE_PLAYING);
    const qint32 paused = rig.adapter.GetPositionMs();
    PumpFor(100);
    EXPECT_EQ(rig.adapter.GetPositionMs(), paused);

    // Seeks land on the frame that holds the time; the section end goes to the player.
    EXPECT_EQ(rig.adapter.SetPositions(1, 1, 1000, 2000), 0);
    EXPECT_EQ(rig.player.Marks().StopMs, 2000);
    EXPECT_LE(rig.adapter.GetPositionMs(), 1000);
    EXPECT_GT(rig.adapter.GetPositionMs(), 1000 - frameMs);

    // Played to its end, the movie stops at its length and its sound with it.
    rig.adapter.SeekMs(rig.adapter.GetDurationMs() - 300);
    rig.adapter.Play();
    ASSERT_TRUE(PumpUntil([&] { return !rig.adapter.IsPlaying(); }, 20000));
    EXPECT_EQ(rig.adapter.GetPositionMs(), rig.adapter.GetDurationMs());
    EXPECT_NE(BASS_ChannelIsActive(control.SoundChannel()), BASS_ACTIVE_PLAYING);
    EXPECT_EQ(rig.engineHost.startedPlaying, 1);
  }
}

// Stopped by the player (the learner's stop, or the next lesson opening on
// another engine), the movie lets its sound go and with it the sound device;
// played again, it is opened again.
TEST(TFmFlash_Obj, StoppedItHoldsNoSoundDeviceAndPlaysAgainAfter) {
  ASSERT_FALSE(Movies().plain.isEmpty()) << "ffmpeg could not write the movie";
  FlashRig rig;
  ASSERT_EQ(rig.adapter.OpenFile(Movies().plain), 0);
  rig.adapter.Play();
  ASSERT_TRUE(PumpUntil([&] { return rig.adapter.GetPositionMs() >= 200; }, 20000));
  EXPECT_EQ(OpenAudioDevices(), 1);
  rig.adapter.Stop();
  EXPECT_FALSE(rig.adapter.IsPlaying());
  EXPECT_EQ(rig.host.FlashControl->SoundChannel(), 0u);
  EXPECT_EQ(OpenAudioDevices(), 0) << "the stopped movie holds no sound device";

  ASSERT_EQ(rig.adapter.OpenFile(Movies().plain), 0);
  rig.adapter.Play();
  ASSERT_TRUE(PumpUntil([&] { return rig.adapter.GetPositionMs() >= 200; }, 20000));
  EXPECT_EQ(BASS_ChannelIsActive(rig.host.FlashControl->SoundChannel()), BASS_ACTIVE_PLAYING);
}

// A sound that starts later than the movie waits for the clock, and a seek
// while playing takes the sound along.
TEST(TFmFlash_Obj, SoundStartsAtItsFrameAndFollowsSeeks) {
  QTemporaryDir folder;
  const QString movie = DelayedSoundMovie(folder.path(), 12);
  ASSERT_FALSE(movie.isEmpty());
  FlashRig rig;
  ASSERT_EQ(rig.adapter.OpenFile(movie), 0);
  EXPECT_EQ(rig.adapter.GetDurationMs(), 4000);
  const HSTREAM sound = rig.host.FlashControl->SoundChannel();
  ASSERT_NE(sound, 0u);

  rig.adapter.Play();
  EXPECT_NE(BASS_ChannelIsActive(sound), BASS_ACTIVE_PLAYING);
  ASSERT_TRUE(PumpUntil([&] { return BASS_ChannelIsActive(sound) == BASS_ACTIVE_PLAYING; }, 20000));
  EXPECT_GE(rig.adapter.GetPositionMs(), 900);
  // It started at its frame, however late it is looked at.
  EXPECT_NEAR(rig.adapter.GetPositionMs(), 1000 + HeardSeconds(sound) * 1000, 100);

  rig.adapter.SeekMs(2500);
  EXPECT_NEAR(rig.adapter.GetPositionMs(), 2500, 100);
  EXPECT_EQ(BASS_ChannelIsActive(sound), BASS_ACTIVE_PLAYING);
  EXPECT_NEAR(HeardSeconds(sound), 1.5, 0.15);
  PumpFor(300);
  // The clock is what is heard.
  EXPECT_NEAR(rig.adapter.GetPositionMs(), 1000 + HeardSeconds(sound) * 1000, 100);

  // Before the sound's start it is silent again.
  rig.adapter.SeekMs(500);
  EXPECT_NE(BASS_ChannelIsActive(sound), BASS_ACTIVE_PLAYING);
  EXPECT_TRUE(rig.adapter.IsPlaying());
}

TEST(TFmFlash_Obj, StartOffsetIsThreeFramesAndNeverGoesBelowZero) {
  FlashRig rig;
  ASSERT_EQ(rig.adapter.OpenFile(Movies().plain), 0);
  const TQzShockwaveFlashEx &control = *rig.host.FlashControl;
  const qint32 offset = qint32(3 * 1000 / control.FrameRateInt);
  EXPECT_EQ(control.StartOffsetMs, offset);
  EXPECT_EQ(rig.adapter.AddStartOffset(1000), 1000 + offset);
  EXPECT_EQ(rig.adapter.RemoveStartOffset(1000), 1000 - offset);
  EXPECT_EQ(rig.adapter.RemoveStartOffset(offset - 1), 0);
  EXPECT_EQ(rig.adapter.GetColorKey(), kNoColorKey);
}

TEST(TFmFlash_Obj, PictureSizeModesMapToScaleModes) {
  FlashRig rig;
  for (const auto &[mode, scale] : {std::pair{0, 0}, {1, 3}, {2, 1}, {3, 2}}) {
    SCOPED_TRACE(mode);
    rig.adapter.SetAspectMode(mode);
    EXPECT_EQ(rig.host.FlashControl->ScaleMode, scale);
    EXPECT_EQ(rig.adapter.GetAspectMode(), mode);
  }
  rig.host.FlashControl->ScaleMode = 7;
  EXPECT_EQ(rig.adapter.GetAspectMode(), 0);
}

TEST(TFmFlash_Obj, SameMovieIgnoresCaseAndRemembersTheMovie) {
  FlashRig rig;
  TFmFlash_Obj::LastMovie.clear();
  EXPECT_FALSE(rig.host.IsSameMovie());  // no control yet
  ASSERT_EQ(rig.adapter.OpenFile(Movies().plain), 0);
  TFmFlash_Obj::SetLastMovie(Movies().plain.toUpper());
  EXPECT_TRUE(rig.host.IsSameMovie());
  EXPECT_EQ(TFmFlash_Obj::LastMovie, Movies().plain);
  TFmFlash_Obj::SetLastMovie(QStringLiteral("/other.swf"));
  EXPECT_FALSE(rig.host.IsSameMovie());
  EXPECT_TRUE(rig.host.IsSameMovie());
}

TEST(TFmFlash_Obj, NoMovieFailsTheOpen) {
  QTemporaryDir folder;
  const QString notFlash = folder.filePath("notflash.swf");
  QFile out(notFlash);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("FWX this is no movie at all");
  out.close();
  FlashRig rig;
  rig.host.PlaceFlashPanel(false);
  for (const QString &path : {notFlash, MediaFixtures::file(MediaFixtures::Media::EmptyFile),
                              folder.filePath("missing.swf")}) {
    SCOPED_TRACE(path.toStdString());
    EXPECT_LT(rig.adapter.OpenFile(path), 0);
    EXPECT_EQ(rig.adapter.GetDurationMs(), 0);
    rig.adapter.Play();
    EXPECT_FALSE(rig.adapter.IsPlaying());
  }
  PumpFor(50);
  EXPECT_EQ(rig.engineHost.startedPlaying, 0);
}

TEST(TFmFlash_Obj, PanelMovesBetweenFilmPanelFullScreenAndHost) {
  FlashRig rig;
  rig.adapter.SetFullScreen(true);
  EXPECT_EQ(rig.host.PnlFlash->parentWidget(), &rig.fullscreen);
  EXPECT_EQ(rig.host.PnlFlash->geometry(), rig.fullscreen.rect());
  EXPECT_EQ(rig.host.FlashControl->geometry(), rig.host.PnlFlash->rect());
  rig.adapter.SetFullScreen(false);
  EXPECT_EQ(rig.host.PnlFlash->parentWidget(), &rig.engineHost.filmPanel);
  EXPECT_FALSE(rig.fullscreen.isVisible());
  rig.host.PlaceFlashPanel(true);
  EXPECT_EQ(rig.host.PnlFlash->parentWidget(), &rig.host);
  EXPECT_EQ(rig.host.CreationCount, 1);
}

// Clicks on the movie step sentences (left next, right previous, middle pause);
// a left press and release is a click.
TEST(TFmFlash_Obj, MouseButtonsReachTheSentenceSwitch) {
  FlashRig rig;
  rig.host.EnsureFlashControl();
  TQzShockwaveFlashEx &control = *rig.host.FlashControl;
  int clicks = 0;
  control.OnClick = [&] { ++clicks; };
  const QPointF at(5, 5);
  for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
    QMouseEvent press(QEvent::MouseButtonPress, at, control.mapToGlobal(at), button, button,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, control.mapToGlobal(at), button,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&control, &press);
    QCoreApplication::sendEvent(&control, &release);
  }
  EXPECT_EQ(rig.engineHost.switched, (std::vector<qint32>{0, 1, 2}));
  EXPECT_EQ(clicks, 1);
}

// Whatever the input lock: the open flow alone knows whether it waits.
TEST(TFmFlash_Obj, TellsTheHostOnlyThatTheMovieLoaded) {
  for (const auto &[state, started] :
       {std::pair{TShockwaveFlash::kReadyComplete, 1}, {TShockwaveFlash::kReadyLoading, 0}}) {
    SCOPED_TRACE(state);
    for (bool locked : {true, false}) {
      FlashRig rig;
      rig.player.SetInputLocked(locked);
      rig.host.Flash1ReadyStateChange(state);
      EXPECT_EQ(rig.engineHost.startedPlaying, started);
    }
  }
}

}  // namespace
