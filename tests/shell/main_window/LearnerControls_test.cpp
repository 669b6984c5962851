#include "shell/main_window/TFmSvPlayer_Main.h"

#include "MainWindowRig.h"
#include "audio_analysis/waveview/TFmWaveFormPic.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "audio_analysis/waveview/ToneWaveform.h"
#include "foundation/ConstStrings.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/panels/IDockedPane.h"
#include "platform/win/ProfileStore.h"
#include "playback/player/Tmp_base.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/MainActionTable.h"
#include "shell/main_window/MainTransportRules.h"
#include "shell/main_window/ProgTypeRules.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TMainTick.h"
#include "shell/main_window/TTransportControls.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/TSrtEditorLink.h"
#include "subtitle_views/TFmLbSubt_Setup.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EnvGuard.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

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
    window->OpenFlow().OpenDroppedFiles({path});
    PumpFor(50);
    return PumpUntil(
        [this] {
          return !MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive() &&
                 !window->MediaPlayer()->Open().Opening() && window->MediaPlayer()->Open().Ready();
        },
        20000);
  }
  QAction *Action(const char *name) { return window->Action(QLatin1String(name)); }
  // A RealMedia film beside the lesson, in the mode that offers the RealMedia engine; empty
  // where the fixture can't be made.
  QString RealMediaFilm() {
    QString error;
    const QString made = MediaFixtures::file(MediaFixtures::Media::VideoRm, &error);
    const QString film = mediaDir.filePath("film.rm");
    if (made.isEmpty() || !QFile::copy(made, film)) {
      ADD_FAILURE() << "no RealMedia film: " << error.toStdString();
      return {};
    }
    CurrentProgType = 7;
    window->ProgTypes().Apply(true);
    return film;
  }
  // The value of the stored "Player_main_Com" list, as the next start reads it.
  QString StoredChecks() {
    window->WindowState().SaveLoadMainFormState(true);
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
    window->ProgTypes().Apply(true);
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

// "Note" puts the sentence's note where its time belongs, "Note here" where
// the cursor is; both take the sentence the play position is in.
TEST_F(LearnerControls, NoteButtonsInsertTheSentenceInTimeOrderOrAtTheCursor) {
  ASSERT_TRUE(Open(lesson));
  auto &note =
      *dynamic_cast<TFmNote *>(window->StudyWindows().Find<INoteWindowServices>()->Pane()->Self());
  TTntRichEdit_Rx &editor = *note.NotePane().Editor();
  const auto click = [&](const char *button, qint32 ms, bool cursorAtEnd) {
    window->MediaPlayer()->GotoTime(false, nullptr, ms);
    PumpUntil([&] { return qAbs(window->MediaPlayer()->GetPosition() - ms) < 50; }, 20000);
    const int end = int(editor.text().size());
    editor.setSelection(cursorAtEnd ? end : 0, cursorAtEnd ? end : 0);
    auto *pressed = window->findChild<QToolButton *>(QLatin1String(button));
    ASSERT_TRUE(pressed && pressed->isVisible() && pressed->isEnabled()) << button;
    pressed->click();
  };
  click("btnNote", 4500, false);
  ASSERT_TRUE(editor.text().contains("Third tone")) << editor.text().toStdString();
  EXPECT_TRUE(editor.text().contains("[0:04.")) << "timed by its sentence";
  click("btnNote", 2500, true);
  EXPECT_LT(editor.text().indexOf("Second tone"), editor.text().indexOf("Third tone"))
      << "time order, wherever the cursor is: " << editor.text().toStdString();
  click("btnNote2", 500, true);
  EXPECT_GT(editor.text().indexOf("First tone"), editor.text().indexOf("Third tone"))
      << "at the cursor: " << editor.text().toStdString();
}

// "Study project settings..." (full mode) and "More layouts..." (player
// modes) open the project window on its layout page, offering the layouts of
// the mode; a layout chosen there is the window's.
TEST_F(LearnerControls, ProjectSettingsOpenOnTheLayoutPage) {
  ASSERT_TRUE(Open(lesson));
  const struct {
    quint8 mode;
    const char *command;
    const char *chosen;
  } rows[] = {{7, "act_File_showOptions_prj", "ActLout_subtEd_Note_UB"},
              {5, "ActLoutO_ShowMore", "ActLout_SrtVw_Note_LR"},
              {6, "ActLoutO_ShowMore", "ActLout_SrtVw_Note_dict"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.command);
    CurrentProgType = row.mode;
    window->ProgTypes().Apply(true);
    QAction *command = Action(row.command);
    ASSERT_TRUE(command->isVisible());
    ASSERT_TRUE(command->isEnabled());
    QStringList all;
    for (const QString &name : TFmSvMFPrj::kLayoutActions) all << name;
    const QStringList offered = LayoutActionsOfProgType(row.mode, all);
    bool shown = false;
    QTimer::singleShot(0, window.get(), [&] {
      auto *project = dynamic_cast<TFmSvMFPrj *>(QApplication::activeModalWidget());
      if (!project) return;
      shown = true;
      EXPECT_EQ(project->PageControl1->currentWidget(), project->tabLayout);
      QStringList buttons;
      for (int i = 0; i < TFmSvMFPrj::kLayoutActions.size(); ++i)
        if (!project->LayoutButtons[i]->isHidden()) buttons << TFmSvMFPrj::kLayoutActions[i];
      buttons.sort();
      QStringList expected = offered;
      expected.sort();
      EXPECT_EQ(buttons, expected);
      project->LayoutButtons[TFmSvMFPrj::kLayoutActions.indexOf(row.chosen)]->click();
      project->done(1);
    });
    command->trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(window->PanelLayout()->CurrentLayoutName(), QLatin1String(row.chosen));
  }
}

// The RealMedia engine switch reopens an open ".rm" film on the engine chosen;
// the player mode takes the switch away and goes back to the common engine.
TEST_F(LearnerControls, TheRealMediaSwitchReopensTheFilmOnItsEngine) {
  const QString film = RealMediaFilm();
  ASSERT_FALSE(film.isEmpty());
  ASSERT_TRUE(Open(film));
  ASSERT_EQ(window->MediaPlayer()->Engine(), kEngineDirectShow);
  QAction *engine = Action("Act_UseRmEngine");
  ASSERT_TRUE(engine->isVisible());
  ASSERT_TRUE(engine->isEnabled());
  const auto reopenedOn = [&](quint8 expected) {
    return PumpUntil([&] { return !window->OpenFlow().Busy(); }, 20000) &&
           window->MediaPlayer()->Engine() == expected && window->MediaPlayer()->Open().Ready();
  };
  for (quint8 expected : {kEngineRealMedia, kEngineDirectShow, kEngineRealMedia}) {
    SCOPED_TRACE(int(expected));
    engine->trigger();
    EXPECT_TRUE(reopenedOn(expected));
  }
  CurrentProgType = 5;
  window->ProgTypes().Apply(true);
  EXPECT_TRUE(reopenedOn(kEngineDirectShow));
  EXPECT_FALSE(engine->isChecked());
  EXPECT_FALSE(engine->isEnabled());
}

// The last open's unlock, falling due while the next film opens (a busy machine makes the open
// long), leaves the input locked, and the film's control still finds its open waiting.
TEST_F(LearnerControls, TheLastOpensUnlockLeavesTheRealMediaOpenLockedAndGoingOn) {
  const QString film = RealMediaFilm();
  ASSERT_FALSE(film.isEmpty());
  QAction *engine = Action("Act_UseRmEngine");
  engine->trigger();  // nothing open yet: the next open takes it
  ASSERT_TRUE(engine->isChecked());
  ASSERT_TRUE(Open(lesson));
  QTimer *unlock = MainWindowRigAccess::tmr_openfile_unLockKeyBdMouse(*window);
  // Still due when the film opens, however long its first step takes.
  unlock->start(600000);
  auto &windowStep = window->MediaPlayer()->OnWindowStep;
  const auto ownStep = windowStep;
  bool lockedThrough = false;
  windowStep = [&, ownStep](quint8 chosen) {
    ownStep(chosen);
    if (unlock->isActive()) unlock->start(0);
    PumpUntil([&] { return !unlock->isActive(); }, 20000);
    lockedThrough = window->MediaPlayer()->Open().InputLocked;
  };
  window->OpenFlow().OpenDroppedFiles({film});
  EXPECT_TRUE(PumpUntil([&] { return !window->OpenFlow().Busy(); }, 20000));
  windowStep = ownStep;
  EXPECT_TRUE(lockedThrough);
  EXPECT_EQ(window->MediaPlayer()->Engine(), kEngineRealMedia);
  EXPECT_TRUE(window->MediaPlayer()->Open().Ready());
  EXPECT_EQ(window->MediaPlayer()->Open().FileName, film);
}

// A switch made while the film still opens, or waits its turn to open, is not lost, whether the
// open has chosen its engine or not: the film plays on the engine the switch names once its open is
// through, and the lesson before it does not open again.
TEST_F(LearnerControls, TheRealMediaSwitchDuringTheOpenTakesEffect) {
  const QString film = RealMediaFilm();
  ASSERT_FALSE(film.isEmpty());
  ASSERT_TRUE(Open(lesson));
  QAction *engine = Action("Act_UseRmEngine");
  const auto playsOn = [&](quint8 expected) {
    return PumpUntil([&] { return !window->OpenFlow().Busy(); }, 20000) &&
           window->MediaPlayer()->Engine() == expected && window->MediaPlayer()->Open().Ready() &&
           window->MediaPlayer()->Open().FileName == film;
  };
  // While the old lesson is still open and the film waits for its second step, then while the
  // film's engine is chosen and it opens.
  window->OpenFlow().OpenDroppedFiles({film});
  ASSERT_TRUE(MainWindowRigAccess::tmr_fileopen_saveOld(*window)->isActive());
  engine->trigger();
  EXPECT_TRUE(playsOn(kEngineRealMedia));
  ASSERT_TRUE(Open(lesson));
  auto &windowStep = window->MediaPlayer()->OnWindowStep;
  const auto ownStep = windowStep;
  // The switch goes off just after the film's engine is chosen, once.
  windowStep = [&windowStep, ownStep, engine](quint8 chosen) {
    ownStep(chosen);
    QAction *const switchAction = engine;
    const auto step = ownStep;
    windowStep = step;  // this closure ends here: only locals from now on
    switchAction->trigger();
  };
  window->OpenFlow().OpenDroppedFiles({film});
  EXPECT_TRUE(playsOn(kEngineDirectShow));
  EXPECT_FALSE(engine->isChecked());
  // While the film waits its turn (the window takes no input) and the lesson still plays.
  ASSERT_TRUE(Open(lesson));
  window->setEnabled(false);
  window->OpenFlow().OpenDroppedFiles({film});
  engine->trigger();
  window->setEnabled(true);
  EXPECT_TRUE(playsOn(kEngineRealMedia));
}

// Stop is offered with the lesson and stops it.
TEST_F(LearnerControls, StopStopsTheLesson) {
  ASSERT_TRUE(Open(lesson));
  window->MediaPlayer()->PlayByUser(nullptr);
  ASSERT_TRUE(PumpUntil([&] { return window->MediaPlayer()->IsPlaying(); }, 10000));
  auto *stop = window->findChild<QToolButton *>(QStringLiteral("btnStop"));
  ASSERT_TRUE(stop->isVisible());
  ASSERT_TRUE(stop->isEnabled());
  stop->click();
  EXPECT_TRUE(PumpUntil([&] { return !window->MediaPlayer()->IsPlaying(); }, 10000));
}

// Stop lets the lesson's file go, not the learner's place in it: the time
// stays, and Play, the next sentence or a double-click on a row of the
// subtitle editor plays again, from that place, that sentence or that row.
TEST_F(LearnerControls, AfterStopTheLessonPlaysAgainFromTheLearnersPlace) {
  ASSERT_TRUE(Open(lesson));
  Action("ActRepMdNone")->trigger();
  Action("ActShowSrtEditor")->trigger();
  auto *editorLink = window->StudyWindows().Find<TSrtEditorLink>();
  ASSERT_TRUE(editorLink && editorLink->Window());
  TSrtEditorGridView &grid = editorLink->Window()->Grid();
  Tmp_base &player = *window->MediaPlayer();
  auto *stop = window->findChild<QToolButton *>(QStringLiteral("btnStop"));
  const struct {
    const char *press;
    std::function<void()> play;
    qint32 fromMs;  // -1: where the learner stood
  } rows[] = {
      {"Play", [&] { MainWindowRigAccess::btnPlay(*window)->click(); }, -1},
      {"Next sentence", [&] { window->NextSentenceButton()->click(); }, 4000},
      {"a double-click on the first row",
       [&] {
         const QRect cell = grid.visualRect(grid.model()->index(0, 1));
         QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cell.center());
       },
       0},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.press);
    player.GotoTime(true, nullptr, 2200);
    ASSERT_TRUE(
        PumpUntil([&] { return player.IsPlaying() && player.GetPosition() > 2400; }, 10000));
    stop->click();
    const qint32 stood = player.GetPosition();
    EXPECT_GT(stood, 2300) << "the place was lost";
    EXPECT_FALSE(player.IsPlaying());
    PumpFor(300);
    EXPECT_EQ(player.GetPosition(), stood);
    window->Transport().MainTick().Tick();
    EXPECT_EQ(MainWindowRigAccess::LbCTime(*window)->text(), FormatTime(stood / 1000));
    EXPECT_EQ(window->MediaFileOptions()->Record.LastPositionMs, stood);
    row.play();
    const qint32 from = row.fromMs < 0 ? stood : row.fromMs;
    ASSERT_TRUE(
        PumpUntil([&] { return player.IsPlaying() && player.GetPosition() > from + 300; }, 10000))
        << "silent at " << player.GetPosition();
    EXPECT_LT(player.GetPosition(), from + 1500) << "not played from " << from;
  }
}

