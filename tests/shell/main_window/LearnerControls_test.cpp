#include "shell/main_window/TFmSvPlayer_Main.h"

#include "MainWindowRig.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/ProfileStore.h"
#include "playback/player/Tmp_base.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/options/TFmOptions.h"
#include "subtitle_views/TFmLbSubt_Setup.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The main window after start-up with the study windows it makes, and a
// lesson of three spoken-like tones with their subtitles to open.
class LearnerControls : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    lesson = MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
    ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
    window = rig.Start(true);
    window->show();
  }

  bool Open(const QString &path) {
    window->OpenDroppedFiles({path});
    PumpFor(50);
    return PumpUntil(
        [this] {
          return !MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive() &&
                 !window->MediaPlayer()->Open().Opening() && window->MediaPlayer()->Open().Ready();
        },
        20000);
  }
  QAction *Action(const char *name) { return window->Action(QLatin1String(name)); }
  // The value of the stored "Player_main_Com" list, as the next start reads it.
  QString StoredChecks() {
    window->SaveLoadMainFormState(true);
    ProfileStore::forget(SetsUniIniFile);
    return ProfileStore::readString(SetsUniIniFile, ProfileStore::Flavor::Unicode,
                                    "Player_main_Com", "sl_Act", "");
  }

  QTemporaryDir mediaDir;
  QString lesson;
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window;
  ScriptedMessageBox messages;
};

// Clicking the speed factor brings back normal speed.
TEST_F(LearnerControls, ClickingTheSpeedLabelResetsTheSpeed) {
  ASSERT_TRUE(Open(lesson));
  QSlider *speed = MainWindowRigAccess::TkbarSpeed(*window);
  QLabel *label = MainWindowRigAccess::LbSpeed(*window);
  speed->setValue(150);
  ASSERT_EQ(label->text(), QStringLiteral(" 1.30 "));
  QTest::mouseClick(label, Qt::LeftButton);
  EXPECT_EQ(speed->value(), 100);
  EXPECT_EQ(label->text(), QStringLiteral(" 1.00 "));
}

// The learner switches rewinding at the media end off; the player follows at
// once and the next start keeps the choice.
TEST_F(LearnerControls, RewindAtTheEndCanBeSwitchedOffAndStaysOff) {
  QAction *rewind = Action("actPlayback_AutoRewind");
  ASSERT_TRUE(rewind->isChecked());
  EXPECT_TRUE(rewind->isEnabled());
  rewind->trigger();
  EXPECT_FALSE(window->MediaPlayer()->Repeat().AutoRewind);
  ASSERT_TRUE(window->close());
  window.reset();
  ProfileStore::forget(SetsUniIniFile);
  window = rig.Start(true);
  EXPECT_FALSE(Action("actPlayback_AutoRewind")->isChecked());
  EXPECT_FALSE(window->MediaPlayer()->Repeat().AutoRewind);
  Action("actPlayback_AutoRewind")->trigger();
  EXPECT_TRUE(window->MediaPlayer()->Repeat().AutoRewind);
}

// The two waveform choices are the learner's: each click flips the check, and
// the flipped check is what the settings keep.
TEST_F(LearnerControls, WaveformChoicesAreTheLearnersAndStored) {
  for (const char *name : {"ActShowWform_auto", "ActWform_AutoShow_GenFm"}) {
    SCOPED_TRACE(name);
    QAction *action = Action(name);
    CurrentProgType = 7;
    window->ApplyProgType(true);
    ASSERT_TRUE(action->isVisible());
    EXPECT_TRUE(action->isEnabled());
    const bool before = action->isChecked();
    const QString storedBefore = StoredChecks();
    action->trigger();
    EXPECT_NE(action->isChecked(), before);
    EXPECT_NE(StoredChecks(), storedBefore);
  }
}

// "Smooth subtitle text" opens the subtitle bar's font settings; only the
// smoothing choice made there changes the check.
TEST_F(LearnerControls, SmoothTextOpensTheSubtitleFontSettings) {
  QAction *smooth = Action("ActUseAAText");
  EXPECT_TRUE(smooth->isEnabled());
  const bool before = smooth->isChecked();
  QStringList shown;
  bool chooseOther = false;
  window->OptionsWindow()->Dialogs.RunModal = [&](QDialog &dialog) {
    shown << dialog.metaObject()->className();
    auto *setup = dynamic_cast<TFmLbSubt_Setup *>(&dialog);
    if (!setup || !chooseOther) return 0;
    (before ? setup->RdoUseAANo : setup->rdoUseAA)->click();
    return 1;
  };
  smooth->trigger();
  EXPECT_EQ(shown, QStringList{"TFmLbSubt_Setup"});
  EXPECT_EQ(smooth->isChecked(), before) << "cancelled: nothing changes";
  chooseOther = true;
  smooth->trigger();
  EXPECT_EQ(shown.size(), 2);
  EXPECT_NE(smooth->isChecked(), before);
}

}  // namespace
