// An hour of 44.1 kHz sound reduced to its volume envelope and cut into
// sentences, as the waveform generator does after decoding; and the pause
// finder on hours whose quiet stretches grow long.
#include "audio_analysis/wave/twaveHandle.h"
#include "support/ToneBursts.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

constexpr int kRate = 44100;
constexpr int kHourSeconds = 3600;
constexpr qint64 kFrameBytes = 1024 * 2;  // mono 16-bit, as the analysis writer hands it

// Two minutes of speech-like bursts (2.5 to 9 s) and noisy pauses (0.3 to
// 1.9 s), played 30 times over.
const ToneBursts &twoMinutes() {
  static const ToneBursts sound = [] {
    std::mt19937 random(11);
    QList<double> bursts;
    QList<double> pauses;
    double total = 0;
    while (total < 120) {
      bursts.append(2.5 + (random() % 65) / 10.0);
      pauses.append(0.3 + (random() % 17) / 10.0);
      total += bursts.last() + pauses.last();
    }
    return MakeToneBursts(kRate, 1, 16, bursts, pauses);
  }();
  return sound;
}

void analyseHour(twaveHandle &h) {
  const ToneBursts &block = twoMinutes();
  const qint64 repeats = kHourSeconds * qint64(kRate) / block.samples();
  h.SetFormat(1, kRate, repeats * block.duration100ns(), 2, 16);
  h.BeginVolumeScan();
  for (qint64 r = 0; r < repeats; ++r)
    for (qint64 at = 0; at < block.pcm.size(); at += kFrameBytes)
      h.VolumeFrame.AddSamples(block.pcm.constData() + at,
                               std::min(kFrameBytes, block.pcm.size() - at));
  h.EndVolumeScan();
}

const twaveHandle &analysedHour() {
  static twaveHandle h;
  if (h.FrameCount == 0) analyseHour(h);
  return h;
}

void copyEnvelope(twaveHandle &to, const twaveHandle &from) {
  static_cast<TwaveVolumeData &>(to) = static_cast<const TwaveVolumeData &>(from);
}

void BM_EnvelopeOneHour(benchmark::State &state) {
  twoMinutes();
  for (auto _ : state) {
    twaveHandle h;
    analyseHour(h);
    benchmark::DoNotOptimize(h.MaxEnergy);
  }
  state.counters["frames"] = analysedHour().FrameCount;
}
BENCHMARK(BM_EnvelopeOneHour)->Unit(benchmark::kMillisecond);

// Levels and the energy cutter, as the generator runs them after decoding.
void BM_EnergyCutOneHour(benchmark::State &state) {
  for (auto _ : state) {
    twaveHandle h;
    copyEnvelope(h, analysedHour());
    h.DetectSentences();
    state.counters["pauses"] = h.Pauses.size();
  }
}
BENCHMARK(BM_EnergyCutOneHour)->Unit(benchmark::kMillisecond);

// The whole run of the generator: envelope, levels and energy cut.
void BM_EnvelopeAndEnergyCutOneHour(benchmark::State &state) {
  twoMinutes();
  for (auto _ : state) {
    twaveHandle h;
    analyseHour(h);
    h.DetectSentences();
    benchmark::DoNotOptimize(h.Pauses.size());
  }
}
BENCHMARK(BM_EnvelopeAndEnergyCutOneHour)->Unit(benchmark::kMillisecond);

// Levels and the pause cutter, as a timeline is made from a waveform file.
void BM_PauseCutOneHour(benchmark::State &state) {
  for (auto _ : state) {
    twaveHandle h;
    copyEnvelope(h, analysedHour());
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    state.counters["pauses"] = h.Pauses.size();
  }
}
BENCHMARK(BM_PauseCutOneHour)->Unit(benchmark::kMillisecond);

// An hour of five minutes of speech-like frames, then `quietSeconds` of
// noise that scatters about the silence level, over and over.
void quietHour(twaveHandle &h, int quietSeconds) {
  h.SampleRate = kRate;
  std::mt19937 random(5);
  std::binomial_distribution<int> noise(1024, 0.5);
  const auto frames = [](qint64 seconds) { return seconds * kRate / 1024; };
  const qint64 total = frames(kHourSeconds);
  while (qint64(h.Energy.size()) < total) {
    for (qint64 i = 0; i < frames(300); ++i) {
      const bool pause = i % 200 >= 170;  // 4 s sentences, 0.7 s pauses
      h.Energy.push_back(pause ? noise(random) : 900000 + int(random() % 200000));
      h.Zcr.push_back(pause ? 0 : 20);
    }
    for (qint64 i = 0; i < frames(quietSeconds); ++i) {
      h.Energy.push_back(noise(random));
      h.Zcr.push_back(0);
    }
  }
  h.Energy.resize(total);
  h.Zcr.resize(total);
  h.FrameCount = static_cast<qint32>(total);
  h.MaxEnergy = 1100000;
  h.MaxZcr = 20;
  h.ComputeLevels();
}

void BM_PauseFinderQuietStretches(benchmark::State &state) {
  twaveHandle source;
  quietHour(source, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    twaveHandle h;
    copyEnvelope(h, source);
    h.DetectSentencesByPauses();
    state.counters["pauses"] = h.Pauses.size();
  }
  state.counters["frames/s"] = benchmark::Counter(double(source.FrameCount) * state.iterations(),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PauseFinderQuietStretches)
    ->Arg(0)
    ->Arg(10)
    ->Arg(60)
    ->Arg(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
