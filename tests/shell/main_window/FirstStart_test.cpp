// What a learner meets on fresh settings: the waveform of a lesson, made when
// it is missing and shown when it is there.
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "MainWindowRig.h"
#include "audio_analysis/waveview/TFmWaveFormPic.h"
#include "audio_analysis/waveview/ToneWaveform.h"
#include "export/generator/TFmQZDxSrt_Center.h"
#include "foundation/CommandLine.h"
#include "foundation/ConfirmSaveW.h"
#include "foundation/ProgType.h"
#include "playback/player/Tmp_base.h"
#include "shell/dialogs/TFmProgType.h"
#include "shell/main_window/ProgTypeRules.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    QString error;
    lesson = MediaFixtures::toneLesson(mediaDir.path(), MediaFixtures::kTonesSrt, &error);
    ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
    CurrentProgType = kProgTypeNeverChosen;
  }
  void TearDown() override { SetProcessCommandLine({}); }

  // The lesson named on the command line, with the mode it asks for (none
  // when empty), as a learner's shortcut starts the program.
  void NameTheLessonOnTheCommandLine(const QString &progType = {}) {
    TCommandLine commandLine;
    commandLine.progType = progType;
    commandLine.mediaFile = lesson;
    SetProcessCommandLine(commandLine);
  }

  QAction *Action(const char *name) { return window->Action(QLatin1String(name)); }
  // Opens as a dropped file does.
  void Open(const QString &path) { window->OpenFlow().OpenDroppedFiles({path}); }
  bool OpenDone() {
    return !MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive() &&
           !window->MediaPlayer()->Open().Opening() && window->MediaPlayer()->Open().Ready();
  }

  QTemporaryDir mediaDir;
  QString lesson;
  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window;
  ScriptedMessageBox messages;
};

// The generator while it is offered: whether it pressed "Make the waveform"
// itself. It is closed when nothing happens for a long time, so the test ends.
class GeneratorWatch {
 public:
  GeneratorWatch() {
    m_poll.setInterval(20);
    QObject::connect(&m_poll, &QTimer::timeout, [this] { look(); });
    m_poll.start();
  }
  bool shown = false;
  bool pressed = false;

 private:
  void look() {
    auto *generator = dynamic_cast<TFmQZDxSrt_Center *>(QApplication::activeModalWidget());
    if (!generator) return;
    if (!shown) {
      shown = true;
      m_clock.start();
      QObject::connect(generator->btnGen_WForm, &QPushButton::clicked, [this] { pressed = true; });
    }
    if (!pressed && m_clock.elapsed() > 20000) generator->close();
  }
  QTimer m_poll;
  QElapsedTimer m_clock;
};

// A lesson named on the command line in the player mode: the offer of its
// missing waveform makes it without waiting for a click, and keeps the
// lesson's own subtitle.
TEST_F(FirstStart, CommandLinePlayModeMakesTheMissingWaveformByItself) {
  NameTheLessonOnTheCommandLine(QStringLiteral("ptPlay"));
  window = rig.Start(true);
  Action("ActWform_AutoShow_GenFm")->setChecked(true);
  GeneratorWatch watch;
  window->OpenFlow().afterAllfmCr_cmd_openMediaFF();
  ASSERT_TRUE(PumpUntil([&] { return watch.shown && OpenDone(); }, 60000));
  EXPECT_EQ(CurrentProgType, kProgTypeDefault);
  EXPECT_TRUE(watch.pressed);
  // The lesson brings its subtitle: no automatic timeline is cut beside it.
  EXPECT_EQ(QDir(mediaDir.path()).entryList({QStringLiteral("lesson.auto.*")}), QStringList());
  ASSERT_NE(SubtitlePool, nullptr);
  EXPECT_EQ(QFileInfo(SubtitlePool->GetMainFileName()).fileName(), QStringLiteral("lesson.srt"));
}

