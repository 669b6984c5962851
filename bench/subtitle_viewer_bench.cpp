// The bilingual viewer on a long film (10,000 rows in both languages): the
// whole text built, one highlight pass as playback moves on, and one line
// hidden and shown again in the middle of the text with every later position
// moved.
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

QString longSrt(bool chinese) {
  QString out;
  for (int n = 0; n < kRows; ++n) {
    const qint32 start = n * 2500;
    const QString text = chinese
                             ? QString::fromUtf8("第%1句：我想要一杯咖啡，謝謝。").arg(n)
                             : QStringLiteral("Sentence %1: I would like a cup of coffee.").arg(n);
    out += QStringLiteral("%1\n%2 --> %3\n%4\n\n")
               .arg(n + 1)
               .arg(FormatSrtTime(start), FormatSrtTime(start + 2000), text);
  }
  return out;
}

struct Film {
  Film() {
    main.LoadFromText(longSrt(false));
    aux.LoadFromText(longSrt(true));
  }
  TSrtHandle main, aux;
};

// One film, loaded on the first call and shared by the three benchmarks, so a change one of them
// made to its rows would be met by the next.
Film &film() {
  static Film f;
  return f;
}

void BM_Synthesize10000Rows(benchmark::State &state) {
  TSrtViewerText text;
  for (auto _ : state) text.IniNewFile(&film().main, &film().aux);
  state.counters["chars"] = double(text.Editor()->length());
}
BENCHMARK(BM_Synthesize10000Rows)->Unit(benchmark::kMillisecond);

void BM_HighlightPass(benchmark::State &state) {
  TSrtViewerText text;
  text.IniNewFile(&film().main, &film().aux);
  qint64 now = 0;
  qint32 ms = 0;
  int recoloured = 0;
  for (auto _ : state) {
    // The clock is counted up, not read: each pass comes one highlight interval after the last
    // without any waiting.
    now += TSrtViewerText::kHighlightIntervalMs;
    // One row further, as rows start 2,500 ms apart: pass 9,999 lands on the last row at
    // 24,997,500 ms and pass 10,000 wraps to 0.
    ms = (ms + 2500) % (kRows * 2500);
    recoloured += text.HighLightTimeTag(ms, now, nullptr) ? 1 : 0;
  }
  // kAvgIterations divides the count by the number of passes, so 1 means that every pass
  // recoloured and 0.5 that half of them did.
  state.counters["recoloured"] = benchmark::Counter(recoloured, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HighlightPass)->Unit(benchmark::kMillisecond);

void BM_InlineToggleWithShift(benchmark::State &state) {
  TSrtViewerText text;
  text.IniNewFile(&film().main, &film().aux);
  const int middle = text.Engine()->TagRanges[kRows / 2].first;
  // The first " e- " at or after the middle row's tag is looked up once, outside the timing.
  // Adding 3 to its index gives the place just behind the minus sign: blank 0, e 1, minus 2.
  const int token = int(text.Editor()->text().indexOf(QStringLiteral(" e- "), middle));
  for (auto _ : state) benchmark::DoNotOptimize(text.ToggleAt(token + 3));
}
BENCHMARK(BM_InlineToggleWithShift)->Unit(benchmark::kMillisecond);

}  // namespace
