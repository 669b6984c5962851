#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class TUniIni_db_Idx_dir;

// The index of one media extension's options database: one line "key,id" per
// record (UTF-16LE with a mark), and beside it the save stamps (".vOrd": a
// little-endian int32 save counter, then one int32 stamp per index line, at
// byte 4 × (line + 1)). A higher stamp means a later save.
class TUniIni_db_Idx {
 public:
  explicit TUniIni_db_Idx(TUniIni_db_Idx_dir *folders) : folders_(folders) {}

  // Remembers the files and loads the index lines (a missing file: empty).
  // The stamp file is the index file with ".vOrd" in place of ".idx".
  void Open(const QString &indexFile);

  // Folder code of the lower-cased folder + lower-cased name without its
  // extension. A folder code of five or more digits is followed by '/', so it
  // can't run into the name.
  QString MakeKey(const QString &mediaPath);
  int FindKey(const QString &mediaPath);                             // line number, or -1
  QString FindId(const QString &mediaPath);                          // record id, or empty
  QString NewId() const { return QString::number(highestId_ + 1); }  // the next new record's id

  // Adds an index line with the id NewId() when `line` is -1, then stamps the
  // line as the latest save. False when a file couldn't be written.
  bool Touch(const QString &mediaPath, int line);

  // Keeps the keep + 1 most recently saved records and drops the others from
  // the index and stamp files; gives the ids dropped. False when a file
  // couldn't be rewritten (the old files stay whole).
  bool TrimIndex(int keep, QStringList *droppedIds);

  // What the index says of the records it indexes (id, media path; the path
  // empty for a record written before records named their media), in their
  // file order: true when a record with a path has no line or a line whose
  // key isn't its path's (a line lost, a folder table damaged), or an id lies
  // beyond the highest one known (a new record would take it).
  bool IsStale(const QList<std::pair<QString, QString>> &records);
  // Mends it: each such record's line gets its path's key, records without a
  // line get one (stamped oldest); the index and stamp files are rewritten
  // whole. False when a file couldn't be written.
  bool Mend(const QList<std::pair<QString, QString>> &records);

  const QString &IdAt(int line) const { return ids_.at(line); }
  int Count() const { return int(keys_.size()); }
  const QString &StampFile() const { return stampFile_; }

 private:
  bool AppendLine(const QString &key, const QString &id);
  bool Stamp(int line);
  QList<qint32> LoadStamps(qint32 *counter) const;
  QHash<QString, int> lineOfEachId() const;

  TUniIni_db_Idx_dir *folders_;  // not owned
  QString indexFile_;
  QString stampFile_;
  QStringList ids_;
  QStringList keys_;
  int highestId_ = 0;
};
