#pragma once

#include <QByteArray>
#include <QString>

// Whether a source's MPEG audio can be copied frame by frame: its first two
// seconds are copied as the export would copy them, and more than 5 frames
// must come out.
class TDirectCopyProbe {
 public:
  static constexpr qint64 kMp3HeadBytes = 25600;

  // An ".mp3" file's first 25600 bytes after its ID3v2 tag (all of a shorter
  // file), as the export copies them; any other source's MPEG frames between
  // 0 and 2000 ms through the one-file converter in direct mode. An MP3 is
  // read from the file, not through a graph: a graph needs the sound device,
  // which the player may hold, and the probe must not depend on that.
  static QByteArray ExtractHeadDirect(const QString &path);
  // True when the head holds more than 5 frames and a silent frame of its
  // format could be made (*silenceUnit, empty otherwise): without it a copy
  // could not give the asked silence.
  static bool ProbeDirectCopy(const QString &path, QByteArray *silenceUnit);
};
