#pragma once

#include "foundation/TUniIni_FileOptions_Base.h"

#include <memory>

class TUnicIniFile;

// Records of one DVD disc's titles in "dvd/<disc id>.ini" beside the data
// file, one section per title named by the title's file name.
class TUniIni_FileOptions_Dvd : public TUniIni_FileOptions_Base {
 public:
  TUniIni_FileOptions_Dvd();
  ~TUniIni_FileOptions_Dvd() override;

  // A disc id that isn't a plain name (letters, digits, '-', '_') is refused
  // with EIniFileException, so it can never lead outside the "dvd" folder.
  void Open(const QString &dataFile, const QString &ext, const QString &discId) override;
  void OpenShared(const QString &, const QString &, TUniIni_db_Idx_dir *) override {}
  void ReadRecord(TMediaFileOptions &record) override;
  void WriteRecord(const TMediaFileOptions &record) override;
  TUniIni_db_basic *Database() override { return nullptr; }

  static bool IsPlainDiscId(const QString &discId);

 private:
  QString discId_;
  std::unique_ptr<TUnicIniFile> ini_;
};
