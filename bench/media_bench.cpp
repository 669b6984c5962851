// What a learner feels of the media layer: how fast a long MP3 decodes with no
// clock (against `ffmpeg -i file -f null -` on the same file, in the same run),
// and how long a seek while paused takes until the first audio of the new
// position reaches the renderer.
#include "GraphTestKit.h"
#include "support/MediaFixtures.h"

#include "platform/dshow/ClassTable.h"
#include "platform/filters/FilterClasses.h"

#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <random>

using MediaFixtures::Media;

namespace {
// REFERENCE_TIME counts units of 100 ns.
constexpr REFERENCE_TIME kSecond = 10000000;

// Notes when the first sample of a segment starting at `target` passes.
class FirstSampleWatch final : public CUnknown, public ISampleGrabberCB {
 public:
  SNV_DECLARE_IUNKNOWN(ISampleGrabberCB)
  void expect(REFERENCE_TIME target) {
    // The callback may run on a streaming thread while the benchmark thread sets the target, so
    // target and flag change together under the lock.
    std::lock_guard lock(m_lock);
    m_target = target;
    m_seen = false;
  }
  bool wait(int timeoutMs) {
    std::unique_lock lock(m_lock);
    // The predicate is checked before sleeping, so a sample that passed between expect and wait
    // still counts. The result is false on a timeout.
    return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_seen; });
  }
  HRESULT SampleCB(double, IMediaSample *sample) override {
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    std::lock_guard lock(m_lock);
    // Samples left over from the old position, and later ones of the new segment, start at other
    // times, so only an exact match counts. If GetTime delivers nothing, start stays 0, which no
    // requested target equals.
    if (start == m_target && !m_seen) {
      m_seen = true;
      m_arrived.notify_all();
    }
    return S_OK;
  }
  // SetCallback is given 0 below, which selects SampleCB, so this one has nothing to do.
  HRESULT BufferCB(double, uint8_t *, LONG) override { return S_OK; }

 protected:
  void *getInterface(REFIID iid) override {
    return iid == IID_ISampleGrabberCB ? static_cast<ISampleGrabberCB *>(this) : nullptr;
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_arrived;
  // No sample starting at 0 matches before the first expect.
  REFERENCE_TIME m_target = -1;
  bool m_seen = false;
};

// Each iteration builds a new graph of source, decoder and null sink and runs it to the end of the
// file, so building and releasing the graph are part of the time.
void DecodeThroughGraph(benchmark::State &state, const QString &path) {
  if (path.isEmpty()) {
    state.SkipWithError("fixture could not be generated");
    return;
  }
  for (auto _ : state) {
    ComPtr<IFilterGraph2> graph = NewGraph();
    ComPtr<IBaseFilter> sink;
    CoCreateInstance(CLSID_NullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     sink.putVoid());
    graph->AddFilter(sink.get(), u"Sink");
    ComPtr<IBaseFilter> source;
    graph->AddSourceFilter(path.toStdU16String().c_str(), u"Source", source.put());
    // The decoder is placed by hand: a null renderer would take the MP3 packets undecoded.
    ComPtr<IBaseFilter> decoder;
    CoCreateInstance(CLSID_SnvAudioDecoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                     decoder.putVoid());
    graph->AddFilter(decoder.get(), u"Decoder");
    ComPtr<IPin> out;
    source->FindPin(u"Audio", out.put());
    graph->ConnectDirect(out.get(), FindPinByDirection(decoder.get(), PINDIR_INPUT).get(), nullptr);
    graph->ConnectDirect(FindPinByDirection(decoder.get(), PINDIR_OUTPUT).get(),
                         FindPinByDirection(sink.get(), PINDIR_INPUT).get(), nullptr);
    // Without a clock the sink does not hold samples until they are due, so the run goes as fast
    // as the decoder delivers.
    graph.as<IMediaFilter>(IID_IMediaFilter)->SetSyncSource(nullptr);
    graph.as<IMediaControl>(IID_IMediaControl)->Run();
    long code = 0;
    // Waits up to ten minutes for the end of the stream; a timeout or a failed wait ends the
    // benchmark with an error.
    if (graph.as<IMediaEventEx>(IID_IMediaEventEx)->WaitForCompletion(600000, &code) != S_OK) {
      state.SkipWithError("did not complete");
      break;
    }
  }
}

