#pragma once

#include "foundation/TUniIni_db_Idx.h"

#include <QString>
#include <QStringList>

#include <memory>

class TUnicIniFile;
class TUniIni_db_Idx_dir;

// One media extension's options database: the record ini (one section per
// record, named by its id), its index with save stamps, and the folder table
// shared by all extensions. For the data file ".../fileOpts.ini" and the
// extension ".mp3" the files are "fileOpts.mp3.ini", "fileOpts.mp3.idx",
// "fileOpts.mp3.vOrd" and "fileOpts.dir".
class TUniIni_db_basic {
 public:
  TUniIni_db_basic();
  ~TUniIni_db_basic();

  // Opens the files and loads a folder table of its own. Raises
  // EIniFileException when the record ini can't be created.
  void Open(const QString &dataFile, const QString &ext);
  // The same with a folder table already loaded, which it doesn't own.
  void OpenShared(const QString &dataFile, const QString &ext, TUniIni_db_Idx_dir *folders);

  TUnicIniFile &Ini() { return *ini_; }
  TUniIni_db_Idx &Index() { return index_; }
  const QString &Ext() const { return ext_; }
  // Hands the folder table over (this database keeps using it until freed).
  std::unique_ptr<TUniIni_db_Idx_dir> TakeFolderTable();

  // The index line of `mediaPath`'s record, -1 when it has none. When the line
  // is missing or leads to another media's record, the index is checked
  // against the records (each names its media) and rebuilt when stale.
  int FindRecordLine(const QString &mediaPath);
  // The key under which a record names its media.
  static inline const QString kMediaKey = QStringLiteral("media");

  // With at least `limit` index lines, keeps the keep + 1 most recently saved
  // records and drops the others from every file. False when a file couldn't
  // be rewritten.
  bool TrimIfOver(int limit, int keep);
  // Removes the sections named by `ids` (without case) from the record ini.
  bool RewriteIniWithout(const QStringList &ids);

  static QString FileWithExt(const QString &dataFile, const QString &ext, const QString &suffix);

 private:
  void OpenFiles(const QString &dataFile, const QString &ext);
  bool RecordNames(const QString &id, const QString &mediaPath);
  QList<std::pair<QString, QString>> RecordMedia();
  bool MendIndexIfStale();

  std::unique_ptr<TUniIni_db_Idx_dir> ownedFolders_;
  TUniIni_db_Idx_dir *folders_ = nullptr;
  TUniIni_db_Idx index_;
  std::unique_ptr<TUnicIniFile> ini_;
  QString iniFile_;
  QString ext_;
};
