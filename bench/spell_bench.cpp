// Live spelling in a learner's long note: one keystroke in a 10,000-line
// note (only the touched paragraph is checked again), and checking a whole
// English text of 100,000 words with the note window's word scan.
#include "notes/TChiParsingEngine.h"
#include "platform/richedit/RichEditView.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TchiAddictSpell.h"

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

void BM_Check100000Words(benchmark::State &state) {
  const QString text = englishText(100000);
  for (auto _ : state) benchmark::DoNotOptimize(checker().Misspelt(text).size());
}
BENCHMARK(BM_Check100000Words)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
