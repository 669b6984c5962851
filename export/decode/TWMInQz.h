#pragma once

#include "export/decode/TAuInputQz.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>
#include <QString>

class QIODevice;

// The tags the reader copies from the media.
struct TWMInTags {
  QString Artist;
  QString Title;
  QString Album;
  QString Genre;
  QString Track;
  QString Year;
  QString Comment;
};

// Reads compressed audio (MP3, WMA, any format FFmpeg knows) from a caller's
// stream or a file and hands out its PCM: 16-bit, mono or stereo as the
// source has (more channels are mixed to stereo). The source is decoded
// whole when it opens, so its length is exact; the size the input announces
// is that length rounded to hundredths of a second, and reads stop there.
// A read error ends the decoding and is kept as ErrorText. Caller's thread.
class TWMInQz : public TAuInputQz {
 public:
  TWMInQz();
  ~TWMInQz() override;
  TWMInQz(const TWMInQz &) = delete;
  TWMInQz &operator=(const TWMInQz &) = delete;

  // The pack's stream assignment: the caller keeps the stream; it is rewound
  // to 0 when the input closes.
  void SetStream(QIODevice *stream);
  void SetFileName(const QString &fileName);

  bool Init() override;
  qint64 GetData(char *buffer, qint64 size) override;
  void Flush() override;

  // Opens once (a second call counts the opening); false, with ErrorText,
  // without a source ("File name is not assigned") or when it can not be read.
  bool OpenFile();
  void CloseReader();
  bool IsOpen() const { return openCount_ > 0; }

  // Opens the input and gives length (100 ns) x rate x channels x bytes per
  // sample / 10,000,000: the exact PCM bytes the source decodes to.
  qint64 GetPcmSize();

  quint16 Channels() const override { return channels_; }
  quint32 SampleRate() const override { return sampleRate_; }
  quint16 BitsPerSample() const override { return bitsPerSample_; }
  qint64 Size() const override { return pcmSize_; }
  QString ErrorText() const override { return error_; }

  qint64 Length100ns() const { return length100ns_; }
  qint32 DurationHundredths() const { return durationHundredths_; }
  qint64 TotalSamples() const { return totalSamples_; }
  bool Valid() const { return valid_; }
  bool Seekable() const { return seekable_; }
  const TWMInTags &Tags() const { return tags_; }

 protected:
  // A libavformat short name that spares the format probe; null probes.
  const char *formatHint_ = nullptr;

 private:
  bool decodeWhole(QIODevice &source);
  void clearFormat();

  QIODevice *stream_ = nullptr;  // the caller's
  QString fileName_;
  QFile file_;  // opened here when no stream was assigned
  QMutex openLock_;
  int openCount_ = 0;

  QByteArray pcm_;
  qint64 readPos_ = 0;
  qint64 length100ns_ = 0;
  qint32 durationHundredths_ = 0;
  quint16 channels_ = 0;
  quint16 bitsPerSample_ = 16;
  quint32 sampleRate_ = 0;
  qint64 totalSamples_ = 0;
  qint64 pcmSize_ = 0;
  bool seekable_ = false;
  bool valid_ = false;
  TWMInTags tags_;
  QString error_;
};

// The same reader under the MP3 name; it reads the data as MP3 without probing.
class TMp3InQz : public TWMInQz {
 public:
  TMp3InQz() { formatHint_ = "mp3"; }
};
