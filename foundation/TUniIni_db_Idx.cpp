/*
 * Maps media paths to record ids and remembers the order in which records were saved. A path
 * becomes a key through the shared folder table; keys_ and ids_ are parallel lists whose position
 * is the line number in the index file and also picks the slot in the stamp file. Open comes
 * first, then lookups and Touch. Trimming and mending rewrite both files together, because
 * removing or adding a line in just one would attach stamps to the wrong records.
 */
#include "foundation/TUniIni_db_Idx.h"

#include "foundation/FileUtils.h"
#include "foundation/TUniIni_db_Idx_dir.h"
#include "foundation/UpwardServices.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <numeric>

namespace {

QByteArray int32Bytes(qint32 value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian(value, bytes.data());
  return bytes;
}

// Converts by hand because the line is appended as raw bytes; on a big-endian machine each byte
// pair is swapped to keep the file little-endian.
QByteArray utf16LeLine(const QString &line) {
  const QString text = line + QStringLiteral("\r\n");
  QByteArray bytes(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
  if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian)
    for (int i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

void showProgress(int number, const char *step) {
  ShowMainCaptionText(QString::number(number) + QLatin1String(step));
}

}  // namespace

void TUniIni_db_Idx::Open(const QString &indexFile) {
  indexFile_ = indexFile;
  stampFile_ = indexFile.left(indexFile.size() - QStringLiteral(".idx").size()) + ".vOrd";
  ids_.clear();
  keys_.clear();
  highestId_ = 0;
  if (!SettingsFileExists(indexFile)) return;
  // Starts below zero so that ids from 0 up count: an existing index without lines gives 0 as its
  // first new id, a missing index gives 1.
  highestId_ = -1;
  const QStringList lines = LoadWideSettingsFile(indexFile).split(QStringLiteral("\r\n"));
  for (const QString &line : lines) {
    // The last comma separates key and id, since a file name in the key may hold commas itself.
    const int comma = int(line.lastIndexOf(','));
    if (comma < 0) continue;
    const QString id = line.mid(comma + 1);
    keys_.append(line.left(comma));
    ids_.append(id);
    highestId_ = std::max(highestId_, id.toInt());  // not a number: 0
  }
}

// With folder code 0012, "/Media/Show/E01.mkv" gives "0012e01"; with code 12345 it gives
// "12345/e01". Not a pure lookup: a folder not seen before is added to the folder table.
QString TUniIni_db_Idx::MakeKey(const QString &mediaPath) {
  const QString lower = mediaPath.toLower();
  const int slash = int(lower.lastIndexOf('/'));
  const QString name = lower.mid(slash + 1);
  const int dot = int(name.lastIndexOf('.'));
  const QString code = folders_->FolderCode(slash < 0 ? QString() : lower.left(slash));
  return (code.size() > 4 ? code + '/' : code) + (dot < 0 ? name : name.left(dot));
}

int TUniIni_db_Idx::FindKey(const QString &mediaPath) {
  // From the end: media saved recently are looked up most.
  return int(keys_.lastIndexOf(MakeKey(mediaPath)));
}

QString TUniIni_db_Idx::FindId(const QString &mediaPath) {
  const int line = FindKey(mediaPath);
  return line < 0 ? QString() : ids_.at(line);
}

bool TUniIni_db_Idx::Touch(const QString &mediaPath, int line) {
  if (line < 0) {
    const QString key = MakeKey(mediaPath);
    const QString id = NewId();
    // The file is written before the lists change, so a failed append leaves them as they were.
    if (!AppendLine(key, id)) return false;
    keys_.append(key);
    ids_.append(id);
    ++highestId_;  // a second new record through this index gets its own id
    line = int(keys_.size()) - 1;
  }
  return Stamp(line);
}

bool TUniIni_db_Idx::AppendLine(const QString &key, const QString &id) {
  QFile file;
  if (!OpenSettingsFileInPlace(file, indexFile_, QIODevice::WriteOnly | QIODevice::Append))
    return false;
  // An empty file gets the UTF-16LE byte order mark before its first line.
  QByteArray bytes = file.size() == 0 ? QByteArray("\xFF\xFE", 2) : QByteArray();
  bytes += utf16LeLine(key + ',' + id);
  return file.write(bytes) == bytes.size() && file.flush();
}

// Every stamp goes to its line's own slot, so a stamp file lost or cut short
// never moves later stamps onto other records; missing slots read as 0.
bool TUniIni_db_Idx::Stamp(int line) {
  QFile file;
  if (!OpenSettingsFileInPlace(file, stampFile_, QIODevice::ReadWrite)) return false;
  qint32 counter = 0;
  if (file.size() >= 4) counter = qFromLittleEndian<qint32>(file.read(4).constData());
  ++counter;
  const qint64 slot = 4 * (qint64(line) + 1);
  if (file.size() < slot && !file.resize(slot)) return false;
  return file.seek(0) && file.write(int32Bytes(counter)) == 4 && file.seek(slot) &&
         file.write(int32Bytes(counter)) == 4 && file.flush();
}

QList<qint32> TUniIni_db_Idx::LoadStamps(qint32 *counter) const {
  const QByteArray bytes = ReadSettingsFileBytes(stampFile_);
  *counter = bytes.size() >= 4 ? qFromLittleEndian<qint32>(bytes.constData()) : 0;
  QList<qint32> stamps(keys_.size(), 0);
  for (int i = 0; i < stamps.size() && 4 * (i + 2) <= bytes.size(); ++i)
    stamps[i] = qFromLittleEndian<qint32>(bytes.constData() + 4 * (i + 1));
  return stamps;
}

bool TUniIni_db_Idx::TrimIndex(int keep, QStringList *droppedIds) {
  droppedIds->clear();
  qint32 counter = 0;
  const QList<qint32> stamps = LoadStamps(&counter);
  std::vector<int> order(keys_.size());
  std::iota(order.begin(), order.end(), 0);
  // Oldest saves come first; among equal stamps the earlier index line is dropped first.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return stamps[a] < stamps[b]; });
  // With 10 records and keep = 4, five are dropped and five stay.
  const int dropCount = std::max(0, int(order.size()) - (keep + 1));
  std::vector<bool> dropped(keys_.size(), false);
  for (int i = 0; i < dropCount; ++i) {
    dropped[order[i]] = true;
    if (i % 100 == 0) showProgress(i, " trim database 1 .....");
  }

  // The kept records stay in index order, not stamp order, and each stamp is copied with its line
  // so the slots still match. The counter is carried over, so later saves still rank above these.
  QStringList keys, ids, lines;
  QByteArray stampBytes = int32Bytes(counter);
  for (int i = 0; i < keys_.size(); ++i) {
    if (dropped[i]) {
      droppedIds->append(ids_[i]);
      if (i % 100 == 0) showProgress(i, " trim database 2 .....");
      continue;
    }
    keys.append(keys_[i]);
    ids.append(ids_[i]);
    lines.append(keys_[i] + ',' + ids_[i]);
    stampBytes += int32Bytes(stamps[i]);
  }
  showProgress(-1, " trim database 3 .....");
  if (!SaveFileWhole(stampFile_, stampBytes)) return false;
  showProgress(-1, " trim database 4 .....");
  if (!SaveWideTextLines(indexFile_, lines)) return false;
  showProgress(-1, " trim database 5 .....");
  // Memory changes only once both files are written. highestId_ stays as it is, so this object
  // doesn't give a dropped id to a new record.
  keys_ = keys;
  ids_ = ids;
  return true;
}

bool TUniIni_db_Idx::IsStale(const QList<std::pair<QString, QString>> &records) {
  const QHash<QString, int> lines = lineOfEachId();
  for (const auto &[id, media] : records) {
    // Checked even for records that name no media, because a new record with this id would write
    // into their section.
    if (id.toInt() > highestId_) return true;
    if (media.isEmpty()) continue;
    const int line = lines.value(id, -1);
    if (line < 0 || keys_[line] != MakeKey(media)) return true;
  }
  return false;
}

bool TUniIni_db_Idx::Mend(const QList<std::pair<QString, QString>> &records) {
  qint32 counter = 0;
  QList<qint32> stamps = LoadStamps(&counter);
  const QHash<QString, int> lineOfId = lineOfEachId();
  // MakeKey may add many folders below; holding the saves writes the folder table once instead of
  // once per folder.
  folders_->HoldSaves();
  for (const auto &[id, media] : records) {
    highestId_ = std::max(highestId_, id.toInt());
    if (media.isEmpty()) continue;
    const QString key = MakeKey(media);
    const int line = lineOfId.value(id, -1);
    if (line >= 0) {
      // The line keeps its position and therefore its stamp; only the key is corrected.
      keys_[line] = key;
      continue;
    }
    keys_.append(key);
    ids_.append(id);
    // Keeps stamps as long as keys_, which the loop that writes the files relies on.
    stamps.append(0);
  }
  const bool foldersSaved = folders_->ReleaseSaves();
  QStringList lines;
  QByteArray stampBytes = int32Bytes(counter);
  for (int i = 0; i < keys_.size(); ++i) {
    lines.append(keys_[i] + ',' + ids_[i]);
    stampBytes += int32Bytes(stamps[i]);
  }
  // The index is written only if the folder table was saved, since its keys may use codes that
  // exist nowhere else. The mended lists stay in memory even when a save fails.
  return foldersSaved && SaveFileWhole(stampFile_, stampBytes) &&
         SaveWideTextLines(indexFile_, lines);
}

QHash<QString, int> TUniIni_db_Idx::lineOfEachId() const {
  QHash<QString, int> lines;
  for (int i = 0; i < ids_.size(); ++i) lines.insert(ids_[i], i);  // the last line of an id wins
  return lines;
}
