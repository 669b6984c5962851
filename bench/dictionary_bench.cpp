// What a learner feels of the dictionary: the first open of a 100,000-word
// StarDict dictionary (the index scan that writes the ".idx.off" cache), later
// opens from the cache, and lookups, beside the StarDict console `sdcv`
// looking up the same words in the same dictionary, in the same run; and
// cutting a long pasted piece into words.
#include "SdcvRun.h"
#include "dictionary/engine/TStarDicLib.h"
#include "dictionary/engine/TStarDicLibS.h"
#include "dictionary/engine/WordSplit.h"
#include "support/StarDictWriter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWords = 100000;
constexpr int kSample = 1000;

// The bench's index caches go to a cache folder of its own, gone with it.
void keepCachesInATemporaryFolder() {
  static QTemporaryDir cache;
  qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
}

struct Fixture {
  QTemporaryDir dir;
  QString ifo;
  QStringList sample;     // headwords spread over the dictionary
  QStringList inflected;  // forms found through their base form
};

QString makeWord(quint32 &seed) {
  static const char *syllables[] = {"ba", "ce", "di", "fo",  "gu", "ha", "je", "ki", "lo",
                                    "mu", "na", "pe", "qui", "ro", "su", "ta", "ve", "wi",
                                    "xo", "zu", "st", "tr",  "an", "en", "or"};
  QString word;
  seed = seed * 1664525u + 1013904223u;
  const int parts = 2 + int(seed >> 28) % 4;
  for (int i = 0; i < parts; ++i) {
    seed = seed * 1664525u + 1013904223u;
    word += QLatin1String(syllables[(seed >> 16) % 25]);
  }
  return word;
}

// 100,000 words with articles of 60 to 300 bytes, in dictzip chunks as dictzip
// writes them.
const Fixture &fixture() {
  static Fixture *f = [] {
    keepCachesInATemporaryFolder();
    auto *fx = new Fixture;
    QSet<QString> seen;
    QList<StarDictWriter::Entry> entries;
    quint32 seed = 7;
    while (entries.size() < kWords) {
      const QString w = makeWord(seed);
      if (seen.contains(w)) continue;
      seen.insert(w);
      QByteArray article = "n. the meaning of " + w.toUtf8() + "; ";
      article += QByteArray("example sentence with the word. ").repeated(1 + int(seed % 8));
      entries.append({w.toUtf8(), article});
    }
    StarDictWriter::SortForSearch(entries);
    StarDictWriter::Options options;
    options.chunkLength = 58315;
    // sdcv finds dictionaries in the "dic" folder of its data folder.
    QDir(fx->dir.path()).mkpath("dic");
    fx->ifo = StarDictWriter::Write(fx->dir.filePath("dic"), "bench", entries, options);
    for (int i = 0; i < kSample; ++i) {
      const QString w = QString::fromUtf8(entries[(i * 97) % kWords].headword);
      fx->sample << w;
      fx->inflected << w + (i % 2 ? "s" : "ed");
    }
    return fx;
  }();
  return *f;
}

void BM_FirstOpenBuildsCache(benchmark::State &state) {
  const Fixture &f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(TStarDicLib::IndexCacheFileName(f.ifo));
    state.ResumeTiming();
    TStarDicLib lib;
    lib.Open(f.ifo, true);
    if (lib.EntryCount() != kWords) state.SkipWithError("index not read");
  }
}

void BM_OpenFromCache(benchmark::State &state) {
  const Fixture &f = fixture();
  { TStarDicLib().Open(f.ifo, true); }
  for (auto _ : state) {
    TStarDicLib lib;
    lib.Open(f.ifo, true);
    benchmark::DoNotOptimize(lib.EntryCount());
  }
}

void BM_LookupFromCache(benchmark::State &state) {
  const Fixture &f = fixture();
  TStarDicLib lib;
  lib.Open(f.ifo, true);
  int i = 0;
  for (auto _ : state) {
    qint32 index = 0;
    if (!lib.Lookup(f.sample[i++ % kSample], index)) state.SkipWithError("word not found");
  }
  state.SetItemsProcessed(state.iterations());
}

