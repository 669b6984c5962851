/*
 * Drives the whole program through follow-read: a lesson is opened and paused, the follow-read
 * window is shown, and its switches are worked as a learner would. Each test builds its own rig
 * with fresh media and user folders, so settings start empty and can be read back afterwards.
 * Playback, dialogs and signals advance only while events are pumped, hence the bounded waits
 * between an action and its result. The last test arms timers that act inside modal dialogs and
 * ends the program with a real signal.
 */
#include "audio_analysis/followread/FoloRdOpen.h"
#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TFmFoloRd_center.h"
#include "audio_analysis/followread/TFmFoloRd_center_Plan_Editor.h"
#include "audio_analysis/followread/TFmFoloRd_center_setting.h"
#include "audio_analysis/followread/TPaintBoxEx_wform.h"
#include "audio_analysis/followread/TswitchBtn.h"
#include "audio_analysis/waveview/ToneWaveform.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/TQuitSignals.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFoloRd_Plan.h"
#include "playback/study_bar/TRepControl.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/study/TFollowReadLink.h"
#include "shell/study/TGeneratorLink.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include "MainWindowRig.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace {

// The real program on a lesson of three tones with its subtitle, with the
// follow-read window open.
struct FollowReadProgram {
  // Members are destroyed in reverse order, so both folders outlive the program and the window
  // that use files in them.
  QTemporaryDir mediaDir;
  QTemporaryDir userDir;
  std::unique_ptr<HeadlessProgram> program;
  ScriptedMessageBox messages;
  std::unique_ptr<TFmSvPlayer_Main> window;
  TFollowReadLink *link = nullptr;

  // Valid only after Open has succeeded, as it dereferences the window that Open waits for.
  TFmFoloRdUI &Ui() { return *link->Set().Window; }

  void Open() {
    QString error;
    const QString lesson =
        MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
    ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
    program = std::make_unique<HeadlessProgram>(userDir.path());
    window = CreateStartupForms(nullptr, new QWidget());
    window->OpenFlow().OpenDroppedFiles({lesson});
    PumpFor(50);
    ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->Open().Ready(); }, 15000));
    // Opening may already have started playback; the tests begin from a paused lesson.
    window->MediaPlayer()->PauseByUser(nullptr);
    link = window->StudyWindows().Find<TFollowReadLink>();
    ASSERT_NE(link, nullptr);
    window->Action(QStringLiteral("Act_foloRead_OpenUIFm"))->trigger();
    ASSERT_TRUE(PumpUntil([&] { return link->Set().Window != nullptr; }, 20000));
  }
  ~FollowReadProgram() {
    // Members go only after this body has run, so the window is released by hand to take its
    // player down before the audio library.
    window.reset();
    BassShutdown();
  }
};

TEST(FollowReadLink, OpeningEntersFollowReadAndClosingLeavesIt) {
  FollowReadProgram rig;
  rig.Open();
  EXPECT_TRUE(rig.link->IsUIShowing());
  // The player's flag and the disabled repeat controls go together: follow-read takes over
  // repeating, and closing must give the controls back.
  EXPECT_TRUE(rig.window->MediaPlayer()->Repeat().FollowReadActive);
  EXPECT_FALSE(rig.window->RepeatModeButton()->isEnabled());
  EXPECT_FALSE(rig.window->RepeatPauseBox()->isEnabled());
  EXPECT_TRUE(rig.window->Action(QStringLiteral("Act_foloRead_AutoMode"))->isEnabled());
  // Without a chosen plan the default plans are written and the first is run.
  EXPECT_EQ(rig.link->Set().Center->PlanName(), DefaultPlanNames[0]);
  EXPECT_TRUE(QFileInfo::exists(PlanFileName(DefaultPlanNames[0])));
  EXPECT_GT(rig.window->RepeatHandler()->RepControl().Plan.Count(), 0);
  // The sentence box follows the waveform panel's gain.
  EXPECT_EQ(rig.Ui().OriSndBox()->Gain(), rig.link->WaveGain());
  // The earlier equality could hold by matching defaults; a pushed value of 96 shows that the
  // change really reaches the box.
  rig.link->WaveGainChanged(96);
  EXPECT_EQ(rig.Ui().OriSndBox()->Gain(), 96);
  // Closing during a recording: the switches go off before follow-read ends.
  rig.Ui().btnRecord->SwitchTo(true);
  rig.Ui().close();
  EXPECT_FALSE(rig.Ui().btnRecord->IsOn());
  EXPECT_FALSE(rig.link->IsUIShowing());
  EXPECT_FALSE(rig.window->MediaPlayer()->Repeat().FollowReadActive);
  EXPECT_FALSE(rig.window->StudyButton("btnOpenFoloRd")->isChecked());
  EXPECT_TRUE(rig.window->RepeatModeButton()->isEnabled());
  // The settings are read from disk after the close, so closing itself must have written them. The
  // fallback width 0 cannot pass for the real one.
  TUnicIniFile settings(SetsUniIniFile);
  EXPECT_EQ(settings.ReadString("TFmFoloRd_center", "Planname", ""), DefaultPlanNames[0]);
  EXPECT_EQ(settings.ReadInteger("TFmFoloRdUI", "width", 0), rig.Ui().width());
}

