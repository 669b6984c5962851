#pragma once

#include "export/convert/TDxMp3_1fileConverter.h"

// The one-file converter that builds its graph once and runs it section by
// section: Prepare, then SetRangeMs and RunSection per section, then Finish.
class TDxMp3_1file_fastConverter : public TDxMp3_1fileConverter {
 public:
  // Seeks to the start and to the stop + 2 s: the callbacks cut at the stop.
  HRESULT RunGraph() override;
  // Execute's first steps; the graph stays built. False without a graph or
  // when the writer refused the decoded stream.
  virtual bool Prepare();
  virtual void RunSection();
  virtual void Finish();
  // After Prepare: whether the source gave an audio stream to convert.
  bool HasAudio() const { return hasAudio_; }

 protected:
  std::unique_ptr<TQzDxWriter_Base> MakeOneFileWriter() override;
  // EndSection or FinishAll on both writers.
  void EndSections();
  void FinishWriters();

  bool hasAudio_ = false;
};
