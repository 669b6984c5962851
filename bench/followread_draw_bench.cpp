#include "MsCounters.h"

#include "audio_analysis/followread/TFmFoloRdUI.h"
#include "audio_analysis/followread/TPaintBoxEx_WFDraw.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "support/ToneBursts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kTickMs = 200;  // the live draw's timer
constexpr int kRecordingSeconds = 30;

// The live draw of one recording as it grows to 30 s: between two ticks the
// recorder appends 200 ms of sound (not timed); each tick redraws the
// learner's box from the file and paints it. Args: sample rate, channels.
void BM_LiveDrawOfAGrowingRecording(benchmark::State &state) {
  const int rate = int(state.range(0));
  const int channels = int(state.range(1));
  const ToneBursts voice =
      MakeToneBursts(rate, channels, 16, {1.2, 1.5, 0.9, 2.0}, {0.4, 0.6, 0.3});
  QTemporaryDir dir;
  TFmFoloRdUI window;
  window.CreateSwitchButtons();
  window.resize(600, 400);
  window.show();
  window.SetRecordFile(dir.filePath("record_mySnd.wav"));
  const qsizetype tickBytes = qsizetype(rate) * channels * 2 * kTickMs / 1000;
  const qsizetype totalBytes = qsizetype(rate) * channels * 2 * kRecordingSeconds;
  std::vector<double> ms;
  for (auto _ : state) {
    state.PauseTiming();
    window.NewWaveReader();
    TWavHeaderRec header;
    InitPcmWavHeader(header);
    header.Channels = quint16(channels);
    header.SampleRate = quint32(rate);
    header.BitsPerSample = 16;
    header.BlockAlign = quint16(channels * 2);
    header.ByteRate = header.SampleRate * header.BlockAlign;
    window.SetRecordingHeader(header);
    QFile file(window.CurrentRecordFile());
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(44, '\0'));
    for (qsizetype written = 0; written < totalBytes; written += tickBytes) {
      const qsizetype at = written % voice.pcm.size();
      file.write(voice.pcm.mid(at, std::min(tickBytes, voice.pcm.size() - at)));
      file.flush();
      QElapsedTimer tick;
      tick.start();
      window.RedrawMySndWave();
      window.MySndBox()->repaint();
      ms.push_back(double(tick.nsecsElapsed()) / 1e6);
    }
    state.ResumeTiming();
  }
  ReportMsCounters(state, ms);
}
BENCHMARK(BM_LiveDrawOfAGrowingRecording)
    ->Args({44100, 2})
    ->Args({16000, 1})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
