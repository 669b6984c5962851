// Scanning a 2-hour MP3 as the sentence export does (tags, first frame, then
// one window per frame into the frame index), against `ffprobe -count_packets`
// on the same files in the same run. The counters set the results side by
// side: frames listed and ffprobe's packets, duration and ffprobe's, and the
// duration gap in frames.
#include "export/mpeg/TMpegAudio_Frame.h"

#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <benchmark/benchmark.h>

namespace {

constexpr int kMinutes = 120;

// The defaults fit MPEG-1 Layer III at 44.1 kHz; a fixture with another rate must set both
// numbers, as gap_frames depends on them. The ffprobe fields stay 0 if the probe fails.
struct Fixture {
  const char *label;
  QString path;
  int samplesPerFrame = 1152;
  int rate = 44100;
  qint64 ffprobePackets = 0;
  double ffprobeSeconds = 0;
};

// Counting packets makes ffprobe read the whole stream, which is the work compared with the frame
// scan.
QStringList ffprobeArgs(const QString &path) {
  return {"-v",
          "error",
          "-count_packets",
          "-select_streams",
          "a:0",
          "-show_entries",
          "stream=nb_read_packets:format=duration",
          "-of",
          "json",
          path};
}

void probe(Fixture *fixture) {
  QProcess ffprobe;
  ffprobe.start("ffprobe", ffprobeArgs(fixture->path));
  if (!ffprobe.waitForFinished(120000)) return;
  const QJsonObject root = QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
  // ffprobe writes these numbers as JSON strings, hence toString before the conversion. A missing
  // value ends up as 0.
  fixture->ffprobePackets = root.value("streams")
                                .toArray()
                                .at(0)
                                .toObject()
                                .value("nb_read_packets")
                                .toString()
                                .toLongLong();
  fixture->ffprobeSeconds = root.value("format").toObject().value("duration").toString().toDouble();
}

// The CBR file without its Info frame, as encoders that write none leave it.
QString withoutInfoFrame(const QString &cbr) {
  return MediaFixtures::cached(
      "long-120min-cbr-no-info.mp3", nullptr, [&](const QString &path, QString *) {
        QFile in(cbr);
        TMpegAudio_Frame reader;
        if (!in.open(QIODevice::ReadOnly) || !reader.ReadFromStream(in)) return false;
        // ReadFromStream has moved the position, and the whole file is needed here.
        in.seek(0);
        QByteArray bytes = in.readAll();
        // Cuts out just the first frame, so tags before it and the audio frames after it stay as
        // they were.
        bytes.remove(reader.FirstFrameOffset(), reader.FirstFrame().size);
        QFile out(path);
        // A short write also counts as failure.
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
      });
}

// The index is the benchmark's argument. Only the 22.05 kHz file overrides the frame size and
// rate: MPEG-2 Layer III has 576 samples in a frame.
Fixture make(int index) {
  switch (index) {
    case 0:
      return {"CBR 128k", MediaFixtures::longMp3(kMinutes, false)};
    case 1:
      return {"VBR", MediaFixtures::longMp3(kMinutes, true)};
    case 2:
      return {"mono CBR 64k", MediaFixtures::longMp3(kMinutes, false, 1, 44100)};
    case 3:
      return {"22.05 kHz CBR 64k", MediaFixtures::longMp3(kMinutes, false, 2, 22050), 576, 22050};
    default:
      return {"CBR 128k, no Info frame", withoutInfoFrame(MediaFixtures::longMp3(kMinutes, false))};
  }
}

// Must match the cases in make: it sizes the arrays in fixture and sets the last argument of both
// benchmarks.
constexpr int kFixtures = 5;

// Makes and probes a file the first time it is asked for, then returns the same entry to both
// benchmarks. A file that could not be made is marked as made too, with an empty path, so it is
// not tried again.
const Fixture &fixture(int index) {
  static Fixture fixtures[kFixtures];
  static bool made[kFixtures] = {};
  if (!made[index]) {
    fixtures[index] = make(index);
    if (!fixtures[index].path.isEmpty()) {
      probe(&fixtures[index]);
      QFile warm(fixtures[index].path);  // into the file cache before timing
      if (warm.open(QIODevice::ReadOnly)) {
        // Reads in pieces of 1 MiB and drops them; an empty read ends the loop.
        while (!warm.read(1 << 20).isEmpty()) {
        }
      }
    }
    made[index] = true;
  }
  return fixtures[index];
}

void BM_ScanFrames(benchmark::State &state) {
  const Fixture &f = fixture(int(state.range(0)));
  if (f.path.isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  // Declared outside the loop so that the last iteration's results reach the counters.
  qint64 frames = 0;
  double seconds = 0;
  for (auto _ : state) {
    QFile file(f.path);
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot open the file");
    TMpegAudio_Frame reader;
    reader.ReadFromStream(file);
    // Taken before the index is built, so the duration rests on what ReadFromStream found and not
    // on the counted frames.
    seconds = reader.GetDuration();
    reader.BuildFrameIndex(file);
    frames = reader.FrameOffsets().size();
  }
  state.SetLabel(f.label);
  state.counters["frames"] = double(frames);
  state.counters["ffprobe_packets"] = double(f.ffprobePackets);
  state.counters["seconds"] = seconds;
  state.counters["ffprobe_seconds"] = f.ffprobeSeconds;
  // Positive when the reader reports a longer duration than ffprobe. A gap of 0.1 s is 0.1 * 44100
  // / 1152, about 3.8 frames, and the same at 22050 / 576. Without a probe result it is the whole
  // duration in frames.
  state.counters["gap_frames"] = (seconds - f.ffprobeSeconds) * f.rate / f.samplesPerFrame;
}
BENCHMARK(BM_ScanFrames)->DenseRange(0, kFixtures - 1)->Unit(benchmark::kMillisecond);

void BM_FfprobeCountPackets(benchmark::State &state) {
  const Fixture &f = fixture(int(state.range(0)));
  if (f.path.isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  // Starting the process and writing its output are timed along with the count.
  for (auto _ : state) {
    QProcess ffprobe;
    ffprobe.start("ffprobe", ffprobeArgs(f.path));
    if (!ffprobe.waitForFinished(120000)) return state.SkipWithError("ffprobe failed");
  }
  state.SetLabel(f.label);
}
BENCHMARK(BM_FfprobeCountPackets)
    ->DenseRange(0, kFixtures - 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
