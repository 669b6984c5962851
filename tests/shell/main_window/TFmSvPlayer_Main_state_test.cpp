#include "shell/main_window/TFmSvPlayer_Main.h"

#include "MainWindowRig.h"
#include "support/EventPump.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"
#include "support/ScriptedMessageBox.h"

#include "audio_analysis/followread/TFmFoloRd_center_Plan_Editor.h"
#include "foundation/CommandLine.h"
#include "foundation/ConfirmSaveW.h"
#include "foundation/ConstStrings.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/CodePages.h"
#include "platform/win/ProfileStore.h"
#include "platform/win/WaveOutMixer.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFoloRd_Plan.h"
#include "shell/dialogs/TFmProgType.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/SonveraProgram.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TRecentFileStore.h"
#include "shell/main_window/TTransportControls.h"
#include "shell/options/TFmOptions.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocalServer>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers the close question; installed over the one each window registers.
struct ScriptedCloseAnswer : IConfirmSavePresenter {
  void Install() { SetConfirmSavePresenter(this); }
  ~ScriptedCloseAnswer() override {
    if (IConfirmSavePresenter *current = SetConfirmSavePresenter(nullptr); current != this)
      SetConfirmSavePresenter(current);
  }
  int AskSave(const QString &) override {
    ++asked;
    if (onAsk) onAsk();
    return answer;
  }
  int answer = kSaveAnswerCancel;
  int asked = 0;
  std::function<void()> onAsk;  // runs while the question waits
};

// What the chooser was shown with, and how it is answered.
struct ChooserScript {
  int shown = 0;
  quint8 preselected = 0;
  int result = QDialog::Rejected;
  std::function<void(TFmProgType &)> act;
};

