// An hour of a spoken lesson cut into sentences by the pause cutter at its
// default settings, from the envelope as a waveform file holds it and from
// the lesson's WAV file (read and scanned first), beside ffmpeg's
// silencedetect (-40 dB, 0.3 s) on the same file. The counters tell
// how many sentences each found one to one (of all, and of those with pauses
// of 0.6 s or more on both sides: "clear"), how far their boundaries lie from
// where the sound starts and stops (either way), how far starts miss at the
// 95th percentile, and how far ends fall short of the spoken end (a cut last
// sound) at the median and the 95th percentile.
// Arguments: 0: forty sentences by espeak-ng joined 29 times (1,160
// sentences) between pauses of 0.45 to 2 s of a quiet room's white noise;
// 1: those pauses plus the silence espeak-ng leaves around each sentence;
// 2 to 5: the prompts of asterisk-core-sounds-en-wav (one human voice, most of
// them single words) joined three times between pauses of 0.45 to 2 s of pink
// (2) or white (3) noise peaking at -54 dBFS, or with the recordings' own hiss
// around them (4, 5); 6: the prompts between pauses of 0.6 to 2 s of pink
// noise peaking at -66 dBFS, a very quiet room; 7: the prompts at a speaking
// rate, 0.35 to 0.6 s apart (pink noise at -54 dBFS), joined four times;
// 8 to 11, the prompts between pauses of 0.6 to 2 s in rooms unlike a quiet
// one: white noise peaking at -48 dBFS, a 220 Hz hum at -35 dBFS over pink
// noise at -60 dBFS, pink noise growing from -66 to -45 dBFS over the hour,
// and the voice as a telephone line carries it in white noise at -48 dBFS.
#include "audio_analysis/VolumeScan.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "support/SpokenLesson.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 29;
constexpr int kEveryPrompt = 1000;
constexpr int kRecordedRounds = 3;
constexpr int kLessons = 12;
// SpokenLesson::saveWav's header, and the blocks a file is read in.
constexpr qint64 kWavHeaderBytes = 44;
constexpr qint64 kReadBytes = 1 << 16;

SpokenLesson recorded(SpokenLesson::Room room, SpokenLesson::Edges edges, int rounds) {
  return SpokenLesson::fromRecordings(kEveryPrompt, room, nullptr, edges, rounds);
}

SpokenLesson::Room unlikeAQuietRoom(int which) {
  using Noise = SpokenLesson::Noise;
  SpokenLesson::Room room{Noise::White, SpokenLesson::PeakOf(-48), 600, 2000};
  if (which == 9) {
    room = {Noise::Pink, SpokenLesson::PeakOf(-60), 600, 2000};
    room.toneHz = 220;
    room.tonePeak = SpokenLesson::PeakOf(-35);
  } else if (which == 10) {
    room = {Noise::Pink, SpokenLesson::PeakOf(-66), 600, 2000};
    room.endPeak = SpokenLesson::PeakOf(-45);
  } else if (which == 11) {
    room.telephoneVoice = true;
  }
  return room;
}

SpokenLesson makeLesson(int which) {
  using Noise = SpokenLesson::Noise;
  const auto trimmed = SpokenLesson::Edges::Trimmed;
  const auto asSpoken = SpokenLesson::Edges::AsSpoken;
  switch (which) {
    case 0:
      return SpokenLesson::make(kRounds);
    case 1:
      return SpokenLesson::make(kRounds, nullptr, asSpoken);
    case 2:
      return recorded({Noise::Pink}, trimmed, kRecordedRounds);
    case 3:
      return recorded({Noise::White}, trimmed, kRecordedRounds);
    case 4:
      return recorded({Noise::Pink}, asSpoken, kRecordedRounds);
    case 5:
      return recorded({Noise::White}, asSpoken, kRecordedRounds);
    case 6:
      return recorded({Noise::Pink, SpokenLesson::PeakOf(-66), 600, 2000}, trimmed,
                      kRecordedRounds);
    case 7:
      return recorded({Noise::Pink, SpokenLesson::PeakOf(-54), 350, 600}, trimmed,
                      kRecordedRounds + 1);
    default:
      return recorded(unlikeAQuietRoom(which), trimmed, kRecordedRounds);
  }
}

// What the benchmarks keep of a lesson: where its sentences sound, its
// envelope, and the lesson as a WAV file for ffmpeg. The sound itself is let
// go (an hour of it takes 300 MB). Empty spans when the lesson can't be made.
struct Kept {
  SpokenLesson spans;
  double ms = 0;
  twaveHandle envelope;
  QString wav;
};

