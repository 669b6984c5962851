// What a learner feels of the dictionary pane: preloading the words of a
// 2,000-row subtitle in three dictionaries when the pane opens (beside sdcv
// looking the same words up in the same dictionaries, in the same run), the
// page of one sentence built and shown, and the words profile of a
// 10,000-word text.
#include "SdcvRun.h"
#include "dictionary/engine/TWordTable.h"
#include "dictionary/engine/TwdFreq.h"
#include "dictionary/engine/WordSplit.h"
#include "dictionary/panes/ArticleProfile.h"
#include "dictionary/panes/DictPage.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TStarDicLibS_srtHandle.h"
#include "foundation/ProgramPaths.h"
#include "support/StarDictWriter.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kWordsPerDictionary = 40000;
constexpr int kRows = 2000;

struct Fixture {
  QTemporaryDir dir;
  QStringList ifos;
  QString subtitle;
  QStringList sentences;
  QStringList subtitleWords;  // the distinct words the preload looks up
  QString text;               // 10,000 words
};

quint32 next(quint32 &seed) { return seed = seed * 1664525u + 1013904223u; }

QString makeWord(quint32 &seed) {
  static const char *syllables[] = {"ba", "ce", "di", "fo",  "gu", "ha", "je", "ki", "lo",
                                    "mu", "na", "pe", "qui", "ro", "su", "ta", "ve", "wi",
                                    "xo", "zu", "st", "tr",  "an", "en", "or"};
  QString word;
  const int parts = 2 + int(next(seed) >> 28) % 3;
  for (int i = 0; i < parts; ++i) word += QLatin1String(syllables[(next(seed) >> 16) % 25]);
  return word;
}

QString writeDictionary(const QString &folder, const QString &name, const QStringList &words) {
  QList<StarDictWriter::Entry> entries;
  for (const QString &w : words)
    entries.append({w.toUtf8(), "n. the meaning of " + w.toUtf8() + "; an example with it."});
  StarDictWriter::SortForSearch(entries);
  StarDictWriter::Options options;
  options.bookName = name.toUtf8();
  options.chunkLength = 58315;
  return StarDictWriter::Write(folder, name, entries, options);
}

// Three dictionaries sharing part of their words; a subtitle of 2,000 rows of
// eight words (headwords, inflected forms and unknown words).
const Fixture &fixture() {
  static Fixture *f = [] {
    // The index caches go to a cache folder of the bench's own, gone with it.
    static QTemporaryDir cache;
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    auto *fx = new Fixture;
    QSet<QString> seen;
    QStringList all;
    quint32 seed = 11;
    while (all.size() < kWordsPerDictionary * 2) {
      const QString w = makeWord(seed);
      if (!seen.contains(w)) {
        seen.insert(w);
        all.append(w);
      }
    }
    QDir(fx->dir.path()).mkpath("dic");
    const QString folder = fx->dir.filePath("dic");
    for (int d = 0; d < 3; ++d)
      fx->ifos << writeDictionary(folder, QString("bench%1").arg(d),
                                  all.mid(d * kWordsPerDictionary / 2, kWordsPerDictionary));
    QString srt;
    for (int row = 0; row < kRows; ++row) {
      QStringList words;
      for (int i = 0; i < 8; ++i) {
        const quint32 r = next(seed);
        QString w = all[int((r >> 8) % quint32(all.size()))];
        if (r % 5 == 0) w += "s";
        if (r % 7 == 0) w = makeWord(seed) + "zz";
        words << w;
      }
      const QString sentence = words.join(' ') + '.';
      fx->sentences << sentence;
      srt += QString("%1\r\n00:%2:%3,000 --> 00:%2:%3,900\r\n%4\r\n\r\n")
                 .arg(row + 1)
                 .arg(row / 60, 2, 10, QChar('0'))
                 .arg(row % 60, 2, 10, QChar('0'))
                 .arg(sentence);
      if (fx->text.size() < 10000 * 8) fx->text += sentence + ' ';
    }
    fx->subtitle = fx->dir.filePath("lesson.srt");
    QFile file(fx->subtitle);
    if (file.open(QIODevice::WriteOnly)) file.write(srt.toUtf8());
    QStringList words;
    SplitTextToWords(fx->sentences.join('\n'), words);
    TWordTable distinct;
    distinct.AssignWords(words);
    fx->subtitleWords = distinct.Words();
    // The index caches are written once, as at the first open of each.
    TStarDicLibS_srt(fx->dir.path() + "/").Open({}, false, {}, fx->ifos);
    return fx;
  }();
  return *f;
}

QString tablesDir() { return QDir::tempPath() + "/no-tables/"; }

void BM_PreloadSubtitle_2000Rows_3Dicts(benchmark::State &state) {
  const Fixture &f = fixture();
  TStarDicLibS_srtHandle set(tablesDir());
  set.Open({}, false, {}, f.ifos);
  for (auto _ : state) {
    set.LoadSubtitle(f.subtitle);
    set.PreloadSubtitle();
  }
  state.counters["words"] = set.Set().WordSet1().words.Count();
}

// sdcv with the same words in the same three dictionaries, in one run.
void BM_Sdcv_SubtitleWords_3Dicts(benchmark::State &state) {
  const QString sdcv = QStandardPaths::findExecutable("sdcv");
  if (sdcv.isEmpty()) {
    state.SkipWithError("sdcv is not installed");
    return;
  }
  const Fixture &f = fixture();
  for (auto _ : state) {
    QByteArray output;
    if (!RunSdcv(sdcv, f.dir.path(), f.subtitleWords, 300000, &output))
      state.SkipWithError("sdcv failed");
  }
  state.counters["words"] = f.subtitleWords.size();
}

// A sentence as the subtitle bar hands it over: its page built from the
// preloaded words and shown in the pane's page view.
void BM_SentencePageBuiltAndShown(benchmark::State &state) {
  const Fixture &f = fixture();
  TStarDicLibS_srtHandle set(tablesDir());
  set.Open({}, false, {}, f.ifos);
  set.LoadSubtitle(f.subtitle);
  set.PreloadSubtitle();
  TDictBrowser view;
  view.resize(500, 700);
  const QString head = DictPage::BuildPageHead(QString());
  int i = 0;
  for (auto _ : state) {
    QString body;
    set.LookupSentenceHtml(f.sentences[i++ % kRows], body);
    view.LoadFromString(head + body + DictPage::kPageTail);
    benchmark::DoNotOptimize(view.document()->blockCount());
  }
}

void BM_ProfileOf10000Words(benchmark::State &state) {
  const Fixture &f = fixture();
  const TwdFreq levels(tablesDir());
  for (auto _ : state) {
    const ArticleProfile::Result r = ArticleProfile::Profile(f.text, levels, {});
    benchmark::DoNotOptimize(r.lines.size());
  }
}

}  // namespace

BENCHMARK(BM_PreloadSubtitle_2000Rows_3Dicts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sdcv_SubtitleWords_3Dicts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SentencePageBuiltAndShown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileOf10000Words)->Unit(benchmark::kMillisecond);