// "Volume..." starts the desktop's volume control; where none is installed
// the command is not offered.
TEST_F(LearnerControls, VolumeStartsTheDesktopsVolumeControl) {
  QTemporaryDir bin;
  const QString marker = bin.filePath("started");
  QFile mixer(bin.filePath("pavucontrol"));
  ASSERT_TRUE(mixer.open(QIODevice::WriteOnly));
  mixer.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(marker).toUtf8());
  mixer.close();
  mixer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  for (bool installed : {false, true}) {
    SCOPED_TRACE(installed);
    window.reset();
    EnvGuard path("PATH", installed ? bin.path().toUtf8() : QByteArray("/nonexistent"));
    window = rig.Start(true);
    QAction *volume = Action("ActVolume");
    EXPECT_EQ(volume->isVisible(), installed);
    if (!installed) continue;
    EXPECT_TRUE(volume->isEnabled());
    volume->trigger();
    EXPECT_TRUE(PumpUntil([&] { return QFile::exists(marker); }, 10000));
  }
}

// How many of an object's receivers of a signal there are (QObject keeps the
// count to itself and its subclasses).
class ReceiverCount : public QObject {
 public:
  static int Of(const QObject *object, const char *signal) {
    int (QObject::*count)(const char *) const = &ReceiverCount::receivers;
    return (object->*count)(signal);
  }
};

