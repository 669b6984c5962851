#include "shell/hotkeys/HotkeyFiles.h"

#include "foundation/ProgramPaths.h"
#include "foundation/TUnicIniFile.h"
#include "shell/hotkeys/HkeyTable.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kSetsSection = QStringLiteral("TFmHotKeyTb");
const QString kCurrentKey = QStringLiteral("FtbFfname");

QString storedCurrentTable() {
  try {
    return TUnicIniFile(SetsUniIniFile).ReadString(kSetsSection, kCurrentKey, QString());
  } catch (const EIniFileException &e) {
    qWarning().noquote() << e.message();
    return {};
  }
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
    return c != 0 ? c < 0 : a < b;
  });
  return names;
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
  LoadHkeyTable(grid, CurrentHotkeyTable());
  grid.Sort(Hkey::col_Id, true);
  registry.ReleaseHotkeys();
  registry.LoadInfoFromGrid(grid);
  registry.RegisterHotkeys();
}
