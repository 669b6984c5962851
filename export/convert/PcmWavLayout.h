#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QIODevice;

// Where the sound of a plain WAV file lies: 16-bit PCM in one or two
// channels, whose "data" chunk lies whole in the file in whole sample
// frames. Such sound is read as it lies, byte for byte what decoding it
// gives; any other WAV (8, 24 or 32 bits, floats, more channels, an
// extensible or compressed format, a data chunk the file cuts short or that
// gives no size) is left to the decoders.
struct PcmWavLayout {
  quint16 channels = 0;
  quint32 rate = 0;
  qint64 dataStart = 0;  // file offset of the first sample
  qint64 dataBytes = 0;

  quint16 BlockAlign() const { return quint16(channels * 2); }
  // The sound's duration in 100 ns units, as the decoders tell it: the
  // frames' time rounded to the nearest microsecond.
  qint64 Duration100ns() const;

  // The layout of the file at `path` (a regular file only); none when it is
  // no plain WAV.
  static std::optional<PcmWavLayout> Of(const QString &path);
  // The layout of the bytes of `file`, read from its start.
  static std::optional<PcmWavLayout> Read(QIODevice &file);
};
