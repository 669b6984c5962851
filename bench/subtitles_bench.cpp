// A feature film's worth of subtitles and more: 10,000 rows loaded, saved and
// searched by time, as opening a file and every main-timer tick do.
#include "platform/win/TextEncoding.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 10000;

QString makeSrtText() {
  QString text;
  for (int i = 0; i < kRows; ++i) {
    const qint32 start = i * 3000;
    text += QString("%1\r\n%2\r\nSentence number %1 of the lesson,\r\nwith a second line.\r\n\r\n")
                .arg(i + 1)
                .arg(FormatSrtTimeRange(start, start + 2500));
  }
  return text;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(TextEncoding::encode(text, TextEncoding::Kind::Utf16Le));
  return path;
}

void BM_LoadSrt10000(benchmark::State &state) {
  QTemporaryDir dir;
  const QString path = writeFile(dir, "big.srt", makeSrtText());
  for (auto _ : state) {
    TSrtHandle h;
    h.LoadFromFile(path);
    benchmark::DoNotOptimize(h.GetCount());
  }
}
BENCHMARK(BM_LoadSrt10000)->Unit(benchmark::kMillisecond);

// Includes the temporary file, its sync to disk and the rename.
void BM_SaveSrt10000(benchmark::State &state) {
  QTemporaryDir dir;
  TSrtHandle h;
  h.LoadFromText(makeSrtText());
  const QString path = dir.filePath("out.srt");
  for (auto _ : state) benchmark::DoNotOptimize(h.SaveAs(path));
}
BENCHMARK(BM_SaveSrt10000)->Unit(benchmark::kMillisecond);

// Saving without the file system: the text and its bytes.
void BM_EncodeSrt10000(benchmark::State &state) {
  TSrtHandle h;
  h.LoadFromText(makeSrtText());
  for (auto _ : state)
    benchmark::DoNotOptimize(
        TextEncoding::encode(h.BuildSrtText(true, -1, true), TextEncoding::Kind::Utf16Le));
}
BENCHMARK(BM_EncodeSrt10000)->Unit(benchmark::kMillisecond);

void BM_LoadLrc10000(benchmark::State &state) {
  TSrtHandle srt;
  srt.LoadFromText(makeSrtText());
  QTemporaryDir dir;
  const QString path = writeFile(dir, "big.lrc", srt.BuildLrcText());
  for (auto _ : state) {
    TLrcHandle h;
    h.LoadFromFile(path);
    benchmark::DoNotOptimize(h.GetCount());
  }
}
BENCHMARK(BM_LoadLrc10000)->Unit(benchmark::kMillisecond);

// Rows closer than the minimum sentence length are merged into the row before
// them: a long run of such rows used to take quadratic time.
void BM_LoadLrcMergingCloseRows(benchmark::State &state) {
  QString text;
  const int rows = int(state.range(0));
  for (int i = 0; i < rows; ++i)
    text += QString("[%1:%2.%3] w%4\n")
                .arg(i / 6000, 2, 10, QChar('0'))
                .arg(i / 100 % 60, 2, 10, QChar('0'))
                .arg(i % 100, 2, 10, QChar('0'))
                .arg(i);
  for (auto _ : state) {
    TLrcHandle h;
    h.LoadLrc(QString(), 1000, &text);
    benchmark::DoNotOptimize(h.GetCount());
  }
}
BENCHMARK(BM_LoadLrcMergingCloseRows)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_RowAtTime10000(benchmark::State &state) {
  TSrtHandle h;
  h.LoadFromText(makeSrtText());
  qint32 t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(h.IndexOfTime(t));
    t = (t + 7919) % (kRows * 3000);
  }
}
BENCHMARK(BM_RowAtTime10000);

}  // namespace

BENCHMARK_MAIN();
