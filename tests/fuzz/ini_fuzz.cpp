// Reads arbitrary bytes as an ini file, then writes to it and reads it back.
#include "foundation/TUnicIniFile.h"
#include "platform/win/ProfileStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  const QString path = dir.filePath("fuzz.ini");
  // The directory is static, so each run rewrites the same path, and what ProfileStore holds for
  // it from the run before has to go first.
  ProfileStore::forget(path);
  {
    // The block ends before the ini is opened, so the file is closed and its bytes are on disk by
    // then.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(reinterpret_cast<const char *>(data), static_cast<qint64>(size));
  }
  TIniFile ini(path);
  QStringList sections;
  ini.ReadSections(sections);
  for (const QString &s : sections) {
    QStringList lines;
    ini.ReadSectionValues(s, lines);
    ini.ReadInteger(s, "k", 0);
  }
  ini.WriteString("New", "key", "value");
  if (!sections.isEmpty()) ini.EraseSection(sections.first());
  ini.UpdateFile();
  // Forgetting the path again makes the check below depend on what UpdateFile wrote.
  ProfileStore::forget(path);
  if (ini.ReadString("New", "key", {}) != "value") __builtin_trap();
  return 0;
}
