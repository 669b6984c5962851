#pragma once

#include "export/convert/TDxAudioConverter.h"
#include "platform/win/TSafeSaveFile.h"

#include <memory>

class TQzDxEmptySrtWriter;

// The waveform generator's converter: its writers build the volume envelope
// and the waveform picture; after the run the volume part is appended to the
// ".wForm" file the main writer's picture wrote.
class TDxEmptySrtConverter : public TDxAudioConverter {
 public:
  std::unique_ptr<TQzDxWriter_Base> CreateWriter(int index) override;
  bool BuildGraph() override;
  // Zero crossings from the unfiltered branch, the silence level, the sample
  // count, then (for version "1.00") the volume part, the head marked
  // unfinished after a cancel and valid per HeadValid.
  void AfterRun() override;
  // The system's reason why the ".wForm" file could not be written whole;
  // empty when it was, or when no sound came to write.
  QString WriteError() const { return writeError_; }
  // The ".wForm" file the last run wrote, still under its temporary name, for
  // the caller to commit; null or not open when no sound came to write (nor
  // when a stream came without a single sample). What
  // isn't taken is discarded with the converter.
  std::unique_ptr<TSafeSaveFile> TakeWaveformFile() { return std::move(waveformFile_); }

  QByteArray VersionText = "1.00";
  qint32 MaxSentenceGap = 210;  // frames, handed to the writers' wave handles

 protected:
  TQzDxEmptySrtWriter *AnalysisWriter(const TDxWriterSlot &slot) const;
  // Every channel of a sound of more than two (up to 7.1), where the decoder
  // offers them and no channel is chosen: a film's voice is in its centre,
  // which the channel mix takes apart from the music and effects a downmix
  // lays over it. A chosen channel is one of the two the player plays.
  HRESULT ConnectDecoded(IPin *decoded, IBaseFilter *to) override;
  // What every analysis writer gets.
  void SetUpAnalysisWriter(TQzDxEmptySrtWriter *writer, int index);

 private:
  QString writeError_;
  // The learner's channel, kept for the unfiltered branch once the graph's channel stage has it.
  qint32 chosenChannel_ = 0;
  std::unique_ptr<TSafeSaveFile> waveformFile_;
};
