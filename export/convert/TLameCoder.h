#pragma once

#include "platform/lame/LameEncoder.h"

#include <QByteArray>
#include <QString>

// The MP3 coder component the writers encode through: the caller's settings
// (bit rate, mode, quality) on one LAME stream. The writer sets the sample
// rates and the channel count when it starts the stream. Main thread.
class TLameCoder {
 public:
  LameConfig Settings;

  // The MP3 rate for a PCM rate: 32000 up to 32 kHz, 44100 up to 44.1 kHz,
  // 48000 above.
  static int MappedMp3Rate(int inputRate);

  // LAME gets the real input rate and resamples to the output rate.
  void SetSampleRates(int inputRate, int outputRate);
  // Opens the stream (closing an open one); false when LAME refuses.
  bool StartStream(int channels, QString *error = nullptr);
  bool IsOpen() const { return encoder_.isOpen(); }
  // 16-bit samples per channel that make one input chunk; 0 when closed.
  int SamplesPerChunk() const;
  int Channels() const { return Settings.channels; }
  // count 16-bit samples of all channels; the MP3 bytes ready are appended.
  bool EncodeChunk(const qint16 *samples, int count, QByteArray *mp3);
  // The frames LAME still holds; the stream takes no more PCM afterwards.
  bool Flush(QByteArray *mp3);
  // Ends a section: everything held is written as whole frames and the next
  // section starts a bitstream of its own; the stream stays open.
  bool FlushSection(QByteArray *mp3);
  void CloseStream();
  // What the encoder adds around the sound (LameEncoder): per channel, at the MP3 rate.
  int PendingSamples() const { return encoder_.pendingSamples(); }
  int FlushPadding(int pending) const { return encoder_.flushPadding(pending); }
  int FrameSize() const { return encoder_.frameSize(); }
  int InputRate() const { return encoder_.inputRate(); }
  int OutputRate() const { return encoder_.outputRate(); }

 private:
  LameEncoder encoder_;
};
