/*
 * Keeps media options across the switch from one file to the next: Save writes the record of the
 * old media and holds its store open, and the Load that follows reads through it or borrows its
 * folder table. Disc records go through a store of their own, which is never kept. A kept store
 * serves one Load at most, and store exceptions end here, as a false result or as default options.
 */
#include "foundation/TFOptsIO_Mgr.h"

#include "foundation/MediaFileKinds.h"
#include "foundation/TMediaFileOptions.h"
#include "foundation/TUniIni_FileOptions_Dvd.h"
#include "foundation/TUniIni_FileOptions_Hd.h"
#include "foundation/TUniIni_db_Idx_dir.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UpwardServices.h"

#include <QDebug>

TFOptsIO_Mgr::TFOptsIO_Mgr() = default;
TFOptsIO_Mgr::~TFOptsIO_Mgr() = default;

bool TFOptsIO_Mgr::Save(const TMediaFileOptions &record, QString *error) {
  if (record.MediaFile.isEmpty()) return true;
  lastSavedExt_ = LowerFileExt(record.MediaFile);
  lastSaveWasDvd_ = !record.DiscId.isEmpty();
  try {
    if (lastSaveWasDvd_) {
      keptStore_.reset();
      TUniIni_FileOptions_Dvd store;
      store.Open(dataFile_, lastSavedExt_, record.DiscId);
      store.WriteRecord(record);
      lastSavedExt_.clear();
      return true;
    }
    keptStore_ = std::make_unique<TUniIni_FileOptions_Hd>();
    keptStore_->Open(dataFile_, lastSavedExt_, QString());
    keptStore_->WriteRecord(record);
    return true;
  } catch (const EIniFileException &e) {
    // A store that failed to open or write must not serve the next load; without it ReadFromDisk
    // opens a fresh one.
    keptStore_.reset();
    if (error) *error = e.message();
    return false;
  }
}

void TFOptsIO_Mgr::Load(TMediaFileOptions &record, const QString &mediaFile,
                        const QString &discId) {
  ResetMediaFileOptions(record);
  record.MediaFile = mediaFile;
  const QString ext = LowerFileExt(mediaFile);
  int indexSize = 0;
  try {
    if (!discId.isEmpty()) {
      TUniIni_FileOptions_Dvd store;
      store.Open(dataFile_, ext, discId);
      store.ReadRecord(record);
    } else {
      indexSize = ReadFromDisk(record, ext);
    }
  } catch (const EIniFileException &e) {
    // The options are a convenience: a store that can't be opened gives the defaults.
    qWarning().noquote() << "media options not read:" << e.message();
    // The exception may come after some fields were filled, so the record is reset again rather
    // than left half read.
    ResetMediaFileOptions(record);
    record.MediaFile = mediaFile;
  }
  keptStore_.reset();
  DeriveSubtitleFlags(record);
  // The size is 0 after a disc load, a failed one or one through a fresh store, so trimming can
  // only follow a load that used a kept store. 6000 entries are left alone; 6001 start a trim.
  if (indexSize > kTrimLimit) Trim(ext);
}

// Reads through the store kept from the last save where possible; gives the
// index size seen through that store (0 when a fresh store was used).
int TFOptsIO_Mgr::ReadFromDisk(TMediaFileOptions &record, const QString &ext) {
  if (!keptStore_ || lastSaveWasDvd_) {
    TUniIni_FileOptions_Hd store;
    store.Open(dataFile_, ext, QString());
    store.ReadRecord(record);
    return 0;
  }
  if (keptStore_->Database()->Ext() == ext) {
    const int size = keptStore_->Database()->Index().Count();
    keptStore_->ReadRecord(record);
    return size;
  }
  // Another extension needs another database, but the folder table can be carried over. It is
  // taken out before the old store is destroyed, and declared ahead of the new store, which gets a
  // bare pointer to it, so that it is destroyed after that store.
  std::unique_ptr<TUniIni_db_Idx_dir> folders = keptStore_->Database()->TakeFolderTable();
  keptStore_.reset();
  TUniIni_FileOptions_Hd store;
  if (folders)
    store.OpenShared(dataFile_, ext, folders.get());
  else
    store.Open(dataFile_, ext, QString());
  const int size = store.Database()->Index().Count();
  store.ReadRecord(record);
  return size;
}

void TFOptsIO_Mgr::Trim(const QString &ext) {
  try {
    TUniIni_FileOptions_Hd store;
    store.Open(dataFile_, ext, QString());
    if (store.Database()->TrimIfOver(kTrimLimit, kTrimKeep))
      ShowMainCaptionText(QStringLiteral(" trim database over !"));
    else
      qWarning().noquote() << "media options database" << ext << "not trimmed";
  } catch (const EIniFileException &e) {
    qWarning().noquote() << "media options database not trimmed:" << e.message();
  }
}
