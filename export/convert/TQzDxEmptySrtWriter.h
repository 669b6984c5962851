#pragma once

#include "audio_analysis/wave/TwaveformPicInfo.h"
#include "audio_analysis/wave/twaveHandle.h"
#include "export/convert/ChannelMix.h"
#include "export/convert/PcmResampler.h"
#include "export/convert/SampleFrameCarry.h"
#include "export/convert/StretchScan.h"
#include "export/convert/TQzDxWriter_Base.h"

#include <QByteArray>

#include <functional>

// The analysis writer of the waveform generator: folds the decoded PCM into a
// wave handle's volume envelope and, as the main writer (index 0), into the
// waveform picture of the ".wForm" output file. The channels are mixed into
// one first (`ChannelMix`: the mean, or the mix that carries the voice where
// the mean loses it), so a voice recorded in one channel only is heard and
// drawn (or the one channel set is taken alone).
// The analysis frames last 1024 samples, so the rate is kept near 44.1 kHz,
// where a frame lasts about 23 ms and the pause finder's frame counts mean
// the times a learner's options say: PCM below 32 kHz (old language
// courses at 22.05 or 16 kHz, a telephone's 8 kHz) is resampled up to
// 44.1 or 48 kHz, whichever it divides, and PCM above 65,535 Hz (more than
// the file's 16-bit rate field holds) down to 48 kHz. Everything the writer
// reports (rate, byte total) is of the analysed sound.
class TQzDxEmptySrtWriter : public TQzDxWriter_Base {
 public:
  static constexpr quint32 kAnalysisRate = 48000;
  static constexpr quint32 kLowestAnalysisRate = 32000;
  // The rate a sound at `rate` is analysed at.
  static quint32 AnalysisRate(quint32 rate);

  // The owning converter's duration (100 ns), asked when none was given.
  using DurationSource = std::function<qint64()>;

  void SetDurationSource(DurationSource source) { durationSource_ = std::move(source); }
  void SetDuration100ns(qint64 duration) { duration100ns_ = duration; }
  // The maximum sentence gap in frames, for the pause finder.
  void SetThreshold(qint32 frames) { handle_.MaxSentenceGap = frames; }
  // The channel analysed: 0 the mix of all (`ChannelMix`), 1 the first (left), 2 the second
  // (right); a channel the sound lacks means the mix. Set before the format.
  void SetChannel(int channel) { channel_ = channel; }

  bool CheckMediaType(const AM_MEDIA_TYPE *mt) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE *mt) override;
  // The "file" of the analysis is the picture: nothing to open or close here.
  HRESULT OpenOutput() override { return S_OK; }
  HRESULT CloseOutput() override { return S_OK; }
  HRESULT Write(const char *buffer, qint64 bytes, double seconds) override;
  // Write in two steps, for a sound analysed as it comes (one channel, or
  // channels not mixed, at the analysis rate): room for the next `*bytes`
  // (at least one), null for a sound that is mixed or resampled first; then
  // the first `bytes` written there, analysed. A sound is given one way or
  // the other, not both.
  char *Room(qint64 *bytes);
  void Wrote(qint64 bytes, double seconds);
  // The last, shorter frame; the end of the volume scan and the sentence
  // detection; the main writer finishes the picture (its file stays open).
  HRESULT EndOfStream() override;

  Twavehandle_Dx &Handle() { return handle_; }
  TwaveformPicInfo &Picture() { return picture_; }
  qint64 TotalBytes() const { return totalBytes_; }
  // The format the analysis runs at (mixed and resampled).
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
  // The one channel at the source's rate: resampled, then analysed.
  void analyseOneChannel(const char *data, qint64 bytes);
  // The sample frames of `bytes` mixed into one channel, as far as the mix
  // is chosen; a frame the block cuts waits in mixSplit_ for the next block.
  const QByteArray &mixed(const char *data, qint64 bytes);

  Twavehandle_Dx handle_;
  TwaveformPicInfo picture_;
  // The volume scan of handle_ and the picture, on threads of their own
  // beside the decoding.
  StretchScan scan_;
  PcmResampler resampler_;
  SampleFrameCarry split_;     // of the analysed sound
  SampleFrameCarry mixSplit_;  // of the source sound, before it is mixed
  ChannelMix mix_;
  QByteArray mixed_;
  quint16 sourceChannels_ = 1;
  int channel_ = 0;
  quint16 sourceAlign_ = 0;
  quint16 bits_ = 16;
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
