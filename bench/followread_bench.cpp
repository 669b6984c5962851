/*
 * Times TACap_com from StartRecording until MsToFirstSample finds the first sample in its output
 * file, twenty times on one capture object, and reports the collected milliseconds through
 * ReportMsCounters.
 */
#include "FirstSample.h"
#include "MsCounters.h"

#include "audio_analysis/followread/DiskMicrophone.h"
#include "audio_analysis/followread/TACap_com.h"
#include "support/ToneBursts.h"

namespace {
void BM_RecordSwitchToFirstSample(benchmark::State &state) {
  DiskMicrophone mic(MakeToneBursts(16000, 1, 16, {30.0}, {}).pcm);
  TACap_com cap;
  if (cap.Devices().isEmpty() || !cap.SelectDevice(0)) {
    state.SkipWithError("no capture device");
    return;
  }
  cap.SetBufferMs(10);
  const QString file = mic.dir.filePath("record_mySnd1.wav");
  cap.SetOutputFile(file);
  std::vector<double> ms;
  for (auto _ : state) {
    const double took = MsToFirstSample([&] { return cap.StartRecording(); }, [&] { return file; });
    cap.StopRecording();
    // A negative time means no start was seen. The recording has already been stopped above, so
    // returning here is in order.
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
