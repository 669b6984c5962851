/*
 * Keeps the dictionary manager's rows in step with the files on disk and finds where those rows
 * are stored. A scan collects the dictionaries below the given roots, appends rows for new ones,
 * matches each row to a found file and finally deletes the rows left without one. The full path in
 * "filename_full" ties a row to its dictionary, and the helpers compare it exactly before they
 * ignore case. Existing rows are changed in place, so the learner's order and ticks survive a
 * scan.
 */
#include "dictionary/panes/DictListScan.h"

#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/TStarDicLib.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TIniBergGd.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kDictSettingsName = QStringLiteral("___dict setting.big5.txt");
const QString kSelect = QStringLiteral("select");
const QString kFullName = QStringLiteral("filename_full");
const QString kRecordShow = QStringLiteral("recordShow");

TDictGridRows::Column col(const char *name, const char *header, int kind = TDictGridRows::kTextKind,
                          bool visible = true, int width = 80) {
  return {QString::fromLatin1(name), QString::fromUtf8(header), kind, visible, width};
}

// A dictionary is listed when its index and its data sit beside the header.
bool isDictionary(const QString &ifo) {
  const QString folder = FolderOf(ifo);
  const QString base = FileNameOf(WithoutExt(ifo));
  if (FindFileInFolder(folder, base + ".idx").isEmpty()) return false;
  return !FindFileInFolder(folder, base + ".dict.dz").isEmpty() ||
         !FindFileInFolder(folder, base + ".dict").isEmpty();
}

bool rowWithPath(const TDictGridRows &rows, const QString &path) {
  for (int r = 0; r < rows.RowCount(); ++r)
    if (rows.Cell(r, kFullName) == path) return true;
  return false;
}

// The found dictionary a row stands for: its own spelling, else one differing
// only in case that no row holds as spelled (the files were renamed).
int foundIndexOf(const TDictGridRows &rows, int row, const QStringList &found) {
  // With "/d/A.ifo" in the row and only "/d/a.ifo" found, the row takes the found file. If another
  // row already has "/d/a.ifo" as spelled, that file belongs to it and this row gets -1, so two
  // rows never end up claiming one dictionary through case alone.
  const QString path = rows.Cell(row, kFullName);
  const int exact = int(found.indexOf(path));
  if (exact >= 0) return exact;
  for (int i = 0; i < found.size(); ++i)
    if (found[i].compare(path, Qt::CaseInsensitive) == 0 && !rowWithPath(rows, found[i])) return i;
  return -1;
}

// A row whose path differs only in case counts as holding `path` only when its own file is gone,
// which means a rename. Where both spellings exist as files, as a case-sensitive file system
// allows, they are two dictionaries and the new one needs its own row.
bool rowHolds(const TDictGridRows &rows, const QString &path) {
  if (rowWithPath(rows, path)) return true;
  for (int r = 0; r < rows.RowCount(); ++r)
    if (rows.Cell(r, kFullName).compare(path, Qt::CaseInsensitive) == 0 &&
        !QFileInfo::exists(rows.Cell(r, kFullName)))
      return true;
  return false;
}

// A header that cannot be used still gets a row, with "issupport" at "N", no name and a count of
// 0, so the learner sees the dictionary listed. TickUsableRows later goes by that "Y" or "N".
void appendRow(TDictGridRows &rows, const QString &ifo) {
  TStarDicLib header;
  header.Open(ifo, false);
  const bool valid = header.IsValid();
  const int r = rows.AppendRow();
  rows.SetCell(r, "filename", FileNameOf(ifo));
  rows.SetCell(r, kFullName, ifo);
  rows.SetChecked(r, kSelect, false);
  rows.SetCell(r, kRecordShow, "1");
  rows.SetCell(r, "recNo", "1");
  rows.SetCell(r, "showOrder", "1000");
  rows.SetCell(r, "dicName", valid ? header.BookName() : QString());
  rows.SetCell(r, "Version", valid ? header.Version() : QString());
  rows.SetCell(r, "wordCount", QString::number(valid ? std::max(header.WordCount(), 0) : 0));
  rows.SetCell(r, "issupport", valid ? "Y" : "N");
}

}  // namespace

TDictGridRows NewDictGridRows() {
  using R = TDictGridRows;
  return TDictGridRows({
      col("select", "啟用", R::kCheckKind, true, 44),
      col("issupport", "支持", R::kTextKind, true, 60),
      col("wordCount", "字數", R::kTextKind, true, 70),
      col("dicName", "詞典名稱", R::kTextKind, true, 200),
      col("Version", "版本", R::kTextKind, true, 60),
      col("filename", "檔名", R::kTextKind, true, 160),
      col("filename_full", "完整檔名", R::kTextKind, true, 300),
      col("description", "說明", R::kTextKind, false),
      col("recordShow", "recordshow", R::kTextKind, false),
      col("showOrder", "showorder", R::kTextKind, false),
      col("recNo", "recNo", R::kTextKind, false),
  });
}

