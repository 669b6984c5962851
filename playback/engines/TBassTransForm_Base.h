#pragma once

#include "platform/bass/Bass.h"

#include <QString>

#include <functional>

// Decodes a range of an audio file through the library and hands the PCM on
// in blocks. Derived decoders deliver other bytes through the same slots.
// Runs on the caller's thread; the stop flag is checked between blocks.
class TBassTransForm_Base {
 public:
  // The block and its length in bytes; the result is the decoding's result.
  using BlockEvent = std::function<bool(const char *block, qint32 length)>;
  // The bytes DecodeRange asks of the stream at a time: each block but the
  // last holds this many.
  static constexpr qint32 kBlockBytes = 10000;

  TBassTransForm_Base();
  virtual ~TBassTransForm_Base();
  TBassTransForm_Base(const TBassTransForm_Base &) = delete;
  TBassTransForm_Base &operator=(const TBassTransForm_Base &) = delete;

  virtual void SetFiles(const QString &source, const QString &target, qint32 option);
  // Opens the source; returns bytes per second (0 when it cannot be decoded).
  virtual qint64 OpenSource();
  virtual bool DecodeRange();
  virtual qint32 GetPositionMs();

  // Format of the own decoding stream; bytes per second (0 without a stream).
  qint64 ReadFormat();
  void SetRangeMs(qint32 startMs, qint32 stopMs);
  qint32 GetDurationMs() const { return durationMs_; }
  void SetBlockEvent(BlockEvent event) { blockEvent_ = std::move(event); }
  void Stop() { stopped_ = true; }

  quint16 Channels() const { return channels_; }
  quint32 SampleRate() const { return sampleRate_; }
  quint16 BitsPerSample() const { return bitsPerSample_; }
  quint16 BlockAlign() const { return blockAlign_; }
  quint32 BytesPerSecond() const { return bytesPerSecond_; }

 protected:
  virtual void BeforeDecode() {}
  virtual bool AfterDecode() { return true; }
  virtual bool WriteBlock(const char *block, qint32 length);
  // Hands a block to WriteBlock and the block event; the event's result wins.
  bool DeliverBlock(const char *block, qint32 length);

  QString sourceFile_;
  QString targetFile_;
  qint32 option_ = 0;
  qint32 startMs_ = -1;
  qint32 stopMs_ = -1;
  bool stopped_ = false;

 private:
  void FreeStream();

  HSTREAM stream_ = 0;
  qint64 lengthBytes_ = 0;
  qint32 durationMs_ = 0;
  quint16 channels_ = 0;
  quint32 sampleRate_ = 0;
  quint16 bitsPerSample_ = 0;
  quint16 blockAlign_ = 0;
  quint32 bytesPerSecond_ = 0;
  BlockEvent blockEvent_;
};
