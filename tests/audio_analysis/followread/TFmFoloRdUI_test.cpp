/*
 * Drives the window through its play button, its wave reader, its stored position and its title.
 * Playback is asynchronous: a click switches the button on, the end comes later through the event
 * loop, and OnMySndPlayed counts it, so the tests pump events before they look at the buttons
 * again. The playback and reader tests keep their recording in a temporary folder of their own,
 * while the position and title tests use a bare window.
 */
#include "audio_analysis/followread/TFmFoloRdUI.h"

#include "audio_analysis/followread/TPaintBoxEx_WFDraw.h"
#include "audio_analysis/followread/TswitchBtn.h"
#include "audio_analysis/followread/WavFileKit.h"
#include "platform/bass/Bass.h"
#include "platform/dshow/ClassTable.h"
#include "platform/filters/SystemFilters.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folder is declared before the window and so is destroyed after it, which keeps the
// recording's place alive as long as its user. The callback holds this object's address, so a rig
// must stay where it was built.
struct FoloRdWindow {
  QTemporaryDir dir;
  TFmFoloRdUI window;
  int played = 0;

  FoloRdWindow() {
    window.CreateSwitchButtons();
    window.SetRecordFile(dir.filePath("record_mySnd.wav"));
    window.OnMySndPlayed = [this] { ++played; };
  }
  // Writes a steady 16 kHz mono recording to the window's current file, where the play button will
  // find it, and returns the path. Recording(0.4) asks for 16000 * 0.4 = 6400 samples.
  QString Recording(double seconds) {
    const QByteArray pcm = SteadyPcm16(qint64(16000 * seconds), 6000);
    const QString path = window.CurrentRecordFile();
    WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm);
    return path;
  }
};

// Nothing to play ends at once through the same path as a finished playback,
// so a plan cycle waiting for it moves on.
TEST(TFmFoloRdUI, PlayingMyVoiceWithoutARecordingEndsAtOnce) {
  FoloRdWindow rig;
  rig.window.btnPlayMySnd->Click();
  // The button is still on right after the click, even with nothing to play: the end is delivered
  // through the event loop, not inside Click().
  EXPECT_TRUE(rig.window.btnPlayMySnd->IsOn());
  EXPECT_FALSE(rig.window.btnhardWareSet->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return rig.played == 1; }, 20000));
  EXPECT_FALSE(rig.window.btnPlayMySnd->IsOn());
  EXPECT_TRUE(rig.window.btnhardWareSet->isEnabled());
  EXPECT_TRUE(rig.window.btnRecord->isEnabled());
}

TEST(TFmFoloRdUI, MyVoicePlaysToItsEndAndIsDrawn) {
  FoloRdWindow rig;
  rig.window.resize(500, 300);
  rig.Recording(0.4);
  rig.window.btnPlayMySnd->Click();
  EXPECT_TRUE(rig.window.MySndPlaying());
  EXPECT_TRUE(rig.window.MySndReader()->Built());
  EXPECT_GT(rig.window.MySndReader()->Count(), 0);
  ASSERT_TRUE(PumpUntil([&] { return rig.played == 1; }, 20000));
  EXPECT_FALSE(rig.window.btnPlayMySnd->IsOn());
  EXPECT_FALSE(rig.window.MySndPlaying());
}

