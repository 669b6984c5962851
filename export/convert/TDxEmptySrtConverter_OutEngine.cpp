/*
 * Runs the waveform analysis on PCM blocks from a decoding engine, with no filter graph behind the
 * inherited graph steps. Execute opens the engine, settles the range, has BuildGraph make the
 * writers, and lets RunGraph start the subclass's RunEngine, whose blocks can go through
 * HandleBlock to the router and on to the writers. The writers and the router share engineFormat_,
 * which OpenEngine fills.
 */
#include "export/convert/TDxEmptySrtConverter_OutEngine.h"

#include "export/convert/TQzDxEmptySrtWriter.h"

void TDxEmptySrtConverter_OutEngine::SetSeekRange(qint64 start, qint64 stop) {
  const qint64 duration = GetDuration();
  start_ = start == -1 ? 0 : start;
  stop_ = stop == -1 ? duration : stop;
  rememberedDuration_ = duration;
}

void TDxEmptySrtConverter_OutEngine::Cancel() {
  TDxEmptySrtConverter::Cancel();
  StopEngine();
}

bool TDxEmptySrtConverter_OutEngine::OpenSource(const QString &path) {
  engineSource_ = path;
  return true;
}

void TDxEmptySrtConverter_OutEngine::InsertBandpass(bool &ok) {
  ok = router_.InsertBandpass(BandPassOn, ChannelChoice, BandPassLowHz, BandPassHighHz);
}

std::unique_ptr<TQzDxWriter_Base> TDxEmptySrtConverter_OutEngine::CreateWriter(int index) {
  auto writer = std::make_unique<TQzDxEmptySrtWriter_OutEngine>();
  SetUpAnalysisWriter(writer.get(), index);
  return writer;
}

bool TDxEmptySrtConverter_OutEngine::CreateAnalysisWriter(TDxWriterSlot &slot, const QString &name,
                                                          int index) {
  slot.writer = CreateWriter(index);
  slot.writer->SetOutputFile(name);
  // The cast is unchecked, so an override of CreateWriter must return a
  // TQzDxEmptySrtWriter_OutEngine or a class derived from it.
  return SUCCEEDED(static_cast<TQzDxEmptySrtWriter_OutEngine *>(slot.writer.get())
                       ->WaveAnalyserFeed(engineFormat_.channels, engineFormat_.rate,
                                          engineFormat_.bits, engineFormat_.blockAlign));
}

bool TDxEmptySrtConverter_OutEngine::BuildGraph() {
  stageInPlace_ = false;
  if (DspFlag) InsertBandpass(stageInPlace_);
  CreateAnalysisWriter(main_, outputName_, 0);
  if (UseGrabber && DspFlag && stageInPlace_)
    CreateAnalysisWriter(second_, SecondOutputName(outputName_), 2);
  return true;
}

HRESULT TDxEmptySrtConverter_OutEngine::RunGraph() {
  DoProgress(start_, start_, stop_);
  RunEngine();
  DoProgress(stop_, start_, stop_);
  return S_OK;
}

bool TDxEmptySrtConverter_OutEngine::Execute() {
  // The engine opens first: the duration that replaces a stop of -1 and the format given to the
  // writers can depend on it.
  OpenEngine();
  cancelled_ = false;
  startTickMs_ = NowMs();
  SetSeekRange(start_, stop_);
  BuildGraph();
  RunGraph();
  if (main_.writer) main_.writer->EndOfStream();
  if (second_.writer) second_.writer->EndOfStream();
  // AfterRun reads results out of the writers, so it needs their end of stream before it and
  // FreeWriters after it.
  AfterRun();
  FreeWriters();
  router_.ResetBandPass();
  endTickMs_ = NowMs();
  return true;
}

bool TDxEmptySrtConverter_OutEngine::HandleBlock(const char *block, qint64 count, qint64 positionMs,
                                                 bool skipNearSilent) {
  DoProgress(positionMs * 10000, start_, stop_);
  pump_.Tick();
  // Tested after Tick, so that a cancel among the events just handled keeps this very block from
  // the writers.
  if (count <= 0 || cancelled_) return true;
  const bool filtering = UseGrabber && DspFlag && (BandPassOn || ChannelChoice > 0);
  // The integer division drops the fraction: 2,999 ms goes on as 2.0 s, while the progress above
  // got 29,990,000 units.
  router_.Route(block, count, double(positionMs / 1000), filtering, skipNearSilent, engineFormat_,
                main_.writer.get(), second_.writer.get());
  return true;
}