// Whether running the action reaches a handler: a connection of its own, of
// its group or of a menu that shows it, beyond the ones Qt makes for every
// menu, menu bar, tool button and group that holds an action.
bool HasHandler(const QAction *action) {
  int framework = action->actionGroup() ? 1 : 0;
  for (const QObject *holder : action->associatedObjects()) {
    if (qobject_cast<const QMenu *>(holder) || qobject_cast<const QMenuBar *>(holder) ||
        qobject_cast<const QToolButton *>(holder))
      ++framework;
    if (qobject_cast<const QMenu *>(holder) &&
        ReceiverCount::Of(holder, SIGNAL(triggered(QAction *))) > 0)
      return true;
  }
  if (action->actionGroup() &&
      ReceiverCount::Of(action->actionGroup(), SIGNAL(triggered(QAction *))) > 0)
    return true;
  return ReceiverCount::Of(action, SIGNAL(triggered(bool))) > framework ||
         ReceiverCount::Of(action, SIGNAL(toggled(bool))) > 0;
}

// A push or tool button reaches a handler through its signals (a tool
// button listens to its own press and release), its menu or its action.
bool HasHandler(const QAbstractButton *button) {
  if (auto *tool = qobject_cast<const QToolButton *>(button)) {
    if (tool->menu()) return true;
    if (const QAction *action = tool->defaultAction())
      return action->menu<QMenu *>() || HasHandler(action);
  }
  if (auto *push = qobject_cast<const QPushButton *>(button); push && push->menu()) return true;
  const int own = qobject_cast<const QToolButton *>(button) ? 1 : 0;
  return ReceiverCount::Of(button, SIGNAL(clicked(bool))) > 0 ||
         ReceiverCount::Of(button, SIGNAL(toggled(bool))) > 0 ||
         ReceiverCount::Of(button, SIGNAL(pressed())) > own ||
         ReceiverCount::Of(button, SIGNAL(released())) > own;
}

