#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The packet index of a long file, kept between runs so that opening it again
// reads the index instead of scanning every packet. One file per media file in
// the folder set by BASS_SetIndexFolder, named by a hash of the media's path
// and written whole or not at all; an index whose media changed size or
// modification time, or that another FFmpeg made, is not used.
class BassIndexCache {
 public:
  struct Packet {
    qint64 pos;
    qint64 firstSample;  // in the decoder's timeline, before encoder delay is cut
    qint64 size;
  };
  struct Index {
    std::vector<Packet> packets;
    qint64 startSkip = 0;   // encoder delay, samples
    qint64 endPadding = 0;  // samples
    qint64 samples = 0;     // all packets' samples
  };
  // What an index is valid for.
  struct Key {
    QString media;  // absolute path
    qint64 size = 0;
    qint64 modifiedMs = 0;
    qint32 rate = 0;
    qint32 channels = 0;
    quint32 demuxerVersion = 0;
  };

  // Files with fewer packets open fast enough without.
  static constexpr size_t kMinPackets = 10000;

  // Empty: no index is kept (the default).
  static void SetFolder(const QString &folder);
  // The key of a media file as it is now; false when it cannot be read.
  static bool KeyOf(const QString &media, int rate, int channels, Key *key);
  static bool Load(const Key &key, Index *index);
  static void Save(const Key &key, const Index &index);

  // The file's bytes; Parse checks every count and value against the bytes
  // left and the media's size, and false leaves *index empty.
  static QByteArray Serialize(const Key &key, const Index &index);
  static bool Parse(const QByteArray &bytes, const Key &key, Index *index);
};
