// What a learner waits for when the program decodes a long file: the graph
// and the BASS engine decoding a 1-hour MP3 into the WAV writer, beside the
// ffmpeg command doing the same in the same run; the cost of handing the
// grabbed buffers to the main thread (against writing them on the streaming
// thread); how soon a cancel ends a run; a 10-minute Flash movie's sound.
#include "export/convert/TBassTransForm_Wform.h"
#include "export/convert/TDxAudioConverter.h"
#include "export/convert/TQzDxWaveWriter.h"
#include "export/flash/TExtractFlashMp3.h"
#include "platform/filters/SystemFilters.h"
#include "playback/engines/BassLoader.h"
#include "playback/graph/BuiltinFilters.h"

#include "HourLongMedia.h"
#include "export/flash/SwfBuilder.h"
#include "support/MediaFixtures.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <chrono>

namespace {

// The converter with the writers called straight from the streaming thread,
// as the graph's design had it: the yardstick of the queue's hand-over.
class DirectWritingConverter : public TDxAudioConverter {
 public:
  bool ConnectWriter(IBaseFilter *grabber, TDxWriterSlot &slot, int index,
                     const QString &name) override {
    if (!TDxAudioConverter::ConnectWriter(grabber, slot, index, name)) return false;
    direct_ = ComPtr<DirectCallback>::adopt(new DirectCallback(slot.writer.get()));
    ComPtr<IBaseFilter>(grabber)
        .as<ISampleGrabber>(IID_ISampleGrabber)
        ->SetCallback(direct_.get(), 1);
    return true;
  }

 private:
  class DirectCallback final : public CUnknown, public ISampleGrabberCB {
   public:
    explicit DirectCallback(TQzDxWriter_Base *writer) : writer_(writer) {}
    SNV_DECLARE_IUNKNOWN(ISampleGrabberCB)
    HRESULT SampleCB(double, IMediaSample *) override { return S_OK; }
    HRESULT BufferCB(double time, uint8_t *buffer, LONG len) override {
      return writer_->Write(reinterpret_cast<const char *>(buffer), len, time);
    }

   protected:
    void *getInterface(REFIID iid) override {
      return iid == IID_ISampleGrabberCB ? static_cast<ISampleGrabberCB *>(this) : nullptr;
    }

   private:
    TQzDxWriter_Base *writer_;
  };
  ComPtr<DirectCallback> direct_;
};

template <class Converter>
bool convertToWav(const QString &source, const QString &target) {
  Converter converter;
  converter.UseGrabber = true;
  if (!converter.OpenSource(source)) return false;
  converter.SetOutputName(target);
  converter.ClearSyncSource();
  return converter.Execute() && QFile(target).size() > 1000;
}

void BM_GraphMp3ToWav(benchmark::State &state) {
  setUpFilters();
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    if (!convertToWav<TDxAudioConverter>(longMp3(), outDir().filePath("graph.wav")))
      return state.SkipWithError("conversion failed");
  }
}
BENCHMARK(BM_GraphMp3ToWav)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_GraphMp3ToWavWritingOnStreamingThread(benchmark::State &state) {
  setUpFilters();
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    if (!convertToWav<DirectWritingConverter>(longMp3(), outDir().filePath("direct.wav")))
      return state.SkipWithError("conversion failed");
  }
}
BENCHMARK(BM_GraphMp3ToWavWritingOnStreamingThread)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The BASS engine's decoder, block by block into the WAV writer on this thread.
void BM_BassMp3ToWav(benchmark::State &state) {
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    TBassTransForm_Wform decoder;
    decoder.SetFiles(longMp3(), QString(), 1);
    if (decoder.OpenSource() <= 0) return state.SkipWithError("open failed");
    TQzDxWaveWriter writer;
    writer.SetOutputFile(outDir().filePath("bass.wav"));
    const CMediaType type =
        PcmMediaType(int(decoder.SampleRate()), decoder.Channels(), decoder.BitsPerSample());
    writer.SetMediaType(&type);
    decoder.SetBlockEvent([&](const char *block, qint32 count) {
      writer.Write(block, count, decoder.GetPositionMs() / 1000);
      return true;
    });
    decoder.DecodeRange();
    writer.EndOfStream();
  }
  // BASS holds the output device, and the dummy audio driver has only one:
  // the graphs' audio renderers need it.
  BassShutdown();
}
BENCHMARK(BM_BassMp3ToWav)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_FfmpegMp3ToWav(benchmark::State &state) {
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-y", "-i", longMp3(), "-f", "wav",
                            outDir().filePath("ffmpeg.wav")});
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
      return state.SkipWithError("ffmpeg failed");
  }
}
BENCHMARK(BM_FfmpegMp3ToWav)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// From the cancel, asked in the middle of the run, to Execute's return.
void BM_CancelToReturn(benchmark::State &state) {
  setUpFilters();
  if (longMp3().isEmpty()) return state.SkipWithError("ffmpeg could not make the file");
  for (auto _ : state) {
    TDxAudioConverter converter;
    converter.UseGrabber = true;
    converter.OpenSource(longMp3());
    converter.SetOutputName(outDir().filePath("cancel.wav"));
    converter.ClearSyncSource();
    QElapsedTimer sinceCancel;
    converter.SetGraphProgress([&](qint64 position, qint64, qint64) {
      if (position > 60 * TDxConverterBase::k100nsPerSecond && !converter.Cancelled()) {
        sinceCancel.start();
        converter.Cancel();
      }
    });
    converter.Execute();
    if (!sinceCancel.isValid()) return state.SkipWithError("the run ended before the cancel");
    state.SetIterationTime(double(sinceCancel.nsecsElapsed()) / 1e9);
  }
}
BENCHMARK(BM_CancelToReturn)->Unit(benchmark::kMillisecond)->Iterations(3)->UseManualTime();

void BM_Swf10MinutesMp3Extraction(benchmark::State &state) {
  QString error;
  const QByteArray movie =
      SwfBuilder::ToneMovie(SwfBuilder::Sound::Mp3, 22050, 1, 600, 12, false, &error);
  if (movie.isEmpty()) return state.SkipWithError(error.toStdString().c_str());
  for (auto _ : state) {
    TExtractFlashMp3 extractor;
    qint64 bytes = 0;
    extractor.Stream().SetFrameCallback([&](int, const char *, qint64 size) { bytes += size; });
    extractor.PrepareBytes(movie, true);
    extractor.Extract();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_Swf10MinutesMp3Extraction)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
