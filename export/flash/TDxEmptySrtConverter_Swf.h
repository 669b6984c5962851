#pragma once

#include "export/convert/TDxEmptySrtConverter_OutEngine.h"
#include "export/flash/TExtractFlashMp3.h"

// The waveform converter for Flash movies: the movie's sound stream, fitted
// frame by frame to the movie's clock, goes to the analysis writers, so the
// waveform's times match the player's frame times.
class TDxEmptySrtConverter_Swf : public TDxEmptySrtConverter_OutEngine {
 public:
  TDxEmptySrtConverter_Swf();

  bool OpenEngine() override;
  bool RunEngine() override;
  qint64 GetEngineDurationMs() override;
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override;

  TExtractFlashMp3 &Extractor() { return extractor_; }

 protected:
  void StopEngine() override { extractor_.Abort(); }

 private:
  void onFrame(int frameNumber, const char *pcm, qint64 bytes);

  TExtractFlashMp3 extractor_;
  int frameCount_ = 0;
  quint8 rateInteger_ = 0;
  quint8 rateFraction_ = 0;
};
