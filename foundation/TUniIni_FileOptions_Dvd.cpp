/*
 * Keeps the options of a DVD's titles in one ini file per disc. Open must come first: it checks
 * the disc id, creates the folder and sets up the ini object that ReadRecord and WriteRecord
 * dereference. Both use the last part of the media path as the section name.
 */
#include "foundation/TUniIni_FileOptions_Dvd.h"

#include "foundation/TMediaFileOptions.h"
#include "foundation/TUnicIniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString titleSection(const QString &mediaFile) {
  return mediaFile.mid(mediaFile.lastIndexOf('/') + 1);
}
}  // namespace

TUniIni_FileOptions_Dvd::TUniIni_FileOptions_Dvd() = default;
TUniIni_FileOptions_Dvd::~TUniIni_FileOptions_Dvd() = default;

bool TUniIni_FileOptions_Dvd::IsPlainDiscId(const QString &discId) {
  static const QRegularExpression plain(QStringLiteral("^[-0-9A-Za-z_]+$"));
  return plain.match(discId).hasMatch();
}

void TUniIni_FileOptions_Dvd::Open(const QString &dataFile, const QString &,
                                   const QString &discId) {
  const QString folder = QFileInfo(dataFile).path() + QStringLiteral("/dvd/");
  // Checked before anything is created, so a refused id leaves no folder behind; an empty id is
  // refused too.
  if (!IsPlainDiscId(discId)) throw EIniFileException(folder + discId + ".ini");
  discId_ = discId;
  QDir().mkpath(folder);
  ini_ = std::make_unique<TUnicIniFile>(folder + discId + ".ini");
}

void TUniIni_FileOptions_Dvd::ReadRecord(TMediaFileOptions &record) {
  ReadMediaFileOptions(*ini_, titleSection(record.MediaFile), record);
  record.DiscId = discId_;
}

void TUniIni_FileOptions_Dvd::WriteRecord(const TMediaFileOptions &record) {
  TMediaFileOptions stored = record;
  // The id given to Open replaces the one in the caller's record, on a copy.
  stored.DiscId = discId_;
  WriteMediaFileOptions(*ini_, titleSection(record.MediaFile), stored);
}
