// How far past a sentence end the learner hears the media: 110 sentence ends
// of a file whose sound never stops, played by a real player in "pause at
// sentence end" mode on each engine at tempo 1.0 and 0.5, into SDL's disk
// driver. The counters give how many ms past the sentence's length at the
// tempo were heard (p50, p95, min, max), and, each run of sound traced back to
// the source, where its last sound before the fade comes from against the
// sentence end and where its first comes from against the start.
#include "MsCounters.h"
#include "playback/engines/HeardEnds.h"

#include "playback/player/Tmp_base.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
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
  HeardEnds::Result heard;
  for (auto _ : state) {
    heard = HeardEnds::Play(engine, tempo, media, Sentences());
    if (!heard.error.isEmpty()) return state.SkipWithError(heard.error.toStdString().c_str());
  }
  ReportMsCounters(state, heard.latenessMs);
  // Traced in the media: where the last block before the fade ends against
  // the sentence end, and where the first block starts against its start
  // (NaN, a block from elsewhere, counts as untraced).
  const auto spread = [&](const char *name, const std::vector<double> &ms) {
    std::vector<double> traced;
    for (double v : ms)
      if (!std::isnan(v)) traced.push_back(v);
    state.counters[std::string(name) + "_untraced"] = double(ms.size() - traced.size());
    if (traced.empty()) return;
    std::sort(traced.begin(), traced.end());
    state.counters[std::string(name) + "_min_ms"] = traced.front();
    state.counters[std::string(name) + "_p50_ms"] = traced[traced.size() / 2];
    state.counters[std::string(name) + "_max_ms"] = traced.back();
  };
  spread("content_end", heard.contentEndMs);
  spread("start", heard.startFromMs);
}

BENCHMARK(BM_HeardPastSentenceEnd)
    ->ArgNames({"engine", "tempo"})
    ->Args({kEngineDirectShow, 1000})
    ->Args({kEngineDirectShow, 500})
    ->Args({kEngineDirectShow, 2000})
    ->Args({kEngineBass, 1000})
    ->Args({kEngineBass, 500})
    ->Args({kEngineBass, 750})
    ->Args({kEngineBass, 1500})
    ->Args({kEngineBass, 2000})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
