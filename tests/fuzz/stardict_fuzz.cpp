// Opens a StarDict dictionary built from arbitrary bytes and looks words up,
// reads headwords and renders pages. The first byte picks the part the bytes
// become: the index (its articles then come from the same bytes, so entry
// offsets, field lengths and markup are all outside input), or the index cache
// of a sound index. Nothing may crash, hang or read past a file.
#include "dictionary/engine/TStarDicLib.h"
#include "dictionary/engine/TStarDicLibS.h"
#include "foundation/FileUtils.h"
#include "foundation/QzMessageBox.h"
#include "support/StarDictWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

class SilentMessageBox : public IMessageBoxPresenter {
 public:
  int Show(const QString &, int, int) override { return kIdOk; }
};

void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

void writeFile(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

const char *const kTypes[] = {"m", "tM", "g", "h", "x", "k", "Mk", "tmgx"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static SilentMessageBox box;
  static QTemporaryDir dir;
  static bool once = [] {
    // The index caches go to a cache folder below the target's own folder.
    qputenv("XDG_CACHE_HOME", dir.filePath("cache").toUtf8());
    SetMessageBoxPresenter(&box);
    qInstallMessageHandler(quiet);
    return true;
  }();
  (void)once;
  if (size < 1) return 0;
  const uint8_t mode = data[0];
  const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
  const QString stem = dir.filePath("f");
  const QString cache = TStarDicLib::IndexCacheFileName(stem + ".ifo");
  StarDictWriter::Options options;
  options.sameTypeSequence = kTypes[(mode >> 1) % 8];
  options.chunkLength = 512;
  QFile::remove(cache);
  if (mode & 1) {
    // A sound index and dictionary, then the bytes as its cache.
    const QList<StarDictWriter::Entry> entries = {
        {"apple", "a"}, {"box", "b"}, {"cat", "c"}, {"zebra", "z"}};
    StarDictWriter::Write(dir.path(), "f", entries, options);
    QDir().mkpath(FolderOf(cache));
    writeFile(cache, bytes);
  } else {
    StarDictWriter::Write(dir.path(), "f", {}, options);
    writeFile(stem + ".idx", bytes);
    writeFile(stem + ".dict.dz", StarDictWriter::Dictzip(bytes, options));
  }
  TStarDicLibS set(dir.path() + '/');
  set.Open({stem + ".ifo"}, true);
  if (set.DictCount() != 1) return 0;
  TStarDicLib &lib = set.Dict(0);
  for (const char *word : {"apple", "Cat", "zz", "", "\xc3\xa9t\xc3\xa9", "boxes"}) {
    set.LookupWord(QString::fromUtf8(word));
    QStringList neighbours;
    set.ListNeighbourWords(QString::fromUtf8(word), neighbours);
    QString page;
    set.RenderWordHtml(QString::fromUtf8(word), page);
  }
  for (qint32 e : {0, 1, lib.EntryCount() / 2, lib.EntryCount() - 1, lib.EntryCount()}) {
    lib.GetWord(e);
    lib.LoadArticle(e);
  }
  QStringList run;
  lib.ReadHeadwords(0, 100, run);
  if (run.size() > 100) __builtin_trap();
  return 0;
}
