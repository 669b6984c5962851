#include "FirstSample.h"
#include "MsCounters.h"

#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/FakeRecordWindow.h"
#include "audio_analysis/followread/TFmFoloRd_center_Rec_MySnd.h"
#include "support/ToneBursts.h"

namespace {
// The record switch as the learner presses it, through the record controller:
// the settings form prepared, the next file chosen, the recording started.
void BM_RecordButtonToFirstSample(benchmark::State &state) {
  DiskMicrophone mic(MakeToneBursts(16000, 1, 16, {30.0}, {}).pcm);
  FakeRecordWindow window;
  TFmFoloRd_center_Rec_MySnd recorder(window);
  recorder.Init(mic.dir.filePath("record_mySnd.wav"), {});
  std::vector<double> ms;
  for (auto _ : state) {
    const double took =
        MsToFirstSample([&] { return window.recordSwitch(true); }, [&] { return window.current; });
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
