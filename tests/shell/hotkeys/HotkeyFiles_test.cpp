#include "shell/hotkeys/HotkeyFiles.h"

#include "HotkeyRig.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(HotkeyFiles, MissingShippedTablesAreCopiedWritableAndKeptOnceThere) {
  HotkeyFolders folders;
  QFile::setPermissions(ProgramDir + "system/hotkey/default.Hkey", QFileDevice::ReadOwner);
  EnsureUserHotkeyFiles();
  const QString copy = folders.userTable("default.Hkey");
  EXPECT_EQ(FileBytes(copy), FileBytes(ShippedTable("default.Hkey")));
  EXPECT_TRUE(QFileInfo(copy).isWritable());
  EXPECT_TRUE(QFileInfo::exists(folders.userTable("simple_for_dictate.Hkey")));

  WriteTable(copy, {{61, "F1"}});
  const QByteArray learners = FileBytes(copy);
  EnsureUserHotkeyFiles();
  EXPECT_EQ(FileBytes(copy), learners);
}

TEST(HotkeyFiles, AMissingShippedTableIsSkipped) {
  HotkeyFolders folders;
  QFile::remove(ProgramDir + "system/hotkey/simple_for_dictate.Hkey");
  EnsureUserHotkeyFiles();
  EXPECT_TRUE(QFileInfo::exists(folders.userTable("default.Hkey")));
  EXPECT_FALSE(QFileInfo::exists(folders.userTable("simple_for_dictate.Hkey")));
}

TEST(HotkeyFiles, TablesAreTheHkeyFilesInAnyCaseSortedWithoutCase) {
  HotkeyFolders folders;
  UserHotkeyFolder();
  for (const char *name : {"b.HKEY", "A.hkey", "notes.txt", "c.Hkey.bak", "Zed.Hkey"})
    QFile(folders.userTable(name)).open(QIODevice::WriteOnly);
  EXPECT_EQ(UserHotkeyTables(), QStringList({"A.hkey", "b.HKEY", "Zed.Hkey"}));
}

TEST(HotkeyFiles, TheCurrentTableIsTheStoredOneWhileItExists) {
  HotkeyFolders folders;
  EXPECT_EQ(CurrentHotkeyTable(), folders.userTable("default.Hkey"));
  const QString mine = folders.userTable("mine.Hkey");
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
  EXPECT_EQ(registry.Count(), 111);
  EXPECT_EQ(registry.IdOfShortcut(VirtualKeys::scCtrl | 'O'), 211 + 1524);
  EXPECT_EQ(registry.RegisteredCount(), 111 - 32);  // the editor rows wait for the editor

  // A learner's table whose rows were saved in another order: row numbers rule.
  const QString mine = folders.userTable("mine.Hkey");
  WriteTable(mine, {{61, "F1"}, {62, "F1"}});
  {
    TUnicIniFile ini(mine);
    ini.WriteString("TFmHotKeyTb_gdvw1", "R_0_col_col_Id", "2");
    ini.WriteString("TFmHotKeyTb_gdvw1", "R_1_col_col_Id", "1");
  }
  StoreCurrentHotkeyTable(mine);
  BuildHotkeyTableSilently(registry);
  EXPECT_EQ(registry.IdOfShortcut(0x70), 62 + 1524);
}

TEST(HotkeyFiles, StartUpWithoutAnyTableLeavesAnEmptyRegistry) {
  HotkeyFolders folders;
  QFile::remove(ProgramDir + "system/hotkey/default.Hkey");
  THotkeysInfo registry;
  BuildHotkeyTableSilently(registry);
  EXPECT_EQ(registry.Count(), 0);
  EXPECT_EQ(registry.IdOfShortcut(0x70), -1);
  EXPECT_FALSE(QFileInfo::exists(folders.userTable("default.Hkey")));
}
