/*
 * Checks where the start-up window places itself, what its title shows, how the debug switch and
 * the on-top flag affect it, and then the line log of the debug window. Prepare takes a stored
 * rectangle and fixes the geometry, so each case uses a fresh window. The log part collects lines
 * in memory and dumps them only on Button1Click, with both possible target folders redirected to
 * temporary ones.
 */
#include "foundation/ProgramPaths.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TFmProg_open.h"

#include "support/EnvGuard.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(StartupWindow, TakesTheMainWindowsPlaceOrTheDefault) {
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  TFmProg_open probe;
  probe.Prepare({});
  // The title's width depends on the font in use, so it is measured on a probe window. A stored
  // width of 40 is less than that, and the window then becomes titleWidth + 30 wide while its
  // left, top and height stay as stored.
  const int titleWidth = probe.Lbtitle->width();
  struct Row {
    const char *name;
    QRect stored;
    QRect expected;
  } rows[] = {
      {"nothing stored",
       {},
       {(screen.width() - 656) / 2 - 150, (screen.height() - 501) / 2, 956, 501}},
      {"a stored place", {60, 70, 800, 400}, {60, 70, 800, 400}},
      {"narrower than the title", {60, 70, 40, 300}, {60, 70, titleWidth + 30, 300}},
      {"left 0 still counts as stored", {0, 0, 700, 300}, {0, 0, 700, 300}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TFmProg_open window;
    window.Prepare(row.stored);
    EXPECT_EQ(window.geometry(), row.expected);
    EXPECT_EQ(window.Lbtitle->text(), "  Sonvera  2.89  ");
    EXPECT_FALSE(window.Lbtitle->isHidden());
    EXPECT_EQ(window.Lbtitle->x(), (window.width() - window.Lbtitle->width()) / 2);
    EXPECT_EQ(window.Lbtitle->y(), (window.height() - window.Lbtitle->height()) / 2);
  }
}

TEST(StartupWindow, ShrinksWithTheDebugSwitchAndStaysInPlaceOnTop) {
  TFmProg_open debug(nullptr, true);
  EXPECT_EQ(debug.size(), QSize(10, 5));

  TFmProg_open window;
  window.Prepare({100, 120, 700, 300});
  window.SetStayOnTop(true);
  EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(window.geometry(), QRect(100, 120, 700, 300));
  window.SetStayOnTop(false);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST(DebugLog, CollectsOnlyWithTheSwitchOn) {
  TFmDebug off;
  off.Trace("fileopen0");
  off.Log("timerMain");
  EXPECT_TRUE(off.Lines.isEmpty());
  EXPECT_TRUE(off.mo1->toPlainText().isEmpty());
  EXPECT_TRUE(off.isHidden());
  EXPECT_EQ(off.property("tag").toInt(), 999);

  TFmDebug on(nullptr, true);
  on.Trace("fileopen0");
  on.Log("timerMain");
  // Trace reaches both the memo and Lines, Log only Lines, which keeps the order of the calls.
  EXPECT_EQ(on.mo1->toPlainText(), "fileopen0");
  EXPECT_EQ(on.Lines, (QByteArrayList{"fileopen0", "timerMain"}));

  // The dump goes to the learner's cache folder, none to the program folder.
  QTemporaryDir program, cache;
  const EnvGuard cacheHome("XDG_CACHE_HOME", cache.path().toUtf8());
  // ProgramDir is global. It is put back straight after the dump, before the ASSERT below, which
  // would leave the test at once on failure and keep the temporary path for later tests.
  const QString saved = ProgramDir;
  ProgramDir = program.path() + "/";
  on.Button1Click();
  ProgramDir = saved;
  EXPECT_EQ(QDir(program.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
  QFile file(cache.filePath("Sonvera/__dbg.txt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "fileopen0\r\ntimerMain\r\n");
}

}  // namespace