const Kept &keptOf(const benchmark::State &state) {
  static QTemporaryDir dir;
  static Kept made[kLessons];
  Kept &kept = made[state.range(0)];
  if (!kept.wav.isEmpty()) return kept;
  SpokenLesson lesson = makeLesson(int(state.range(0)));
  kept.wav = dir.filePath(QStringLiteral("lesson%1.wav").arg(state.range(0)));
  if (lesson.pcm.isEmpty() || !lesson.saveWav(kept.wav)) return kept;
  kept.ms = double(lesson.samples()) * 1000.0 / SpokenLesson::kRate;
  twaveHandle &h = kept.envelope;
  h.SetFormat(1, SpokenLesson::kRate, lesson.duration100ns(), 2, 16);
  ScanVolume(h, lesson.pcm, twaveHandle::kFrameSize * 2);
  lesson.pcm.clear();
  kept.spans = lesson;
  return kept;
}

void report(benchmark::State &state, const QList<std::pair<double, double>> &found) {
  const Kept &kept = keptOf(state);
  const SpokenLesson::Score score = kept.spans.score(found);
  state.counters["hours"] = kept.ms / 3600000;
  state.counters["sentences"] = double(kept.spans.sentences.size());
  state.counters["one_to_one"] = score.oneToOne;
  state.counters["clear"] = score.clear;
  state.counters["clear_one_to_one"] = score.clearOneToOne;
  state.counters["p50_ms"] = score.p50Ms;
  state.counters["p95_ms"] = score.p95Ms;
  state.counters["max_ms"] = score.maxMs;
  state.counters["start_p95_ms"] = score.startP95Ms;
  state.counters["end_short_p50_ms"] = score.endEarlyP50Ms;
  state.counters["end_short_p95_ms"] = score.endEarlyP95Ms;
  state.counters["unheard_percent"] = 100 * score.unheardShare;
}

void BM_PauseCutterSpokenHour(benchmark::State &state) {
  const Kept &kept = keptOf(state);
  if (kept.spans.sentences.isEmpty())
    return state.SkipWithError("espeak-ng or the recordings are missing");
  QList<std::pair<double, double>> found;
  for (auto _ : state) {
    twaveHandle h;
    static_cast<TwaveVolumeData &>(h) = static_cast<const TwaveVolumeData &>(kept.envelope);
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    state.PauseTiming();
    found = SentencesBetweenPauses(h);
    state.ResumeTiming();
  }
  report(state, found);
}
BENCHMARK(BM_PauseCutterSpokenHour)
    ->DenseRange(0, kLessons - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The whole job silencedetect does: the lesson's WAV file read, its envelope
// scanned, then cut.
void BM_ScanAndCutSpokenHour(benchmark::State &state) {
  const Kept &kept = keptOf(state);
  if (kept.spans.sentences.isEmpty())
    return state.SkipWithError("espeak-ng or the recordings are missing");
  QList<std::pair<double, double>> found;
  for (auto _ : state) {
    QFile file(kept.wav);
    // Read straight into the block, as a player reads a file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !file.seek(kWavHeaderBytes))
      return state.SkipWithError("the lesson's WAV file can't be read");
    twaveHandle h;
    h.SetFormat(1, SpokenLesson::kRate, qint64(kept.ms * 10000), 2, 16);
    h.BeginVolumeScan();
    QByteArray block(kReadBytes, Qt::Uninitialized);
    for (qint64 got; (got = file.read(block.data(), kReadBytes)) > 0;)
      h.VolumeFrame.AddSamples(block.constData(), got);
    h.EndVolumeScan();
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    state.PauseTiming();
    found = SentencesBetweenPauses(h);
    state.ResumeTiming();
  }
  report(state, found);
}
BENCHMARK(BM_ScanAndCutSpokenHour)
    ->DenseRange(0, kLessons - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SilencedetectSpokenHour(benchmark::State &state) {
  const Kept &kept = keptOf(state);
  if (kept.spans.sentences.isEmpty())
    return state.SkipWithError("espeak-ng or the recordings are missing");
  QList<std::pair<double, double>> found;
  QString error;
  for (auto _ : state) {
    found =
        SpokenLesson::silencedetect(kept.wav, "silencedetect=noise=-40dB:d=0.3", kept.ms, &error);
    if (found.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
  }
  report(state, found);
}
BENCHMARK(BM_SilencedetectSpokenHour)
    ->DenseRange(0, kLessons - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