// The lesson had no waveform when follow-read opened; one made meanwhile (the
// generator tells the program) shows in the lesson's box at once, around the
// sentence.
TEST(FollowReadLink, AWaveformMadeWhileOpenShowsInTheLessonsBox) {
  FollowReadProgram rig;
  rig.Open();
  TPaintBoxEx_wform &box = *rig.Ui().OriSndBox();
  // The box must start empty, or its being loaded later would prove nothing.
  ASSERT_FALSE(box.Loaded());
  ASSERT_FALSE(
      WriteToneWaveform(rig.mediaDir.filePath(QStringLiteral("lesson.wForm")), 10).isEmpty());
  auto *generator = rig.window->StudyWindows().Find<TGeneratorLink>();
  ASSERT_NE(generator, nullptr);
  // Stands for the generator finishing: the file already exists, and this call tells the program
  // of it.
  generator->ShowGeneratedWaveform();
  EXPECT_TRUE(box.Loaded());
  EXPECT_GT(box.ColumnCount(), 0);
  EXPECT_GT(box.SentenceEndMs(), box.SentenceBeginMs());
}

// Stepping to the next sentence locks recording and the playback of one's own voice. Both stay
// locked while the original sounds and are released when it has played to its end, at which point
// the play switch goes off by itself.
TEST(FollowReadLink, TheNextSentenceMustBeHeardBeforeRecording) {
  FollowReadProgram rig;
  rig.Open();
  TFmFoloRdUI &ui = rig.Ui();
  ui.btnNext->click();
  PumpFor(200);
  EXPECT_FALSE(ui.btnRecord->isEnabled());
  EXPECT_FALSE(ui.btnPlayMySnd->isEnabled());
  // The step plays the new sentence already; the play switch shows it.
  if (!ui.btnPlayOriSnd->IsOn()) ui.btnPlayOriSnd->click();
  EXPECT_TRUE(ui.btnPlayOriSnd->IsOn());
  EXPECT_FALSE(ui.btnRecord->isEnabled());
  ASSERT_TRUE(PumpUntil([&] { return ui.btnRecord->isEnabled(); }, 20000));
  EXPECT_TRUE(ui.btnPlayMySnd->isEnabled());
  EXPECT_FALSE(ui.btnPlayOriSnd->IsOn());
}

TEST(FollowReadLink, ThePlanSwitchHoldsTheOtherSwitches) {
  FollowReadProgram rig;
  rig.Open();
  TFmFoloRdUI &ui = rig.Ui();
  rig.window->Action(QStringLiteral("Act_foloRead_AutoMode"))->trigger();
  EXPECT_TRUE(ui.btnAutoMode->IsOn());
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (QWidget *other :
       {static_cast<QWidget *>(ui.btnPlayOriSnd), static_cast<QWidget *>(ui.btnRecord),
        static_cast<QWidget *>(ui.btnPlayMySnd), static_cast<QWidget *>(ui.btnhardWareSet)})
    EXPECT_FALSE(other->isEnabled()) << other->objectName().toStdString();
  EXPECT_TRUE(ui.btnAutoMode->isEnabled());
  // Lets the plan run for a moment, so the click stops one that is under way.
  PumpFor(300);
  ui.btnAutoMode->click();
  EXPECT_FALSE(ui.btnAutoMode->IsOn());
  for (QWidget *other :
       {static_cast<QWidget *>(ui.btnPlayOriSnd), static_cast<QWidget *>(ui.btnRecord),
        static_cast<QWidget *>(ui.btnPlayMySnd), static_cast<QWidget *>(ui.btnhardWareSet)})
    EXPECT_TRUE(other->isEnabled()) << other->objectName().toStdString();
}

