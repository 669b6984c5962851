// Reading the time codes of a 2-hour VobSub ".sub" (1,500 subpictures, two streams,
// most spanning two packs), against `ffprobe -show_packets` on the same file.
#include "support/VobSubWriter.h"
#include "tools/vobsub/TFmSubR_01.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

constexpr int kSubpictures = 1500;
constexpr quint32 kTwoHoursTicks = 2u * 3600u * 90000u;

const QString &subFile() {
  // The folder lives until the program ends, so the file is written once, on the first call, and
  // both benchmarks read the same one. It is declared before the path because the lambda writes
  // into it.
  static QTemporaryDir dir;
  static const QString base = [] {
    QList<VobSubWriter::Subpicture> subpictures;
    for (int i = 0; i < kSubpictures; ++i) {
      // The product needs 64 bits, as 648,000,000 times 1,499 overflows 32. Rows come 432,000
      // ticks apart, 4.8 s at 90 kHz, and the first is at 90,000 ticks, one second in.
      const quint32 pts = quint32(quint64(kTwoHoursTicks) * quint32(i) / kSubpictures + 90000);
      // Rows alternate between the two streams, times are cut to whole milliseconds (90 ticks),
      // and the last value cycles from 1,500 to 3,300 in steps of 300.
      subpictures.append({i % 2, pts / 90 * 90, 0, 200, 1500 + (i % 7) * 300});
    }
    const QString path = dir.filePath("film");
    return VobSubWriter::Write(path, VobSubWriter::Build({"en", "zh"}, subpictures)) ? path
                                                                                     : QString();
  }();
  // An empty name means that the write failed; both benchmarks test for it before their loops.
  static const QString sub = base.isEmpty() ? QString() : base + ".sub";
  return sub;
}

void BM_ExtractTimeCodes(benchmark::State &state) {
  if (subFile().isEmpty()) return state.SkipWithError("could not write the file");
  qsizetype pairs = 0;
  for (auto _ : state) {
    TFmSubR_01 work;
    work.Reset(0x20);
    work.ReadVobSubFile(subFile());
    pairs = work.TimePairs().size();
  }
  state.counters["pairs"] = double(pairs);
}
BENCHMARK(BM_ExtractTimeCodes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FfprobeShowPackets(benchmark::State &state) {
  if (subFile().isEmpty()) return state.SkipWithError("could not write the file");
  for (auto _ : state) {
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-f", "mpeg", "-show_packets", subFile()});
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0)
      return state.SkipWithError("ffprobe failed");
    benchmark::DoNotOptimize(probe.readAllStandardOutput().size());
  }
}
BENCHMARK(BM_FfprobeShowPackets)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
