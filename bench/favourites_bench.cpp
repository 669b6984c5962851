// A favourite whose subfolders hold 20,000 files, 4,000 of them media files
// with their companions, listed as the pane lists it when the learner picks
// it, beside `find <folder> -type f | sort -f` over the same tree.
#include "shell/favourites/FavouriteFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

struct Tree {
  QTemporaryDir dir;
  Tree() {
    // 40 folders of 100 media files, each with four companions (5 files per media).
    static const char *const kCompanions[] = {".eng.srt", ".chs.srt", ".note.rtf", ".wform"};
    for (int folder = 0; folder < 40; ++folder) {
      const QString path = dir.filePath(QString("unit %1/part %2/").arg(folder / 8).arg(folder));
      QDir().mkpath(path);
      for (int i = 0; i < 100; ++i) {
        const QString stem = path + QString("Lesson%1_track").arg(i, 3, 10, QChar('0'));
        QFile(stem + (i % 2 ? ".mp3" : ".avi")).open(QIODevice::WriteOnly);
        for (const char *c : kCompanions) QFile(stem + c).open(QIODevice::WriteOnly);
      }
    }
  }
};

const Tree &tree() {
  static Tree t;
  return t;
}

void BM_ListFavourite20000Files(benchmark::State &state) {
  const QString root = tree().dir.path() + '/';
  const QStringList exts{".avi", ".mp4", ".mkv", ".mp3", ".wav", ".ogg", ".lnk"};
  const TCompanionRules rules = TCompanionRules::From(
      {".eng.srt", ".english.srt", ".en.srt", ".srt", ".lrc"}, {".cn.srt", ".chs.srt", ".cht.srt"});
  for (auto _ : state) {
    const QList<TFavouriteFile> files = ListMediaFiles(root, true, exts, rules);
    if (files.size() != 4000) state.SkipWithError("not every media file was listed");
    benchmark::DoNotOptimize(files);
  }
}
BENCHMARK(BM_ListFavourite20000Files)->Unit(benchmark::kMillisecond);

void BM_FindSortPeer20000Files(benchmark::State &state) {
  const QString root = tree().dir.path();
  for (auto _ : state) {
    QProcess p;
    p.start("sh", {"-c", "find \"$0\" -type f | sort -f", root});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) state.SkipWithError("find failed");
    if (p.readAllStandardOutput().count('\n') != 20000) state.SkipWithError("find missed files");
  }
}
BENCHMARK(BM_FindSortPeer20000Files)->Unit(benchmark::kMillisecond);

}  // namespace
