#include "MainWindowRig.h"

#include "platform/panels/TAlignPanel.h"
#include "shell/favourites/TFmFreqFolders.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/main_window/IStudyWindowLink.h"
#include "shell/main_window/ISubtitleViewerServices.h"
#include "shell/subtitle_manager/TSubManager.h"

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
    if (leaveDuring) main->UnregisterStudyWindow(*this);
  }

  TFmSvPlayer_Main *main = nullptr;
  bool leaveDuring = false;
};

class FakeViewer : public ISubtitleViewerServices {
 public:
  bool Exists() override { return false; }
  void Create() override {}
  void ShowStep() override {}
  IDockedPane *Pane() override { return nullptr; }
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
  window->RegisterStudyWindow(waveform);
  EXPECT_EQ(window->Services().Waveform, &waveform);
  for (const char *name : commands) EXPECT_TRUE(Act(name)->isEnabled()) << name;

  ChooseFromMenu("Mu_Wform_adv_Base", "ActWFormPageNext");
  EXPECT_EQ(waveform.pagesForward, 1);
  window->HotKeyPress(kPageBackKey);
  EXPECT_EQ(waveform.pagesBack, 1);

  window->UnregisterStudyWindow(waveform);
  EXPECT_EQ(window->Services().Waveform, nullptr);
  for (const char *name : commands) EXPECT_FALSE(Act(name)->isEnabled()) << name;
  ChooseFromMenu("Mu_Wform_adv_Base", "ActWFormPageNext");
  window->HotKeyPress(kPageBackKey);
  Act("ActWFormPageNext")->trigger();  // even when something triggers it directly
  EXPECT_EQ(waveform.pagesForward, 1);
  EXPECT_EQ(waveform.pagesBack, 1);
}

TEST_F(StudyWindowSeam, RegisteringTwiceOrAnotherWindowKeepsOneConnection) {
  window->RegisterStudyWindow(waveform);
  window->RegisterStudyWindow(waveform);
  window->HotKeyPress(kPageNextKey);
  EXPECT_EQ(waveform.pagesForward, 1);

  FakeWaveform second;
  window->RegisterStudyWindow(second);
  window->HotKeyPress(kPageNextKey);
  EXPECT_EQ(waveform.pagesForward, 1);
  EXPECT_EQ(second.pagesForward, 1);
  // The first window leaving late does not take the second one's commands.
  window->UnregisterStudyWindow(waveform);
  EXPECT_EQ(window->Services().Waveform, &second);
  EXPECT_TRUE(Act("ActWFormPageNext")->isEnabled());
  window->UnregisterStudyWindow(second);
  window->UnregisterStudyWindow(second);
  EXPECT_FALSE(Act("ActWFormPageNext")->isEnabled());
  // Back again after leaving: one connection, as before.
  window->RegisterStudyWindow(second);
  Act("ActWFormPageNext")->trigger();
  EXPECT_EQ(second.pagesForward, 2);
}

TEST_F(StudyWindowSeam, AWindowLeavingDuringItsCommandEndsItCleanly) {
  waveform.main = window.get();
  waveform.leaveDuring = true;
  window->RegisterStudyWindow(waveform);
  window->HotKeyPress(kPageNextKey);
  EXPECT_EQ(waveform.pagesForward, 1);
  EXPECT_EQ(window->Services().Waveform, nullptr);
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

  ::MainSubtLoaded = false;  // no main subtitle (an earlier test may have left one)
  FakeViewer viewer;
  window->RegisterStudyWindow(viewer);
  EXPECT_FALSE(Act("ActShowSrtViewer")->isEnabled()) << "no main subtitle yet";
  window->EnableCommand("ActShowSrtViewer", true);
  EXPECT_TRUE(Act("ActShowSrtViewer")->isEnabled());
  window->RefreshStudyCommands();
  EXPECT_FALSE(Act("ActShowSrtViewer")->isEnabled()) << "its rule still holds";
}

// The favourite-folders pane joins at start-up: its command docks it into the
// left panel on first use, then hides and shows it.
TEST_F(StudyWindowSeam, TheFavouritesPaneJoinsAtStartUp) {
  ASSERT_NE(window->Services().Favourites, nullptr);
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
  EXPECT_FALSE(window->FreqFoldersBusy()) << "no continuous play";
}

// A study window kept by the main window is freed before it, newest first,
// and unregisters while the main window's actions still exist.
class RecordingLink : public IStudyWindowLink {
 public:
  RecordingLink(TFmSvPlayer_Main &main, FakeWaveform &services, QStringList &log, QString name)
      : m_main(main), m_services(services), m_log(log), m_name(std::move(name)) {
    m_main.RegisterStudyWindow(m_services);
  }
  ~RecordingLink() override {
    m_log.append(m_name);
    m_main.UnregisterStudyWindow(m_services);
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
  window->AdoptStudyWindow(std::make_unique<RecordingLink>(*window, first, log, "first"));
  window->AdoptStudyWindow(std::make_unique<RecordingLink>(*window, second, log, "second"));
  EXPECT_EQ(window->Services().Waveform, &second);
  window.reset();
  EXPECT_EQ(log, QStringList({"second", "first"}));
}

}  // namespace
