// The whole path a learner runs to find the sentences of a recording without
// subtitles: the waveform generator reads and decodes the media and scans it
// into a ".wForm" file, then the timeline is cut from that file, on an hour of
// spoken lesson (forty sentences by espeak-ng joined 29 times in a quiet
// room) as a WAV and as an MP3, each beside ffmpeg on the same file in the
// same run: `silencedetect=noise=-30dB:d=0.3` for the whole path, and
// decoding to nothing (`-f null`) for the waveform alone. The two run in
// turn, ours then ffmpeg's, so that a drift of the machine's speed touches
// both; the time is ours, and the counters tell ffmpeg's ("peer_s"), the
// ratio of the two (ours / ffmpeg's, the median of the turns) and the CPU
// time each took on all its threads ("cpu_s", "peer_cpu_s"): on a machine
// busy with other work the wall times swing, the CPU times much less.
// Arguments: 0 mono WAV, 1 stereo WAV, 2 mono MP3 (64 kbit/s), 3 stereo MP3
// (128 kbit/s), all at 44.1 kHz.
#include "export/generator/TWaveformJob.h"
#include "export/generator/TimelineCut.h"
#include "platform/bass/Bass.h"
#include "playback/engines/BassLoader.h"

#include "HourLongMedia.h"
#include "support/SpokenLesson.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

constexpr int kRounds = 29;
constexpr int kKinds = 4;

// The lesson's files, each made when first asked for: empty when espeak-ng or
// ffmpeg is missing.
const QString &mediaOf(int kind) {
  static QString made[kKinds];
  static bool tried[kKinds] = {};
  if (tried[kind]) return made[kind];
  tried[kind] = true;
  if (kind < 2) {
    // Both WAV files at once: the lesson's sound is let go afterwards.
    const SpokenLesson lesson = SpokenLesson::make(kRounds);
    for (int wav = 0; wav < 2; ++wav) {
      tried[wav] = true;
      const QString path = outDir().filePath(QStringLiteral("lesson%1.wav").arg(wav));
      if (!lesson.pcm.isEmpty() && lesson.saveWav(path, wav + 1)) made[wav] = path;
    }
    return made[kind];
  }
  const QString &wav = mediaOf(kind - 2);
  if (wav.isEmpty()) return made[kind];
  const bool mono = kind == 2;
  const QString mp3 = outDir().filePath(QStringLiteral("lesson%1.mp3").arg(kind));
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a",
                          mono ? "64k" : "128k", mp3});
  if (ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0) made[kind] = mp3;
  return made[kind];
}

bool runFfmpeg(const QString &media, const QStringList &output) {
  QProcess ffmpeg;
  ffmpeg.start("ffmpeg", QStringList{"-nostdin", "-v", "error", "-i", media} + output);
  return ffmpeg.waitForFinished(-1) && ffmpeg.exitStatus() == QProcess::NormalExit &&
         ffmpeg.exitCode() == 0;
}

// The waveform as the generator's button makes it; false with the reason.
bool makeWaveform(const QString &media, TWaveformJob &job, QString *error) {
  TWaveformJob::Settings settings;
  settings.Media = media;
  settings.Folder = outDir().path();
  settings.Notify = false;
  return job.Run(settings, error) == TWaveformJob::kDone;
}

// The CPU time, user and system, of this process's threads or of its
// children that ended.
double cpuSeconds(int who) {
  rusage usage{};
  getrusage(who, &usage);
  const auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The wall time of `run`, and the CPU time it took in `cpu` (of the process's
// threads or its children, `who`).
double secondsOf(const std::function<bool()> &run, bool *ok, int who, double *cpu) {
  QElapsedTimer clock;
  const double cpuBefore = cpuSeconds(who);
  clock.start();
  *ok = run();
  const double wall = double(clock.nsecsElapsed()) / 1e9;
  *cpu += cpuSeconds(who) - cpuBefore;
  return wall;
}

// Runs ours and the peer in turn each iteration; ours is the time. The media's
// packet index is made by a first, untimed run, as the player has made it by
// the time a learner asks for the sentences of the media it plays.
void sideBySide(benchmark::State &state, const std::function<bool(QString *)> &ours,
                const std::function<bool()> &peer) {
  setUpFilters();
  BASS_SetIndexFolder(outDir().filePath("frameIndex/"));
  const QString &media = mediaOf(int(state.range(0)));
  if (media.isEmpty()) return state.SkipWithError("espeak-ng or ffmpeg could not make the lesson");
  QString warmUpError;
  if (!ours(&warmUpError)) return state.SkipWithError(warmUpError.toUtf8().constData());
  std::vector<double> ratios;
  double peerSeconds = 0, ourCpu = 0, peerCpu = 0;
  for (auto _ : state) {
    QString error;
    bool ok = false;
    const double ourSeconds = secondsOf([&] { return ours(&error); }, &ok, RUSAGE_SELF, &ourCpu);
    if (!ok) return state.SkipWithError(error.toUtf8().constData());
    const double theirs = secondsOf(peer, &ok, RUSAGE_CHILDREN, &peerCpu);
    if (!ok) return state.SkipWithError("ffmpeg failed");
    state.SetIterationTime(ourSeconds);
    ratios.push_back(ourSeconds / theirs);
    peerSeconds += theirs;
  }
  BassShutdown();
  std::sort(ratios.begin(), ratios.end());
  state.counters["ratio"] = ratios[ratios.size() / 2];
  state.counters["peer_s"] = peerSeconds / double(ratios.size());
  state.counters["cpu_s"] = ourCpu / double(ratios.size());
  state.counters["peer_cpu_s"] = peerCpu / double(ratios.size());
}

// Read, decode, scan and cut: the waveform, then the timeline at the
// generator's start-up settings.
void BM_FindSentencesVsSilencedetect(benchmark::State &state) {
  const QString &media = mediaOf(int(state.range(0)));
  const QString srt = outDir().filePath("lesson.auto.srt");
  sideBySide(
      state,
      [&](QString *error) {
        TWaveformJob job;
        return makeWaveform(media, job, error) &&
               CutTimeline(job.OutputPath(), TimelineSettings{}, TimelineKind::Srt, srt, error);
      },
      [&] {
        return runFfmpeg(media, {"-af", "silencedetect=noise=-30dB:d=0.3", "-f", "null", "-"});
      });
}
BENCHMARK(BM_FindSentencesVsSilencedetect)
    ->DenseRange(0, kKinds - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

// The waveform file alone, beside decoding the file to nothing.
void BM_WaveformVsDecoding(benchmark::State &state) {
  const QString &media = mediaOf(int(state.range(0)));
  sideBySide(
      state,
      [&](QString *error) {
        TWaveformJob job;
        return makeWaveform(media, job, error);
      },
      [&] {
        return runFfmpeg(media, {"-f", "null", "-"});
      });
}
BENCHMARK(BM_WaveformVsDecoding)
    ->DenseRange(0, kKinds - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseManualTime();

}  // namespace
