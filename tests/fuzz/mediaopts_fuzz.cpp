// Reads arbitrary bytes as a media options database (folder table, index,
// save stamps and records), then saves a record, finds it and trims.
#include "foundation/TMediaFileOptions.h"
#include "foundation/TUniIni_db_Idx.h"
#include "foundation/TUniIni_db_Idx_dir.h"
#include "foundation/TUniIni_db_basic.h"
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

void writeFile(const QString &path, const uint8_t *data, size_t size) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly)) f.write(reinterpret_cast<const char *>(data), qint64(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  if (size < 3) return 0;
  // The first three bytes give the share of the folder table, index and stamps.
  size_t parts[4];
  size_t left = size - 3;
  const uint8_t *at = data + 3;
  for (int i = 0; i < 3; ++i) {
    parts[i] = std::min(left, size_t(data[i]) * 4);
    left -= parts[i];
  }
  parts[3] = left;
  const QString base = dir.filePath("fileOpts");
  const QString files[] = {base + ".dir", base + ".avi.idx", base + ".avi.vOrd", base + ".avi.ini"};
  ProfileStore::forget(files[3]);
  for (int i = 0; i < 4; ++i) {
    writeFile(files[i], at, parts[i]);
    at += parts[i];
  }

  TUniIni_db_basic db;
  db.Open(base + ".ini", ".avi");
  QStringList sections;
  db.Ini().ReadSections(sections);
  for (const QString &section : std::as_const(sections)) {
    TMediaFileOptions o;
    o.MediaFile = "/m/film.avi";
    ReadMediaFileOptions(db.Ini(), section, o);
  }
  const QString media = QStringLiteral("/media/new film.avi");
  if (db.Index().Touch(media, db.Index().FindKey(media)) && db.Index().FindId(media).isEmpty())
    __builtin_trap();
  db.TrimIfOver(0, 1);
  return 0;
}
