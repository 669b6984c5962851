#pragma once

#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "export/convert/PcmResampler.h"
#include "export/convert/TQzDxWriter_Base.h"

#include <QByteArray>

#include <functional>

// The analysis writer of the waveform generator: folds the decoded PCM into a
// wave handle's volume envelope and, as the main writer (index 0), into the
// waveform picture of the ".wForm" output file. PCM above 65,535 Hz (more
// than the file's 16-bit rate field holds) is resampled to 48 kHz first;
// everything the writer reports (rate, byte total) is then at 48 kHz.
class TQzDxEmptySrtWriter : public TQzDxWriter_Base {
 public:
  static constexpr quint32 kAnalysisRate = 48000;

  // The owning converter's duration (100 ns), asked when none was given.
  using DurationSource = std::function<qint64()>;

  void SetDurationSource(DurationSource source) { durationSource_ = std::move(source); }
  void SetDuration100ns(qint64 duration) { duration100ns_ = duration; }
  // The maximum sentence gap in frames, for the pause finder.
  void SetThreshold(qint32 frames) { handle_.MaxSentenceGap = frames; }

  bool CheckMediaType(const AM_MEDIA_TYPE *mt) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE *mt) override;
  // The "file" of the analysis is the picture: nothing to open or close here.
  HRESULT OpenOutput() override { return S_OK; }
  HRESULT CloseOutput() override { return S_OK; }
  HRESULT Write(const char *buffer, qint64 bytes, double seconds) override;
  // The last, shorter frame; the end of the volume scan and the sentence
  // detection; the main writer finishes the picture (its file stays open).
  HRESULT EndOfStream() override;

  Twavehandle_Dx &Handle() { return handle_; }
  TwaveformPicInfo &Picture() { return picture_; }
  qint64 TotalBytes() const { return totalBytes_; }
  // The format the analysis runs at (after resampling).
  quint16 BlockAlign() const { return blockAlign_; }
  bool Ready() const { return ready_; }

 protected:
  // What SetMediaType does, from a format record.
  HRESULT Feed(quint16 channels, quint32 rate, quint16 bits, quint16 blockAlign);
  void FinishAnalysis();

  DurationSource durationSource_;
  qint64 duration100ns_ = -1;

 private:
  void analyse(const char *data, qint64 bytes);

  Twavehandle_Dx handle_;
  TwaveformPicInfo picture_;
  PcmResampler resampler_;
  QByteArray split_;  // the start of a sample that the last block cut
  qint64 totalBytes_ = 0;
  quint16 blockAlign_ = 0;
  bool ready_ = false;
};

// The analysis writer of the engine converters, fed a format record.
class TQzDxEmptySrtWriter_OutEngine : public TQzDxEmptySrtWriter {
 public:
  // The duration is asked from the converter when it is not above 0.
  HRESULT WaveAnalyserFeed(quint16 channels, quint32 rate, quint16 bits, quint16 blockAlign);
  // As the base, without a media type to free.
  HRESULT EndOfStream() override;
};

class TQzDxEmptySrtWriter_BassMp3 : public TQzDxEmptySrtWriter_OutEngine {};
class TQzDxEmptySrtWriter_swf : public TQzDxEmptySrtWriter_OutEngine {};
