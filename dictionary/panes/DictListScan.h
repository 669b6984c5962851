#pragma once

#include "dictionary/panes/TDictGridRows.h"

#include <QString>
#include <QStringList>

// The dictionary manager's rows: one per StarDict dictionary found below the
// dictionary folder, in the learner's order of use, with the header's book
// name, version and word count, and whether the set can use it.

// The manager's grid columns (gd1).
TDictGridRows NewDictGridRows();

// "dict/" in the program folder, searched for dictionaries.
QString DictFolder();
// Where the desktop's StarDict dictionaries are installed (Debian's packages
// put them in "/usr/share/stardict/dic/"); tests point it at a folder of theirs.
extern QString SystemStarDictFolder;
// The folders searched for dictionaries: the options' own folder when it
// exists, else the program's "dict/" and the desktop's StarDict folder.
QStringList DictFolders(const QString &userDictPath,
                        const QString &systemFolder = SystemStarDictFolder);
// The rows are the learner's choice: kept in the learner's settings folder. A
// copy in the program's "dict/" folder is only read, while the learner has
// made no choice of their own.
QString DictSettingsFile();
QString UserDictSettingsFile();
inline const QString kDictGridSection = QStringLiteral("FmDict_dics_setgd1");
// The file holding the learner's choice, else the program folder's; empty
// while there is none.
QString StoredDictSettingsFile();
// Saves the rows in the learner's settings folder; false (with the message of
// the failed save) when they could not be written.
bool SaveDictRows(TDictGridRows &rows, QString *error);
// The only dictionary that is ticked by itself when it is the only one found.
inline const QString kCedictReverseName = QStringLiteral("CEDICT_Reverse漢英辭典_反向");

// Brings the rows up to date with the dictionaries below `root` (sub-folders
// included): a ".ifo" with a ".idx" and a ".dict.dz" or ".dict" beside it gets
// a row (unticked) when it has none; rows whose files are gone are deleted.
// Paths are matched by their exact spelling first, else without case.
void ScanDictionaries(TDictGridRows &rows, const QString &root);
// The same over several roots at once (a row is kept when any root holds it).
void ScanDictionaries(TDictGridRows &rows, const QStringList &roots);

// While the learner has made no choice, every dictionary found is used: ticks
// every row the set can use.
void TickUsableRows(TDictGridRows &rows);

// The full paths of the ticked rows, in row order.
QStringList CheckedDictFiles(const TDictGridRows &rows);