class MainWindowStateTest : public ::testing::Test {
 protected:
  MainWindowStateTest() {
    ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
    ProgramFile = ProgramDir + QStringLiteral("sonvera");
    InitUserFileNames(userDir.path());
    SetProcessCommandLine({});
    CurrentProgType = 8;
    ProgTypeDefaultsPending = {};
    TProgTypeSwitch::SetDialogRunner([this](TFmProgType &chooser) {
      ++chooser_.shown;
      chooser_.preselected = chooser.ChosenProgType;
      if (chooser_.act) chooser_.act(chooser);
      if (chooser_.result == QDialog::Accepted) chooser.btn_FmOk->click();
      return chooser_.result;
    });
  }
  ~MainWindowStateTest() override {
    TProgTypeSwitch::SetDialogRunner({});
    SetProcessCommandLine({});
  }
  std::unique_ptr<TFmSvPlayer_Main> Start() { return CreateStartupForms(nullptr, new QWidget()); }
  // Closes as the learner does; true when the window closed.
  bool Close(TFmSvPlayer_Main &window) { return window.close(); }
  void WriteSettings(const QString &text) {
    ProfileStore::forget(SetsUniIniFile);
    QFile file(SetsUniIniFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes("\xFF\xFE", 2);
    for (QChar c : text) bytes.append(reinterpret_cast<const char *>(&c), 2);
    file.write(bytes);
  }
  TSrtHandle_base *LoadModifiedSubtitle() {
    if (!SubtitlePool) pool = std::make_unique<TsrtH_Pool>();
    const QString srt = userDir.filePath(QStringLiteral("film.srt"));
    QFile file(srt);
    file.open(QIODevice::WriteOnly);
    file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nhello\r\n\r\n");
    file.close();
    EXPECT_TRUE(SubtitlePool->LoadMain(srt, false, false));
    TSrtHandle_base *main = SubtitlePool->Main;
    for (int i = 0; i < 40; ++i) main->AppendRow();
    main->SetRawText(0, QStringLiteral("edited by the learner"));
    main->SetText(0, QStringLiteral("edited by the learner"));
    main->SetModified(true);
    return main;
  }

  QTemporaryDir userDir;
  ChooserScript chooser_;
  std::unique_ptr<TsrtH_Pool> pool;
};

TEST_F(MainWindowStateTest, ARestartBringsBackWhatTheLastRunLeft) {
  chooser_.result = QDialog::Accepted;
  chooser_.act = [](TFmProgType &chooser) { chooser.RdoSubE->click(); };
  {
    auto window = Start();
    EXPECT_TRUE(window->IsFirstRun());
    EXPECT_EQ(CurrentProgType, 3);
    window->setGeometry(70, 90, 900, 640);
    window->Action(QStringLiteral("ActUseAAText"))->setChecked(true);
    window->Action(QStringLiteral("Act_Show_ProgType_noMore"))->setChecked(true);
    window->Action(QStringLiteral("ActUILang_Cht"))->trigger();
    EXPECT_EQ(window->UiLanguage().UiLangId(), 2);
    window->WindowState().StateStore().SetStartCount(4);
    window->WindowState().RecentFileStore().SaveRecentList({"/m/b.mp3", "/m/a b.mkv"});
    MainWindowRigAccess::tbarVolume(*window)->setValue(100);
    window->Transport().tbarVolumeMouseUpEx(true, false);
    ASSERT_TRUE(Close(*window));
  }
  WaveOutMixer::SetVolume(WaveOutMixer::kFullVolume);  // as a new process starts
  ProfileStore::forget(SetsUniIniFile);
  CurrentProgType = 8;
  chooser_ = {};
  auto window = Start();
  EXPECT_FALSE(window->IsFirstRun());
  EXPECT_EQ(chooser_.shown, 0) << "the learner asked not to be asked";
  EXPECT_EQ(CurrentProgType, 3);
  EXPECT_EQ(window->geometry(), QRect(70, 90, 900, 640));
  EXPECT_TRUE(window->Action(QStringLiteral("ActUseAAText"))->isChecked());
  EXPECT_EQ(window->UiLanguage().UiLangId(), 2);
  EXPECT_TRUE(window->Action(QStringLiteral("ActUILang_Cht"))->isChecked());
  EXPECT_EQ(window->WindowState().StateStore().StartCount(), 4);
  EXPECT_EQ(window->OpenFlow().RecentFiles(), (QStringList{"/m/b.mp3", "/m/a b.mkv"}));
  EXPECT_EQ(WaveOutMixer::Volume(), 100);
  EXPECT_EQ(MainWindowRigAccess::tbarVolume(*window)->value(), 100);
  WaveOutMixer::SetVolume(WaveOutMixer::kFullVolume);
}

// The note panes' arrangement and live spelling, chosen from the menus, are
// there again after a restart, in the menus and in the note window.
TEST_F(MainWindowStateTest, ARestartKeepsTheNotePanesAndLiveSpelling) {
  chooser_.result = QDialog::Accepted;
  chooser_.act = [](TFmProgType &chooser) { chooser.RdoSubE->click(); };
  auto window = Start();
  window->Action(QStringLiteral("Act_Show_ProgType_noMore"))->setChecked(true);
  window->Action(QStringLiteral("ActLoutO_NotePnl_Both"))->trigger();
  for (bool live : {false, true}) {
    SCOPED_TRACE(live ? "live spelling switched on" : "live spelling switched off");
    QAction *spelling = window->Action(QStringLiteral("ActSpellLive"));
    if (spelling->isChecked() != live) spelling->trigger();
    ASSERT_EQ(spelling->isChecked(), live);
    ASSERT_TRUE(Close(*window));
    window.reset();
    ProfileStore::forget(SetsUniIniFile);
    CurrentProgType = 8;
    window = Start();
    EXPECT_TRUE(window->Action(QStringLiteral("ActLoutO_NotePnl_Both"))->isChecked());
    EXPECT_EQ(window->MediaFileOptions()->NotePaneMode, TMFOptsHandle_base::kNotesAndDictation);
    EXPECT_EQ(window->Action(QStringLiteral("ActSpellLive"))->isChecked(), live);
  }
}

TEST_F(MainWindowStateTest, StoredRectanglesOpenRaisedOrOnScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  struct Row {
    const char *stored;
    QRect expected;  // empty: anywhere on the primary screen
  } rows[] = {
      {"5!5!10!10", QRect(50, 50, 200, 200)},
      {"5000!100!400!300", QRect()},
      {"100!100!-5!99999999", QRect()},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.stored);
    WriteSettings(QStringLiteral("[Player_main_Size]\r\nsl_Act=%1\r\n").arg(row.stored));
    auto window = Start();
    if (!row.expected.isNull())
      EXPECT_EQ(window->geometry(), row.expected);
    else
      EXPECT_TRUE(screen.intersects(window->geometry())) << window->geometry().x();
  }
}

