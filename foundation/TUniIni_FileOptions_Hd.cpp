/*
 * Connects the record interface to the database of one extension: the index turns a media path
 * into a record id, and that id is the ini section holding the options. One of the two open calls
 * must come before reading or writing.
 */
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
  const int line = db_.FindRecordLine(record.MediaFile);
  ReadMediaFileOptions(db_.Ini(), line < 0 ? QString() : db_.Index().IdAt(line), record);
  record.DiscId.clear();
}

// The record names its media, so a damaged index can be rebuilt from the records.
void TUniIni_FileOptions_Hd::WriteRecord(const TMediaFileOptions &record) {
  TUniIni_db_Idx &index = db_.Index();
  // Looked up before Touch, because the lookup may mend the index and so change line numbers.
  const int line = db_.FindRecordLine(record.MediaFile);
  if (!index.Touch(record.MediaFile, line)) throw EIniFileException(index.StampFile());
  // Touch appends a new record's line at the end, so its id is on the last line.
  const QString id = index.IdAt(line < 0 ? index.Count() - 1 : line);
  TMediaFileOptions stored = record;
  stored.DiscId.clear();
  WriteMediaFileOptions(db_.Ini(), id, stored);
  db_.Ini().WriteString(id, TUniIni_db_basic::kMediaKey, record.MediaFile);
}
