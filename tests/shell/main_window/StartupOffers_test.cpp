/*
 * Runs the start-up offers against fakes and checks what they open, ask, write and store. A test
 * sets the stored start count, the last program path and the learner's answer, calls Run, then
 * reads the fakes and the desktop folder. Program and desktop are temporary folders, so real
 * shortcut files are written without touching the user's own desktop.
 */
#include "shell/main_window/StartupOffers.h"

#include "shell/main_window/DesktopShortcut.h"
#include "shell/main_window/IMainWindowStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

struct FakeStore : IMainWindowStore {
  bool HasSettings() override { return settings; }
  int StartCount() override { return count; }
  void SetStartCount(int value) override { count = value; }
  QString LastProgramPath() override { return lastPath; }
  void SetLastProgramPath(const QString &path) override { lastPath = path; }
  bool settings = true;
  int count = 0;
  QString lastPath;
};

struct FakeUi : IStartupOfferUi {
  // Gives the same answer to every question in a run; the recorded texts tell which offer was
  // made.
  bool AskYesNo(const QString &question) override {
    questions << question;
    return yes;
  }
  void OpenDocument(const QString &file) override { opened << file; }
  void Tell(const QString &message) override { told << message; }
  bool yes = true;
  QStringList questions, opened, told;
};

struct OffersRig {
  OffersRig() {
    // The folders end in a slash because file names are appended to them directly.
    paths.ProgramDir = program.path() + '/';
    paths.ProgramFile = paths.ProgramDir + "sonvera";
    paths.DesktopFolder = desktop.path() + '/';
  }
  QString Shortcut() const { return paths.DesktopFolder + kDesktopShortcutName; }
  void AddHelp() {
    QDir().mkpath(paths.ProgramDir + "help");
    QFile help(paths.ProgramDir + "help/FastInHand.htm");
    // A failed assertion here only leaves AddHelp; the test that called it goes on.
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  }
  void Run() { RunStartupOffers(store, ui, paths); }

  QTemporaryDir program, desktop;
  TStartupOfferPaths paths;
  FakeStore store;
  FakeUi ui;
};

}  // namespace

TEST(StartupOffers, FirstStartOpensTheQuickStartHelpOnce) {
  OffersRig rig;
  rig.AddHelp();
  rig.Run();
  EXPECT_EQ(rig.ui.opened, QStringList{rig.paths.ProgramDir + "help/FastInHand.htm"});
  EXPECT_EQ(rig.store.count, 1);
  // The second run starts with a count of 1, so the help stays closed and only the count rises, to
  // 2.
  rig.Run();
  EXPECT_EQ(rig.ui.opened.size(), 1);
  EXPECT_EQ(rig.store.count, 2);
}

TEST(StartupOffers, MissingHelpIsSkippedAndTheCountStillRises) {
  OffersRig rig;
  rig.Run();
  EXPECT_TRUE(rig.ui.opened.isEmpty());
  EXPECT_EQ(rig.store.count, 1);
}

TEST(StartupOffers, ShortcutOfferFollowsTheProgramFolder) {
  struct Row {
    const char *name;
    bool sameFolderAsLastTime;
    const char *existingTarget;  // nullptr: no shortcut on the desktop
    bool yes;
    QStringList questions;
    const char *targetAfter;  // nullptr: no shortcut; "" the program file
  } rows[] = {
      {"first start, created", false, nullptr, true, {ShortcutCreateQuestion()}, ""},
      {"first start, declined", false, nullptr, false, {ShortcutCreateQuestion()}, nullptr},
      {"same folder as last time: nothing asked", true, nullptr, true, {}, nullptr},
      {"moved program, shortcut elsewhere, changed",
       false,
       "/old/sonvera",
       true,
       {ShortcutChangeQuestion()},
       ""},
      {"moved program, declined",
       false,
       "/old/sonvera",
       false,
       {ShortcutChangeQuestion()},
       "/old/sonvera"},
      {"shortcut already right", false, "", true, {}, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    OffersRig rig;
    // Every row has five starts behind it, even those named "first start": what brings the
    // question is the stored folder differing from the current one.
    rig.store.count = 5;
    rig.store.lastPath = row.sameFolderAsLastTime ? rig.paths.ProgramDir : "/old/";
    rig.ui.yes = row.yes;
    if (row.existingTarget) {
      // The program file lies in a temporary folder made anew for each row, so the table can only
      // mark it and the real path is filled in here.
      const QString target = *row.existingTarget ? row.existingTarget : rig.paths.ProgramFile;
      ASSERT_TRUE(WriteDesktopShortcut(rig.Shortcut(), target));
    }
    rig.Run();
    EXPECT_EQ(rig.ui.questions, row.questions);
    // The folder is stored after a refusal too, so the next start from it counts as "same folder
    // as last time" and asks nothing.
    EXPECT_EQ(rig.store.lastPath, rig.paths.ProgramDir);
    if (!row.targetAfter) {
      EXPECT_FALSE(QFile::exists(rig.Shortcut()));
    } else {
      const QString expected = *row.targetAfter ? row.targetAfter : rig.paths.ProgramFile;
      EXPECT_EQ(ShortcutTarget(rig.Shortcut()), expected);
    }
  }
}

TEST(StartupOffers, ShortcutThatCannotBeWrittenIsReported) {
  OffersRig rig;
  // Nothing can be created under /proc, even by root, so the accepted offer fails at the write.
  rig.paths.DesktopFolder = "/proc/no-desktop/";
  rig.Run();
  ASSERT_EQ(rig.ui.told.size(), 1);
  EXPECT_TRUE(rig.ui.told[0].contains("/proc/no-desktop/Sonvera.desktop"));
}

TEST(StartupOffers, NothingWithoutStoredSettings) {
  OffersRig rig;
  // Help is present and the answer would be yes, so only the missing settings can hold the offers
  // back; the count must stay at 0 too.
  rig.AddHelp();
  rig.store.settings = false;
  rig.Run();
  EXPECT_TRUE(rig.ui.opened.isEmpty());
  EXPECT_TRUE(rig.ui.questions.isEmpty());
  EXPECT_EQ(rig.store.count, 0);
  EXPECT_FALSE(QFile::exists(rig.Shortcut()));
}
