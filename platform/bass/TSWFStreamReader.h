#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

// Header of a Flash movie. The frame rate is 8.8 fixed point:
// rateInteger + rateFraction / 256 frames per second.
struct SwfHeader {
  QByteArray signature;  // "FWS", or "CWS" (zlib from byte 8 on)
  quint8 version = 0;
  quint32 fileLength = 0;  // of the uncompressed movie, header included
  quint8 rateFraction = 0;
  quint8 rateInteger = 0;
  quint16 frameCount = 0;
};

// One tag of the movie; offset and length of its data in the uncompressed movie.
struct SwfTag {
  int code = 0;
  qint64 offset = 0;
  qint64 length = 0;
  int frame = 0;  // 0-based index of the frame the tag belongs to
};

// What a sound-stream head (tags 18 and 45) announces.
struct SwfSoundStreamHead {
  int compression = 0;  // 0, 3 PCM, 1 ADPCM, 2 MP3, 6 Nellymoser
  int rateIndex = 0;    // 0 5512, 1 11025, 2 22050, 3 44100 Hz
  bool sixteenBit = false;
  bool stereo = false;
  int sampleCount = 0;  // per frame
};

// Reads Flash movies: header, tag list and the sound stream. Compressed movies
// are inflated with zlib, never beyond the length their header declares.
class TSWFStreamReader {
 public:
  static constexpr int kSoundStreamHead = 18;
  static constexpr int kSoundStreamBlock = 19;
  static constexpr int kSoundStreamHead2 = 45;

  // Reads the header from the device's current position, inflating only the
  // few bytes it needs. A "CWS" movie before version 6 is read as stored.
  static bool ReadHeader(QIODevice &device, SwfHeader *header, QString *error = nullptr);

  bool Load(const QString &path, QString *error = nullptr);
  bool LoadFromBytes(const QByteArray &bytes, QString *error = nullptr);

  const SwfHeader &Header() const { return header_; }
  const QList<SwfTag> &Tags() const { return tags_; }
  // True when the movie ended inside a tag or without an end tag: the tags
  // before it are kept.
  bool Truncated() const { return truncated_; }
  QByteArray TagData(const SwfTag &tag) const;

  bool SoundStreamHead(SwfSoundStreamHead *head) const;
  // The MP3 frames of all sound blocks in movie order; empty unless the
  // stream's compression is MP3.
  QByteArray SoundStreamMp3() const;

 private:
  bool loadFrom(QIODevice &device, QString *error);
  void walkTags(qint64 at);

  SwfHeader header_;
  QByteArray movie_;
  QList<SwfTag> tags_;
  bool truncated_ = false;
};
