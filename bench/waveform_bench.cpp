// The waveform generator against our own decode of the same MP3 and ffmpeg's
// decoding it to nothing, and
// the waveform view's steps that run while a learner plays and drags.
#include "audio_analysis/waveview/IWaveViewHost.h"
#include "audio_analysis/waveview/TFmWaveFormPic.h"
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "export/convert/TBassTransForm_Wform.h"
#include "export/generator/TWaveformJob.h"
#include "foundation/TMediaFileOptions.h"
#include "platform/filters/SystemFilters.h"
#include "playback/engines/BassLoader.h"
#include "playback/graph/BuiltinFilters.h"
#include "subtitles/TSrtHandle.h"

#include "HourLongMedia.h"
#include "audio_analysis/waveview/ToneWaveform.h"
#include "playback/player/PlayerFakes.h"
#include "support/MediaFixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMouseEvent>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TWaveformJob::Settings settingsFor(const QString &media, bool bandPass = true) {
  TWaveformJob::Settings settings;
  settings.Media = media;
  settings.Folder = outDir().path();
  settings.Notify = false;
  settings.BandPassOn = bandPass;
  return settings;
}

// Argument 0: the hour-long CBR stereo MP3 (128 kbit/s); 1: an hour-long VBR mono one.
const QString &mp3Of(const benchmark::State &state) {
  static const QString vbrMono =
      MediaFixtures::longMp3(kMinutes, true, 1, MediaFixtures::kTonesRate);
  return state.range(0) == 0 ? longMp3() : vbrMono;
}

// The waveform file of the MP3 (argument 0 as above), the band-pass off (argument 1 = 0) or on.
void BM_GenerateWaveform1hMp3(benchmark::State &state) {
  setUpFilters();
  const QString &mp3 = mp3Of(state);
  if (mp3.isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    TWaveformJob job;
    QString error;
    if (job.Run(settingsFor(mp3, state.range(1) != 0), &error) != TWaveformJob::kDone)
      return state.SkipWithError(error.toUtf8().constData());
  }
  BassShutdown();
}
// The decoding runs on a thread of its own: the CPU time is the whole process's.
BENCHMARK(BM_GenerateWaveform1hMp3)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Our own decode of the same MP3 that the generator reads, in the generator's blocks, to nothing.
void BM_OurDecode1hMp3ToNull(benchmark::State &state) {
  const QString &mp3 = mp3Of(state);
  if (mp3.isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    TBassTransForm_Wform decoder;
    decoder.SetFiles(mp3, QString(), 1);
    if (decoder.OpenSource() <= 0) return state.SkipWithError("the MP3 could not be opened");
    decoder.DecodeRange();
  }
  BassShutdown();
}
BENCHMARK(BM_OurDecode1hMp3ToNull)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

void BM_FfmpegDecode1hMp3ToNull(benchmark::State &state) {
  const QString &mp3 = mp3Of(state);
  if (mp3.isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", mp3, "-f", "null", "-"});
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
      return state.SkipWithError("ffmpeg failed");
  }
}
BENCHMARK(BM_FfmpegDecode1hMp3ToNull)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// From the cancel, asked ten minutes into the media, to the run's return.
void BM_GenerateCancelToReturn(benchmark::State &state) {
  setUpFilters();
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    TWaveformJob job;
    QElapsedTimer sinceCancel;
    job.SetGraphProgress([&](qint64 position, qint64, qint64) {
      if (position > 600 * TDxConverterBase::k100nsPerSecond && !sinceCancel.isValid()) {
        sinceCancel.start();
        job.Cancel();
      }
    });
    job.Run(settingsFor(longMp3()), nullptr);
    if (!sinceCancel.isValid()) return state.SkipWithError("the run ended before the cancel");
    state.SetIterationTime(double(sinceCancel.nsecsElapsed()) / 1e9);
  }
  BassShutdown();
}
BENCHMARK(BM_GenerateCancelToReturn)->Unit(benchmark::kMillisecond)->Iterations(2)->UseManualTime();

// --- the view ---

class QuietHost : public IWaveViewHost {
 public:
  bool SubtitlesOpening() override { return false; }
  TMediaFileOptions *MediaOptions() override { return &options; }
  void SetSelectionActions(bool, bool, bool) override {}
  void SetInsertAtPointVisible(bool) override {}
  TMediaFileOptions options;
};

// A 1-hour waveform file of a tone at 8 kHz.
QString hourWaveform() {
  static const QString path = WriteToneWaveform(outDir().filePath("hour.wForm"), 3600);
  return path;
}

// The view 1,600 px wide over a 1-hour waveform with a row every 100 ms
// (200 marks on a 20 s page).
struct ViewRig {
  ViewRig() {
    playerRig.engine->durationMs = 3600 * 1000;
    playerRig.OpenReady();
    playerRig.player->SetRepeatMode(kRepeatNormal);
    QString srt;
    for (int i = 0; i < 36000; ++i)
      srt += QStringLiteral("%1\r\n%2 --> %3\r\nrow\r\n\r\n")
                 .arg(i + 1)
                 .arg(time(i * 100))
                 .arg(time(i * 100 + 80));
    handle.LoadFromText(srt);
    form = std::make_unique<TFmWaveFormPic>(*playerRig.player, host);
    form->PnlWFormCtrl_L->hide();
    form->PnlPboxR->hide();
    form->resize(1600, 104);
    form->show();
    QApplication::processEvents();
    form->Manager().Load(hourWaveform());
    form->Manager().BindHandle(&handle);
    form->Manager().Draw(0, true);
  }
  static QString time(int ms) {
    return QString::asprintf("%02d:%02d:%02d,%03d", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                             ms % 1000);
  }
  PlayerRig playerRig;
  QuietHost host;
  TSrtHandle handle;
  std::unique_ptr<TFmWaveFormPic> form;
};

void BM_ViewTickWithoutPageChange(benchmark::State &state) {
  ViewRig rig;
  qint64 t = 1000;
  for (auto _ : state) {
    rig.form->Manager().Draw(t, false);
    t = t % 5000 + 50;  // stays on the first page
  }
}
BENCHMARK(BM_ViewTickWithoutPageChange)->Unit(benchmark::kMicrosecond);

void BM_ViewPageChangeAt1600px(benchmark::State &state) {
  ViewRig rig;
  qint64 t = 0;
  for (auto _ : state) {
    t += 25000;  // every draw lands on a new page
    rig.form->Manager().Draw(t % 3500000, false);
  }
}
BENCHMARK(BM_ViewPageChangeAt1600px)->Unit(benchmark::kMicrosecond);

void BM_ViewDragStepWith200Marks(benchmark::State &state) {
  ViewRig rig;
  QWidget &wave = rig.form->Manager().Wave();
  const int markX = rig.form->Manager().TimeToX(10000);
  const auto send = [&](QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(x, 60), wave.mapToGlobal(QPointF(x, 60)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(&wave, &event);
  };
  send(QEvent::MouseButtonPress, markX, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, markX + 1, Qt::NoButton, Qt::LeftButton);
  int step = 0;
  for (auto _ : state) send(QEvent::MouseMove, markX + (++step % 2), Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, markX, Qt::LeftButton, Qt::NoButton);
}
BENCHMARK(BM_ViewDragStepWith200Marks)->Unit(benchmark::kMicrosecond);

}  // namespace
