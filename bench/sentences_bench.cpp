// What a learner waits for when exporting the sentences of a 1-hour MP3: the
// separate files copied frame by frame (beside mp3splt splitting the file at
// the same times from a cue file), re-encoded (beside ffmpeg encoding the same
// ranges with libmp3lame), and the one file with its re-timed subtitle.
#include "export/sentences/TDirectCopyProbe.h"
#include "export/sentences/TOneFileExportJob.h"
#include "export/sentences/TSentenceExportJob.h"
#include "platform/filters/SystemFilters.h"
#include "playback/engines/BassLoader.h"
#include "playback/graph/BuiltinFilters.h"
#include "subtitles/TSrtHandle.h"

#include "HourLongMedia.h"
#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// count sentences of 3 s spread evenly over the hour.
void fillRows(TSrtHandle &rows, int count) {
  // The step sets the pause between rows, since each row lasts 3 s: over an hour, 500 rows start
  // 7,200 ms apart and 1,000 rows 3,600 ms apart. Above 1,200 rows the step falls below 3,000 ms
  // and neighbours overlap.
  const qint32 step = kMinutes * 60000 / count;
  for (int i = 0; i < count; ++i) {
    rows.AppendRow();
    rows.SetStart(i, i * step + 500);
    // With 1,000 rows the last one ends at 999 * 3600 + 3500 = 3,599,900 ms, just inside the hour.
    rows.SetEnd(i, i * step + 3500);
    rows.SetRawText(i, QStringLiteral("sentence %1").arg(i + 1));
  }
}

// Empties the folder left by the round before, so that old files can't pass for new ones. The path
// ends in a slash because callers append file names to it. The calls sit inside the timed loops,
// so the deletion counts in the figures of both sides.
QString freshFolder(const char *name) {
  const QString folder = outDir().filePath(name) + u'/';
  QDir(folder).removeRecursively();
  QDir().mkpath(folder);
  return folder;
}

// False when the program can't be started, crashes, returns a non-zero code or is still running
// after 30 minutes.
bool run(const QString &program, const QStringList &args) {
  QProcess process;
  process.start(program, args);
  return process.waitForFinished(1800000) && process.exitStatus() == QProcess::NormalExit &&
         process.exitCode() == 0;
}

// Shared by the frame copy and the re-encoding, which differ only in `direct` and the number of
// rows. Filters, rows and settings are prepared before the loop, so only emptying the folder and
// the export itself are timed.
void separateFiles(benchmark::State &state, bool direct, int count) {
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  setUpFilters();
  TSrtHandle rows;
  fillRows(rows, count);
  TSentenceExportSettings s;
  s.SourcePath = longMp3();
  s.SourceIsMp3 = true;
  s.Direct = direct;
  // Probed once, outside the timing; the job takes its settings with SilenceUnit already filled
  // in.
  if (direct) TDirectCopyProbe::ProbeDirectCopy(s.SourcePath, &s.SilenceUnit);
  s.SilenceBeforeMs = 0;
  s.SilenceAfterMs = 0;
  TExportFeedback feedback;
  for (auto _ : state) {
    s.Folder = freshFolder("separate");
    TSentenceExportJob job(s, feedback);
    job.ExportSentences(&rows);
    // A round that wrote fewer files would look faster than it is, so a wrong count fails the
    // benchmark.
    if (job.FilesWritten() != count) return state.SkipWithError("files missing");
  }
  BassShutdown();
}

