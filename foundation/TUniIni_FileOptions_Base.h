#pragma once

#include <QString>

struct TMediaFileOptions;
class TUniIni_db_basic;
class TUniIni_db_Idx_dir;

// A store of media options records, alive for one save or load. Open and
// OpenShared raise EIniFileException when the store's files can't be created;
// WriteRecord raises it when they can't be written.
class TUniIni_FileOptions_Base {
 public:
  virtual ~TUniIni_FileOptions_Base() = default;
  virtual void Open(const QString &dataFile, const QString &ext, const QString &discId) = 0;
  virtual void OpenShared(const QString &dataFile, const QString &ext,
                          TUniIni_db_Idx_dir *folders) = 0;
  virtual void ReadRecord(TMediaFileOptions &record) = 0;
  virtual void WriteRecord(const TMediaFileOptions &record) = 0;
  virtual TUniIni_db_basic *Database() = 0;  // none for a DVD store
};
