/*
 * Checks the RealMedia engine from the adapter down to the control that plays. Calls on
 * Tmp_base_fun_rm go through the TFmRealMediaObj form to the control it creates, and each start of
 * play comes back as a count in the fake engine host. The control moves between the film panel,
 * the full-screen form and its own host, so the tests follow its parent and geometry as well as
 * its state. One test feeds state changes straight into the form, with no file open.
 */
#include "EngineHostFake.h"
#include "support/AudioFixture.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include "platform/filters/VideoWidget.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TFmRealMediaObj.h"
#include "playback/engines/TRealPlayerCtl.h"
#include "playback/engines/Tmp_base_fun_rm.h"
#include "playback/player/Tmp_base.h"

#include <gtest/gtest.h>

namespace {

// 3 s of RealVideo 1.0 pictures and AC-3 sound in a RealMedia file, the sound
// stored right beside the pictures it plays with.
QString RealMediaFile() {
  // AC-3 packs 1536 samples into a frame, so 3 s at 44.1 kHz, 132300 samples, fill 87 frames or
  // about 3030 ms. That is the duration the playing test expects, not 3000.
  return MakeAudioFile("engines-rv10-ac3-3s.rm",
                       {"-f", "lavfi", "-i", "testsrc=size=160x128:rate=10:duration=3", "-f",
                        "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3", "-c:v",
                        "rv10", "-c:a", "ac3", "-b:a", "96k", "-f", "rm"});
}

// The order of the members matters: the form is built from the two hosts and the adapter from the
// player and the form, so each must already exist.
struct RealRig {
  RealRig() : host(engineHost, fullscreen), adapter(player, host) {}
  Tmp_base player;
  FakeEngineHost engineHost;
  TFmFullscreen fullscreen;
  TFmRealMediaObj host;
  Tmp_base_fun_rm adapter;
};

TEST(TFmRealMediaObj, PlaysRealMediaInTheFilmPanel) {
  const QString rm = RealMediaFile();
  ASSERT_FALSE(rm.isEmpty()) << "ffmpeg could not write RealMedia";
  RealRig rig;
  // The control is there after this call; it has to be in place before a file is opened.
  rig.host.AttachToFilmPanel(false);
  TRealPlayerCtl *control = rig.host.RealControl;
  ASSERT_TRUE(control);
  EXPECT_EQ(control->parentWidget(), &rig.engineHost.filmPanel);
  EXPECT_EQ(control->geometry(), rig.engineHost.filmPanel.rect());
  EXPECT_EQ(rig.host.RmVideoWindow, static_cast<QWidget *>(control->ImageWindow()));

  // Opened the control is paused; played, it tells the host.
  ASSERT_EQ(rig.adapter.OpenFile(rm), 0);
  EXPECT_NEAR(double(rig.adapter.GetDurationMs()), 3030, 100);
  EXPECT_EQ(rig.engineHost.startedPlaying, 0);
  rig.adapter.Play();
  // The first start may be reported only after events have run, so it is waited for.
  ASSERT_TRUE(PumpUntil([&] { return rig.engineHost.startedPlaying == 1; }, 20000));
  EXPECT_TRUE(rig.adapter.IsPlaying());
  ASSERT_TRUE(PumpUntil([&] { return rig.adapter.GetPositionMs() >= 300; }, 20000));

  rig.adapter.Pause();
  EXPECT_TRUE(rig.adapter.IsPaused());
  EXPECT_FALSE(rig.adapter.IsPlaying());
  // The common rule: the stop goes to the player, the engine seeks.
  EXPECT_EQ(rig.adapter.SetPositions(1, 1, 2000, 2500), 0);
  // The stop is kept in both units: 2500 ms times 10000 is 25000000 steps of 100 ns.
  EXPECT_EQ(rig.player.Marks().StopMs, 2500);
  EXPECT_EQ(rig.player.Marks().Stop100ns, 25000000);
  EXPECT_NEAR(rig.adapter.GetPositionMs(), 2000, 100);
  // Two separate reads, which agree exactly only because the control is paused.
  EXPECT_EQ(rig.adapter.GetPosition100ns(), qint64(rig.adapter.GetPositionMs()) * 10000);

  // Each start is told: the open flow takes the one it waits for.
  rig.adapter.Play();
  EXPECT_EQ(rig.engineHost.startedPlaying, 2);
  ASSERT_TRUE(PumpUntil([&] { return rig.adapter.GetPositionMs() >= 2300; }, 20000));
  // Playing on for 300 ms must not report the same start again.
  EXPECT_EQ(rig.engineHost.startedPlaying, 2);

  // With true the control goes back to its own form and is stopped, not left playing out of sight.
  rig.host.AttachToFilmPanel(true);
  EXPECT_EQ(control->parentWidget(), &rig.host);
  EXPECT_EQ(control->GetPlayState(), TRealPlayerCtl::kStateStopped);
  EXPECT_FALSE(rig.adapter.IsPlaying());
}

TEST(TFmRealMediaObj, FullScreenAndAspectGoThroughTheHost) {
  RealRig rig;
  // Nothing was attached before, so going to full screen has to create the control itself.
  rig.adapter.SetFullScreen(true);
  TRealPlayerCtl *control = rig.host.RealControl;
  ASSERT_TRUE(control);
  EXPECT_EQ(control->parentWidget(), &rig.fullscreen);
  EXPECT_TRUE(rig.fullscreen.isVisible());
  EXPECT_EQ(control->geometry(), rig.fullscreen.rect());
  EXPECT_EQ(rig.host.RmVideoWindow, static_cast<QWidget *>(control->ImageWindow()));
  rig.adapter.SetFullScreen(false);
  EXPECT_EQ(control->parentWidget(), &rig.engineHost.filmPanel);
  EXPECT_FALSE(rig.fullscreen.isVisible());
  // Moving to full screen and back reuses one control; a second one would lose the open file.
  EXPECT_EQ(rig.host.CreationCount, 1);

  // Modes 1, 2 and 3 all read back as 1, since only on or off is kept. The closing 0 shows that it
  // can be switched off again after them.
  for (const auto &[mode, read] : {std::pair{1, 1}, {0, 0}, {2, 1}, {3, 1}, {0, 0}}) {
    SCOPED_TRACE(mode);
    rig.adapter.SetAspectMode(mode);
    EXPECT_EQ(rig.adapter.GetAspectMode(), read);
  }
}

// Whatever the input lock: the open flow alone knows whether it waits.
TEST(TFmRealMediaObj, TellsTheHostOnlyThatTheControlPlays) {
  for (const auto &[state, started] : {std::pair{TRealPlayerCtl::kStatePlaying, 1},
                                       {TRealPlayerCtl::kStatePaused, 0},
                                       {TRealPlayerCtl::kStateStopped, 0}}) {
    SCOPED_TRACE(state);
    for (bool locked : {true, false}) {
      // A new rig for each case, so the count starts at zero.
      RealRig rig;
      rig.player.SetInputLocked(locked);
      rig.host.RealAPlayStateChange(state);
      EXPECT_EQ(rig.engineHost.startedPlaying, started);
    }
  }
}

TEST(TFmRealMediaObj, AFileItCannotPlayFailsTheOpen) {
  RealRig rig;
  rig.host.AttachToFilmPanel(false);
  // Both files go through one rig, so the second open also follows a failed one.
  for (MediaFixtures::Media bad :
       {MediaFixtures::Media::GarbageMp3, MediaFixtures::Media::EmptyFile}) {
    SCOPED_TRACE(int(bad));
    EXPECT_LT(rig.adapter.OpenFile(MediaFixtures::file(bad)), 0);
    EXPECT_EQ(rig.adapter.GetDurationMs(), 0);
    // Play after a failed open must do nothing, and the count after the loop confirms it for both
    // files.
    rig.adapter.Play();
    EXPECT_FALSE(rig.adapter.IsPlaying());
  }
  EXPECT_EQ(rig.engineHost.startedPlaying, 0);
}

TEST(TFmRealMediaObj, AboutItemSaysReal) {
  // Has to exist before the trigger, so that it catches the message box.
  ScriptedMessageBox box;
  RealRig rig;
  rig.host.mu_about->trigger();
  ASSERT_EQ(box.shown().size(), 1);
  EXPECT_EQ(box.shown()[0].text, QStringLiteral("Real!"));
}

}  // namespace
