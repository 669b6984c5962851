#pragma once

#include "foundation/TUniIni_FileOptions_Base.h"
#include "foundation/TUniIni_db_basic.h"

// Records of media files on disk, in the database of their extension.
class TUniIni_FileOptions_Hd : public TUniIni_FileOptions_Base {
 public:
  void Open(const QString &dataFile, const QString &ext, const QString &discId) override;
  void OpenShared(const QString &dataFile, const QString &ext,
                  TUniIni_db_Idx_dir *folders) override;
  // Looks the media up in the index; DiscId is always cleared.
  void ReadRecord(TMediaFileOptions &record) override;
  // Stamps the media as just saved (indexing it when new) and writes the record.
  void WriteRecord(const TMediaFileOptions &record) override;
  TUniIni_db_basic *Database() override { return &db_; }

 private:
  TUniIni_db_basic db_;
};
