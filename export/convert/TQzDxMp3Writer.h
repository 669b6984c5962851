#pragma once

#include "export/convert/TQzDxWriter_Base.h"

#include <QByteArray>

#include <memory>

class TLameCoder;

// Encodes the decoded PCM to MP3 through a LAME coder, one encoder input
// chunk at a time, into its own file. The coder gets the PCM's real rate and
// the MP3 rate mapped from it (LAME resamples). 16-bit mono or stereo PCM
// only: for other formats no chunk size is known and the PCM is dropped.
class TQzDxMp3Writer : public TQzDxWriter_Base {
 public:
  static constexpr qint64 kSilenceBlockBytes = 4608;

  TQzDxMp3Writer();
  ~TQzDxMp3Writer() override;

  HRESULT SetMediaType(const AM_MEDIA_TYPE *mt) override;
  // The engine converters' way in: the format, then the output and the coder.
  HRESULT SetFormat(quint16 channels, quint32 rate, quint16 bits, quint16 blockAlign);
  HRESULT Write(const char *buffer, qint64 bytes, double seconds) override;
  HRESULT EndOfStream() override;
  // ms of zero PCM encoded like data (to the sample), in blocks of at most
  // 4608 bytes; nothing for 0.
  virtual void AppendSilenceMs(qint32 ms);
  // The silence before a file's sound: what the coder and a decoder put
  // before it (LAME's delay, the decoder's 529 samples) counts towards it.
  virtual void WriteLeadingSilence();

  TLameCoder *Coder() const { return coder_; }
  qint64 ChunkBytes() const { return chunkBytes_; }
  qint64 TotalBytes() const { return totalBytes_; }
  quint32 SampleRate() const { return rate_; }

 protected:
  // The one-file kinds make no coder of their own.
  explicit TQzDxMp3Writer(bool createEncoder);
  virtual void CreateEncoder();
  // Starts the coder when there is one and the start switch is on, takes the
  // chunk size from an open coder, then writes the leading silence.
  virtual void InitEncoder();
  // Encodes what the chunk buffer holds and empties it.
  void EncodeRest();
  // The silence at the end of a section the coder is flushed after: the
  // zeros the flush pads the last frame with count towards it, and so does
  // what follows it (a decoder's delay takes from a file's end; within one
  // file the next section's lead adds to it), so that the silence heard is
  // `ms` to the nearest frame.
  void AppendClosingSilenceMs(qint32 ms, bool fileEnds);
  // Zero PCM, samples per channel at the PCM's rate.
  void AppendSilenceSamples(qint64 samples);
  // Samples per channel, at the MP3 rate, that come out of the coder before
  // the next sample written: its delay, what it holds and the chunk buffer.
  qint64 pendingOutputSamples() const;
  void FlushAndCloseCoder();
  void AppendToOutput(const QByteArray &mp3);

  TLameCoder *coder_ = nullptr;
  std::unique_ptr<TLameCoder> ownCoder_;
  QByteArray chunk_;
  qint64 chunkBytes_ = 0;
  qint64 totalBytes_ = 0;
  qint32 silenceBeforeMs_ = 0;
  qint32 silenceAfterMs_ = 0;
  bool startCoder_ = true;
  bool closeCoder_ = true;
  quint16 channels_ = 2;
  quint32 rate_ = 44100;
  quint16 bits_ = 16;
  quint16 blockAlign_ = 4;
  // The lead of the next section, once a section was flushed; the stream's
  // own at its start (MP3-rate samples).
  qint64 nextLead_ = 0;

 private:
  void encodeChunk(const char *data, qint64 bytes);
  bool encoding() const;
  qint64 bytesPerSample() const { return qint64(channels_) * (bits_ / 8); }
  qint64 toOutputSamples(qint64 inputSamples) const;
  qint64 toInputSamples(qint64 outputSamples) const;
};