// Shown in the menus: the action and every menu above it up to the menu tool bar.
bool ShownInMenus(const QAction *action) {
  if (!action->isVisible()) return false;
  for (const QObject *holder : action->associatedObjects()) {
    const auto *menu = qobject_cast<const QMenu *>(holder);
    if (!menu) continue;
    const QAction *above = menu->menuAction();
    bool shown = true;
    while (above && shown) {
      shown = above->isVisible() && above->isEnabled();
      const QMenu *next = nullptr;
      for (const QObject *h : above->associatedObjects())
        if ((next = qobject_cast<const QMenu *>(h))) break;
      above = next ? next->menuAction() : nullptr;
    }
    if (shown) return true;
  }
  return false;
}

// A command of the main window's menus the learner sees (the action and
// every menu above it up to a top menu of the menu tool bar shown), enabled,
// whose caption (without its mnemonic) the text names.
QAction *ShownCommandNamedIn(const TFmSvPlayer_Main &window, const QString &text) {
  const auto shownTopMenu = [&window](const QMenu *menu) {
    while (menu && menu->menuAction()->isVisible()) {
      for (const TMainActionRow *top : TopMenuRows())
        if (menu == window.Menu(QLatin1String(top->name))) return true;
      const QMenu *above = nullptr;
      for (const QObject *holder : menu->menuAction()->associatedObjects())
        if ((above = qobject_cast<const QMenu *>(holder))) break;
      menu = above;
    }
    return false;
  };
  for (const TMainActionRow &row : MainActionRows()) {
    if (row.kind != TMainRowKind::Action) continue;
    QAction *action = window.Action(QLatin1String(row.name));
    if (!action || !action->isVisible() || !action->isEnabled()) continue;
    QString caption = action->text();
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    if (caption.isEmpty() || !text.contains(caption)) continue;
    for (const QObject *holder : action->associatedObjects())
      if (shownTopMenu(qobject_cast<const QMenu *>(holder))) return action;
  }
  return nullptr;
}