// Opening a media (here the same lesson again) closes follow-read first.
TEST(FollowReadLink, ANewMediaClosesFollowRead) {
  FollowReadProgram rig;
  rig.Open();
  rig.window->OpenFlow().OpenDroppedFiles({rig.mediaDir.filePath("lesson.mp3")});
  // Nothing is pumped since the open call, so follow-read has to be closed within that call and
  // not by a later event.
  EXPECT_FALSE(rig.link->IsUIShowing());
  EXPECT_FALSE(rig.window->MediaPlayer()->Repeat().FollowReadActive);
  EXPECT_FALSE(rig.window->StudyButton("btnOpenFoloRd")->isChecked());
  // The reopened lesson finishes loading before the rig is torn down.
  ASSERT_TRUE(PumpUntil([&] { return rig.window->MediaPlayer()->Open().Ready(); }, 15000));
}

// Runs `act` once a modal dialog of class Dialog waits for the learner.
template <class Dialog>
void WhenAsked(QObject *context, const std::function<void(Dialog &)> &act) {
  // Owned by the context, so a watch whose dialog never appears ends with it.
  auto *poll = new QTimer(context);
  poll->setInterval(10);
  // A modal dialog runs its own event loop, in which this timer still fires although the code that
  // opened the dialog has not returned.
  QObject::connect(poll, &QTimer::timeout, [poll, act] {
    // Only the topmost modal dialog is looked at; with a different class there, the watch keeps
    // polling.
    auto *dialog = dynamic_cast<Dialog *>(QApplication::activeModalWidget());
    if (!dialog) return;
    // The watch ends before acting, because the action may open another dialog whose event loop
    // would fire this timer again. Deletion is deferred since the timer's own slot is running.
    poll->deleteLater();
    poll->stop();
    act(*dialog);
  });
  poll->start();
}

// A logout while the follow-read settings wait for the learner, alone or with
// the plan editor over them: the questions go, and the program closes as Exit
// does, writing the lesson's record and the follow-read window's settings.
TEST(FollowReadLink, ASignalWithTheFollowReadDialogsOpenClosesTheProgram) {
  const struct {
    const char *name;
    bool planEditor;
    int signal;
  } rows[] = {{"the settings, SIGTERM", false, SIGTERM},
              {"the plan editor over the settings, SIGHUP", true, SIGHUP}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    FollowReadProgram rig;
    rig.Open();
    // Noted while the player still has the lesson, for comparison with the recent files after the
    // close.
    const QString lesson = rig.window->MediaPlayer()->Open().FileName;
    TQuitSignals quitSignals;
    CloseOnQuitSignals(*rig.window, quitSignals);
    // The handlers must be in place before a signal is sent; by default SIGTERM and SIGHUP would
    // kill the test process itself.
    ASSERT_TRUE(quitSignals.Install());
    const auto logout = [&row] { ::kill(::getpid(), row.signal); };
    // Armed before the click below, which may not return until the dialog has closed.
    WhenAsked<TFmFoloRd_center_setting>(
        rig.window.get(), [&row, &rig, logout](TFmFoloRd_center_setting &settings) {
          if (!row.planEditor) return logout();
          // The second watch is likewise armed before its button is clicked, so in that row the
          // signal arrives with two modal dialogs stacked.
          WhenAsked<TFmFoloRd_center_Plan_Editor>(rig.window.get(), [logout](auto &) { logout(); });
          settings.btnPlanEditor->click();
        });
    rig.Ui().btnhardWareSet->click();
    // Both conditions are needed: the window is still visible when closing begins, and a hidden
    // window alone does not mean that the program is ending.
    ASSERT_TRUE(PumpUntil([&] { return rig.window->Closing() && !rig.window->isVisible(); }, 60000))
        << "the program did not close";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QFile record(UserDir + "fileOpts/fileOpts.mp3.ini");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly)) << "the lesson's record was not written";
    const QByteArray recordBytes = record.readAll();
    // The record is read as UTF-16, two bytes to a code unit, so 200 bytes make 100 units.
    EXPECT_TRUE(QString::fromUtf16(reinterpret_cast<const char16_t *>(recordBytes.constData()),
                                   recordBytes.size() / 2)
                    .contains("Mpp="));
    TUnicIniFile settings(SetsUniIniFile);
    EXPECT_GT(settings.ReadInteger("TFmFoloRdUI", "width", 0), 0);
    EXPECT_EQ(settings.ReadString("TFmFoloRd_center", "Planname", ""), DefaultPlanNames[0]);
    // The lesson just opened must head the recent files.
    EXPECT_EQ(settings.ReadString("FmSvPlayer_Main_lbReopen", "item0", ""), lesson)
        << "the recent files were not written";
  }
}

}  // namespace
