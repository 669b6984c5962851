#pragma once

#include <QString>
#include <QStringList>

class THotkeysInfo;

// Where the hot-key tables live: the shipped ones in the program folder's
// "system/hotkey/", the learner's in the settings folder's "hotkey/". Built on
// the paths of ProgramPaths.h.

inline const QString kDefaultHkeyName = QStringLiteral("default.Hkey");
inline const QString kSimpleHkeyName = QStringLiteral("simple_for_dictate.Hkey");
inline const QString kHkeyExtension = QStringLiteral(".Hkey");

QString ShippedHotkeyFolder();
QString UserHotkeyFolder();  // made when missing

// Copies each shipped table missing from the learner's folder, writable by the
// learner; copies that fail are skipped.
void EnsureUserHotkeyFiles();
// Bare file names in the learner's folder whose extension is ".hkey" in any
// case, sorted without case.
QStringList UserHotkeyTables();

// The table named in "sets_uni.ini" [TFmHotKeyTb] "FtbFfname" when that file
// exists, else "default.Hkey" in the learner's folder.
QString CurrentHotkeyTable();
void StoreCurrentHotkeyTable(const QString &path);

// The learner's table a "Save as" of `name` writes: `name` + ".Hkey" in the
// learner's folder. Empty, with the reason in `error`, when the name is empty
// or holds a path separator.
QString SaveAsHotkeyPath(const QString &name, QString *error);

// Start-up: loads the current table, in the window's row order, into the
// registry and registers it.
void BuildHotkeyTableSilently(THotkeysInfo &registry);
