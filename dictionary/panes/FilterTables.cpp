/*
 * Manages the word lists a learner ticks as ignored or as the only ones to study. The shipped
 * lists are read from the program's "dict filter/" folder, while settings and merged tables are
 * written below the learner's own folder. ScanWordLists first brings the grid rows in line with
 * the list files; MergeFilterTables then joins the ticked lists of each check column into one
 * table file. Without a user folder the learner's paths are empty, and saving reports an error
 * instead of writing.
 */
#include "dictionary/panes/FilterTables.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/TWordTable.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kFileName = QStringLiteral("filename");
const QString kSettingsName = QStringLiteral("___dict filter setting.big5.ini");
const QString kSettingsTwin = QStringLiteral("___dict filter setting.big5_basicInfo.ini");

TDictGridRows::Column filterCol(const char *name, const char *header, int kind, bool visible,
                                int width) {
  return {QString::fromLatin1(name), QString::fromUtf8(header), kind, visible, width};
}

QStringList listFilesOf(const QString &folder) {
  QStringList files;
  ListFilesOfMask(folder + "*.txt", files);
  return files;
}

QString tableFolderName(bool professional) {
  return professional ? QStringLiteral("pro/") : QStringLiteral("simple/");
}

// A file below the learner's "dict filter/"; empty without a settings folder.
QString learnersFile(const QString &relative) {
  // An empty folder must give an empty path: the relative part alone would point into the current
  // working folder.
  const QString folder = LearnersFilterFolder();
  return folder.isEmpty() ? QString() : folder + relative;
}

bool saveTable(const QString &file, const QStringList &words, QString &error) {
  QString reason;
  // The tests run in order: an empty path stops before any folder is made, and the folder is made
  // before the save, since on a learner's first merge it may not exist yet.
  if (!file.isEmpty() && QDir().mkpath(FolderOf(file)) && SaveWideTextLines(file, words, &reason))
    return true;
  error = SaveErrorText(file, reason);
  return false;
}

}  // namespace

TDictGridRows NewFilterGridRows() {
  using R = TDictGridRows;
  return TDictGridRows({
      filterCol("select_forbid", "忽略", R::kCheckKind, true, 64),
      filterCol("select_only", "特定", R::kCheckKind, true, 30),
      filterCol("System", "系統", R::kTextKind, true, 60),
      filterCol("Class", "等級", R::kTextKind, true, 60),
      filterCol("filename", "檔名", R::kTextKind, true, 220),
      filterCol("description", "說明", R::kTextKind, true, 200),
      filterCol("recordShow", "recordshow", R::kTextKind, false, 40),
  });
}

QString FilterRootFolder() { return ProgramDir + "dict filter/"; }
QString LearnersFilterFolder() { return UserDir.isEmpty() ? QString() : UserDir + "dict filter/"; }
QString ForbiddenTableFile() { return learnersFile("system/forbidden.WdTb"); }
QString StudyOnlyTableFile() { return learnersFile("system/studyOnly.wdTb"); }

QString DefaultFilterTableFile() {
  return LearnersOrShipped(ForbiddenTableFile(), FilterRootFolder() + "system/forbidden.WdTb");
}

QString FilterTableFolder(bool professional) {
  return FilterRootFolder() + tableFolderName(professional);
}

// Gives the path of the learner's settings and, on first use, fills it from the shipped twin. A
// file that already exists is never copied over, so the learner's ticks stay. The path is returned
// even when there is no twin or the copy fails, so a caller may get the name of a file that does
// not exist.
QString FilterSettingsFile(bool professional) {
  const QString file = learnersFile(tableFolderName(professional) + kSettingsName);
  const QString twin = FilterTableFolder(professional) + kSettingsTwin;
  if (file.isEmpty() || QFileInfo::exists(file) || !QFileInfo::exists(twin) ||
      !QDir().mkpath(FolderOf(file)) || !QFile::copy(twin, file))
    return file;
  // The shipped file may be read-only; the learner's copy must not be.
  QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::WriteOwner);
  return file;
}

// Rows of known files are left alone and so keep their ticks; new files are appended with both
// boxes untouched. Names are compared exactly, so a file renamed only in case loses its old row
// and gets a new one.
void ScanWordLists(TDictGridRows &rows, const QString &tableFolder) {
  const QStringList files = listFilesOf(tableFolder);
  QStringList names;
  for (const QString &file : files) names.append(FileNameOf(file));
  for (const QString &name : names) {
    bool known = false;
    for (int r = 0; r < rows.RowCount() && !known; ++r) known = rows.Cell(r, kFileName) == name;
    if (known) continue;
    const int r = rows.AppendRow();
    rows.SetCell(r, kFileName, name);
    rows.SetCell(r, "recordShow", "1");
  }
  // Goes backwards so that a deleted row does not shift the rows still to be checked.
  for (int r = rows.RowCount() - 1; r >= 0; --r) {
    const bool present = names.contains(rows.Cell(r, kFileName));
    rows.SetCell(r, "recordShow", present ? "1" : "0");
    if (!present) rows.DeleteRow(r);
  }
}

// Takes the headword from the start of a list line: it ends at a "[", a tab or the first character
// above 255, so "abandon放棄" and "abandon\tv." both give "abandon". Blanks and accented letters up
// to 255, as in "café", stay inside. A line that begins with one of the ending characters gives an
// empty word, which the merge skips.
QString WordOfListLine(const QString &line) {
  const QString trimmed = line.trimmed();
  qsizetype end = 0;
  while (end < trimmed.size()) {
    const QChar c = trimmed[end];
    if (c == u'[' || c == u'\t' || c.unicode() > 255) break;
    ++end;
  }
  return trimmed.left(end);
}

// `column` names the check column to read, so one pass serves the ignored lists and another the
// study-only ones. The words carry the value 0, as only their spelling is used.
QStringList MergeTickedLists(const TDictGridRows &rows, const QString &column,
                             const QString &tableFolder) {
  TWordTable words;
  for (int r = 0; r < rows.RowCount(); ++r) {
    if (!rows.Checked(r, column)) continue;
    for (const QString &line : LoadTextLines(tableFolder + rows.Cell(r, kFileName))) {
      const QString word = WordOfListLine(line);
      if (!word.isEmpty()) words.Add(word, 0);
    }
  }
  return words.Words();
}

FilterMergeResult MergeFilterTables(const TDictGridRows &rows, const QString &tableFolder) {
  FilterMergeResult result;
  const QStringList ignored = MergeTickedLists(rows, "select_forbid", tableFolder);
  result.ignoredCount = int(ignored.size());
  // A failed save ends the merge here, before the study-only table is touched, so that file keeps
  // its earlier content.
  if (!saveTable(ForbiddenTableFile(), ignored, result.error)) return result;
  QStringList only = MergeTickedLists(rows, "select_only", tableFolder);
  result.studyOnlyCount = int(only.size());
  // An empty choice is saved as one line holding a blank. The count is taken before this line is
  // added, so it still reports 0 words.
  if (only.isEmpty()) only.append(QStringLiteral(" "));
  saveTable(StudyOnlyTableFile(), only, result.error);
  return result;
}
