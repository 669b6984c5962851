#include "MainWindowRig.h"

#include "foundation/ProgType.h"
#include "platform/panels/TAlignPanel.h"
#include "shell/favourites/TFmFreqFolders.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/study/IFavouriteFoldersServices.h"
#include "shell/study/IStudyWindow.h"
#include "shell/study/ISubtitleViewerServices.h"
#include "shell/subtitle_manager/TSubManager.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The hot keys of the waveform's page commands (Alt+G back).
constexpr qint32 kPageBackKey = THotkeysInfo::HotkeyIdBase + 941;
constexpr qint32 kPageNextKey = THotkeysInfo::HotkeyIdBase + 942;
constexpr qint32 kFilesManagerKey = 312;

// A waveform window that can leave while its own command runs, as a window
// closing from its command does.
class LeavingWaveform : public FakeWaveform {
 public:
  void PageMove(bool forward) override {
    FakeWaveform::PageMove(forward);
    if (leaveDuring) main->StudyWindows().Unregister(*this);
  }

  bool leaveDuring = false;
};

class FakeViewer : public ISubtitleViewerServices {
 public:
  explicit FakeViewer(IStudyRun &run) : m_run(run) {}
  QList<TStudyCommand> Commands() override {
    return {{"ActShowSrtViewer", [] {}, [this] { return m_run.MainSubtitleLoaded(); }}};
  }
  bool Exists() override { return false; }
  void Create() override {}
  void ShowStep() override {}
  IDockedPane *Pane() override { return nullptr; }

 private:
  IStudyRun &m_run;
};

class StudyWindowSeam : public ::testing::Test {
 protected:
  void SetUp() override { window = rig.Start(); }

  QAction *Act(const char *name) { return window->Action(QLatin1String(name)); }

  // The entry of the menu that shows the action, as a learner chooses it.
  void ChooseFromMenu(const char *menu, const char *name) {
    QMenu *shown = window->Menu(QLatin1String(menu));
    ASSERT_NE(shown, nullptr);
    for (QAction *entry : shown->actions())
      if (entry->objectName() == QLatin1String(name) && entry->isEnabled()) entry->trigger();
  }

  MainWindowRig rig;
  std::unique_ptr<TFmSvPlayer_Main> window;
  LeavingWaveform waveform;
};

TEST_F(StudyWindowSeam, ARegisteredWindowsCommandsRunByMenuAndHotKey) {
  const char *commands[] = {"ActWFormPagePre", "ActWFormPageNext", "ActWFormSectDec",
                            "ActShowWform_Opt"};
  for (const char *name : commands) EXPECT_FALSE(Act(name)->isEnabled()) << name;
  Join(*window, waveform);
  EXPECT_EQ(window->StudyWindows().Find<IWaveformServices>(), &waveform);
  for (const char *name : commands) EXPECT_TRUE(Act(name)->isEnabled()) << name;

  ChooseFromMenu("Mu_Wform_adv_Base", "ActWFormPageNext");
  EXPECT_EQ(waveform.pagesForward, 1);
  window->HotKeyPress(kPageBackKey);
  EXPECT_EQ(waveform.pagesBack, 1);

  window->StudyWindows().Unregister(waveform);
  EXPECT_EQ(window->StudyWindows().Find<IWaveformServices>(), nullptr);
  for (const char *name : commands) EXPECT_FALSE(Act(name)->isEnabled()) << name;
  ChooseFromMenu("Mu_Wform_adv_Base", "ActWFormPageNext");
  window->HotKeyPress(kPageBackKey);
  Act("ActWFormPageNext")->trigger();  // even when something triggers it directly
  EXPECT_EQ(waveform.pagesForward, 1);
  EXPECT_EQ(waveform.pagesBack, 1);
}

TEST_F(StudyWindowSeam, RegisteringTwiceOrAnotherWindowKeepsOneConnection) {
  Join(*window, waveform);
  Join(*window, waveform);
  window->HotKeyPress(kPageNextKey);
  EXPECT_EQ(waveform.pagesForward, 1);

  FakeWaveform second;
  Join(*window, second);
  window->HotKeyPress(kPageNextKey);
  EXPECT_EQ(waveform.pagesForward, 1);
  EXPECT_EQ(second.pagesForward, 1);
  // The first window leaving late does not take the second one's commands.
  window->StudyWindows().Unregister(waveform);
  EXPECT_EQ(window->StudyWindows().Find<IWaveformServices>(), &second);
  EXPECT_TRUE(Act("ActWFormPageNext")->isEnabled());
  window->StudyWindows().Unregister(second);
  window->StudyWindows().Unregister(second);
  EXPECT_FALSE(Act("ActWFormPageNext")->isEnabled());
  // Back again after leaving: one connection, as before.
  Join(*window, second);
  Act("ActWFormPageNext")->trigger();
  EXPECT_EQ(second.pagesForward, 2);
}

