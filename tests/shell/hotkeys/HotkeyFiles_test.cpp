/*
 * Follows a learner's hotkey tables from the shipped files to the registry used at start-up. Every
 * test creates HotkeyFolders first, because the functions under test find their files through path
 * globals that it points at temporary folders. Shipped tables are copied into the learner's folder
 * once, the settings name the current one, and start-up loads that one into the registry. A table
 * older than the shipped one is completed in memory while its file stays as it was.
 */
#include "shell/hotkeys/HotkeyFiles.h"

#include "HotkeyRig.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>

TEST(HotkeyFiles, MissingShippedTablesAreCopiedWritableAndKeptOnceThere) {
  HotkeyFolders folders;
  // Copying a file with QFile also copies its permissions, so a read-only source shows whether the
  // learner's copy is made writable afterwards.
  QFile::setPermissions(ProgramDir + "system/hotkey/default.Hkey", QFileDevice::ReadOwner);
  EnsureUserHotkeyFiles();
  const QString copy = folders.userTable("default.Hkey");
  EXPECT_EQ(FileBytes(copy), FileBytes(ShippedTable("default.Hkey")));
  EXPECT_TRUE(QFileInfo(copy).isWritable());
  EXPECT_TRUE(QFileInfo::exists(folders.userTable("simple_for_dictate.Hkey")));

  // Replaces the copy with a table of different content, so that a second run that copied again
  // would be noticed.
  WriteTable(copy, {{61, "F1"}});
  const QByteArray learners = FileBytes(copy);
  EnsureUserHotkeyFiles();
  EXPECT_EQ(FileBytes(copy), learners);
}

TEST(HotkeyFiles, AMissingShippedTableIsSkipped) {
  HotkeyFolders folders;
  // Only one of the two tables is removed, to show that its absence does not keep the other from
  // being copied.
  QFile::remove(ProgramDir + "system/hotkey/simple_for_dictate.Hkey");
  EnsureUserHotkeyFiles();
  EXPECT_TRUE(QFileInfo::exists(folders.userTable("default.Hkey")));
  EXPECT_FALSE(QFileInfo::exists(folders.userTable("simple_for_dictate.Hkey")));
}

TEST(HotkeyFiles, TablesAreTheHkeyFilesInAnyCaseSortedWithoutCase) {
  HotkeyFolders folders;
  // Called only for its effect: the rig does not create the learner's folder, and the files below
  // cannot be opened for writing without it.
  UserHotkeyFolder();
  for (const char *name : {"b.HKEY", "A.hkey", "notes.txt", "c.Hkey.bak", "Zed.Hkey"})
    QFile(folders.userTable(name)).open(QIODevice::WriteOnly);
  // Sorting with regard to case would put "Zed" before "b". The name ending in ".bak" is left out
  // because the extension has to come last.
  EXPECT_EQ(UserHotkeyTables(), QStringList({"A.hkey", "b.HKEY", "Zed.Hkey"}));
}

TEST(HotkeyFiles, TheCurrentTableIsTheStoredOneWhileItExists) {
  HotkeyFolders folders;
  EXPECT_EQ(CurrentHotkeyTable(), folders.userTable("default.Hkey"));
  const QString mine = folders.userTable("mine.Hkey");
  // The name is stored before the file exists. Until the file is there the default table is
  // answered, but the stored name is kept and takes effect once the table is written.
  StoreCurrentHotkeyTable(mine);
  EXPECT_EQ(TUnicIniFile(SetsUniIniFile).ReadString("TFmHotKeyTb", "FtbFfname", ""), mine);
  EXPECT_EQ(CurrentHotkeyTable(), folders.userTable("default.Hkey"));  // not there yet
  WriteTable(mine, {{61, "F1"}});
  EXPECT_EQ(CurrentHotkeyTable(), mine);
}

