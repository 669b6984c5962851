/*
 * Finds, copies, lists and loads the hot-key tables of the learner and remembers which one is
 * current. At start-up the shipped tables are copied first, so that the default the current path
 * falls back to can exist; then the current table is loaded, completed from its shipped
 * counterpart, sorted and handed to the registry. Completion happens only in the grid. Problems
 * with the settings file are logged and treated as if no table were stored.
 */
#include "shell/hotkeys/HotkeyFiles.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

const QString kSetsSection = QStringLiteral("TFmHotKeyTb");
const QString kCurrentKey = QStringLiteral("FtbFfname");

// An unreadable settings file gives the same empty result as a missing entry, so
// CurrentHotkeyTable falls back to the default table in both cases.
QString storedCurrentTable() {
  try {
    return TUnicIniFile(SetsUniIniFile).ReadString(kSetsSection, kCurrentKey, QString());
  } catch (const EIniFileException &e) {
    qWarning().noquote() << e.message();
    return {};
  }
}

QString shippedTableFor(const QString &learnersTable) {
  const QString name = QFileInfo(learnersTable).fileName();
  // Only the bare name counts, not the folder: a table saved as "mine.Hkey" is completed from the
  // default one.
  const bool shipped = name.compare(kSimpleHkeyName, Qt::CaseInsensitive) == 0;
  return ShippedHotkeyFolder() + (shipped ? kSimpleHkeyName : kDefaultHkeyName);
}

QSet<QString> idsOf(const IBergGrid &grid) {
  QSet<QString> ids;
  for (int r = 0; r < grid.RowCount(); ++r)
    ids.insert(grid.CellText(r, Hkey::col_HKeyId).trimmed());
  return ids;
}

quint16 keyOf(const IBergGrid &grid, int row) {
  return VirtualKeys::TextToShortCut(grid.CellText(row, Hkey::col_Hkey));
}

QSet<quint16> keysOf(const IBergGrid &grid) {
  QSet<quint16> keys;
  // Key 0 stands for no key and stays out of the set; otherwise a shipped row without a key would
  // count as a clash.
  for (int r = 0; r < grid.RowCount(); ++r)
    if (const quint16 key = keyOf(grid, r)) keys.insert(key);
  return keys;
}

int lastRowNumber(const IBergGrid &grid) {
  int last = 0;
  // The highest number is taken, not the row count: rows numbered 1, 2 and 7 are continued with 8.
  // A cell that is no number counts as 0.
  for (int r = 0; r < grid.RowCount(); ++r)
    last = std::max(last, grid.CellText(r, Hkey::col_Id).toInt());
  return last;
}

// Appends row `from` of `shipped` to `grid` as row number `number`; a key the
// learner's rows already hold is left out.
void appendShippedRow(IBergGrid &grid, const IBergGrid &shipped, int from, int number,
                      const QSet<quint16> &learnersKeys) {
  const int row = grid.RowCount();
  grid.SetRowCount(row + 1);
  for (int c = 0; c < Hkey::kColumnCount; ++c) grid.SetCellText(row, c, shipped.CellText(from, c));
  grid.SetCellText(row, Hkey::col_Id, QString::number(number));
  // The clash test reads the shipped grid, so it doesn't depend on what was just written. On a
  // clash both the key text and its number are cleared, because readers of the table use either
  // one.
  if (!learnersKeys.contains(keyOf(shipped, from))) return;
  grid.SetCellText(row, Hkey::col_Hkey, QString());
  grid.SetCellText(row, Hkey::col_Hkey_int, QStringLiteral("0"));
}

}  // namespace

QString ShippedHotkeyFolder() { return ProgramDir + "system/hotkey/"; }

QString UserHotkeyFolder() {
  const QString folder = UserDir + "hotkey/";
  QDir().mkpath(folder);
  return folder;
}

void EnsureUserHotkeyFiles() {
  const QString folder = UserHotkeyFolder();
  for (const QString &name : {kDefaultHkeyName, kSimpleHkeyName}) {
    const QString copy = folder + name;
    if (QFileInfo::exists(copy) || !QFile::copy(ShippedHotkeyFolder() + name, copy)) continue;
    // The shipped file may be read-only; the learner's copy must not be.
    QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
  }
}

QStringList UserHotkeyTables() {
  QStringList names;
  const QFileInfoList files = QDir(UserHotkeyFolder()).entryInfoList(QDir::Files);
  for (const QFileInfo &file : files)
    if (file.suffix().compare(kHkeyExtension.mid(1), Qt::CaseInsensitive) == 0)
      names << file.fileName();
  std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    // Names that differ only in case get a fixed order from the exact comparison, since std::sort
    // doesn't keep equal elements in place.
    return c != 0 ? c < 0 : a < b;
  });
  return names;
}

bool LoadLearnersHotkeyTable(IBergGrid &grid, const QString &fileName) {
  if (!LoadHkeyTable(grid, fileName)) return false;
  THkeyGridRows shipped;
  // Completion is optional: without a readable shipped table the learner's own rows still count as
  // loaded.
  if (!LoadHkeyTable(shipped, shippedTableFor(fileName))) return true;
  shipped.Sort(Hkey::col_Id, true);
  // Both sets are taken before anything is appended, so added rows are checked against the
  // learner's rows only and not against each other.
  const QSet<QString> ids = idsOf(grid);
  const QSet<quint16> keys = keysOf(grid);
  int number = lastRowNumber(grid);
  grid.BeginUpdate();
  for (int r = 0; r < shipped.RowCount(); ++r)
    if (!ids.contains(shipped.CellText(r, Hkey::col_HKeyId).trimmed()))
      appendShippedRow(grid, shipped, r, ++number, keys);
  grid.EndUpdate();
  return true;
}

QString CurrentHotkeyTable() {
  const QString stored = storedCurrentTable();
  if (!stored.isEmpty() && QFileInfo(stored).isFile()) return stored;
  return UserHotkeyFolder() + kDefaultHkeyName;
}

void StoreCurrentHotkeyTable(const QString &path) {
  try {
    TUnicIniFile ini(SetsUniIniFile);
    ini.WriteString(kSetsSection, kCurrentKey, path);
    ini.UpdateFile();
  } catch (const EIniFileException &e) {
    qWarning().noquote() << e.message();
  }
}

QString SaveAsHotkeyPath(const QString &name, QString *error) {
  // The caller must pass a valid error pointer, as both refusals write through it.
  if (name.isEmpty()) {
    *error = "The table needs a name.";
    return {};
  }
  if (name.contains('/') || name.contains('\\')) {
    *error = "A table name can not hold \"/\" or \"\\\": " + name;
    return {};
  }
  return UserHotkeyFolder() + name + kHkeyExtension;
}

void BuildHotkeyTableSilently(THotkeysInfo &registry) {
  EnsureUserHotkeyFiles();
  THkeyGridRows grid;
  // The result isn't needed: a missing table, or one with a damaged row count, leaves the grid
  // empty and the registry is then filled from no rows.
  LoadLearnersHotkeyTable(grid, CurrentHotkeyTable());
  grid.Sort(Hkey::col_Id, true);
  // The old hot keys are released before their entries are replaced, and the new ones are
  // registered only once the entries are loaded.
  registry.ReleaseHotkeys();
  registry.LoadInfoFromGrid(grid);
  registry.RegisterHotkeys();
}