TEST_F(StudyWindowSeam, AWindowLeavingDuringItsCommandEndsItCleanly) {
  waveform.leaveDuring = true;
  Join(*window, waveform);
  window->HotKeyPress(kPageNextKey);
  EXPECT_EQ(waveform.pagesForward, 1);
  EXPECT_EQ(window->StudyWindows().Find<IWaveformServices>(), nullptr);
  EXPECT_FALSE(Act("ActWFormPageNext")->isEnabled());
  Act("ActWFormPageNext")->trigger();
  EXPECT_EQ(waveform.pagesForward, 1);
}

// The program's own flow (an open, the subtitle controls) turns a study
// command on only while its window is there; the rules keep applying after.
TEST_F(StudyWindowSeam, CommandsOfAbsentWindowsStayDisabled) {
  for (const char *name : {"ActShowSrtEditor", "ActShowSrtViewer", "Act_foloRead_AutoMode"}) {
    window->EnableCommand(name, true);
    EXPECT_FALSE(Act(name)->isEnabled()) << name;
  }
  window->EnableCommand("ActSubT_ShowHideSub", true);
  EXPECT_TRUE(Act("ActSubT_ShowHideSub")->isEnabled()) << "a command of the program's own";

  FakeViewer viewer(*window);
  window->StudyWindows().Register(viewer);
  EXPECT_FALSE(Act("ActShowSrtViewer")->isEnabled()) << "no main subtitle yet";
  window->EnableCommand("ActShowSrtViewer", true);
  EXPECT_TRUE(Act("ActShowSrtViewer")->isEnabled());
  window->RefreshStudyCommands();
  EXPECT_FALSE(Act("ActShowSrtViewer")->isEnabled()) << "its rule still holds";
}

// The favourite-folders pane joins at start-up: its command docks it into the
// left panel on first use, then hides and shows it.
TEST_F(StudyWindowSeam, TheFavouritesPaneJoinsAtStartUp) {
  ASSERT_NE(window->StudyWindows().Find<IFavouriteFoldersServices>(), nullptr);
  QAction *command = Act("ActShowFreqDir");
  EXPECT_TRUE(command->isEnabled());
  EXPECT_EQ(window->findChild<TFmFreqFolders *>(), nullptr) << "made on first use";
  window->HotKeyPress(THotkeysInfo::HotkeyIdBase + kFilesManagerKey);
  auto *pane = window->findChild<TFmFreqFolders *>();
  ASSERT_NE(pane, nullptr);
  EXPECT_TRUE(window->LayoutPanels()->PanelLeft->isAncestorOf(pane));
  EXPECT_FALSE(pane->isHidden());
  command->trigger();
  EXPECT_TRUE(pane->isHidden());
  EXPECT_FALSE(window->StudyWindows().Find<IFavouriteFoldersServices>()->PlayNextIfContinuous())
      << "no continuous play";
}

// A study window kept by the main window is freed before it, newest first,
// and unregisters while the main window's actions still exist.
class RecordingLink : public IStudyWindow {
 public:
  RecordingLink(TFmSvPlayer_Main &main, FakeWaveform &services, QStringList &log, QString name)
      : m_main(main), m_services(services), m_log(log), m_name(std::move(name)) {
    Join(m_main, m_services);
  }
  ~RecordingLink() override {
    m_log.append(m_name);
    m_main.StudyWindows().Unregister(m_services);
  }

 private:
  TFmSvPlayer_Main &m_main;
  FakeWaveform &m_services;
  QStringList &m_log;
  QString m_name;
};

TEST_F(StudyWindowSeam, KeptWindowsAreFreedNewestFirstBeforeTheMainWindow) {
  QStringList log;
  FakeWaveform first;
  FakeWaveform second;
  window->StudyWindows().Adopt(std::make_unique<RecordingLink>(*window, first, log, "first"));
  window->StudyWindows().Adopt(std::make_unique<RecordingLink>(*window, second, log, "second"));
  EXPECT_EQ(window->StudyWindows().Find<IWaveformServices>(), &second);
  window.reset();
  EXPECT_EQ(log, QStringList({"second", "first"}));
}

// A kind of study window the main window has never heard of joins through
// the seam alone: its command runs from the menu under its enable rule, its
// hot key runs its step, it hears the main window's events and may keep the
// program open.
class FlashcardWindow : public IStudyWindow {
 public:
  QList<TStudyCommand> Commands() override {
    return {{"ActCdRip", [this] { ++cardsShown; }, [this] { return deckLoaded; }}};
  }
  QList<TStudyHotkey> Hotkeys() override {
    return {TStudyHotkey::MakeStep(kInsertNoteKey, [this] { ++keySteps; })};
  }
  void LanguageChanged() override { ++languageChanges; }
  void ControlKeyUp() override { ++controlKeyUps; }
  bool QueryClose() override { return !keepOpen; }

