#pragma once

#include "audio_analysis/wave/ThrottledPump.h"
#include "export/convert/EngineBlockRouter.h"
#include "export/convert/TDxEmptySrtConverter.h"

class TQzDxEmptySrtWriter_OutEngine;

// The waveform converter over a decoding engine instead of a graph: the
// engine's blocks reach the analysis writers on the main thread, through the
// converter's own band-pass filter object.
class TDxEmptySrtConverter_OutEngine : public TDxEmptySrtConverter {
 public:
  // Only stores the range (start -1 becomes 0, stop -1 the duration).
  void SetSeekRange(qint64 start, qint64 stop) override;
  void Cancel() override;
  // OpenEngine, the range, the writers, the run, their end of stream,
  // AfterRun, then the writers are freed and the band-pass object reset.
  bool Execute() override;
  bool BuildGraph() override;
  HRESULT RunGraph() override;
  qint64 GetDuration() override { return GetEngineDurationMs() * 10000; }
  void InsertBandpass(bool &ok) override;
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override;
  // Remembers the path; the engine opens it in Execute.
  bool OpenSource(const QString &path) override;

  // A writer made by CreateWriter, named, fed the engine's PCM format.
  virtual bool CreateAnalysisWriter(TDxWriterSlot &slot, const QString &name, int index);
  virtual bool OpenEngine() = 0;
  virtual bool RunEngine() = 0;
  virtual qint64 GetEngineDurationMs() = 0;

  const EnginePcmFormat &EngineFormat() const { return engineFormat_; }

 protected:
  // Sets the engine's stop flag.
  virtual void StopEngine() {}
  // The block handler: progress, the window's pending events (a cancel among
  // them: the decoding runs apart, so nothing else lets the window answer),
  // then the block to the writers unless it is empty or the run was
  // cancelled; the writers' time is whole seconds.
  bool HandleBlock(const char *block, qint64 count, qint64 positionMs, bool skipNearSilent);

  EngineBlockRouter router_;
  EnginePcmFormat engineFormat_;
  QString engineSource_;
  bool stageInPlace_ = false;
  ThrottledPump pump_;
};
