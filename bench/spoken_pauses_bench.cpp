// An hour of a spoken lesson (forty sentences by espeak-ng joined 29 times,
// 1,160 sentences between pauses that hold a quiet room's noise) cut into
// sentences by the pause cutter at its default settings, from the envelope as
// a waveform file holds it, beside ffmpeg's silencedetect (-40 dB, 0.3 s) on
// the same sound. The counters tell how many sentences each found one to one
// and how far their boundaries lie from where the sound starts and stops.
// Argument 0: pauses of 0.45 to 2 s between where the sentences' sound stops
// and starts; 1: those pauses plus the silence espeak-ng leaves around each
// sentence.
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

SpokenLesson::Edges edgesOf(const benchmark::State &state) {
  return state.range(0) == 0 ? SpokenLesson::Edges::Trimmed : SpokenLesson::Edges::AsSpoken;
}

const SpokenLesson &lessonHour(SpokenLesson::Edges edges) {
  static const SpokenLesson trimmed = SpokenLesson::make(kRounds);
  static const SpokenLesson asSpoken =
      SpokenLesson::make(kRounds, nullptr, SpokenLesson::Edges::AsSpoken);
  return edges == SpokenLesson::Edges::Trimmed ? trimmed : asSpoken;
}

void report(benchmark::State &state, const SpokenLesson::Score &score) {
  state.counters["sentences"] = double(lessonHour(edgesOf(state)).sentences.size());
  state.counters["one_to_one"] = score.oneToOne;
  state.counters["p50_ms"] = score.p50Ms;
  state.counters["p95_ms"] = score.p95Ms;
  state.counters["max_ms"] = score.maxMs;
}

const twaveHandle &envelope(SpokenLesson::Edges edges) {
  static twaveHandle trimmed, asSpoken;
  twaveHandle &h = edges == SpokenLesson::Edges::Trimmed ? trimmed : asSpoken;
  if (h.FrameCount > 0) return h;
  const SpokenLesson &lesson = lessonHour(edges);
  h.SetFormat(1, SpokenLesson::kRate, lesson.duration100ns(), 2, 16);
  ScanVolume(h, lesson.pcm, twaveHandle::kFrameSize * 2);
  return h;
}

void BM_PauseCutterSpokenHour(benchmark::State &state) {
  const SpokenLesson &lesson = lessonHour(edgesOf(state));
  if (lesson.pcm.isEmpty()) return state.SkipWithError("espeak-ng could not speak");
  const twaveHandle &analysed = envelope(edgesOf(state));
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
BENCHMARK(BM_PauseCutterSpokenHour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SilencedetectSpokenHour(benchmark::State &state) {
  const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
  if (ffmpeg.isEmpty()) return state.SkipWithError("ffmpeg is not installed");
  const SpokenLesson &lesson = lessonHour(edgesOf(state));
  if (lesson.pcm.isEmpty()) return state.SkipWithError("espeak-ng could not speak");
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
BENCHMARK(BM_SilencedetectSpokenHour)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
