#pragma once

#include "export/convert/TBassTransForm_Wform.h"
#include "export/convert/TDxEmptySrtConverter_OutEngine.h"

// The waveform converter for MP3 media, decoding through the BASS library:
// sample-exact positions. The decoder's blocks of up to 10,000 bytes go to the
// analysis writers; near-silent 16-bit blocks skip the band-pass.
class TDxEmptySrtConverter_BassMp3 : public TDxEmptySrtConverter_OutEngine {
 public:
  TDxEmptySrtConverter_BassMp3();

  bool OpenEngine() override;
  bool RunEngine() override { return decoder_.DecodeRange(); }
  qint64 GetEngineDurationMs() override { return decoder_.GetDurationMs(); }
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override;

 protected:
  void StopEngine() override { decoder_.Stop(); }

 private:
  TBassTransForm_Wform decoder_;
};
