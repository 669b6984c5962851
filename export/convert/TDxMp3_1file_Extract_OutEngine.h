#pragma once

#include "export/convert/EngineBlockRouter.h"
#include "export/convert/TDxMp3_1file_Extract.h"

// The one-file extractor over a decoding engine instead of a graph: the
// engine's blocks reach the writers on the main thread, through the
// converter's own band-pass filter object.
class TDxMp3_1file_Extract_OutEngine : public TDxMp3_1file_Extract {
 public:
  void Cancel() override;
  // The engine converters run section by section only.
  bool Execute() override { return false; }
  bool BuildGraph() override;
  qint64 GetDuration() override { return GetEngineDurationMs() * 10000; }
  void InsertBandpass(bool &ok) override;
  // Remembers the path; the engine opens it in Prepare.
  bool OpenSource(const QString &path) override;
  HRESULT RunGraph() override;
  bool Prepare() override;
  void RunSection() override;
  void Finish() override;

  virtual bool CreateSectionWriter(TDxWriterSlot &slot, const QString &name, int index);
  virtual bool OpenEngine() = 0;
  virtual bool RunEngine() = 0;
  virtual qint64 GetEngineDurationMs() = 0;

 protected:
  std::unique_ptr<TQzDxWriter_Base> MakeOneFileWriter() override;
  // Sets the decoder's stop flag.
  virtual void StopEngine() {}
  // The block handler: progress, then the block to the writers unless it is
  // empty or the run was cancelled. positionMs is the engine's position.
  bool HandleBlock(const char *block, qint32 count, qint64 positionMs);

  EngineBlockRouter router_;
  EnginePcmFormat engineFormat_;
  QString engineSource_;
  bool stageInPlace_ = false;
};
