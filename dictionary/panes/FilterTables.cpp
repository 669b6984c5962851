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

bool saveTable(const QString &file, const QStringList &words, QString &error) {
  QDir().mkpath(FolderOf(file));
  QString reason;
  if (SaveWideTextLines(file, words, &reason)) return true;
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
QString FilterSystemFolder() { return FilterRootFolder() + "system/"; }
QString ForbiddenTableFile() { return FilterSystemFolder() + "forbidden.WdTb"; }
QString StudyOnlyTableFile() { return FilterSystemFolder() + "studyOnly.wdTb"; }

QString FilterTableFolder(bool professional) {
  return FilterRootFolder() + (professional ? "pro/" : "simple/");
}

QString FilterSettingsFile(const QString &tableFolder) {
  const QString file = tableFolder + kSettingsName;
  if (!QFileInfo::exists(file) && QFileInfo::exists(tableFolder + kSettingsTwin))
    QFile::copy(tableFolder + kSettingsTwin, file);
  return file;
}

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
  for (int r = rows.RowCount() - 1; r >= 0; --r) {
    const bool present = names.contains(rows.Cell(r, kFileName));
    rows.SetCell(r, "recordShow", present ? "1" : "0");
    if (!present) rows.DeleteRow(r);
  }
}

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
  if (!saveTable(ForbiddenTableFile(), ignored, result.error)) return result;
  QStringList only = MergeTickedLists(rows, "select_only", tableFolder);
  result.studyOnlyCount = int(only.size());
  if (only.isEmpty()) only.append(QStringLiteral(" "));
  saveTable(StudyOnlyTableFile(), only, result.error);
  return result;
}
