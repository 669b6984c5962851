// An hour of a spoken lesson (forty sentences by espeak-ng joined 29 times,
// 1,160 sentences between pauses that hold a quiet room's noise) cut into
// sentences by the pause cutter at its default settings, from the envelope as
// a waveform file holds it, beside ffmpeg's silencedetect (-40 dB, 0.3 s) on
// the same sound. The counters tell how many sentences each found one to one
// (of all, and of those with pauses of 0.6 s or more on both sides: "clear")
// and how far their boundaries lie from where the sound starts and stops.
// Argument 0: pauses of 0.45 to 2 s between where the sentences' sound stops
// and starts; 1: those pauses plus the silence espeak-ng leaves around each
// sentence; 2 and 3: 300 utterances of a human voice (the prompts of
// asterisk-core-sounds-en-wav, most of them single words), between pauses of
// 0.45 to 2 s that hold pink (2) or white (3) noise.
#include "audio_analysis/VolumeScan.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "support/SpokenLesson.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRounds = 29;
constexpr int kUtterances = 300;

const SpokenLesson &lessonOf(const benchmark::State &state) {
  static const SpokenLesson trimmed = SpokenLesson::make(kRounds);
  static const SpokenLesson asSpoken =
      SpokenLesson::make(kRounds, nullptr, SpokenLesson::Edges::AsSpoken);
  static const SpokenLesson pink =
      SpokenLesson::fromRecordings(kUtterances, {SpokenLesson::Noise::Pink});
  static const SpokenLesson white =
      SpokenLesson::fromRecordings(kUtterances, {SpokenLesson::Noise::White});
  static const SpokenLesson pinkAsRecorded = SpokenLesson::fromRecordings(
      kUtterances, {SpokenLesson::Noise::Pink}, nullptr, SpokenLesson::Edges::AsSpoken);
  static const SpokenLesson whiteAsRecorded = SpokenLesson::fromRecordings(
      kUtterances, {SpokenLesson::Noise::White}, nullptr, SpokenLesson::Edges::AsSpoken);
  switch (state.range(0)) {
    case 0:
      return trimmed;
    case 1:
      return asSpoken;
    case 2:
      return pink;
    case 3:
      return white;
    case 4:
      return pinkAsRecorded;
    default:
      return whiteAsRecorded;
  }
}

void report(benchmark::State &state, const SpokenLesson::Score &score) {
  state.counters["sentences"] = double(lessonOf(state).sentences.size());
  state.counters["one_to_one"] = score.oneToOne;
  state.counters["clear"] = score.clear;
  state.counters["clear_one_to_one"] = score.clearOneToOne;
  state.counters["p50_ms"] = score.p50Ms;
  state.counters["p95_ms"] = score.p95Ms;
  state.counters["max_ms"] = score.maxMs;
}

const twaveHandle &envelope(const benchmark::State &state) {
  static twaveHandle made[6];
  twaveHandle &h = made[state.range(0)];
  if (h.FrameCount > 0) return h;
  const SpokenLesson &lesson = lessonOf(state);
  h.SetFormat(1, SpokenLesson::kRate, lesson.duration100ns(), 2, 16);
  ScanVolume(h, lesson.pcm, twaveHandle::kFrameSize * 2);
  return h;
}

void BM_PauseCutterSpokenHour(benchmark::State &state) {
  const SpokenLesson &lesson = lessonOf(state);
  if (lesson.pcm.isEmpty()) return state.SkipWithError("espeak-ng or the recordings are missing");
  const twaveHandle &analysed = envelope(state);
  QList<std::pair<double, double>> found;
  for (auto _ : state) {
    twaveHandle h;
    static_cast<TwaveVolumeData &>(h) = static_cast<const TwaveVolumeData &>(analysed);
    h.ComputeLevels();
    h.DetectSentencesByPauses();
    state.PauseTiming();
    found = SentencesBetweenPauses(h);
    state.ResumeTiming();
  }
  report(state, lesson.score(found));
}
BENCHMARK(BM_PauseCutterSpokenHour)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

void BM_SilencedetectSpokenHour(benchmark::State &state) {
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  if (ffmpeg.isEmpty()) return state.SkipWithError("ffmpeg is not installed");
  const SpokenLesson &lesson = lessonOf(state);
  if (lesson.pcm.isEmpty()) return state.SkipWithError("espeak-ng or the recordings are missing");
  QTemporaryDir dir;
  const QString wav = dir.filePath("lesson.wav");
  if (!lesson.saveWav(wav)) return state.SkipWithError("the lesson could not be saved");
  QByteArray log;
  for (auto _ : state) {
    QProcess process;
    process.start(ffmpeg, {"-hide_banner", "-nostats", "-i", wav, "-af",
                           "silencedetect=noise=-40dB:d=0.3", "-f", "null", "-"});
    if (!process.waitForFinished(600000) || process.exitCode() != 0)
      return state.SkipWithError("ffmpeg failed");
    log = process.readAllStandardError();
  }
  // Sentences lie between one silence's end and the next one's start.
  static const QRegularExpression mark(R"(silence_(start|end): (-?[\d.]+))");
  QList<std::pair<double, double>> found;
  double begin = 0;
  for (auto it = mark.globalMatch(QString::fromUtf8(log)); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const double ms = m.captured(2).toDouble() * 1000.0;
    if (m.captured(1) == "start") {
      if (ms > begin) found.append({begin, ms});
    } else {
      begin = ms;
    }
  }
  const double end = double(lesson.samples()) * 1000.0 / SpokenLesson::kRate;
  if (begin < end) found.append({begin, end});
  report(state, lesson.score(found));
}
BENCHMARK(BM_SilencedetectSpokenHour)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
