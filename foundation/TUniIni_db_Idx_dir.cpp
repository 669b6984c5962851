/*
 * Gives each folder a lasting number that index keys use in place of the folder path. Loading
 * expands the front-coded file, splits each line into folder and code, and sorts the result if
 * needed. Lookups are binary searches, so folders_ must stay sorted by the same plain string
 * comparison everywhere. An unknown folder is inserted and the whole table written again, unless
 * saves are being held.
 */
#include "foundation/TUniIni_db_Idx_dir.h"

#include "foundation/FileUtils.h"
#include "foundation/TTntstringlist_diff.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kLongCodeMark = QStringLiteral("//");

QString normalizedFolder(const QString &folder) {
  QString clean = QDir::cleanPath(folder);
  // A cleaned path ends in '/' only when it is a root, so "/" becomes an empty folder and "C:/"
  // becomes "c:".
  if (clean.endsWith('/')) clean.chop(1);
  return clean.toLower();
}

bool allDigits(QStringView text) {
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

auto lowerBound(std::vector<std::pair<QString, int>> &folders, const QString &folder) {
  return std::lower_bound(folders.begin(), folders.end(), folder,
                          [](const auto &entry, const QString &key) { return entry.first < key; });
}

}  // namespace

QString TUniIni_db_Idx_dir::CodeText(int code) {
  return QString::number(code).rightJustified(4, '0');
}

QString TUniIni_db_Idx_dir::TableLine(const QString &folder, int code) {
  // Code 12 for "c:/a" gives "c:/a0012"; code 12345 gives "c:/a//12345". Without the mark, the
  // reader would take 2345 as the code and leave the 1 on the folder.
  return code < kShortCodeLimit ? folder + CodeText(code) : folder + kLongCodeMark + CodeText(code);
}

bool TUniIni_db_Idx_dir::SplitTableLine(const QString &line, QString *folder, int *code) {
  const int mark = int(line.lastIndexOf(kLongCodeMark));
  // Accepts the long form only with five or more digits after the mark; other lines are read as a
  // folder and four characters of code.
  if (mark >= 0 && line.size() - mark - 2 > 4 && allDigits(QStringView(line).mid(mark + 2))) {
    bool ok = false;
    *code = line.mid(mark + 2).toInt(&ok);
    *folder = line.left(mark);
    return ok;
  }
  if (line.size() < 4) return false;
  *folder = line.left(line.size() - 4);
  // INT_MAX marks a code that isn't four digits. The loader leaves it out of the highest code,
  // where adding one would overflow.
  const QStringView digits = QStringView(line).right(4);
  *code = allDigits(digits) ? digits.toInt() : INT_MAX;
  return true;
}

void TUniIni_db_Idx_dir::LoadFolderTable(const QString &fileName) {
  fileName_ = fileName;
  folders_.clear();
  nextCode_ = 0;
  if (!SettingsFileExists(fileName)) return;
  TTntstringlist_diff table;
  table.Lines = LoadWideSettingsFile(fileName).split(QStringLiteral("\r\n"));
  while (!table.Lines.isEmpty() && table.Lines.last().isEmpty()) table.Lines.removeLast();
  bool damaged = false;
  table.Transcode(true, &damaged);
  if (damaged) qWarning().noquote() << "folder table" << fileName << "has damaged lines";
  // Three folders with 7 as their highest code make the next code max(3, 8) = 8.
  int highest = -1;
  for (const QString &line : std::as_const(table.Lines)) {
    QString folder;
    int code = 0;
    if (!SplitTableLine(line, &folder, &code)) continue;
    folders_.emplace_back(folder, code);
    if (code != INT_MAX) highest = std::max(highest, code);
  }
  // A table written in sorted order stays as it is; a damaged one is put right.
  if (!std::is_sorted(folders_.begin(), folders_.end()))
    std::stable_sort(folders_.begin(), folders_.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
  // Never hand out a code already in use, even in a damaged table.
  nextCode_ = std::max(int(folders_.size()), highest + 1);
}

QString TUniIni_db_Idx_dir::FolderCode(const QString &folder, bool *saved) {
  if (saved) *saved = true;
  const QString key = normalizedFolder(folder);
  const auto it = lowerBound(folders_, key);
  if (it != folders_.end() && it->first == key) return CodeText(it->second);
  const int code = AddFolder(key);
  // The new code is usable at once; unsaved_ tells ReleaseSaves that there is something to write.
  if (holdSaves_) {
    unsaved_ = true;
    return CodeText(code);
  }
  const bool ok = Save();
  if (saved) *saved = ok;
  return CodeText(code);
}

bool TUniIni_db_Idx_dir::ReleaseSaves() {
  holdSaves_ = false;
  if (!unsaved_) return true;
  unsaved_ = false;
  return Save();
}

int TUniIni_db_Idx_dir::AddFolder(const QString &folder) {
  const int code = nextCode_++;
  // Inserting at the lower bound keeps the order that the binary search needs, and puts folders
  // with a common beginning next to each other, which front coding shortens.
  folders_.insert(lowerBound(folders_, folder), {folder, code});
  return code;
}

bool TUniIni_db_Idx_dir::Save() const {
  TTntstringlist_diff table;
  for (const auto &[folder, code] : folders_) table.Lines.append(TableLine(folder, code));
  table.Transcode(false);
  return SaveWideTextLines(fileName_, table.Lines);
}
