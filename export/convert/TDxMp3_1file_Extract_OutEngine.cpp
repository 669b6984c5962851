/*
 * Drives the one-file writers from an engine that pushes blocks, with no filter graph. Prepare
 * opens the engine and makes the writers once; RunSection then lets the engine work through the
 * current range, and its blocks come back through HandleBlock and the router to the writers. The
 * engine's format links the steps: OpenEngine has to fill it in before BuildGraph makes a writer.
 */
#include "export/convert/TDxMp3_1file_Extract_OutEngine.h"

#include "export/convert/TQzDxMp3Write_1file_Extract.h"

std::unique_ptr<TQzDxWriter_Base> TDxMp3_1file_Extract_OutEngine::MakeOneFileWriter() {
  if (!direct_) return TDxMp3_1file_Extract::MakeOneFileWriter();
  return std::make_unique<TQzDxMp3Write_1file_Extract_OutEngine>();
}

void TDxMp3_1file_Extract_OutEngine::Cancel() {
  TDxMp3_1file_Extract::Cancel();
  StopEngine();
}

bool TDxMp3_1file_Extract_OutEngine::OpenSource(const QString &path) {
  engineSource_ = path;
  return true;
}

void TDxMp3_1file_Extract_OutEngine::InsertBandpass(bool &ok) {
  ok = router_.InsertBandpass(BandPassOn, ChannelChoice, BandPassLowHz, BandPassHighHz);
}

bool TDxMp3_1file_Extract_OutEngine::CreateSectionWriter(TDxWriterSlot &slot, const QString &name,
                                                         int index) {
  slot.writer = CreateWriter(index);
  slot.writer->SetIndex(index);
  slot.writer->SetOutputFile(name);
  // The cast needs CreateWriter to return a TQzDxMp3Writer or a class derived from it.
  return SUCCEEDED(static_cast<TQzDxMp3Writer *>(slot.writer.get())
                       ->SetFormat(engineFormat_.channels, engineFormat_.rate, engineFormat_.bits,
                                   engineFormat_.blockAlign));
}

bool TDxMp3_1file_Extract_OutEngine::BuildGraph() {
  // InsertBandpass answers through this flag, and a second writer is made only when it comes back
  // true, so it starts false.
  stageInPlace_ = false;
  if (DspFlag) InsertBandpass(stageInPlace_);
  CreateSectionWriter(main_, outputName_, 0);
  if (UseGrabber && DspFlag && stageInPlace_)
    CreateSectionWriter(second_, SecondOutputName(outputName_), 2);
  return true;
}

HRESULT TDxMp3_1file_Extract_OutEngine::RunGraph() {
  DoProgress(start_, start_, stop_);
  RunEngine();
  DoProgress(stop_, start_, stop_);
  return S_OK;
}

bool TDxMp3_1file_Extract_OutEngine::Prepare() {
  OpenEngine();
  // A cancel left from an earlier run would make HandleBlock drop every block.
  cancelled_ = false;
  startTickMs_ = NowMs();
  BeforeExecute();
  hasAudio_ = BuildGraph();
  AdjustRangeToDuration();
  return true;
}

void TDxMp3_1file_Extract_OutEngine::RunSection() {
  RunGraph();
  EndSections();
}

void TDxMp3_1file_Extract_OutEngine::Finish() {
  TDxMp3_1file_Extract::Finish();
  router_.ResetBandPass();
}

bool TDxMp3_1file_Extract_OutEngine::HandleBlock(const char *block, qint32 count,
                                                 qint64 positionMs) {
  DoProgress(positionMs * 10000, start_, stop_);
  // The result is true for a dropped block as well, so a cancel reaches the engine through
  // StopEngine, not through this value.
  if (count <= 0 || cancelled_) return true;
  const bool filtering = UseGrabber && DspFlag && (BandPassOn || ChannelChoice > 0);
  router_.Route(block, count, double(positionMs / 1000), filtering, true, engineFormat_,
                main_.writer.get(), second_.writer.get());
  return true;
}