TEST(HotkeyFiles, SaveAsNamesStayInsideTheLearnersFolder) {
  HotkeyFolders folders;
  struct Row {
    const char *name;
    bool accepted;
  } rows[] = {{"mine", true},     {"my table", true}, {"", false},
              {"../mine", false}, {"a/b", false},     {"..\\mine", false}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QString error;
    // Either a path comes back and the error stays empty, or the reverse. Both kinds of slash are
    // refused, even in "a/b", which would not leave the folder.
    const QString path = SaveAsHotkeyPath(row.name, &error);
    EXPECT_EQ(path.isEmpty(), !row.accepted);
    EXPECT_EQ(error.isEmpty(), row.accepted);
    if (row.accepted) {
      EXPECT_EQ(path, folders.userTable(QString(row.name) + ".Hkey"));
    }
  }
}

TEST(HotkeyFiles, StartUpAppliesTheCurrentTableInRowNumberOrder) {
  HotkeyFolders folders;
  FakeHotkeyHost host;
  THotkeysInfo registry;
  registry.SetHost(&host);
  BuildHotkeyTableSilently(registry);
  THkeyGridRows shipped;
  ASSERT_TRUE(LoadHkeyTable(shipped, ShippedTable("default.Hkey")));
  // Counts the rows for the whole program, each true comparison adding 1. The registry holds all
  // rows, but only these are expected to be registered at start-up.
  int wholeProgram = 0;
  for (int r = 0; r < shipped.RowCount(); ++r)
    wholeProgram += shipped.CellText(r, Hkey::col_appareaStr) == "prog";
  EXPECT_EQ(registry.Count(), shipped.RowCount());
  EXPECT_EQ(registry.IdOfShortcut(VirtualKeys::scCtrl | 'O'), 211 + 1524);
  EXPECT_EQ(registry.RegisteredCount(), wholeProgram);  // the editor rows wait for the editor

  // A learner's table whose rows were saved in another order: row numbers rule.
  const QString mine = folders.userTable("mine.Hkey");
  // Both commands want F1, so the order in which the rows are applied decides who gets it.
  // Swapping the row numbers puts 62 first, and F1 must answer 62 + 1524 = 1586.
  WriteTable(mine, {{61, "F1"}, {62, "F1"}});
  {
    // The inner block ends the life of the ini object before the table is read again.
    TUnicIniFile ini(mine);
    ini.WriteString("TFmHotKeyTb_gdvw1", "R_0_col_col_Id", "2");
    ini.WriteString("TFmHotKeyTb_gdvw1", "R_1_col_col_Id", "1");
  }
  StoreCurrentHotkeyTable(mine);
  // The same registry is built a second time, so what it held from the default table must give way
  // to the new one.
  BuildHotkeyTableSilently(registry);
  EXPECT_EQ(registry.IdOfShortcut(0x70), 62 + 1524);
}

namespace {

// The learner's copy of a shipped table from before the commands `added` came:
// without their rows, and with one key of the learner's own.
void WriteOlderTable(const QString &shipped, const QString &path, const QSet<int> &added,
                     int ownRow, const QString &ownKey) {
  // Copies the shipped table row by row, leaving out the ids in `added`, so each kept row goes to
  // the next free place. `ownRow` is compared with the command id and is not a row index.
  THkeyGridRows all, older;
  ASSERT_TRUE(LoadHkeyTable(all, ShippedTable(shipped)));
  for (int r = 0; r < all.RowCount(); ++r) {
    const int id = all.CellText(r, Hkey::col_HKeyId).toInt();
    if (added.contains(id)) continue;
    const int row = older.RowCount();
    older.SetRowCount(row + 1);
    for (int c = 0; c < Hkey::kColumnCount; ++c) older.SetCellText(row, c, all.CellText(r, c));
    if (id == ownRow) older.SetCellText(row, Hkey::col_Hkey, ownKey);
  }
  // Closes the gaps in the row numbers and works out the value of the learner's key, which was set
  // as text only.
  RenumberRows(older);
  ASSERT_TRUE(SaveHkeyTable(older, path));
}

// The answer for an absent command differs from the empty text of a command without a key, so the
// tests can tell the two apart.
QString keyOfId(const THkeyGridRows &grid, int id) {
  for (int r = 0; r < grid.RowCount(); ++r)
    if (grid.CellText(r, Hkey::col_HKeyId).toInt() == id) return grid.CellText(r, Hkey::col_Hkey);
  return QStringLiteral("no row");
}

}  // namespace