QString DictFolder() { return ProgramDir + "dict/"; }

QString DictSettingsFile() { return DictFolder() + kDictSettingsName; }

QString UserDictSettingsFile() {
  return UserDir.isEmpty() ? QString() : UserDir + kDictSettingsName;
}

QString StoredDictSettingsFile() {
  // The chosen path may name a file that does not exist, so it is checked here and callers can
  // take an empty result as "nothing stored".
  const QString stored = LearnersOrShipped(UserDictSettingsFile(), DictSettingsFile());
  return QFileInfo(stored).isFile() ? stored : QString();
}

// A variable and not a constant: as the default argument of DictFolders it is read anew at each
// call, so a changed value works from the next call on.
QString SystemStarDictFolder = QStringLiteral("/usr/share/stardict/dic/");

QStringList DictFolders(const QString &userDictPath, const QString &systemFolder) {
  if (!userDictPath.isEmpty() && QFileInfo(userDictPath).isDir()) return {userDictPath};
  QStringList folders{DictFolder()};
  if (!systemFolder.isEmpty() && QFileInfo(systemFolder).isDir()) folders << systemFolder;
  return folders;
}

bool SaveDictRows(TDictGridRows &rows, QString *error) {
  // Without a user folder the path is empty and nothing is written; the error then names the bare
  // settings file, as there is no full path to show.
  const QString file = UserDictSettingsFile();
  QString reason;
  if (!file.isEmpty() && GridSaveRowsToIni(rows, kDictGridSection, file, true, false, &reason))
    return true;
  if (error) *error = SaveErrorText(file.isEmpty() ? kDictSettingsName : file, reason);
  return false;
}

void ScanDictionaries(TDictGridRows &rows, const QString &root) {
  ScanDictionaries(rows, QStringList{root});
}

// New rows are added before any are matched or deleted, so a renamed dictionary is recognised by
// its old row instead of losing it. Roots may overlap: a file met a second time already has its
// row and adds no other.
void ScanDictionaries(TDictGridRows &rows, const QStringList &roots) {
  QStringList files;
  for (const QString &root : roots) FindFilesRecursive(WithSlash(root) + "*.ifo", files, true);
  QStringList found;
  for (const QString &file : files) {
    // Rows are matched by comparing path strings, so each path is brought to one form before it is
    // compared or stored.
    const QString ifo = QDir::cleanPath(file);
    if (!ifo.endsWith(".ifo", Qt::CaseInsensitive) || !isDictionary(ifo)) continue;
    found.append(ifo);
    if (!rowHolds(rows, ifo)) appendRow(rows, ifo);
  }
  for (int r = 0; r < rows.RowCount(); ++r) {
    rows.SetCell(r, "recNo", QString::number(r));
    const int at = foundIndexOf(rows, r, found);
    const bool present = at >= 0;
    // The dictionary was renamed in case only: the row takes over the new spelling in both file
    // cells and keeps its tick and place.
    if (present && rows.Cell(r, kFullName) != found[at]) {
      rows.SetCell(r, kFullName, found[at]);
      rows.SetCell(r, "filename", FileNameOf(found[at]));
    }
    rows.SetCell(r, kRecordShow, present ? "1" : "0");
    if (!present) rows.SetCell(r, "showOrder", "1000");
  }
  // Runs from the last row to the first, because deleting a row moves those below it up and a
  // forward loop would skip the next one.
  for (int r = rows.RowCount() - 1; r >= 0; --r)
    if (rows.Cell(r, kRecordShow) == "0") rows.DeleteRow(r);
  // Judged after the deletions, so rows of vanished dictionaries do not count against this one
  // being alone.
  if (rows.RowCount() == 1 &&
      rows.Cell(0, "dicName").compare(kCedictReverseName, Qt::CaseInsensitive) == 0)
    rows.SetChecked(0, kSelect, true);
}

void TickUsableRows(TDictGridRows &rows) {
  for (int r = 0; r < rows.RowCount(); ++r)
    if (rows.Cell(r, "issupport") == "Y") rows.SetChecked(r, kSelect, true);
}

QStringList CheckedDictFiles(const TDictGridRows &rows) {
  QStringList files;
  for (int r = 0; r < rows.RowCount(); ++r)
    if (rows.Checked(r, kSelect)) files.append(rows.Cell(r, kFullName));
  return files;
}
