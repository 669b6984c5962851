#include "MsCounters.h"

#include "audio_analysis/followread/TACap_com.h"
#include "platform/filters/SystemFilters.h"
#include "support/ToneBursts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// Milliseconds from StartRecording until the file holds sound past its header;
// negative when nothing came within two seconds.
double msToFirstSample(TACap_com &cap, const QString &file) {
  const auto start = Clock::now();
  if (!cap.StartRecording()) return -1;
  while (QFileInfo(file).size() <= 44) {
    if (Clock::now() - start > std::chrono::seconds(2)) return -1;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_RecordSwitchToFirstSample(benchmark::State &state) {
  QTemporaryDir dir;
  QFile voice(dir.filePath("voice.raw"));
  if (!voice.open(QIODevice::WriteOnly) ||
      voice.write(MakeToneBursts(16000, 1, 16, {30.0}, {}).pcm) <= 0) {
    state.SkipWithError("cannot write the microphone's input");
    return;
  }
  voice.close();
  qputenv("SDL_AUDIODRIVER", "disk");
  qputenv("SDL_DISKAUDIOFILEIN", voice.fileName().toLocal8Bit());
  qputenv("SDL_DISKAUDIOFILE", dir.filePath("played.raw").toLocal8Bit());
  RegisterSystemFilters();
  TACap_com cap;
  if (cap.Devices().isEmpty() || !cap.SelectDevice(0)) {
    state.SkipWithError("no capture device");
    return;
  }
  cap.SetBufferMs(10);
  const QString file = dir.filePath("record_mySnd1.wav");
  cap.SetOutputFile(file);
  std::vector<double> ms;
  for (auto _ : state) {
    const double took = msToFirstSample(cap, file);
    cap.StopRecording();
    if (took < 0) {
      state.SkipWithError("the recording did not start");
      return;
    }
    ms.push_back(took);
  }
  ReportMsCounters(state, ms);
}
BENCHMARK(BM_RecordSwitchToFirstSample)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace
