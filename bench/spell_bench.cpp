// Live spelling in a learner's long note: one keystroke in a 10,000-line
// note (only the touched paragraph is checked again), and checking a whole
// English text of 100,000 plain words with the note window's word scan,
// beside the `hunspell -d en_US -l` program on the same file.
#include "notes/PlainEnglishText.h"
#include "notes/TChiParsingEngine.h"
#include "platform/richedit/RichEditView.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TchiAddictSpell.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QStringList kWords{"the",   "station", "platform", "clock",   "where", "is",
                         "over",  "there",   "thank",    "you",     "very",  "much",
                         "train", "leaves",  "morning",  "speling", "next",  "to"};

TchiAddictSpell &checker() {
  static TchiAddictSpell spell;
  if (!spell.Ready()) {
    spell.SetParser(std::make_unique<TChiParsingEngine>());
    spell.Dictionary().Load({"/usr/share/hunspell/"}, "en_US");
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
      spell.Dictionary().Load({"/usr/share/hunspell/"}, "en_US");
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

}  // namespace
