// A feature film's worth of subtitles and more: 10,000 rows loaded, saved and
// searched by time, as opening a file and every main-timer tick do.
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <random>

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

QString writeBytes(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes) {
  const QString path = dir.filePath(name);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.write(bytes);
  return path;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QString &text) {
  return writeBytes(dir, name, TextEncoding::encode(text, TextEncoding::Kind::Utf16Le));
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

// The rows of a film in Russian or Chinese, as files from the web come: in the
// legacy code page of their language without a byte-order mark, beside the
// same rows in UTF-8. The legacy page is guessed from the bytes, which should
// cost little next to reading the rows.
QString makeLegacySrtText(int codePage) {
  const QString line = codePage == 1251
                           ? QString::fromUtf8("Предложение номер %1 из урока,\r\nи вторая строка.")
                           : QString::fromUtf8("这是课文的第%1句话，\r\n还有第二行。");
  QString text;
  for (int i = 0; i < kRows; ++i) {
    const qint32 start = i * 3000;
    text += QString("%1\r\n%2\r\n%3\r\n\r\n")
                .arg(i + 1)
                .arg(FormatSrtTimeRange(start, start + 2500), line.arg(i + 1));
  }
  return text;
}

// Arguments: the language's code page, and the code page of the file (65001: UTF-8).
void BM_LoadUnmarkedSrt10000(benchmark::State &state) {
  const int language = int(state.range(0));
  const int filePage = int(state.range(1));
  const QString text = makeLegacySrtText(language);
  QTemporaryDir dir;
  const QString path = writeBytes(
      dir, "big.srt",
      filePage == CodePages::kUtf8 ? text.toUtf8() : CodePages::fromUnicode(text, filePage));
  for (auto _ : state) {
    TSrtHandle h;
    h.LoadFromFile(path);
    benchmark::DoNotOptimize(h.GetCount());
  }
}
BENCHMARK(BM_LoadUnmarkedSrt10000)
    ->ArgNames({"language", "file"})
    ->Args({1251, CodePages::kUtf8})
    ->Args({1251, 1251})
    ->Args({936, CodePages::kUtf8})
    ->Args({936, 936})
    ->Unit(benchmark::kMillisecond);

// A damaged or mistaken file: a megabyte of random bytes named .srt.
void BM_LoadRandomBytesAsSrt(benchmark::State &state) {
  std::mt19937 random(7);
  QByteArray bytes(1 << 20, Qt::Uninitialized);
  for (char &b : bytes) b = char(random());
  QTemporaryDir dir;
  const QString path = writeBytes(dir, "noise.srt", bytes);
  for (auto _ : state) {
    TSrtHandle h;
    h.LoadFromFile(path);
    benchmark::DoNotOptimize(h.GetCount());
  }
}
BENCHMARK(BM_LoadRandomBytesAsSrt)->Unit(benchmark::kMillisecond);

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
