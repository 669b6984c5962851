// Comparing a dictation with its reference, as the learner waits for it: the
// longest texts compared directly (3,999 characters) and a long script
// compared in sections (30,000 characters). The argument is how often the
// learner erred: about one edit every N characters.
#include "doccompare/CompareTexts.h"
#include "doccompare/Tdoccompare.h"

#include <QElapsedTimer>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void compareAndRender(benchmark::State &state, int length) {
  const QString reference = RandomWords(length, 1);
  const QString learner = Dictate(reference, int(state.range(0)), 2).left(length);
  Tdoccompare engine;
  for (auto _ : state) {
    engine.SetTexts(reference, learner, true);
    engine.Run();
    benchmark::DoNotOptimize(engine.GetResultRtf());
  }
  state.counters["matches"] = engine.MatchCount();
  state.counters["matched"] = double(engine.MatchedChars());
}

void BM_DirectRun3999(benchmark::State &state) { compareAndRender(state, 3999); }
BENCHMARK(BM_DirectRun3999)->Arg(60)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_SectionedRun30000(benchmark::State &state) { compareAndRender(state, 30000); }
BENCHMARK(BM_SectionedRun30000)->Arg(60)->Arg(15)->Unit(benchmark::kMillisecond);

// From a Stop click (a message handled while the run pumps) to the end of the
// run, in a comparison of two unrelated texts that would run for long.
void BM_StopLatency(benchmark::State &state) {
  QString reference(30000, u'a'), learner(30000, u'a');
  for (qsizetype i = 0; i < reference.size(); ++i) {
    reference[i] = QChar(char16_t(u'a' + (i * 7 + i / 13) % 2));
    learner[i] = QChar(char16_t(u'a' + (i * 5 + i / 11) % 2));
  }
  Tdoccompare engine;
  for (auto _ : state) {
    QElapsedTimer sinceStop;
    QTimer::singleShot(30, [&] {
      engine.Stop = true;
      sinceStop.start();
    });
    engine.SetTexts(reference, learner, true);
    engine.Run();
    state.SetIterationTime(sinceStop.isValid() ? sinceStop.nsecsElapsed() / 1e9 : 0);
  }
}
BENCHMARK(BM_StopLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
