// 200 starts with a lesson file each, all at once, against an idle running
// program: the time until every start has handed its file over and ended, and
// the processor time the starts used, and the machine's load when it began.
// Run it on two cores to see what a slow machine feels:
// taskset -c 0,1 build/bench/handoff_bench
#include "foundation/ProgramPaths.h"
#include "support/MediaFixtures.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kStarts = 200;
const QString kProgram = QString(SONVERA_PROGRAM_DIR) + "/sonvera";

// The running program, on a settings folder that has started before.
class Owner {
 public:
  Owner() {
    const QString userDir = SelectMachineFolder(dir.filePath("settings/"));
    QFile ini(userDir + "sets_uni.ini");
    ini.open(QIODevice::WriteOnly);
    const QString text = "[TFmSvPlayer_Main]\r\nInstall_1stopenC=3\r\nProg_LastTimePath=" +
                         QString(SONVERA_PROGRAM_DIR) + "/\r\n";
    ini.write(QByteArray("\xFF\xFE", 2) +
              QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2));
    ini.close();
    const QString tones = MediaFixtures::file(MediaFixtures::Media::TonesMp3Cbr);
    for (int i = 0; i < kStarts; ++i) QFile::copy(tones, lesson(i));
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kProgram, {"-platform", "offscreen", "progtype:PTFULL", userPath()});
    QByteArray said;
    for (QDeadlineTimer deadline(120000); !said.contains("instance: receives hand-offs");) {
      if (deadline.hasExpired() || !process.waitForReadyRead(1000)) continue;
      said += process.readAll();
    }
  }
  ~Owner() {
    process.kill();
    process.waitForFinished(5000);
  }
  QString userPath() const { return "userpath:" + dir.filePath("settings"); }
  QString lesson(int i) const { return dir.filePath(QString("lesson-%1.mp3").arg(i)); }
  // Output since the last call.
  QByteArray said() { return process.readAll(); }

  QTemporaryDir dir;
  QProcess process;
};

// The machine's load over the last minute, as the figure depends on it.
double loadAverage() {
  QFile file("/proc/loadavg");
  return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

double childCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void BM_HandOffBurst(benchmark::State &state) {
  Owner owner;
  state.counters["load1"] = loadAverage();
  int arrived = 0;
  double cpu = 0;
  for (auto _ : state) {
    const double cpuBefore = childCpuSeconds();
    std::vector<std::unique_ptr<QProcess>> starts;
    for (int i = 0; i < kStarts; ++i) {
      auto start = std::make_unique<QProcess>();
      start->setProcessChannelMode(QProcess::ForwardedErrorChannel);
      start->start(kProgram, {"progtype:PTFULL", owner.userPath(), owner.lesson(i)});
      starts.push_back(std::move(start));
    }
    for (auto &start : starts)
      if (!start->waitForFinished(120000) || start->exitCode() != 0)
        state.SkipWithError("a start did not hand its file over");
    cpu += childCpuSeconds() - cpuBefore;
    state.PauseTiming();
    QByteArray said;
    for (QDeadlineTimer deadline(60000); said.count("hand-off: ") < kStarts;) {
      if (deadline.hasExpired()) break;
      owner.process.waitForReadyRead(200);
      said += owner.said();
    }
    arrived += int(said.count("hand-off: "));
    state.ResumeTiming();
  }
  state.counters["arrived"] = benchmark::Counter(arrived, benchmark::Counter::kAvgIterations);
  state.counters["start_cpu_ms"] =
      benchmark::Counter(1000 * cpu / kStarts, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HandOffBurst)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
