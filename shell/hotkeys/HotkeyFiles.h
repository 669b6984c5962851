#pragma once

#include <QString>
#include <QStringList>

class IBergGrid;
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

// Loads a learner's table (LoadHkeyTable) and adds the commands it lacks: the
// rows of the shipped table of the same name (else "default.Hkey") whose ids
// it has no row for, after its own rows and numbered on from them. So a
// command added to the program after the learner's table was made has its
// default key, unless the learner's table gives that key to a command of its
// own. Their rows stay as they are; the file is not written. False, with no
// rows added, when the table itself can't be loaded.
bool LoadLearnersHotkeyTable(IBergGrid &grid, const QString &fileName);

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
