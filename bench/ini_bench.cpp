// Settings files as large as the per-media options database gets: thousands of
// sections, a record of a dozen keys read or written at a time.
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"
#include "platform/win/TextEncoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kSections = 6000;
constexpr int kKeys = 12;

// Fifty consecutive sections share a folder: section 120 is "/media/folder 2/lesson 120.mp3".
QString sectionOf(int s) { return QString("/media/folder %1/lesson %2.mp3").arg(s / 50).arg(s); }

QString makeLargeIni(const QTemporaryDir &dir) {
  QString text;
  for (int s = 0; s < kSections; ++s) {
    text += '[' + sectionOf(s) + "]\r\n";
    for (int k = 0; k < kKeys; ++k) text += QString("key%1=%2\r\n").arg(k).arg(s * k);
  }
  const QString path = dir.filePath("mp3.ini");
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(TextEncoding::encode(text, TextEncoding::Kind::Utf16Le));
  return path;
}

void BM_ReadRecordWarm(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = makeLargeIni(dir);
  // Opened once, before the timed loop, so an iteration costs twelve lookups and the building of
  // their names.
  TUnicIniFile ini(path);
  int s = 0;
  for (auto _ : state) {
    const QString section = sectionOf(s);
    for (int k = 0; k < kKeys; ++k)
      benchmark::DoNotOptimize(ini.ReadInteger(section, QString("key%1").arg(k), 0));
    // 997 shares no factor with 6000, so the walk visits each section once before it repeats, and
    // neighbouring reads lie far apart: 0, 997, up to 5982, then 979.
    s = (s + 997) % kSections;
  }
}
BENCHMARK(BM_ReadRecordWarm);

void BM_WriteRecordAndFlush(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = makeLargeIni(dir);
  TUnicIniFile ini(path);
  int s = 0;
  for (auto _ : state) {
    const QString section = sectionOf(s);
    // s + k differs from the generated s * k except in key0 of section 0 and key2 of section 2, so
    // a first visit gives the flush real changes.
    for (int k = 0; k < kKeys; ++k) ini.WriteInteger(section, QString("key%1").arg(k), s + k);
    ini.UpdateFile();
    s = (s + 997) % kSections;
  }
}
BENCHMARK(BM_WriteRecordAndFlush)->Unit(benchmark::kMillisecond);

void BM_ColdLoad(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = makeLargeIni(dir);
  for (auto _ : state) {
    // Without this, contents kept from the previous iteration could answer the read below and the
    // load would not be measured.
    ProfileStore::forget(path);
    TUnicIniFile ini(path);
    benchmark::DoNotOptimize(ini.ReadString(sectionOf(0), "key1", {}));
  }
}
BENCHMARK(BM_ColdLoad)->Unit(benchmark::kMillisecond);

}  // namespace