  static constexpr qint16 kInsertNoteKey = 491;
  bool deckLoaded = false;
  bool keepOpen = true;
  int cardsShown = 0;
  int keySteps = 0;
  int languageChanges = 0;
  int controlKeyUps = 0;
};

TEST_F(StudyWindowSeam, ANewKindOfWindowJoinsWithoutTheMainWindowNamingIt) {
  FlashcardWindow cards;
  QAction *command = Act("ActCdRip");
  command->setVisible(true);
  window->StudyWindows().Register(cards);
  EXPECT_FALSE(command->isEnabled()) << "its rule: no deck yet";
  cards.deckLoaded = true;
  window->RefreshStudyCommands();
  ASSERT_TRUE(command->isEnabled());
  ChooseFromMenu("ActTopBaseTools", "ActCdRip");
  EXPECT_EQ(cards.cardsShown, 1);

  window->HotKeyPress(THotkeysInfo::HotkeyIdBase + FlashcardWindow::kInsertNoteKey);
  EXPECT_EQ(cards.keySteps, 1) << "the newest window's step takes the key";
  window->UiLanguage().SetUiLanguage(1);
  window->UiLanguage().SetUiLanguage(0);
  EXPECT_EQ(cards.languageChanges, 2);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
  QApplication::sendEvent(window.get(), &release);
  EXPECT_EQ(cards.controlKeyUps, 1);
  EXPECT_FALSE(window->close()) << "the window keeps the program open";

  window->StudyWindows().Unregister(cards);
  EXPECT_FALSE(command->isEnabled());
  command->trigger();
  window->HotKeyPress(THotkeysInfo::HotkeyIdBase + FlashcardWindow::kInsertNoteKey);
  EXPECT_EQ(cards.cardsShown, 1);
  EXPECT_EQ(cards.keySteps, 1);
  EXPECT_FALSE(window->StudyWindows().Windows().contains(&cards));
}

// A window's command rows name the interface modes that show them: a change
// of mode shows and hides them while the window is there, a window that joins
// later follows the mode already applied, and one that left is not touched.
class QuizWindow : public IStudyWindow {
 public:
  QList<TStudyCommand> Commands() override {
    return {{"ActCdRip", [] {}, {}, ProgTypeMask({3, 7})}};
  }
};

TEST_F(StudyWindowSeam, ANewKindOfWindowsCommandFollowsTheInterfaceMode) {
  QAction *command = Act("ActCdRip");
  command->setVisible(true);
  CurrentProgType = 5;
  window->ProgTypes().Apply(true);
  ASSERT_TRUE(command->isVisible()) << "the main window has no rule of its own for it";
  QuizWindow quiz;
  window->StudyWindows().Register(quiz);
  EXPECT_FALSE(command->isVisible()) << "joined in a mode that does not show it";
  for (quint8 mode : {3, 5, 7, 1}) {
    CurrentProgType = mode;
    window->ProgTypes().Apply(true);
    EXPECT_EQ(command->isVisible(), mode == 3 || mode == 7) << int(mode);
  }
  window->StudyWindows().Unregister(quiz);
  CurrentProgType = 7;
  window->ProgTypes().Apply(true);
  EXPECT_FALSE(command->isVisible()) << "left: the mode no longer decides";
}

// The study windows of the program declare the modes of their commands.
TEST(StudyWindowModes, EachWindowsCommandsShowInTheirModes) {
  MainWindowRig rig;
  auto window = rig.Start(true);
  const struct {
    const char *command;
    const char *visibleIn;  // modes as digits
  } rows[] = {
      {"ActShowWform_ctrl", "2467"},
      {"ActWform_Gen_Batch", "2467"},
      {"ActShowDict", "2467"},
      {"actdict_profileArticle", "7"},
      {"Act_subt2Srt", "1234567"},
      {"Act_subt2Srt_Multi", "23467"},
      {"Act_subt_Ansi2Uni", "23467"},
      {"Act_subt2Bilang", "23467"},
      {"Act_Subt_split_Bilang", "23467"},
      {"Act_subt2Script", "23467"},
      {"Act_Note_V150_toV200_Multi", "7"},
  };
  for (quint8 mode = 1; mode < 8; ++mode) {
    CurrentProgType = mode;
    window->ProgTypes().Apply(true);
    for (const auto &row : rows)
      EXPECT_EQ(window->Action(QLatin1String(row.command))->isVisible(),
                QByteArray(row.visibleIn).contains(char('0' + mode)))
          << row.command << " in mode " << int(mode);
  }
}

}  // namespace