void RightClick(QWidget *target, QPoint at, Qt::KeyboardModifiers modifiers) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, target->mapToGlobal(at), Qt::RightButton,
                      type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, modifiers);
    QApplication::sendEvent(target, &event);
  }
}

// A right click on the waveform moves a sentence's start and its note says
// which command takes that back: in every interface mode that command is on a
// menu the learner sees, and it does.
TEST_F(LearnerControls, TheCommandAWaveformEditsNoteNamesUndoesItInEveryMode) {
  ASSERT_FALSE(WriteToneWaveform(mediaDir.filePath(QStringLiteral("lesson.wForm")), 10).isEmpty());
  CurrentProgType = 5;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(Open(lesson));
  auto *waveform =
      dynamic_cast<TWaveformWindowLink *>(window->StudyWindows().Find<IWaveformServices>());
  ASSERT_NE(waveform, nullptr);
  TSrtHandle_base *subtitle = SubtitlePool->GetMainHandle();
  ASSERT_NE(subtitle, nullptr);
  ASSERT_EQ(subtitle->GetStart(1), 2000);
  for (quint8 mode : {5, 6, 1, 2, 3, 4, 7}) {
    SCOPED_TRACE(int(mode));
    CurrentProgType = mode;
    window->ProgTypes().Apply(true);
    PumpFor(20);
    ASSERT_TRUE(waveform->IsLoaded());
    TWFPManager &manager = waveform->Form().Manager();
    manager.Draw(0, true);
    TLayerWave &wave = manager.Wave();
    ASSERT_TRUE(wave.isVisible());
    QToolTip::hideText();
    RightClick(&wave, {manager.TimeToX(1800), 60}, Qt::ShiftModifier);
    ASSERT_TRUE(PumpUntil([] { return QToolTip::isVisible(); }, 5000));
    ASSERT_NE(subtitle->GetStart(1), 2000);
    // The note's last words name the command; the time before them does not.
    const QString note = QToolTip::text();
    ASSERT_TRUE(note.endsWith(cnts_WaveEdit_Undo)) << note.toStdString();
    QAction *undo = ShownCommandNamedIn(*window, cnts_WaveEdit_Undo);
    ASSERT_NE(undo, nullptr) << "no command the learner sees is named in: " << note.toStdString();
    undo->trigger();
    EXPECT_EQ(subtitle->GetStart(1), 2000) << undo->objectName().toStdString();
  }
}