void BM_DirectCopy500Sentences(benchmark::State &state) { separateFiles(state, true, 500); }
BENCHMARK(BM_DirectCopy500Sentences)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// mp3splt in frame mode at the 500 starts of the same sentences.
void BM_Mp3spltCue500Sentences(benchmark::State &state) {
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  const QString cue = outDir().filePath("sentences.cue");
  {
    // This block ends before mp3splt starts: the stream is destroyed first and flushes its text,
    // then the file closes, so the cue is complete on disk.
    QFile file(cue);
    if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("no cue file");
    QTextStream out(&file);
    out << "FILE \"" << longMp3() << "\" MP3\n";
    // Step and 500 ms offset repeat those of fillRows and must change with them. The cue holds
    // starts only, so a piece runs on to the next start, 7.2 s instead of the 3 s of a row.
    const qint32 step = kMinutes * 60000 / 500;
    for (int i = 0; i < 500; ++i) {
      const qint32 ms = i * step + 500;
      // Cue times are minutes, seconds and frames of 1/75 s, rounded down. The second track starts
      // at 7,700 ms: 700 * 75 / 1000 gives frame 52, so it reads 00:07:52.
      out << QStringLiteral("  TRACK %1 AUDIO\n    INDEX 01 %2:%3:%4\n")
                 .arg(i + 1, 3, 10, QChar('0'))
                 .arg(ms / 60000, 2, 10, QChar('0'))
                 .arg(ms / 1000 % 60, 2, 10, QChar('0'))
                 .arg(ms % 1000 * 75 / 1000, 2, 10, QChar('0'));
    }
  }
  for (auto _ : state) {
    const QString folder = freshFolder("mp3splt");
    if (!run("mp3splt", {"-q", "-f", "-c", cue, "-d", folder, longMp3()}))
      return state.SkipWithError("mp3splt failed");
  }
}
// Wall time is the one to compare, as the work is done in a child process that this process's CPU
// time leaves out.
BENCHMARK(BM_Mp3spltCue500Sentences)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_Reencode100Sentences(benchmark::State &state) { separateFiles(state, false, 100); }
BENCHMARK(BM_Reencode100Sentences)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// ffmpeg cutting and encoding the same 100 ranges, one run each.
void BM_FfmpegEncode100Ranges(benchmark::State &state) {
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  const qint32 step = kMinutes * 60000 / 100;
  for (auto _ : state) {
    const QString folder = freshFolder("ffmpeg");
    for (int i = 0; i < 100; ++i) {
      const qint32 start = i * step + 500;
      // Starting ffmpeg 100 times is part of the figure. The default six significant digits are
      // enough for the starts: the last is 3564.5 s.
      if (!run("ffmpeg", {"-nostdin", "-v", "error", "-y", "-ss", QString::number(start / 1000.0),
                          "-t", "3.026", "-i", longMp3(), "-c:a", "libmp3lame", "-b:a", "128k",
                          folder + QString("%1.mp3").arg(i)}))
        return state.SkipWithError("ffmpeg failed");
    }
  }
}
BENCHMARK(BM_FfmpegEncode100Ranges)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// One MP3 of 1,000 sentences with long pauses cut, and its subtitle re-timed
// by measured points (the re-timing is the part after the last block).
void BM_OneFile1000RowsRetimed(benchmark::State &state) {
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  setUpFilters();
  TSrtHandle rows;
  fillRows(rows, 1000);
  const QString subtitle = outDir().filePath("long.srt");
  TOneFileSettings s;
  s.SourcePath = longMp3();
  s.SourceIsMp3 = true;
  s.Direct = true;
  TDirectCopyProbe::ProbeDirectCopy(s.SourcePath, &s.SilenceUnit);
  s.Mode = 1;
  // The 1,000 rows leave 600 ms between them, so every pause is longer than this limit.
  s.MaxGapMs = 500;
  s.Extension = QStringLiteral(".Srt");
  s.DurationMs = kMinutes * 60000;
  s.RangeEndMs = s.DurationMs;
  s.SubtitleFile = subtitle;
  s.TempFolder = outDir().path() + u'/';
  qint64 retimeNs = 0;
  for (auto _ : state) {
    s.Folder = freshFolder("onefile");
    QElapsedTimer sinceLastBlock;
    TExportFeedback feedback;
    // The text must equal the job's caption to the letter, spelling included, and its 1000 must
    // match the rows filled above. If it never comes, the timer stays invalid and retimeNs becomes
    // -1.
    feedback.Caption = [&](const QString &text) {
      if (text == QStringLiteral("geting data ........1000/1000")) sinceLastBlock.start();
    };
    TOneFileExportJob job(s, feedback);
    if (!job.RunExtraction(&rows)) return state.SkipWithError("export failed");
    retimeNs = sinceLastBlock.isValid() ? sinceLastBlock.nsecsElapsed() : -1;
  }
  // Nanoseconds to ms, from the last round; a tiny negative value means that the caption was not
  // seen.
  state.counters["last_block_and_retime_ms"] = double(retimeNs) / 1e6;
  BassShutdown();
}
BENCHMARK(BM_OneFile1000RowsRetimed)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
