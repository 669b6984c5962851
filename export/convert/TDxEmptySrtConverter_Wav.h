#pragma once

#include "export/convert/EngineBlockQueue.h"
#include "export/convert/PcmWavLayout.h"
#include "export/convert/TDxEmptySrtConverter_OutEngine.h"

class TQzDxEmptySrtWriter;

// The waveform converter for a plain WAV file (PcmWavLayout) when no band-pass
// or channel is chosen: its samples are read as they lie in the file. Sound
// the analysis takes as it comes (one channel at the analysis rate) is read
// on the calling (main) thread straight into the analysis's room; other
// sound on a thread of its own a few blocks ahead of the analysis, which
// stays on the calling thread with the writers and the progress. The
// analysis gets the sound, duration and format the graph would decode,
// without the graph's work for every packet, which took longer than the
// analysis itself.
class TDxEmptySrtConverter_Wav : public TDxEmptySrtConverter_OutEngine {
 public:
  static constexpr qint64 kBlockBytes = 65536;
  // Blocks read ahead of the analysis: a megabyte, which stays in the
  // processor's cache until the analysis takes it.
  static constexpr int kReadAheadBlocks = 16;

  explicit TDxEmptySrtConverter_Wav(const PcmWavLayout &layout);

  bool OpenEngine() override;
  // Returns when every block read was analysed, or soon after a cancel;
  // false when the file could not be read to the end of its sound.
  bool RunEngine() override;
  qint64 GetEngineDurationMs() override { return layout_.Duration100ns() / 10000; }
  qint64 GetDuration() override { return layout_.Duration100ns(); }

 protected:
  // Any thread: the reading stops at its next block.
  void StopEngine() override { blocks_.Abandon(); }

 private:
  // Reading thread: the data chunk's blocks into the queue; false when the
  // file could not be read whole.
  bool readBlocks();
  // Calling thread: the data chunk read into the writer's room, block by
  // block, each after the progress and the window's events; false when the
  // file could not be read whole.
  bool readInPlace(TQzDxEmptySrtWriter &writer);

  PcmWavLayout layout_;
  EngineBlockQueue blocks_;
};
