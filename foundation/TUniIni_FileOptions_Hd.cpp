#include "foundation/TUniIni_FileOptions_Hd.h"

#include "foundation/TMediaFileOptions.h"
#include "foundation/TUnicIniFile.h"

void TUniIni_FileOptions_Hd::Open(const QString &dataFile, const QString &ext, const QString &) {
  db_.Open(dataFile, ext);
}

void TUniIni_FileOptions_Hd::OpenShared(const QString &dataFile, const QString &ext,
                                        TUniIni_db_Idx_dir *folders) {
  db_.OpenShared(dataFile, ext, folders);
}

void TUniIni_FileOptions_Hd::ReadRecord(TMediaFileOptions &record) {
  ReadMediaFileOptions(db_.Ini(), db_.Index().FindId(record.MediaFile), record);
  record.DiscId.clear();
}

void TUniIni_FileOptions_Hd::WriteRecord(const TMediaFileOptions &record) {
  TUniIni_db_Idx &index = db_.Index();
  const int line = index.FindKey(record.MediaFile);
  if (!index.Touch(record.MediaFile, line)) throw EIniFileException(index.StampFile());
  TMediaFileOptions stored = record;
  stored.DiscId.clear();
  WriteMediaFileOptions(db_.Ini(), index.FindId(record.MediaFile), stored);
}
