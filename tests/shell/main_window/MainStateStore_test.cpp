/*
 * Checks the store that keeps the main window's state in an ini file, and the function that brings
 * a stored window rectangle back onto a screen. State is either saved by one store and loaded by
 * another, or written by hand as a damaged file and then loaded. ProfileStore::forget has to come
 * between writing and reading, so that the next store takes its values from the disk. Variables
 * passed to a load are first filled with values other than the expected ones where a load that
 * changes nothing could otherwise pass.
 */
#include "shell/main_window/MainFormRect.h"
#include "shell/main_window/TMainStateStore.h"

#include "platform/win/ProfileStore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QTemporaryDir>

namespace {

class MainStateStoreTest : public ::testing::Test {
 protected:
  // Writes the settings file as the program keeps it (UTF-16LE with its mark).
  void WriteIni(const QString &text) {
    // Drops what ProfileStore holds for this path, so a test can write several files in a row and
    // each is read anew.
    ProfileStore::forget(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QByteArray bytes("\xFF\xFE", 2);
    // Two bytes for each UTF-16 unit, the low one first, whatever the machine's own byte order:
    // U+4E2D becomes 2D 4E.
    for (QChar c : text) {
      bytes.append(char(c.unicode() & 0xFF));
      bytes.append(char(c.unicode() >> 8));
    }
    file.write(bytes);
  }
  // With false as the second argument HasSettings answers false even beside a readable file, so
  // the test of HasSettings makes its own stores.
  TMainStateStore Store() { return TMainStateStore(path, false); }

  QTemporaryDir dir;
  // Uses dir, so it must be declared after it. The file itself doesn't exist until a test writes
  // it.
  QString path = dir.filePath(QStringLiteral("sets_uni.ini"));
};

TEST_F(MainStateStoreTest, MissingFileGivesDesignDefaultsAndTheSavedStateComesBack) {
  TMainStateStore store = Store();
  store.SetStartCount(7);
  int codePage = 950;
  quint8 mode = 8;
  // The flag picks the direction: false loads, true saves. A load without a file still returns
  // true and sets the defaults, so the 7 above becomes 0 and the code page 950 becomes 0.
  EXPECT_TRUE(store.SaveLoadInstallInfo(false));
  EXPECT_EQ(store.StartCount(), 0);
  EXPECT_TRUE(store.SaveLoadMainVariables(false, codePage, mode));
  EXPECT_EQ(codePage, 0);
  EXPECT_EQ(mode, 8);
  EXPECT_TRUE(store.LoadMainFormRect().isNull());
  std::array<bool, 3> checks{};
  // False tells the caller that no choice was ever stored, which three unchecked languages alone
  // would not.
  EXPECT_FALSE(store.LoadUILanguageChoice(checks));
  EXPECT_TRUE(store.LoadListBoxItems(QStringLiteral("FmSvPlayer_Main_lbReopen")).isEmpty());
  // Saving the variables and start data needs the file; the state creates it.
  EXPECT_FALSE(store.SaveLoadMainVariables(true, codePage, mode));
  EXPECT_FALSE(QFile::exists(path));

  QList<int> com(TMainStateStore::kComItemCount, 1);
  // One value unlike the others, in the middle of the list, shows up an item that is moved or cut
  // down to 0 or 1.
  com[12] = 4;
  // This save creates the file, so it has to come before the start data and the variables, whose
  // saves are expected to succeed only now.
  ASSERT_TRUE(store.SaveComItems(com));
  ASSERT_TRUE(store.SaveMainFormRect(QRect(120, 80, 900, 600)));
  ASSERT_TRUE(store.SaveUILanguageChoice({false, true, false}));
  store.SetStartCount(3);
  store.SetLastProgramPath(QStringLiteral("/opt/Sonvera 2/"));
  ASSERT_TRUE(store.SaveLoadInstallInfo(true));
  codePage = 936;
  mode = 3;
  ASSERT_TRUE(store.SaveLoadMainVariables(true, codePage, mode));
  const QStringList recent = {QStringLiteral("/m/a b.mp3"), QStringLiteral("/m/中文.mkv")};
  ASSERT_TRUE(store.SaveListBoxItems(QStringLiteral("FmSvPlayer_Main_lbReopen"), recent));
  // Flush first, then forget: the values must be in the file before the held copy is dropped, or
  // the second store would have nothing to read.
  ASSERT_TRUE(store.Flush());
  ProfileStore::forget(path);

  TMainStateStore again = Store();
  QList<int> loaded(TMainStateStore::kComItemCount, 0);
  again.LoadComItems(loaded);
  EXPECT_EQ(loaded, com);
  EXPECT_EQ(again.LoadMainFormRect(), QRect(120, 80, 900, 600));
  checks = {};
  EXPECT_TRUE(again.LoadUILanguageChoice(checks));
  EXPECT_EQ(checks, (std::array<bool, 3>{false, true, false}));
  again.SaveLoadInstallInfo(false);
  EXPECT_EQ(again.StartCount(), 3);
  EXPECT_EQ(again.LastProgramPath(), QStringLiteral("/opt/Sonvera 2/"));
  codePage = 0;
  mode = 8;
  again.SaveLoadMainVariables(false, codePage, mode);
  EXPECT_EQ(codePage, 936);
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(again.LoadListBoxItems(QStringLiteral("FmSvPlayer_Main_lbReopen")), recent);
  // A shorter list leaves no stale items behind.
  ASSERT_TRUE(again.SaveListBoxItems(QStringLiteral("FmSvPlayer_Main_lbReopen"), {recent[1]}));
  EXPECT_EQ(again.LoadListBoxItems(QStringLiteral("FmSvPlayer_Main_lbReopen")),
            QStringList{recent[1]});
}

// The numbers are left, top, width and height. With a left above 0, small values are raised, left
// and top to 50 and the sizes to 200: 5!5!10!10 gives 50, 50, 200, 200, and 100!100! has no sizes
// and gets 200 by 200. With left 0 nothing is raised, so 0!0!0!0 has no size and loads as an empty
// QRect. A negative or huge width refuses the whole rectangle instead of being trimmed.
TEST_F(MainStateStoreTest, StoredRectangleIsRaisedOrTakenOrRefusedWhenDamaged) {
  struct Row {
    const char *stored;
    QRect expected;
  } rows[] = {
      {"5!5!10!10", QRect(50, 50, 200, 200)},
      {"5!300!10!900", QRect(50, 300, 200, 900)},
      {"0!0!300!250", QRect(0, 0, 300, 250)},  // left 0: taken as stored
      {"0!0!0!0", QRect()},
      {"x!7!y!", QRect()},  // non-numbers read as 0
      {"100!100!-640!480", QRect()},
      {"100!100!99999999!480", QRect()},
      {"100!100!", QRect(100, 100, 200, 200)},
  };
  for (const Row &row : rows) {
    WriteIni(QStringLiteral("[Player_main_Size]\r\nsl_Act=%1\r\n").arg(row.stored));
    EXPECT_EQ(Store().LoadMainFormRect(), row.expected) << row.stored;
  }
}

TEST_F(MainStateStoreTest, DamagedListsReadWhatIsThereAndZeroTheRest) {
  WriteIni(QStringLiteral(
      "[Player_main_Com]\r\nsl_Act=1!1!abc!1!1\r\n"
      "[TFmSvPlayer_Main_Varible]\r\nsl_Varible=936!99999999999\r\n"
      "[TFmSvPlayer_Main]\r\nInstall_1stopenC=-4\r\n"
      "[FmSvPlayer_Main_lbReopen]\r\nitemcount=100000000\r\nitem0=/a.mp3\r\nitem1=/b.mp3\r\n"
      "[Player_main_Com_lang]\r\nsl_Act=1\r\n"));
  TMainStateStore store = Store();
  // Starts as all ones, so each 0 expected below must have been written by the load: "abc" at
  // index 2 and everything after the five stored items.
  QList<int> com(TMainStateStore::kComItemCount, 1);
  store.LoadComItems(com);
  QList<int> expected(TMainStateStore::kComItemCount, 0);
  expected[0] = expected[1] = expected[3] = expected[4] = 1;
  EXPECT_EQ(com, expected);
  int codePage = 0;
  quint8 mode = 8;
  store.SaveLoadMainVariables(false, codePage, mode);
  EXPECT_EQ(codePage, 936);
  EXPECT_EQ(mode, 0);  // too large to be a number: missing
  store.SaveLoadInstallInfo(false);
  EXPECT_EQ(store.StartCount(), -4);
  // The count claims 100000000 items but only two are there, so reading has to end at the first
  // missing one and not trust the count.
  EXPECT_EQ(store.LoadListBoxItems(QStringLiteral("FmSvPlayer_Main_lbReopen")),
            (QStringList{"/a.mp3", "/b.mp3"}));
  // All true at first: the single stored 1 sets the first, and the two that are missing must be
  // cleared.
  std::array<bool, 3> checks{true, true, true};
  EXPECT_TRUE(store.LoadUILanguageChoice(checks));
  EXPECT_EQ(checks, (std::array<bool, 3>{true, false, false}));
  // A missing key keeps the current values, a missing mode included.
  WriteIni(QStringLiteral("[Other]\r\nk=1\r\n"));
  com.fill(1);
  Store().LoadComItems(com);
  EXPECT_EQ(com, QList<int>(TMainStateStore::kComItemCount, 1));
  // The variables go in as 936 and 6 and both come out as 0, while the com items above keep what
  // the caller passed. Without any file, in the first test, a mode of 8 stayed 8.
  mode = 6;
  Store().SaveLoadMainVariables(false, codePage, mode);
  EXPECT_EQ(codePage, 0);
  EXPECT_EQ(mode, 0);
}

// Settings that exist but can't be read say nothing of earlier starts: the
// first-start offers (quick-start help, desktop shortcut) wait for a file the
// program can read, instead of coming again at every start. (A socket file:
// root, who runs the tests here, reads a file of mode 000.)
TEST_F(MainStateStoreTest, UnreadableSettingsOfferNothing) {
  EXPECT_TRUE(TMainStateStore(path, true).HasSettings()) << "no file yet";
  WriteIni(QStringLiteral("[TFmSvPlayer_Main]\r\nInstall_1stopenC=2\r\n"));
  EXPECT_TRUE(TMainStateStore(path, true).HasSettings());
  EXPECT_FALSE(TMainStateStore(path, false).HasSettings());
  const QString unreadable = dir.filePath(QStringLiteral("unreadable/sets_uni.ini"));
  ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("unreadable"))));
  // Listening creates the socket file, which can't be opened for reading like a plain file. The
  // folder must exist first, and the server must live until the check, since closing it removes
  // the file.
  QLocalServer socket;
  ASSERT_TRUE(socket.listen(unreadable));
  EXPECT_FALSE(TMainStateStore(unreadable, true).HasSettings());
}