// On a system with one output (the tests' driver has one), a lesson paused on
// the audio engine or on a graph lets the device go to one's own recording, and
// plays on after it.
TEST(TFmFoloRdUI, MyVoicePlaysWhileAPausedLessonHoldsTheOnlyOutput) {
  using MediaFixtures::Media;
  RegisterSystemFilters();
  ASSERT_TRUE(BASS_Init(-1, 44100, 0));
  for (const bool onGraph : {false, true}) {
    SCOPED_TRACE(onGraph ? "lesson on a graph" : "lesson on the audio engine");
    HSTREAM stream = 0;
    ComPtr<IGraphBuilder> graph;
    ComPtr<IMediaControl> control;
    if (onGraph) {
      CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                       graph.putVoid());
      ASSERT_TRUE(graph);
      const QString wav = MediaFixtures::file(Media::TonesWav);
      ASSERT_EQ(graph->RenderFile(wav.toStdU16String().c_str(), nullptr), S_OK);
      control = graph.as<IMediaControl>(IID_IMediaControl);
      ASSERT_EQ(control->Run(), S_OK);
      ASSERT_EQ(control->Pause(), S_OK);
    } else {
      stream = BASS_StreamCreateFile(MediaFixtures::file(Media::TonesMp3Cbr), 0, 0, 0);
      ASSERT_TRUE(BASS_ChannelPlay(stream, false));
      ASSERT_TRUE(BASS_ChannelPause(stream));
    }
    ASSERT_EQ(OpenAudioDevices(), 1);
    FoloRdWindow rig;
    rig.Recording(0.4);
    rig.window.btnPlayMySnd->Click();
    EXPECT_TRUE(rig.window.MySndPlaying());
    ASSERT_TRUE(PumpUntil([&] { return rig.played == 1; }, 20000));
    if (onGraph) {
      EXPECT_EQ(control->Run(), S_OK);
      EXPECT_EQ(OpenAudioDevices(), 1) << "the lesson plays on";
      control->Stop();
    } else {
      EXPECT_TRUE(BASS_ChannelPlay(stream, false)) << "the lesson plays on";
      BASS_StreamFree(stream);
    }
    // The rig is still alive here, so a count of 0 also shows that the finished playback left no
    // device open.
    EXPECT_EQ(OpenAudioDevices(), 0);
  }
  BASS_Free();
}

// A recording file that can't be freed (here: a folder of that name) gives
// way to the next of ".1.wav" ... ".11.wav"; none free aborts quietly.
TEST(TFmFoloRdUI, ANewReaderTakesTheNextFreeRecordingName) {
  struct Row {
    const char *name;
    int blocked;  // the current file and this many numbered names are folders
    bool made;
    QString file;
  };
  const Row rows[] = {
      {"free", -1, true, "record_mySnd.wav"},
      {"current blocked", 0, true, "record_mySnd.1.wav"},
      {"three blocked", 3, true, "record_mySnd.4.wav"},
      {"all blocked", 11, false, "record_mySnd.wav"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    FoloRdWindow rig;
    QDir folder(rig.dir.path());
    if (row.blocked >= 0) folder.mkdir("record_mySnd.wav");
    // With blocked at 3 the current name and .1 to .3 become folders, so .4 is the first free one.
    // At 0 or -1 this loop makes none, and at 11 no name is left.
    for (int n = 1; n <= row.blocked; ++n) folder.mkdir(QString("record_mySnd.%1.wav").arg(n));
    TwaveFDraw *before = rig.window.MySndReader();
    EXPECT_EQ(rig.window.NewWaveReader(), row.made);
    EXPECT_EQ(QFileInfo(rig.window.CurrentRecordFile()).fileName(), row.file);
    // When no name is free, the old reader and the current file name both stay as they were.
    EXPECT_EQ(rig.window.MySndReader() != before, row.made);
  }
}

TEST(TFmFoloRdUI, AStaleRecordingIsRemovedForTheNewOne) {
  FoloRdWindow rig;
  const QString stale = rig.Recording(0.2);
  EXPECT_TRUE(rig.window.NewWaveReader());
  EXPECT_EQ(rig.window.CurrentRecordFile(), stale);
  // The old file is gone and the name is free; making the reader does not yet create a new file
  // there.
  EXPECT_FALSE(QFileInfo::exists(stale));
}

TEST(TFmFoloRdUI, ThePlaceIsKeptInTheSettings) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("sets_uni.ini");
  {
    TFmFoloRdUI window;
    window.SetIniFile(ini);
    window.setGeometry(40, 50, 610, 330);
    window.SaveLoadPos(true);
  }
  // The first window is destroyed by now, so this one can get the size and place only from the
  // settings file.
  TFmFoloRdUI window;
  window.SetIniFile(ini);
  window.SaveLoadPos(false);
  EXPECT_EQ(window.width(), 610);
  EXPECT_EQ(window.height(), 330);
  EXPECT_EQ(window.pos(), QPoint(40, 50));
}

TEST(TFmFoloRdUI, ActCaptionsComeAndGo) {
  TFmFoloRdUI window;
  const QString own = window.windowTitle();
  window.SetActCaption("Listen.....");
  EXPECT_EQ(window.windowTitle(), "Listen.....");
  window.SetActCaption("Speaking.....");
  // Two captions came in a row before this empty one, so the title restored must be the window's
  // own and not the caption replaced last.
  window.SetActCaption("");
  EXPECT_EQ(window.windowTitle(), own);
}

}  // namespace
