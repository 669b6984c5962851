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
  // ms of zero PCM encoded like data, in blocks of 4608 bytes (at least one,
  // the last one whole); nothing for 0.
  virtual void AppendSilenceMs(qint32 ms);
  virtual void WriteLeadingSilence() { AppendSilenceMs(silenceBeforeMs_); }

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

 private:
  void encodeChunk(const char *data, qint64 bytes);
};