// With a dictation as the main subtitle, a right click on the waveform adds a sentence (a time tag
// in the dictation pane): the Undo command lights up and takes the tag back, leaving the
// dictation's text as it was, and Redo brings it again.
TEST_F(LearnerControls, UndoAndRedoTakeAWaveformEditOfADictation) {
  ASSERT_FALSE(WriteToneWaveform(mediaDir.filePath(QStringLiteral("lesson.wForm")), 10).isEmpty());
  ASSERT_TRUE(TLrcRtfHandle::SaveLrcRtfDocument(
      mediaDir.filePath(QStringLiteral("lesson.lrc-rtf")),
      QStringLiteral("\r[0:00.00] First\r[0:02.00] Second\r[0:04.00] Third")));
  CurrentProgType = 1;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(Open(lesson));
  auto *dictation = dynamic_cast<TLrcRtfHandle *>(SubtitlePool->GetMainHandle());
  ASSERT_NE(dictation, nullptr);
  ASSERT_EQ(dictation->GetCount(), 3);
  const QString before = dictation->GetEditor()->text();
  auto *waveform =
      dynamic_cast<TWaveformWindowLink *>(window->StudyWindows().Find<IWaveformServices>());
  ASSERT_NE(waveform, nullptr);
  ASSERT_TRUE(PumpUntil([&] { return waveform->IsLoaded(); }, 20000));
  TWFPManager &manager = waveform->Form().Manager();
  manager.Draw(0, true);
  QAction *undo = Action("ActEditSubT_undo");
  QAction *redo = Action("ActEditSubT_redo");
  ASSERT_FALSE(undo->isEnabled());
  RightClick(&manager.Wave(), {manager.TimeToX(3000), 60}, Qt::NoModifier);
  ASSERT_TRUE(PumpUntil([&] { return undo->isEnabled(); }, 20000));
  ASSERT_EQ(dictation->GetCount(), 4);
  EXPECT_EQ(dictation->GetStart(2), 3000);
  const QString edited = dictation->GetEditor()->text();
  EXPECT_TRUE(ShownInMenus(undo));
  undo->trigger();
  EXPECT_EQ(dictation->GetCount(), 3);
  EXPECT_EQ(dictation->GetEditor()->text(), before);
  ASSERT_TRUE(redo->isEnabled());
  redo->trigger();
  EXPECT_EQ(dictation->GetEditor()->text(), edited);
}