// The time includes starting the process. The null output format decodes the file and throws the
// result away.
void DecodeWithFfmpegCommand(benchmark::State &state, const QString &path) {
  for (auto _ : state) {
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
    p.waitForFinished(600000);
  }
}

void BM_DecodeHourMp3_Graph(benchmark::State &state) {
  DecodeThroughGraph(state, MediaFixtures::longMp3(60, false));
}
void BM_DecodeHourMp3_FfmpegCommand(benchmark::State &state) {
  DecodeWithFfmpegCommand(state, MediaFixtures::longMp3(60, false));
}

// Each iteration seeks in a paused graph, runs it and waits for the sample at the new position.
// The pause that prepares the next iteration is not timed.
void SeekPausedThenPlay(benchmark::State &state, const QString &path) {
  TapGraph tap;
  if (path.isEmpty() || FAILED(tap.build(path, true))) {
    state.SkipWithError("graph could not be built");
    return;
  }
  auto watch = ComPtr<FirstSampleWatch>::adopt(new FirstSampleWatch);
  tap.grabber.as<ISampleGrabber>(IID_ISampleGrabber)->SetCallback(watch.get(), 0);
  int64_t duration = 0;
  tap.seeking->GetDuration(&duration);
  tap.control->Pause();
  // A fixed seed gives the same sequence of seeks in every run, so runs can be compared.
  std::mt19937 rng(7);
  // Picks whole milliseconds and stays two seconds clear of the end: a 10 s file gives (100000000
  // - 20000000) / 10000 = 8000. For files shorter than two seconds the max keeps the bound from
  // going negative, and 0 is the only pick.
  std::uniform_int_distribution<int64_t> pick(0,
                                              std::max<int64_t>(1, duration - 2 * kSecond) / 10000);
  for (auto _ : state) {
    int64_t target = pick(rng) * 10000 + 1234;  // never on a frame boundary by luck
    // Must come before the seek and Run, or the awaited sample could pass while the watch still
    // holds the old target.
    watch->expect(target);
    tap.seeking->SetPositions(&target, AM_SEEKING_AbsolutePositioning | AM_SEEKING_NoFlush, nullptr,
                              0);
    tap.control->Run();
    if (!watch->wait(5000)) {
      state.SkipWithError("the new position never arrived");
      break;
    }
    state.PauseTiming();
    tap.control->Pause();
    state.ResumeTiming();
  }
  // Also reached after a timeout, so the graph is stopped before the watch and the graph go out of
  // scope.
  tap.control->Stop();
}

void BM_SeekPausedThenPlay_Mp3Cbr(benchmark::State &state) {
  SeekPausedThenPlay(state, MediaFixtures::file(Media::TonesMp3Cbr));
}
void BM_SeekPausedThenPlay_AacMp4(benchmark::State &state) {
  SeekPausedThenPlay(state, MediaFixtures::file(Media::TonesM4a));
}
void BM_SeekPausedThenPlay_VorbisOgg(benchmark::State &state) {
  SeekPausedThenPlay(state, MediaFixtures::file(Media::TonesOgg));
}
// With a variable bit rate no single rate turns a time into a byte offset, which makes a seek in a
// long file harder than in the CBR case.
void BM_SeekPausedThenPlay_TwoHourVbrMp3(benchmark::State &state) {
  SeekPausedThenPlay(state, MediaFixtures::longMp3(120, true));
}
}  // namespace

// Two fixed iterations, as each one decodes a whole hour of sound.
BENCHMARK(BM_DecodeHourMp3_Graph)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_DecodeHourMp3_FfmpegCommand)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SeekPausedThenPlay_Mp3Cbr)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekPausedThenPlay_AacMp4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekPausedThenPlay_VorbisOgg)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekPausedThenPlay_TwoHourVbrMp3)->Unit(benchmark::kMillisecond);
