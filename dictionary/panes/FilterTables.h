#pragma once

#include "dictionary/panes/TDictGridRows.h"

#include <QString>
#include <QStringList>

// The word filter's tables. The word lists ship in "dict filter/" of the
// program folder ("pro/" or "simple/"); the learner's choices, the rows that
// say which lists are ignored or studied only and the two tables merged from
// them ("system/"), live in "dict filter/" of the learner's settings folder.
// Until the learner merges a table of their own, the shipped ignore table (the
// easy words) is the filter.

inline const QString kFilterGridSection = QStringLiteral("FmDict_FilterTb_setgdvw1");

// The filter dialog's grid columns (gdvw1).
TDictGridRows NewFilterGridRows();

// "dict filter/" of the program folder, and of the learner's settings folder.
QString FilterRootFolder();
QString LearnersFilterFolder();
// The learner's "system/forbidden.WdTb" and "system/studyOnly.wdTb" (the merge
// writes them).
QString ForbiddenTableFile();
QString StudyOnlyTableFile();
// The filter of a learner who has chosen none: their own ignore table, else the shipped one.
QString DefaultFilterTableFile();
// The shipped word lists: "pro/" for the professional tables, else "simple/".
QString FilterTableFolder(bool professional);
// The learner's rows of a table folder ("___dict filter setting.big5.ini"),
// copied from the shipped "_basicInfo" twin when the learner has none.
QString FilterSettingsFile(bool professional);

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
