// How far past a sentence end the learner hears the media: 110 sentence ends
// of a file whose sound never stops, played by a real player in "pause at
// sentence end" mode on each engine at tempo 1.0 and 0.5, into SDL's disk
// driver. Each run of sound heard is traced back to the source; the counters
// give how many ms of the source past the end were heard (negative: the end
// was cut off), as p50, p95, min and max.
#include "MsCounters.h"
#include "playback/engines/HeardEnds.h"

#include "playback/player/Tmp_base.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSentences = 110;

std::vector<std::pair<qint32, qint32>> Sentences() {
  std::vector<std::pair<qint32, qint32>> out;
  for (int i = 0; i < kSentences; ++i) {
    const qint32 start = 300 + i * 520;
    out.push_back({start, start + 250 + (i * 37) % 200});  // ends fall anywhere in a frame
  }
  return out;
}

void BM_HeardPastSentenceEnd(benchmark::State &state) {
  const auto engine = quint8(state.range(0));
  const auto tempo = qint32(state.range(1));
  const QString media = HeardEnds::ContinuousSpeechMp3(kSentences * 520 / 1000 + 2);
  if (media.isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  std::vector<double> late;
  for (auto _ : state) {
    const HeardEnds::Result heard = HeardEnds::Play(engine, tempo, media, Sentences());
    if (!heard.error.isEmpty()) return state.SkipWithError(heard.error.toStdString().c_str());
    late = heard.latenessMs;
  }
  ReportMsCounters(state, std::move(late));
}

BENCHMARK(BM_HeardPastSentenceEnd)
    ->ArgNames({"engine", "tempo"})
    ->Args({kEngineDirectShow, 1000})
    ->Args({kEngineDirectShow, 500})
    ->Args({kEngineBass, 1000})
    ->Args({kEngineBass, 500})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
