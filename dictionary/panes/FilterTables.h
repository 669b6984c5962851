#pragma once

#include "dictionary/panes/TDictGridRows.h"

#include <QString>
#include <QStringList>

// The word filter's tables below "dict filter/" in the program folder: the
// word lists of a table folder ("pro/" or "simple/"), the rows that say which
// lists are ignored or studied only, and the two tables merged from them in
// "system/" that the dictionary set filters with.

inline const QString kFilterGridSection = QStringLiteral("FmDict_FilterTb_setgdvw1");

// The filter dialog's grid columns (gdvw1).
TDictGridRows NewFilterGridRows();

QString FilterRootFolder();
QString FilterSystemFolder();
// "system/forbidden.WdTb" and "system/studyOnly.wdTb".
QString ForbiddenTableFile();
QString StudyOnlyTableFile();
// "pro/" for the professional tables, else "simple/".
QString FilterTableFolder(bool professional);
// The rows' settings file of a table folder, copied from its "_basicInfo"
// twin when missing.
QString FilterSettingsFile(const QString &tableFolder);

// Appends a row for each ".txt" list of the folder that has none, and deletes
// the rows whose list is gone.
void ScanWordLists(TDictGridRows &rows, const QString &tableFolder);

// The word of a word-list line: the trimmed line up to the first "[", tab or
// character above 255.
QString WordOfListLine(const QString &line);

// The words of the lists ticked in `column`, sorted without case, each once.
QStringList MergeTickedLists(const TDictGridRows &rows, const QString &column,
                             const QString &tableFolder);

struct FilterMergeResult {
  int ignoredCount = 0;
  int studyOnlyCount = 0;
  QString error;  // the failed save's message; empty on success
};
// Writes the ignore table from the "忽略" lists and the study-only table from
// the "特定" lists (UTF-16LE with a mark); an empty study-only table holds one
// blank line.
FilterMergeResult MergeFilterTables(const TDictGridRows &rows, const QString &tableFolder);
