#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A media file as FFmpeg reads it, through its libraries in the test process:
// what `ffprobe` shows and `ffmpeg` decodes, without starting either (a test
// that asks often would spend most of its time, on a busy machine all of it,
// starting programs). The reference our demuxers, decoders and writers are
// held to; none of our code is on this path.
namespace FfmpegPeer {

// The first audio stream of a file.
struct Reading {
  bool ok = false;
  double durationSeconds = 0;  // the container's (ffprobe's format duration)
  int sampleRate = 0;
  int channels = 0;
  QList<qint64> packetPositions;  // byte offset of each of its packets
  qint64 decodedSamples = 0;      // per channel, as decoded (frames after the decoder's trims)
};
Reading read(const QString &path);

// The first audio stream decoded to interleaved 16-bit samples at the given
// rate and channel count, as `ffmpeg -i <path> -f s16le -ar <rate> -ac
// <channels> -` writes it; empty on failure. The same reading gives what
// read() would, into *reading when given.
QByteArray decode(const QString &path, int rate, int channels, Reading *reading = nullptr);

}  // namespace FfmpegPeer