// A window closed maximised stores the rectangle from before, and the next
// start opens maximised again, going back to that rectangle when restored; a
// window closed unmaximised comes back so.
TEST_F(MainWindowStateTest, ARestartKeepsTheWindowMaximisedOrNot) {
  for (const bool maximised : {true, false}) {
    SCOPED_TRACE(maximised ? "closed maximised" : "closed in its rectangle");
    {
      auto window = Start();
      window->setGeometry(120, 100, 640, 480);
      if (maximised) window->showMaximized();
      QCoreApplication::processEvents();
      ASSERT_TRUE(Close(*window));
    }
    ProfileStore::forget(SetsUniIniFile);
    EXPECT_EQ(TMainStateStore(SetsUniIniFile, false).LoadMainFormRect(), QRect(120, 100, 640, 480));
    MainScreenState = kScreenWindowed;  // as a new process starts
    auto window = Start();
    EXPECT_EQ(MainScreenState, maximised ? kScreenMaximized : kScreenWindowed);
    EXPECT_EQ(window->isMaximized(), maximised);
    EXPECT_EQ(window->ScreenButton()->isChecked(), maximised);
    if (maximised) window->Frame().SetFrameMaximized(false);
    EXPECT_EQ(window->geometry(), QRect(120, 100, 640, 480));
    ASSERT_TRUE(Close(*window));
    ProfileStore::forget(SetsUniIniFile);
  }
}

// Settings that can't be saved at the close (the disk full) are told, naming
// the file and the system's reason, once; the file keeps what it held.
TEST_F(MainWindowStateTest, ASettingsSaveThatFailsAtTheCloseIsTold) {
  ScriptedMessageBox messages;
  WriteSettings(QStringLiteral("[Player_main_Size]\r\nsl_Act=5!5!10!10\r\n"));
  QFile before(SetsUniIniFile);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray held = before.readAll();
  auto window = Start();
  {
    FileSizeLimit diskFull(held.size());
    ASSERT_TRUE(Close(*window));
  }
  const QString told = "Can't save " + SetsUniIniFile + ": File too large";
  EXPECT_EQ(std::count_if(messages.shown().begin(), messages.shown().end(),
                          [&](const auto &shown) { return shown.text == told; }),
            1);
  QFile after(SetsUniIniFile);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), held);
  ProfileStore::forget(SetsUniIniFile);
}