// Commands 61 and 983 came after the learner's table was made, and the learner
// gave 61's default key to command 62. When the table loads, the two rows come
// from the shipped table of the same name (a table of the learner's own name
// from the default one) with their default keys, after the learner's rows;
// the key the learner gave away stays theirs, and their file is not written.
TEST(HotkeyFiles, ALearnersOlderTableGainsTheNewCommandsWithTheirDefaultKeys) {
  HotkeyFolders folders;
  EnsureUserHotkeyFiles();
  const struct {
    const char *learners;
    const char *shipped;
    const char *key983;
  } rows[] = {{"default.Hkey", "default.Hkey", "Ctrl+Alt+R"},
              {"simple_for_dictate.Hkey", "simple_for_dictate.Hkey", ""},  // no keys from 800
              {"mine.Hkey", "default.Hkey", "Ctrl+Alt+R"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.learners);
    const QString path = folders.userTable(row.learners);
    WriteOlderTable(row.shipped, path, {61, 983}, 62, "Ctrl+Q");
    const QByteArray before = FileBytes(path);
    THkeyGridRows grid;
    ASSERT_TRUE(LoadLearnersHotkeyTable(grid, path));
    EXPECT_EQ(grid.RowCount(), ShippedRowCount());
    // The key depends on the shipped table the row was taken from: the dictation table has no keys
    // from id 800 on, so 983 arrives there without one.
    EXPECT_EQ(keyOfId(grid, 983), row.key983);
    EXPECT_EQ(keyOfId(grid, 61), "") << "Ctrl+Q is the learner's key of 62 now";
    EXPECT_EQ(keyOfId(grid, 62), "Ctrl+Q");
    // Numbering must run on through the two added rows without a gap or a repeat.
    for (int r = 0; r < grid.RowCount(); ++r)
      EXPECT_EQ(grid.CellText(r, Hkey::col_Id), QString::number(r + 1));
    EXPECT_EQ(grid.CellText(grid.RowCount() - 2, Hkey::col_HKeyId), "61");
    EXPECT_EQ(grid.CellText(grid.RowCount() - 1, Hkey::col_HKeyId), "983");
    EXPECT_EQ(FileBytes(path), before);
  }

  // At start-up the registry answers the new command's key and the learner's own.
  FakeHotkeyHost host;
  THotkeysInfo registry;
  registry.SetHost(&host);
  // The first pass of the loop left an older table under this name, so start-up has to add the
  // missing commands by itself for 983 to be found.
  StoreCurrentHotkeyTable(folders.userTable("default.Hkey"));
  BuildHotkeyTableSilently(registry);
  EXPECT_EQ(registry.IdOfShortcut(VirtualKeys::scCtrl | VirtualKeys::scAlt | 'R'), 983 + 1524);
  EXPECT_EQ(registry.IdOfShortcut(VirtualKeys::scCtrl | 'Q'), 62 + 1524);
}

TEST(HotkeyFiles, StartUpWithoutAnyTableLeavesAnEmptyRegistry) {
  HotkeyFolders folders;
  // The dictation table is still shipped, but it must not stand in for the missing default one. No
  // host is set either, and building has to cope with that.
  QFile::remove(ProgramDir + "system/hotkey/default.Hkey");
  THotkeysInfo registry;
  BuildHotkeyTableSilently(registry);
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(registry.IdOfShortcut(0x70), -1);
  EXPECT_FALSE(QFileInfo::exists(folders.userTable("default.Hkey")));
}
