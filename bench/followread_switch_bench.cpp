#include "MsCounters.h"

#include "audio_analysis/followread/FakeRecordWindow.h"
#include "audio_analysis/followread/TFmFoloRd_center_Rec_MySnd.h"
#include "platform/filters/SystemFilters.h"
#include "support/ToneBursts.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <thread>

namespace {
using SwitchClock = std::chrono::steady_clock;

// Milliseconds from the record switch until the window's recording file holds
// sound past its header; negative when nothing came within two seconds.
double msSwitchToFirstSample(FakeRecordWindow &window) {
  const auto start = SwitchClock::now();
  if (!window.recordSwitch(true)) return -1;
  while (QFileInfo(window.current).size() <= 44) {
    if (SwitchClock::now() - start > std::chrono::seconds(2)) return -1;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return std::chrono::duration<double, std::milli>(SwitchClock::now() - start).count();
}

void BM_RecordButtonToFirstSample(benchmark::State &state) {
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
  FakeRecordWindow window;
  TFmFoloRd_center_Rec_MySnd recorder(window);
  recorder.Init(dir.filePath("record_mySnd.wav"), {});
  std::vector<double> ms;
  for (auto _ : state) {
    const double took = msSwitchToFirstSample(window);
    window.recordSwitch(false);
    if (took < 0) {
      state.SkipWithError("the recording did not start");
      return;
    }
    ms.push_back(took);
  }
  ReportMsCounters(state, ms);
}
BENCHMARK(BM_RecordButtonToFirstSample)->Iterations(20)->Unit(benchmark::kMillisecond);
}  // namespace
