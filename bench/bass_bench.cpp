// Opening and seeking a 2-hour VBR MP3 the way the BASS engine does (indexed
// on open: scanned the first time, the kept index after), against ffprobe
// counting the same file's packets in the same run.
#include "platform/bass/Bass.h"

#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QTemporaryDir>

#include <random>
#include <vector>

namespace {

constexpr int kMinutes = 120;

const QString &longVbr() {
  static const QString path = MediaFixtures::longMp3(kMinutes, true);
  return path;
}

void OpenWithPrescan(benchmark::State &state) {
  if (longVbr().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    const HSTREAM stream =
        BASS_StreamCreateFile(longVbr(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
    if (stream == 0) return state.SkipWithError("open failed");
    benchmark::DoNotOptimize(BASS_ChannelGetLength(stream, BASS_POS_BYTE));
    BASS_StreamFree(stream);
  }
}

// The first open of a file: every packet is scanned.
void BM_OpenWithPrescan(benchmark::State &state) {
  BASS_SetIndexFolder(QString());
  OpenWithPrescan(state);
}
BENCHMARK(BM_OpenWithPrescan)->Unit(benchmark::kMillisecond)->Iterations(5);

// Opening it again: the index kept by the first open is read instead.
void BM_OpenWithKeptIndex(benchmark::State &state) {
  QTemporaryDir folder;
  BASS_SetIndexFolder(folder.path());
  BASS_StreamFree(BASS_StreamCreateFile(longVbr(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN));
  OpenWithPrescan(state);
  BASS_SetIndexFolder(QString());
}
BENCHMARK(BM_OpenWithKeptIndex)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_FfprobeCountPackets(benchmark::State &state) {
  if (longVbr().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    QProcess probe;
    probe.start("ffprobe",
                {"-v", "error", "-count_packets", "-select_streams", "a:0", "-show_entries",
                 "stream=nb_read_packets", "-of", "csv=p=0", longVbr()});
    if (!probe.waitForFinished(60000)) return state.SkipWithError("ffprobe failed");
  }
}
BENCHMARK(BM_FfprobeCountPackets)->Unit(benchmark::kMillisecond)->Iterations(5);

// A seek to a random millisecond and the first 10000 bytes decoded from there.
void BM_SeekAndRead(benchmark::State &state) {
  const HSTREAM stream =
      BASS_StreamCreateFile(longVbr(), 0, 0, BASS_STREAM_DECODE | BASS_STREAM_PRESCAN);
  if (stream == 0) return state.SkipWithError("open failed");
  std::mt19937 random(7);
  std::uniform_int_distribution<qint64> ms(0, kMinutes * 60000 - 1000);
  std::vector<char> block(10000);
  for (auto _ : state) {
    BASS_ChannelSetPosition(stream, BASS_ChannelSeconds2Bytes(stream, ms(random) / 1000.0),
                            BASS_POS_BYTE);
    benchmark::DoNotOptimize(BASS_ChannelGetData(stream, block.data(), quint32(block.size())));
  }
  BASS_StreamFree(stream);
}
BENCHMARK(BM_SeekAndRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
