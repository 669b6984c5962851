// Live spelling in a learner's long note: one keystroke in a 10,000-line
// note (only the touched paragraph is checked again), and checking a whole
// English text of 100,000 plain words with the note window's word scan,
// beside the `hunspell -d en_US -l` program on the same file; then real
// English and French text (licences, READMEs, manual pages) beside
// `hunspell -l`, with the words both flag.
#include "notes/PlainEnglishText.h"
#include "notes/SystemText.h"
#include "notes/TChiParsingEngine.h"
#include "platform/richedit/RichEditView.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TchiAddictSpell.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>

namespace {

const QStringList kWords{"the",   "station", "platform", "clock",   "where", "is",
                         "over",  "there",   "thank",    "you",     "very",  "much",
                         "train", "leaves",  "morning",  "speling", "next",  "to"};

TchiAddictSpell &checker() {
  static TchiAddictSpell spell;
  if (!spell.Ready()) {
    spell.SetParser(std::make_unique<TChiParsingEngine>());
    spell.LoadDictionary({"/usr/share/hunspell/"}, "en_US");
  }
  return spell;
}

QString englishText(int words) {
  QString text;
  for (int i = 0; i < words; ++i) {
    text += kWords[i % kWords.size()];
    text += (i % 12 == 11) ? QStringLiteral("\r") : QStringLiteral(" ");
  }
  return text;
}

void BM_LiveKeystrokeInLongNote(benchmark::State &state) {
  RichDocument document;
  QString text;
  for (int line = 0; line < 10000; ++line)
    text += QStringLiteral("[%1:00.00] ").arg(line % 60) + englishText(10).trimmed() +
            QString::fromUtf8(" 你好\r");
  document.replaceSelection(text);
  RichEditView view(&document);
  TSpellLiveMarker live(checker(), view);
  document.setSelection(5000 * 70, 5000 * 70);
  for (auto _ : state) document.replaceSelection(QStringLiteral("x"));
}
BENCHMARK(BM_LiveKeystrokeInLongNote)->Unit(benchmark::kMillisecond);

const QString &plainText() {
  static const QString text = PlainEnglishText(100000);
  return text;
}

QString plainTextFile() {
  static QTemporaryDir dir;
  const QString file = dir.filePath("plain.txt");
  if (!QFile::exists(file)) {
    QFile out(file);
    if (out.open(QIODevice::WriteOnly)) out.write(plainText().toUtf8());
  }
  return file;
}

QStringList ourMisspelt(TchiAddictSpell &spell) {
  QStringList words;
  for (const QPair<int, int> &word : spell.Misspelt(plainText()))
    words << plainText().mid(word.first, word.second);
  return words;
}

// Our check alone, and with the dictionary loaded as the program does each run.
void BM_Check100000Words(benchmark::State &state) {
  const bool load = state.range(0);
  QStringList words;
  for (auto _ : state) {
    if (load) {
      TchiAddictSpell spell;
      spell.SetParser(std::make_unique<TChiParsingEngine>());
      spell.LoadDictionary({"/usr/share/hunspell/"}, "en_US");
      words = ourMisspelt(spell);
    } else {
      words = ourMisspelt(checker());
    }
  }
  state.counters["flagged"] = words.size();
  bool ran = false;
  state.counters["same_as_hunspell"] = HunspellProgramMisspelt(plainTextFile(), &ran) == words;
}
BENCHMARK(BM_Check100000Words)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("with_load")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_HunspellProgram100000Words(benchmark::State &state) {
  const QString file = plainTextFile();
  bool ran = false;
  QStringList words;
  for (auto _ : state) words = HunspellProgramMisspelt(file, &ran);
  if (!ran) state.SkipWithError("the hunspell program is not installed");
  state.counters["flagged"] = words.size();
}
BENCHMARK(BM_HunspellProgram100000Words)->Unit(benchmark::kMillisecond)->Iterations(3);

struct RealText {
  const char *dictionary;
  QString text;
};

const RealText &realText(int kind) {
  static std::map<int, RealText> texts;
  if (!texts.count(kind)) {
    switch (kind) {
      case 0:
        texts[kind] = {"en_US", SystemLicenceText()};
        break;
      case 1:
        texts[kind] = {"en_US", SystemReadmeText()};
        break;
      case 2:
        texts[kind] = {"en_US", SystemManText({"/usr/share/man/man1"}, 400)};
        break;
      default:
        texts[kind] = {"fr_FR", SystemManText({"/usr/share/man/fr/man1", "/usr/share/man/fr/man5",
                                               "/usr/share/man/fr/man7", "/usr/share/man/fr/man8"},
                                              400)};
        break;
    }
  }
  return texts[kind];
}

// The note window's checker on the text (its last word counts), against
// `hunspell -l` on the same text as a file. Both load the dictionary and
// check the whole text: our time per run and the program's ("load_ms" is
// our part of loading), and the flags both give ("same"; "differ": flags one
// of them gives that the other does not, counted word by word).
void BM_RealText(benchmark::State &state) {
  const RealText &real = realText(int(state.range(0)));
  if (real.text.isEmpty()) {
    state.SkipWithError("no such text on this system");
    return;
  }
  QList<QPair<int, int>> flags;
  double loadMs = 0;
  for (auto _ : state) {
    QElapsedTimer load;
    load.start();
    TchiAddictSpell spell;
    auto parser = std::make_unique<TChiParsingEngine>();
    parser->KeepIncompleteLastWord = true;
    spell.SetParser(std::move(parser));
    if (!spell.LoadDictionary({"/usr/share/hunspell/"}, real.dictionary)) {
      state.SkipWithError("no dictionary");
      return;
    }
    loadMs = double(load.nsecsElapsed()) / 1e6;
    flags = spell.Misspelt(real.text);
  }
  state.counters["load_ms"] = loadMs;

  QTemporaryDir dir;
  const QString file = dir.filePath("text.txt");
  if (QFile out(file); out.open(QIODevice::WriteOnly)) out.write(real.text.toUtf8());
  bool ran = false;
  QElapsedTimer clock;
  clock.start();
  const QStringList theirs = HunspellProgramMisspelt(file, &ran, real.dictionary);
  const double theirMs = double(clock.nsecsElapsed()) / 1e6;
  if (!ran) {
    state.SkipWithError("the hunspell program is not installed");
    return;
  }
  QMap<QString, int> count;
  for (const QString &word : theirs) ++count[word];
  int same = 0, differ = 0;
  for (const QPair<int, int> &flag : flags) {
    int &left = count[real.text.mid(flag.first, flag.second)];
    (left > 0 ? same : differ) += 1;
    if (left > 0) --left;
  }
  for (int left : std::as_const(count)) differ += left;
  state.counters["bytes"] = double(real.text.toUtf8().size());
  state.counters["same"] = same;
  state.counters["differ"] = differ;
  state.counters["hunspell_ms"] = theirMs;
}
BENCHMARK(BM_RealText)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->ArgName("licences_readmes_man_frman")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