// The dictation mode always offers a missing waveform: from the first lesson
// of fresh settings on, not only once the generator has been shown.
TEST_F(FirstStart, DictationModeOffersTheFirstLessonsWaveform) {
  NameTheLessonOnTheCommandLine(QStringLiteral("ptDcta"));
  window = rig.Start(true);
  ASSERT_FALSE(Action("ActWform_AutoShow_GenFm")->isChecked()) << "fresh settings";
  GeneratorWatch watch;
  window->OpenFlow().afterAllfmCr_cmd_openMediaFF();
  ASSERT_TRUE(PumpUntil([&] { return watch.shown && OpenDone(); }, 60000));
  EXPECT_EQ(CurrentProgType, 1);
  EXPECT_TRUE(watch.pressed);
  EXPECT_TRUE(Action("ActWform_AutoShow_GenFm")->isChecked()) << "the option the box mirrors";
}

// With the chooser dismissed, a lesson's own waveform shows when it opens.
TEST_F(FirstStart, ALessonsWaveformShowsThoughNoModeWasChosen) {
  ASSERT_FALSE(WriteToneWaveform(mediaDir.filePath(QStringLiteral("lesson.wForm")), 10).isEmpty());
  window = rig.Start(true);
  window->show();
  Open(lesson);
  ASSERT_TRUE(PumpUntil([&] { return OpenDone(); }, 20000));
  PumpFor(20);
  auto *waveform =
      dynamic_cast<TWaveformWindowLink *>(window->StudyWindows().Find<IWaveformServices>());
  ASSERT_NE(waveform, nullptr);
  EXPECT_TRUE(waveform->IsLoaded());
  EXPECT_TRUE(Action("ActShowWform")->isChecked());
  EXPECT_TRUE(waveform->Form().isVisible());
}

// A lesson named on the command line in the full mode, then the player mode
// chosen: the layout hides the subtitle editor, whose begin time field had the
// focus (as on X, where the window's activation can put it there). Leaving
// the field unchanged is no edit: nothing is on the undo list and the
// lesson's subtitle is neither modified nor written.
TEST_F(FirstStart, ChoosingTheModeAfterTheOpenLeavesNothingToUndo) {
  const QByteArray srtBytes = QByteArray(MediaFixtures::kTonesSrt);
  NameTheLessonOnTheCommandLine();
  const auto choose = [&](quint8 mode) {
    TProgTypeSwitch::SetDialogRunner([mode](TFmProgType &chooser) {
      chooser.ChosenProgType = mode;
      return int(QDialog::Accepted);
    });
    Action("Act_Show_FmProgType")->trigger();
    PumpFor(20);
  };
  window = rig.Start(true);
  CurrentProgType = kProgTypeNeverChosen;  // the chooser is still to come
  window->show();
  window->OpenFlow().afterAllfmCr_cmd_openMediaFF();
  ASSERT_TRUE(PumpUntil([&] { return OpenDone(); }, 60000));
  auto *beginField = window->findChild<QLineEdit *>(QStringLiteral("MkTimeEdB"));
  ASSERT_NE(beginField, nullptr);
  ASSERT_TRUE(beginField->isVisible());
  window->activateWindow();
  beginField->setFocus();
  ASSERT_TRUE(PumpUntil([&] { return beginField->hasFocus(); }, 20000));
  choose(kProgTypeDefault);
  ASSERT_EQ(CurrentProgType, kProgTypeDefault);
  ASSERT_FALSE(beginField->hasFocus());
  EXPECT_FALSE(Action("ActEditSubT_undo")->isEnabled());
  EXPECT_FALSE(Action("ActEditSubT_redo")->isEnabled());
  ASSERT_NE(SubtitlePool, nullptr);
  ASSERT_NE(SubtitlePool->Main, nullptr);
  EXPECT_FALSE(SubtitlePool->Main->Modified);
  struct CountedSaveQuestions : IConfirmSavePresenter {
    int AskSave(const QString &) override {
      ++asked;
      return kSaveAnswerDontSave;
    }
    int asked = 0;
  } saveQuestions;
  IConfirmSavePresenter *previous = SetConfirmSavePresenter(&saveQuestions);
  window->close();
  window.reset();
  SetConfirmSavePresenter(previous);
  EXPECT_EQ(saveQuestions.asked, 0);
  QFile srt(mediaDir.filePath(QStringLiteral("lesson.srt")));
  ASSERT_TRUE(srt.open(QIODevice::ReadOnly));
  EXPECT_EQ(srt.readAll(), srtBytes);
}

}  // namespace