// The plain modes always show the waveform, without its tool bar: switching
// to one applies that at once, though the mode offers neither command.
TEST_F(LearnerControls, APlainModeShowsTheWaveformWithoutItsToolBarAtOnce) {
  ASSERT_FALSE(WriteToneWaveform(mediaDir.filePath(QStringLiteral("lesson.wForm")), 10).isEmpty());
  CurrentProgType = 6;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(Open(lesson));
  auto *waveform =
      dynamic_cast<TWaveformWindowLink *>(window->StudyWindows().Find<IWaveformServices>());
  ASSERT_NE(waveform, nullptr);
  TFmWaveFormPic &form = waveform->Form();
  ASSERT_TRUE(form.isVisible());
  ASSERT_TRUE(form.PnlPboxR->isVisible());
  Action("ActShowWform")->trigger();  // the learner hides it in the advanced mode
  ASSERT_FALSE(form.isVisible());
  CurrentProgType = 5;
  window->ProgTypes().Apply(true);
  PumpFor(20);
  EXPECT_TRUE(form.isVisible());
  EXPECT_FALSE(form.PnlPboxR->isVisible());
}

// Every command the learner sees, in each interface mode and each layout it
// offers, with a lesson open and the follow-read window and favourite folders
// beside it (and each page of the options window in the full mode): each visible, enabled action of
// the menus and each visible, enabled push or tool button of the main window and the study windows
// has something behind it. A check that only holds a setting counts when the settings keep it, or
// when it is read where it is used: the note's insert choices when a note is inserted, the
// favourites' continuous play when a file ends.
TEST_F(LearnerControls, EveryShownCommandHasSomethingBehindIt) {
  ASSERT_TRUE(Open(lesson));
  const QStringList readWhereUsed = {"ActIncludeEng", "ActIncludeChi", "btnIsContPlayNext"};
  QSet<QString> storedChecks;
  const auto holdsASetting = [&](QAction *action) {
    if (!action->isCheckable()) return false;
    if (readWhereUsed.contains(action->objectName())) return true;
    if (storedChecks.contains(action->objectName())) return true;
    const QString before = StoredChecks();
    action->setChecked(!action->isChecked());
    const bool stored = StoredChecks() != before;
    action->setChecked(!action->isChecked());
    if (stored) storedChecks.insert(action->objectName());
    return stored;
  };
  QMap<QString, QStringList> gaps;  // what, where
  const auto sweep = [&](const QString &where) {
    for (const TMainActionRow &row : MainActionRows()) {
      if (row.kind == TMainRowKind::Submenu || row.kind == TMainRowKind::Separator) continue;
      QAction *action = Action(row.name);
      if (!action || !ShownInMenus(action) || !action->isEnabled()) continue;
      if (!HasHandler(action) && !holdsASetting(action)) gaps[QLatin1String(row.name)] << where;
    }
    for (QWidget *widget : QApplication::allWidgets()) {
      auto *button = qobject_cast<QAbstractButton *>(widget);
      if (!button || !button->isVisible() || !button->isEnabled()) continue;
      if (!qobject_cast<QToolButton *>(button) && !qobject_cast<QPushButton *>(button)) continue;
      auto *tool = qobject_cast<QToolButton *>(button);
      if (tool && tool->defaultAction() && holdsASetting(tool->defaultAction())) continue;
      if (button->isCheckable() && readWhereUsed.contains(button->objectName())) continue;
      if (!HasHandler(button))
        gaps[button->parentWidget()->objectName() + "/" +
             (button->objectName().isEmpty() ? button->text() : button->objectName())]
            << where;
    }
  };
  for (quint8 mode : {1, 2, 3, 4, 5, 6, 7}) {
    CurrentProgType = mode;
    window->ProgTypes().Apply(true);
    QStringList layouts;
    for (QAction *action : window->PanelLayout()->LayoutActions)
      if (action->isVisible()) layouts << action->objectName();
    if (layouts.isEmpty()) layouts << window->PanelLayout()->CurrentLayoutName();
    for (const QString &layout : layouts) {
      window->Action(layout)->trigger();
      PumpFor(20);
      sweep(QStringLiteral("%1 %2").arg(mode).arg(layout));
    }
    window->StudyButton("btnOpenFoloRd")->click();
    Action("ActShowFreqDir")->trigger();
    PumpFor(20);
    EXPECT_TRUE(window->StudyWindows().Find<IFollowReadServices>()->IsUIShowing());
    sweep(QStringLiteral("%1 follow-read, favourites").arg(mode));
    window->StudyButton("btnOpenFoloRd")->click();
    Action("ActShowFreqDir")->trigger();
    if (mode == 7) {
      Action("actOptions1")->trigger();
      QTabWidget *pages = window->OptionsWindow()->PgCtrl1;
      for (int page = 0; page < pages->count(); ++page) {
        pages->setCurrentIndex(page);
        PumpFor(10);
        sweep(QStringLiteral("options page %1").arg(page));
      }
      window->OptionsWindow()->hide();
    }
  }
  for (auto gap = gaps.cbegin(); gap != gaps.cend(); ++gap)
    ADD_FAILURE() << gap.key().toStdString() << " has nothing behind it; shown in "
                  << gap.value().join(", ").toStdString();
}