TEST(MainFormRect, RectangleOffEveryScreenMovesOntoThePrimaryWorkArea) {
  const QList<QRect> oneScreen = {QRect(0, 0, 1920, 1080)};
  // 40 pixels shorter than the screen, so a rectangle fitted to the screen instead of the work
  // area would fail the checks below.
  const QRect work(0, 0, 1920, 1040);
  const QRect away = MendOffScreenRect(QRect(5000, 100, 800, 600), oneScreen, work);
  EXPECT_TRUE(work.contains(away));
  EXPECT_EQ(away.size(), QSize(800, 600));
  // Larger than the work area: shrunk to it.
  EXPECT_EQ(MendOffScreenRect(QRect(-9000, 50, 4000, 3000), oneScreen, work), work);
  // Partly on a screen, on a second screen, or not stored: left alone.
  EXPECT_EQ(MendOffScreenRect(QRect(1800, 50, 800, 600), oneScreen, work),
            QRect(1800, 50, 800, 600));
  // The rectangle at 2500 lies wholly on the second screen (1920 to 3199). The one at 1800 above
  // shows just 120 columns on its only screen, and that is enough to be left alone.
  const QList<QRect> twoScreens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
  EXPECT_EQ(MendOffScreenRect(QRect(2500, 50, 600, 400), twoScreens, work),
            QRect(2500, 50, 600, 400));
  // A null rectangle means that no place was stored. It touches no screen either, but must stay
  // null and not be turned into a real place.
  EXPECT_TRUE(MendOffScreenRect(QRect(), oneScreen, work).isNull());
}

}  // namespace
