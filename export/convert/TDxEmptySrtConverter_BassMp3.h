#pragma once

#include "export/convert/EngineBlockQueue.h"
#include "export/convert/StretchDecoding.h"
#include "export/convert/TBassTransForm_Wform.h"
#include "export/convert/TDxEmptySrtConverter_OutEngine.h"

// The waveform converter for MP3 media, decoding through the BASS library:
// sample-exact positions. The decoder's blocks of up to 10,000 bytes go to the
// analysis writers; near-silent 16-bit blocks skip the band-pass. MPEG audio
// is decoded in stretches on several threads at once (StretchDecoding), other
// sound on one thread of its own, a few blocks ahead of the analysis, which
// stays on the calling (main) thread with the writers and the progress; the
// blocks and what the writers make of them are the same either way.
class TDxEmptySrtConverter_BassMp3 : public TDxEmptySrtConverter_OutEngine {
 public:
  TDxEmptySrtConverter_BassMp3();

  bool OpenEngine() override;
  // Returns when every decoded block was analysed, or soon after a cancel.
  bool RunEngine() override;
  qint64 GetEngineDurationMs() override { return decoder_.GetDurationMs(); }
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override;

 protected:
  // Any thread: the decoding stops at its next block or stretch.
  void StopEngine() override {
    blocks_.Abandon();
    stretches_.Abandon();
  }

 private:
  // The decoding in stretches; false when the sound is decoded otherwise.
  bool runInStretches();

  TBassTransForm_Wform decoder_;
  EngineBlockQueue blocks_;
  StretchDecoding stretches_;
};