// Settings that exist but can't be read (a socket file: root, who runs the
// tests here, reads a file of mode 000) or hold damaged text are named once
// with the reason; they may hold "don't ask again", so this is no first start
// and no first-start question comes; the close writes nothing over an
// unreadable file and keeps a damaged one beside the new one.
TEST_F(MainWindowStateTest, UnusableSettingsBringBackNoChooserAndAreKept) {
  QByteArray damage;
  for (int i = 0; i < 512; ++i) damage += char((i * 7919 + 13) % 251);
  for (const bool unreadable : {true, false}) {
    SCOPED_TRACE(unreadable ? "unreadable" : "damaged");
    // A folder of its own: each file is told once a run.
    const QString folder = userDir.filePath(unreadable ? "unreadable" : "damaged");
    InitUserFileNames(folder);
    ScriptedMessageBox messages;
    QLocalServer socket;
    if (unreadable) {
      ASSERT_TRUE(socket.listen(SetsUniIniFile));
    } else {
      QFile file(SetsUniIniFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(damage);
    }
    chooser_.shown = 0;
    auto window = Start();
    EXPECT_EQ(chooser_.shown, 0);
    const QString told = "Can't read " + SetsUniIniFile + ": ";
    EXPECT_EQ(std::count_if(messages.shown().begin(), messages.shown().end(),
                            [&](const auto &shown) {
                              return shown.text.startsWith(told) && shown.text.size() > told.size();
                            }),
              1);
    EXPECT_EQ(messages.shown().size(), 1);
    Close(*window);
    window.reset();
    EXPECT_TRUE(QFileInfo::exists(SetsUniIniFile));
    if (unreadable) {
      EXPECT_FALSE(QFileInfo(SetsUniIniFile).isFile()) << "written over";
    } else {
      const QStringList aside = QDir(folder).entryList({"sets_uni.ini.*.bak"}, QDir::Files);
      ASSERT_EQ(aside.size(), 1) << "the damaged file was not kept";
      QFile kept(QDir(folder).filePath(aside[0]));
      ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
      EXPECT_EQ(kept.readAll(), damage);
    }
    socket.close();
    ProfileStore::forget(SetsUniIniFile);
  }
}

// The system's request to end (logout, kill) finds nobody to answer: it asks
// nothing and writes the modified subtitle to its own file. A request that
// comes while File → Exit's question waits leaves that question unanswered and
// closes the same way once it is gone.
TEST_F(MainWindowStateTest, AnEndRequestAsksNothingAndSavesTheSubtitle) {
  for (const bool questionOpen : {false, true}) {
    SCOPED_TRACE(questionOpen ? "request while the question waits" : "request");
    ScriptedCloseAnswer answer;
    ScriptedMessageBox messages;
    auto window = Start();
    answer.Install();
    TSrtHandle_base *main = LoadModifiedSubtitle();
    answer.answer = kSaveAnswerCancel;
    if (questionOpen) {
      answer.onAsk = [&] { window->CloseFlow().CloseOnRequest(); };
      EXPECT_FALSE(Close(*window));
      EXPECT_EQ(answer.asked, 1);
    } else {
      window->CloseFlow().CloseOnRequest();
      EXPECT_EQ(answer.asked, 0);
    }
    ASSERT_TRUE(PumpUntil([&] { return window->Closing() && !window->isVisible(); }, 30000));
    EXPECT_FALSE(main->GetModified());
    QFile srt(main->FileName);
    ASSERT_TRUE(srt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(srt.readAll().contains("edited by the learner"));
    EXPECT_TRUE(messages.shown().isEmpty());
    window.reset();
    pool.reset();
  }
}

// A logout while the follow-read plan editor holds a changed plan: the plan is
// saved to its own file without a question, the editor goes and the program
// closes.
TEST_F(MainWindowStateTest, AnEndRequestKeepsTheChangedPlanOfAnOpenPlanEditor) {
  QTemporaryDir plans;
  EnsureDefaultPlans(plans.path());
  ScriptedMessageBox messages;
  auto window = Start();
  TFmFoloRd_center_Plan_Editor editor(0, window.get());
  editor.Init(plans.path(), "default_01_simple");
  TFoloRd_Plan before;
  ASSERT_TRUE(before.LoadFromFile(editor.PlanPath()));
  editor.Editor().AddAct();
  QTimer::singleShot(0, window.get(), [&] { window->CloseFlow().CloseOnRequest(); });
  editor.exec();
  ASSERT_TRUE(PumpUntil([&] { return window->Closing() && !window->isVisible(); }, 30000));
  EXPECT_FALSE(editor.isVisible());
  TFoloRd_Plan after;
  ASSERT_TRUE(after.LoadFromFile(editor.PlanPath()));
  EXPECT_EQ(after.Count(), before.Count() + 1) << "the changed plan was not saved";
}

TEST_F(MainWindowStateTest, ClosingAsksOnlyForAModifiedSubtitleAndKeepsItsEdits) {
  ScriptedCloseAnswer answer;
  ScriptedMessageBox messages;
  auto window = Start();
  answer.Install();
  // Unmodified: no question, the window closes.
  ASSERT_TRUE(Close(*window));
  EXPECT_EQ(answer.asked, 0);
  EXPECT_TRUE(window->Closing());
  window.reset();

  window = Start();
  answer.Install();
  TSrtHandle_base *main = LoadModifiedSubtitle();
  // Cancel: the program stays, the player works again.
  answer.answer = kSaveAnswerCancel;
  EXPECT_FALSE(Close(*window));
  EXPECT_EQ(answer.asked, 1);
  EXPECT_FALSE(window->MediaPlayer()->IsLocked());
  EXPECT_FALSE(window->Closing());
  // Save, but the disk fills up during the write: still open, edits kept, file named.
  answer.answer = kSaveAnswerSave;
  {
    FileSizeLimit full(30);
    EXPECT_FALSE(Close(*window));
  }
  EXPECT_FALSE(window->Closing());
  EXPECT_FALSE(window->MediaPlayer()->IsLocked());
  EXPECT_TRUE(main->GetModified());
  EXPECT_EQ(main->GetText(0), QStringLiteral("edited by the learner"));
  ASSERT_FALSE(messages.shown().isEmpty());
  EXPECT_TRUE(messages.shown().last().text.contains(QStringLiteral("film.srt")));
  // Save with room on the disk: written, closed.
  EXPECT_TRUE(Close(*window));
  EXPECT_FALSE(main->GetModified());
}

// A Russian lesson whose subtitle is a line too short to tell its code page
// by: the code page chosen under Options -> Advanced reads it once the lesson
// is reopened, and again after a restart.
TEST_F(MainWindowStateTest, TheChosenCodePageReadsTheSubtitlesAlsoAfterARestart) {
  CodePages::setSystemAnsiCodePage(1252);
  const QString words = QString::fromUtf8("Да, конечно.");
  const QByteArray srt =
      "1\r\n00:00:00,000 --> 00:00:01,500\r\n" + CodePages::fromUnicode(words, 1251) + "\r\n\r\n";
  QTemporaryDir mediaDir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(mediaDir.path(), srt.constData(), &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  ScriptedMessageBox messages;
  const auto mainText = [] {
    const TSrtHandle_base *main = SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
    return main && main->GetCount() > 0 ? main->GetText(0) : QString();
  };
  const auto reads = [&](const QString &text) {
    return PumpUntil([&] { return mainText() == text; }, 20000);
  };
  {
    auto window = Start();
    window->OpenFlow().OpenDroppedFiles({lesson});
    ASSERT_TRUE(PumpUntil([&] { return !mainText().isEmpty(); }, 20000));
    EXPECT_NE(mainText(), words) << "the system's code page reads other letters";
    QComboBox *codePages = window->OptionsWindow()->Cbox_engWin_SubtCP;
    const int cp1251 = codePages->findText("1251 ", Qt::MatchStartsWith);
    ASSERT_GT(cp1251, 0);
    codePages->setCurrentIndex(cp1251);
    window->Action(QStringLiteral("ActreopenCurMedia"))->trigger();
    EXPECT_TRUE(reads(words)) << mainText().toStdString();
    ASSERT_TRUE(Close(*window));
  }
  ProfileStore::forget(SetsUniIniFile);
  CodePages::setChosenCodePage(0);  // as a new process starts
  CurrentProgType = 8;
  auto window = Start();
  EXPECT_EQ(window->OptionsWindow()->Cbox_engWin_SubtCP->currentText().left(5), "1251 ");
  window->OpenFlow().OpenDroppedFiles({lesson});
  EXPECT_TRUE(reads(words)) << mainText().toStdString();
  ASSERT_TRUE(Close(*window));
  CodePages::setSystemAnsiCodePage(0);
  CodePages::setChosenCodePage(0);
}

TEST_F(MainWindowStateTest, StartUpModeComesFromTheCommandLineOrTheChooser) {
  struct Row {
    const char *what;
    const char *commandLine;
    int result;
    int shown;
    quint8 mode;
    bool chooserCommand;
  } rows[] = {
      {"first start, Cancel: mode 5 kept", "", QDialog::Rejected, 1, 5, true},
      {"first start, OK on the preselected mode", "", QDialog::Accepted, 1, 5, true},
      {"command line in capitals", "PTFULL", QDialog::Rejected, 0, 7, false},
      {"command line basic dictation", "ptDctaVB", QDialog::Rejected, 0, 5, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.what);
    CurrentProgType = 8;
    ProgTypeDefaultsPending = {};
    chooser_ = {};
    chooser_.result = row.result;
    TCommandLine commandLine;
    commandLine.progType = QLatin1String(row.commandLine);
    SetProcessCommandLine(commandLine);
    auto window = Start();
    EXPECT_EQ(chooser_.shown, row.shown);
    if (row.shown) {
      EXPECT_EQ(chooser_.preselected, 5);
    }
    EXPECT_EQ(CurrentProgType, row.mode);
    EXPECT_EQ(window->Action(QStringLiteral("Act_Show_FmProgType"))->isVisible(),
              row.chooserCommand);
    // Defaults for the windows made later are pending after an applied choice
    // only; the editor the start-up layout made took the mode already.
    EXPECT_EQ(ProgTypeDefaultsPending.DocumentCompare,
              row.result == QDialog::Accepted || !row.chooserCommand);
    EXPECT_FALSE(ProgTypeDefaultsPending.SubtitleEditor);
  }
}

TEST_F(MainWindowStateTest, ReopeningTheChooserWithoutAChangeResetsNoDefaults) {
  chooser_.result = QDialog::Accepted;
  chooser_.act = [](TFmProgType &chooser) { chooser.RdoDcta->click(); };
  auto window = Start();
  ASSERT_EQ(CurrentProgType, 1);
  QAction *caption = window->Action(QStringLiteral("ActLoutO_opt_showFmCaption"));
  EXPECT_TRUE(caption->isChecked());
  EXPECT_TRUE(window->Action(QStringLiteral("ActLoutO_NotePnl_Both"))->isChecked());
  // The learner changes the one-time defaults, then confirms the same mode.
  caption->setChecked(false);
  window->Action(QStringLiteral("ActLoutO_NotePnl_Note"))->setChecked(true);
  ProgTypeDefaultsPending = {};
  chooser_.act = {};
  window->ProgTypes().ShowChooser();
  EXPECT_EQ(chooser_.preselected, 1);
  EXPECT_FALSE(caption->isChecked());
  EXPECT_TRUE(window->Action(QStringLiteral("ActLoutO_NotePnl_Note"))->isChecked());
  EXPECT_FALSE(ProgTypeDefaultsPending.Dictionary);
}

TEST_F(MainWindowStateTest, ModeChangesSwitchToAnOfferedLayoutAndShowTheModesItems) {
  auto window = Start();
  CurrentProgType = 7;
  window->ProgTypes().Apply(true);
  window->PanelLayout()->ExecuteLayoutAction(
      window->Action(QStringLiteral("ActLout_SrtVw_Note_dict")));
  struct Row {
    quint8 mode;
    const char *layout;
    bool dictationMenu, editorMenu, meditation;
  } rows[] = {
      {3, "ActLout_subtEd_Note_LR", false, true, false},
      {7, "ActLout_subtEd_Note_LR", true, true, true},  // still offered: kept
      {1, "ActLout_Note", true, false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(int(row.mode));
    CurrentProgType = row.mode;
    window->ProgTypes().Apply(true);
    EXPECT_EQ(window->PanelLayout()->CurrentLayoutName(), QLatin1String(row.layout));
    EXPECT_EQ(window->Action(QStringLiteral("ActTopBaseDictation"))->isVisible(),
              row.dictationMenu);
    EXPECT_EQ(window->Action(QStringLiteral("actTopBaseSubtEdit"))->isVisible(), row.editorMenu);
    EXPECT_EQ(MainWindowRigAccess::btnMeditation(*window)->isVisibleTo(window.get()),
              row.meditation);
  }
  // The player mode lists a few layouts in the menu; the others stay for hot keys.
  CurrentProgType = 5;
  window->ProgTypes().Apply(true);
  const QList<QAction *> menu = window->Menu(QStringLiteral("ActTopBaseLayOut"))->actions();
  EXPECT_TRUE(menu.contains(window->Action(QStringLiteral("ActLout_SrtVw"))));
  EXPECT_FALSE(menu.contains(window->Action(QStringLiteral("ActLout_dict"))));
  EXPECT_TRUE(window->Action(QStringLiteral("ActLout_dict"))->isVisible());
  EXPECT_TRUE(window->Action(QStringLiteral("ActLoutO_ShowMore"))->isVisible());
}

TEST_F(MainWindowStateTest, DictationPausesAtSentenceEndsUnlessThePlayerIsLocked) {
  auto window = Start();
  const QString srt = userDir.filePath(QStringLiteral("dictation.srt"));
  QFile file(srt);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nhello\r\n\r\n");
  file.close();
  window->Subtitles()->OpenSubtFile(srt, true);
  ASSERT_TRUE(window->MainSubtitleLoaded());
  QAction *autoPause = window->Action(QStringLiteral("actRepMdAutoPause"));
  for (bool locked : {true, false}) {
    SCOPED_TRACE(locked ? "locked" : "unlocked");
    CurrentProgType = 5;
    window->ProgTypes().Apply(true);
    window->Action(QStringLiteral("ActRepMdNone"))->setChecked(true);
    window->MediaPlayer()->SetLocked(locked);
    CurrentProgType = 1;
    window->ProgTypes().Apply(true);
    EXPECT_EQ(autoPause->isChecked(), !locked);
    window->MediaPlayer()->SetLocked(false);
  }
}

// The open dialog lists each of the options' filters as an entry of its own,
// in the UI language.
TEST_F(MainWindowStateTest, TheOpenDialogOffersItsFiltersInTheUiLanguage) {
  auto window = Start();
  const struct {
    const char *language;
    const char *allMedia;
    const char *allFiles;
  } rows[] = {{"ActUILang_Eng", "All media (", "All files (*)"},
              {"ActUILang_Chs", "所有媒体 (", "所有文件 (*)"},
              {"ActUILang_Cht", "所有媒體 (", "所有檔案 (*)"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.language);
    window->Action(QLatin1String(row.language))->trigger();
    const QStringList entries = window->OpenFlow().OpenDialogFilter().split(QStringLiteral(";;"));
    ASSERT_EQ(entries.size(), 5);
    EXPECT_TRUE(entries[0].startsWith(QString::fromUtf8(row.allMedia))) << entries[0].toStdString();
    EXPECT_TRUE(entries[0].contains(QStringLiteral("*.mp3"))) << entries[0].toStdString();
    EXPECT_FALSE(entries[0].contains(u'|'));
    EXPECT_EQ(entries[4], QString::fromUtf8(row.allFiles));
  }
}

// The texts a window shows: titles, captions, labels, group titles, combo items.
QStringList ShownTexts(QWidget *window) {
  QStringList texts{window->windowTitle()};
  for (QWidget *w : window->findChildren<QWidget *>()) {
    if (auto *button = qobject_cast<QAbstractButton *>(w)) texts << button->text();
    if (auto *label = qobject_cast<QLabel *>(w)) texts << label->text();
    if (auto *group = qobject_cast<QGroupBox *>(w)) texts << group->title();
    if (auto *combo = qobject_cast<QComboBox *>(w))
      for (int i = 0; i < combo->count(); ++i) texts << combo->itemText(i);
  }
  return texts;
}

bool HasHan(const QString &text) {
  for (QChar c : text)
    if (c.script() == QChar::Script_Han) return true;
  return false;
}

// Traditional characters a Simplified text must not hold, and the other way:
// pairs the program's windows use.
const char16_t kTraditional[] = u"時間設預確認訊體輪陰預覽階進廣選項檔語遙體邊";
const char16_t kSimplified[] = u"时间设预确认讯体轮阴预览阶进广选项档语遥体边";

// What a text shows that the UI language does not have, or an empty text.
// Font samples ("Subtitle 字幕 AaBb") show both scripts on purpose.
QString ForeignPart(const QString &text, int langId) {
  if (text.endsWith(QLatin1String("AaBb"))) return QString();
  if (langId == 0) return HasHan(text) ? text : QString();
  const QString other = QString::fromUtf16(langId == 1 ? kTraditional : kSimplified);
  for (QChar c : text)
    if (other.contains(c)) return text;
  const QString bare = QString(text).remove(u'&').trimmed();
  if (bare == QLatin1String("OK") || bare == QLatin1String("Cancel")) return text;
  return QString();
}

// Every text the main window, its pause box, the options window, the
// subtitle font window and its text-effect dialog show comes from the UI
// language.
TEST_F(MainWindowStateTest, EveryTextAWindowShowsIsInTheUiLanguage) {
  auto window = Start();
  const QString folder = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  for (const char *action : {"ActUILang_Eng", "ActUILang_Chs", "ActUILang_Cht"}) {
    SCOPED_TRACE(action);
    window->Action(QLatin1String(action))->trigger();
    QStringList fontWindow;
    QStringList effectDialog;
    window->OptionsWindow()->Dialogs.RunModal = [&](QDialog &dialog) {
      fontWindow = ShownTexts(&dialog);
      // The effect dialog runs modally: read it once it shows, then close it.
      QTimer::singleShot(0, [&] {
        auto *effect = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!effect) return;
        effectDialog = ShownTexts(effect);
        if (!folder.isEmpty())
          effect->grab().save(QDir(folder).filePath(QStringLiteral("effect_%1.png").arg(action)));
        effect->reject();
      });
      if (auto *more = dialog.findChild<QPushButton *>(QStringLiteral("btnAAEffect")))
        more->click();
      return 2;
    };
    window->OptionsWindow()->EditSubtitleFont(false);
    EXPECT_FALSE(fontWindow.isEmpty()) << "the font window did not open";
    ASSERT_FALSE(effectDialog.isEmpty()) << "the effect dialog did not open";
    // Its captions are words of the UI language: Chinese ones hold Chinese.
    for (const QString &text : effectDialog)
      if (window->UiLanguage().UiLangId() != 0 && !text.isEmpty() &&
          !text.endsWith(QLatin1String("AaBb"))) {
        EXPECT_TRUE(HasHan(text)) << text.toStdString();
      }
    // Qt's own dialogs and buttons follow too.
    EXPECT_EQ(ForeignPart(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                          window->UiLanguage().UiLangId()),
              QString());
    for (const QStringList &texts :
         {ShownTexts(window.get()), ShownTexts(window->OptionsWindow()), fontWindow, effectDialog})
      for (const QString &text : texts)
        EXPECT_EQ(ForeignPart(text, window->UiLanguage().UiLangId()), QString())
            << text.toStdString();
  }
}

TEST_F(MainWindowStateTest, StoredLanguageWinsAndASwitchRetranslatesOpenForms) {
  WriteSettings(QStringLiteral("[Player_main_Com_lang]\r\nsl_Act=1!0!0\r\n"));
  auto window = Start();
  EXPECT_EQ(window->UiLanguage().UiLangId(), 1);
  EXPECT_EQ(window->UiLanguage().UiCharset(), 134);
  const QString chineseTitle = window->OptionsWindow()->windowTitle();
  const QString chineseConstant = cnts_MainSubt2;
  window->Action(QStringLiteral("ActUILang_Eng"))->trigger();
  EXPECT_EQ(window->UiLanguage().UiLangId(), 0);
  EXPECT_NE(window->OptionsWindow()->windowTitle(), chineseTitle);
  EXPECT_NE(cnts_MainSubt2, chineseConstant);
  EXPECT_EQ(window->HideMainSubtitleButton()->text(), cnts_MainSubt2);
  window->Action(QStringLiteral("ActUILang_Chs"))->trigger();
  EXPECT_EQ(window->OptionsWindow()->windowTitle(), chineseTitle);
  EXPECT_EQ(cnts_MainSubt2, chineseConstant);
}

// The window in the four main modes, in English and Chinese: each shows its
// own buttons and whole texts. SONVERA_SCREENSHOT_DIR keeps the pictures.
TEST_F(MainWindowStateTest, EachModeInEachLanguageShowsItsButtonsWhole) {
  auto window = Start();
  window->resize(1100, 700);
  window->show();
  const QString folder = qEnvironmentVariable("SONVERA_SCREENSHOT_DIR");
  for (int language : {0, 1}) {
    window->UiLanguage().SetUiLanguage(language);
    for (quint8 mode : {1, 3, 5, 7}) {
      SCOPED_TRACE(QStringLiteral("language %1 mode %2").arg(language).arg(mode).toStdString());
      CurrentProgType = mode;
      window->ProgTypes().Apply(true);
      QCoreApplication::processEvents();
      EXPECT_EQ(window->StudyButton("Btn_dictation_comp_showEditor")->isVisibleTo(window.get()),
                mode != 5);
      for (QToolButton *button : window->findChildren<QToolButton *>()) {
        if (!button->isVisibleTo(window.get()) || button->text().isEmpty()) continue;
        if (button->toolButtonStyle() == Qt::ToolButtonIconOnly) continue;
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text().remove('&')),
                  button->width())
            << button->objectName().toStdString();
      }
      if (!folder.isEmpty())
        window->grab().save(QDir(folder).filePath(
            QStringLiteral("mode%1_%2.png").arg(mode).arg(language ? "chs" : "eng")));
    }
  }
}

}  // namespace
