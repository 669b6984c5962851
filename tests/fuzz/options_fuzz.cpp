// Reads arbitrary bytes as the options' 8-bit file (and as its Unicode twin),
// then writes what was read and reads it back twice: once written, the values
// must come back unchanged (the first pass may drop what the code page can't
// hold).
#include "foundation/DelimitedText.h"
#include "platform/win/ProfileStore.h"
#include "shell/options/TOptionValues.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

bool sameValues(const TOptionValues &a, const TOptionValues &b) {
  return a.VideoExt.Items == b.VideoExt.Items && a.VideoExt.Checked == b.VideoExt.Checked &&
         a.SrtEng == b.SrtEng && a.SkipColors == b.SkipColors && a.Effects == b.Effects &&
         a.ShPath == b.ShPath && a.MyName == b.MyName;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QTemporaryDir dir;
  const QString ansi = dir.filePath("sets_FmOpts.ini");
  const QString uni = dir.filePath("sets_uni_FmOpts.ini");
  const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
  for (const QString &path : {ansi, uni}) {
    ProfileStore::forget(path);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return 0;
    f.write(bytes);
  }
  // The raw bytes as one list value too.
  const QStringList items = SplitDelimited(QString::fromLatin1(bytes));
  if (SplitDelimited(JoinDelimited(items)) != items) __builtin_trap();

  const auto rewrite = [&](const TOptionValues &values) {
    for (const QString &path : {ansi, uni}) {
      ProfileStore::forget(path);
      QFile::remove(path);
    }
    WriteOptionFiles(ansi, uni, values);
    ProfileStore::flushAll();
    ProfileStore::forget(ansi);
    ProfileStore::forget(uni);
    TOptionValues read;
    ReadOptionFiles(ansi, uni, read);
    return read;
  };
  try {
    TOptionValues first;
    ReadOptionFiles(ansi, uni, first);
    const TOptionValues second = rewrite(first);
    if (!sameValues(second, rewrite(second))) __builtin_trap();
  } catch (...) {
    // A file that can't be created or written is reported, not a fault here.
  }
  return 0;
}
