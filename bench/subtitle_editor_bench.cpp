// Comparing a dictated subtitle with its reference, as the learner waits for
// the compare view: sentence by sentence against a reference subtitle, and as
// one script against a block of text. The argument is the number of rows.
#include "doccompare/CompareTexts.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEdor_compare.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsubTAux_manager.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// One row every 3 s, about 60 characters each; the dictated copy errs about
// once every 15 characters.
QString subtitleText(int rows, bool dictated) {
  QString out;
  for (int row = 0; row < rows; ++row) {
    const QString reference = RandomWords(60, unsigned(row + 1)).simplified();
    const QString text = dictated ? Dictate(reference, 15, unsigned(row + 7)) : reference;
    const qint32 start = row * 3000;
    const auto time = [](qint32 ms) {
      return QStringLiteral("%1:%2:%3,%4")
          .arg(ms / 3600000, 2, 10, QChar('0'))
          .arg(ms / 60000 % 60, 2, 10, QChar('0'))
          .arg(ms / 1000 % 60, 2, 10, QChar('0'))
          .arg(ms % 1000, 3, 10, QChar('0'));
    };
    out += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
               .arg(row + 1)
               .arg(time(start), time(start + 2500), text.simplified());
  }
  return out;
}

void BM_SentenceCompare(benchmark::State &state) {
  const int rows = int(state.range(0));
  QTemporaryDir dir;
  const QString referenceFile = dir.filePath("reference.srt");
  TSrtHandle reference;
  reference.LoadFromText(subtitleText(rows, false));
  reference.SaveSrt(referenceFile, false, 0, true);
  TSrtHandle subtitle;
  subtitle.LoadFromText(subtitleText(rows, true));
  TSrtEdor_compare compare;
  for (auto _ : state) compare.CompareWithFile(&subtitle, referenceFile);
  state.counters["errors"] = compare.TotalErrors();
}
BENCHMARK(BM_SentenceCompare)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_ScriptCompare(benchmark::State &state) {
  const int rows = int(state.range(0));
  TSrtHandle reference, subtitle;
  reference.LoadFromText(subtitleText(rows, false));
  subtitle.LoadFromText(subtitleText(rows, true));
  QStringList lines;
  for (int row = 0; row < reference.GetCount(); ++row) lines.append(reference.GetText(row));
  const QString text = lines.join("\r\n");
  TSrtEdor_compare compare;
  for (auto _ : state) compare.CompareWithText(&subtitle, text);
  state.counters["errors"] = compare.TotalErrors();
}
BENCHMARK(BM_ScriptCompare)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

// The grid bound to a 10,000-row subtitle with two auxiliary ones, and every
// cell of the first screen (40 rows) read, as a reset shows them.
void BM_GridResetAndFirstScreen(benchmark::State &state) {
  TSrtHandle main, aux1, aux2;
  main.LoadFromText(subtitleText(10000, true));
  aux1.LoadFromText(subtitleText(10000, false));
  aux2.LoadFromText(subtitleText(10000, false));
  TsubTAux_manager align;
  TSrtEditorGridModel grid;
  TSrtEditorGridModel::ViewOptions view;
  view.Aux2 = view.Duration = true;
  grid.SetViewOptions(view);
  for (auto _ : state) {
    align.SetHandles(&main, &aux1, &aux2);
    grid.Bind(&main, &align, nullptr);
    for (int row = 0; row < 40; ++row)
      for (int column = 0; column < grid.columnCount(); ++column)
        benchmark::DoNotOptimize(grid.data(grid.index(row, column), Qt::DisplayRole));
  }
}
BENCHMARK(BM_GridResetAndFirstScreen)->Unit(benchmark::kMillisecond);

// The playing row moved on a subtitle-bar tick: the two rows' cells re-read.
void BM_GridPlayingRowTick(benchmark::State &state) {
  TSrtHandle main;
  main.LoadFromText(subtitleText(10000, true));
  TSrtEditorGridModel grid;
  grid.Bind(&main, nullptr, nullptr);
  int row = 0;
  for (auto _ : state) {
    row = (row + 1) % 10000;
    grid.SetPlayingRow(row);
    for (int column = 0; column < grid.columnCount(); ++column)
      benchmark::DoNotOptimize(
          grid.data(grid.index(row, column), TSrtEditorGridModel::BackgroundColourRole));
  }
}
BENCHMARK(BM_GridPlayingRowTick)->Unit(benchmark::kMicrosecond);

}  // namespace
