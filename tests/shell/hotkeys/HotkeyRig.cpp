/*
 * Holds the helpers shared by the hotkey tests: access to the shipped tables, small tables built
 * from row descriptions, and temporary folders behind the path globals. FillTable prepares a grid
 * and WriteTable saves such a grid to a file. HotkeyFolders has to live as long as the code that
 * uses the redirected paths.
 */
#include "HotkeyRig.h"

#include "foundation/ProgramPaths.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// Uses the folder fixed at build time and not ProgramDir, so it still names the original after a
// test has redirected ProgramDir and deleted or locked its own copy.
QString ShippedTable(const QString &name) {
  return QStringLiteral(SONVERA_PROGRAM_DIR) + "/system/hotkey/" + name;
}

int ShippedRowCount() {
  THkeyGridRows grid;
  LoadHkeyTable(grid, ShippedTable("default.Hkey"));
  return grid.RowCount();
}

QByteArray FileBytes(const QString &path) {
  QFile f(path);
  // A file that cannot be opened gives the same empty result as an empty file.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void FillTable(THkeyGridRows &grid, const std::vector<HkeyRowSpec> &rows) {
  grid.SetRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < grid.RowCount(); ++r) {
    const HkeyRowSpec &row = rows[r];
    grid.SetCellText(r, Hkey::col_HKeyId, QString::number(row.id));
    grid.SetCellText(r, Hkey::col_IdStr, "[-Act" + QString::number(row.id) + "-]");
    grid.SetCellText(r, Hkey::col_Hkey, row.key);
    grid.SetCellText(r, Hkey::col_appareaStr, row.area);
    grid.SetCellText(r, Hkey::col_funName,
                     row.funName.isEmpty() ? "command " + QString::number(row.id) : row.funName);
  }
  // Fills in the row numbers and key values, which the loop leaves out.
  RenumberRows(grid);
}

void WriteTable(const QString &path, const std::vector<HkeyRowSpec> &rows) {
  THkeyGridRows grid;
  FillTable(grid, rows);
  // A failure ends only this helper, and the calling test carries on.
  ASSERT_TRUE(SaveHkeyTable(grid, path));
}

HotkeyFolders::HotkeyFolders()
    : savedProgramDir_(ProgramDir), savedUserDir_(UserDir), savedSetsUni_(SetsUniIniFile) {
  // The closing slash is needed because paths are formed by simply joining strings.
  ProgramDir = program.path() + '/';
  UserDir = user.path() + '/';
  SetsUniIniFile = UserDir + "sets_uni.ini";
  // Copying does not create folders, so this must come before the loop.
  QDir().mkpath(ProgramDir + "system/hotkey");
  for (const char *name : {"default.Hkey", "simple_for_dictate.Hkey"})
    QFile::copy(ShippedTable(name), ProgramDir + "system/hotkey/" + name);
}

HotkeyFolders::~HotkeyFolders() {
  // The globals are restored before the temporary folders, being members, are deleted.
  ProgramDir = savedProgramDir_;
  UserDir = savedUserDir_;
  SetsUniIniFile = savedSetsUni_;
}

QString HotkeyFolders::userTable(const QString &name) const { return UserDir + "hotkey/" + name; }