// The subtitle renderers' settings act only on the filters the DVD chain adds, and that chain is
// not built: like "Open DVD" they are on no menu, in any interface mode, with a lesson open.
TEST_F(LearnerControls, TheSubtitleRendererSettingsAreOnNoMenuLikeOpenDvd) {
  ASSERT_TRUE(Open(lesson));
  for (quint8 mode : {1, 2, 3, 4, 5, 6, 7}) {
    SCOPED_TRACE(int(mode));
    CurrentProgType = mode;
    window->ProgTypes().Apply(true);
    for (const char *name : {"ActFileOpenDvd1", "ActVsSubShowOpt1", "ActVsSubShowOpt2"})
      EXPECT_FALSE(ShownInMenus(Action(name))) << name;
  }
}

// In the dictation mode a lesson opens pausing at each sentence end, and the
// Proofread button starts proofreading the dictation: both follow the mode the learner
// is in.
TEST_F(LearnerControls, TheDictationModeSetsTheRepeatAndTheProofreadButton) {
  CurrentProgType = 1;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(Open(lesson));
  EXPECT_EQ(window->MediaPlayer()->Repeat().RepeatMode, kRepeatPauseAtEnd);
  // Proofreading starts by asking what the dictation is compared with.
  QString asked;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (QWidget *modal = QApplication::activeModalWidget()) {
      asked = modal->objectName();
      modal->close();
    }
  });
  answer.start(10);
  window->StudyButton("Btn_dictation_comp_showEditor")->click();
  EXPECT_EQ(asked, QStringLiteral("Fmtool_docCompare_SetSrc"));
}

}  // namespace