// A word through the set, as the pane asks: with its inflection reduced to the
// base form, then its page.
void BM_LookupInflectedWordAndPage(benchmark::State &state) {
  const Fixture &f = fixture();
  TStarDicLibS set(QDir::tempPath() + "/no-tables/");
  set.Open({f.ifo}, true);
  int i = 0;
  QString page;
  for (auto _ : state) {
    const QString &word = f.inflected[i++ % kSample];
    set.LookupWord(word);
    set.RenderWordHtml(word, page);
  }
  state.SetItemsProcessed(state.iterations());
}

// Every headword of an installed Debian dictionary looked up in turn (the
// first-letter narrowing, the file reads and the block search of each).
void BM_LookupEveryInstalledHeadword(benchmark::State &state, const char *base) {
  keepCachesInATemporaryFolder();
  QTemporaryDir dir;
  const QString ifo = StarDictWriter::CopyInstalled(base, dir.path());
  if (ifo.isEmpty()) {
    state.SkipWithError("the dictionary is not installed");
    return;
  }
  TStarDicLib lib;
  lib.Open(ifo, true);
  QStringList words;
  lib.ReadHeadwords(0, lib.EntryCount(), words);
  qsizetype i = 0;
  for (auto _ : state) {
    qint32 index = 0;
    if (!lib.Lookup(words[i], index) || index != i) state.SkipWithError("a headword was missed");
    i = (i + 1) % words.size();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_LookupEveryInstalledHeadword, czech_cizi, "czech-cizi")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupEveryInstalledHeadword, XMLittre, "XMLittre")
    ->Unit(benchmark::kMicrosecond);

// sdcv with the same words in one run (process start and its index load
// included), and with one word, as a learner's single query costs there.
void runSdcv(benchmark::State &state, const QStringList &words) {
  const QString sdcv = QStandardPaths::findExecutable("sdcv");
  if (sdcv.isEmpty()) {
    state.SkipWithError("sdcv is not installed");
    return;
  }
  const Fixture &f = fixture();
  for (auto _ : state) {
    QByteArray output;
    if (!RunSdcv(sdcv, f.dir.path(), words, 120000, &output)) state.SkipWithError("sdcv failed");
    // Each word found prints its dictionary's name and headword.
    if (output.count("\n-->") != 2 * words.size())
      state.SkipWithError("sdcv did not find every word");
  }
  state.SetItemsProcessed(state.iterations() * words.size());
}

void BM_Sdcv_1000Words(benchmark::State &state) { runSdcv(state, fixture().sample); }
void BM_Sdcv_OneWord(benchmark::State &state) { runSdcv(state, {fixture().sample[500]}); }

// The same single query here: open from the cache, look the word up, render.
void BM_OneQueryFromCache(benchmark::State &state) {
  const Fixture &f = fixture();
  for (auto _ : state) {
    TStarDicLibS set(QDir::tempPath() + "/no-tables/");
    set.Open({f.ifo}, true);
    set.LookupWord(f.sample[500]);
    QString page;
    set.RenderWordHtml(f.sample[500], page);
  }
}

// A pasted piece without a blank: letters with their accents typed apart, or
// marks piled on one letter, of the given length in characters; the time
// grows with the length.
void BM_SplitPieceWithoutBlank(benchmark::State &state, const char *unit) {
  const QString piece = QStringLiteral("a") + QString::fromUtf8(unit).repeated(state.range(0) / 2);
  for (auto _ : state) {
    QStringList words;
    SplitTextToWords(piece, words);
    benchmark::DoNotOptimize(words);
  }
  state.SetBytesProcessed(state.iterations() * piece.size() * 2);
}

}  // namespace

BENCHMARK_CAPTURE(BM_SplitPieceWithoutBlank, accents_apart, "e\u0301")
    ->Arg(320000)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SplitPieceWithoutBlank, piled_marks, "\u0301\u0316")
    ->Arg(320000)
    ->Arg(1 << 20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstOpenBuildsCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupFromCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LookupInflectedWordAndPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneQueryFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sdcv_1000Words)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sdcv_OneWord)->Unit(benchmark::kMillisecond)->UseRealTime();
