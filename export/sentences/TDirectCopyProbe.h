#pragma once

#include <QByteArray>
#include <QString>

// Whether a source's MPEG audio can be copied frame by frame: its first two
// seconds are copied as the export would copy them, and more than 5 frames
// must come out.
class TDirectCopyProbe {
 public:
  static constexpr qint64 kMp3HeadBytes = 25600;

  // The source's MPEG frames between 0 and 2000 ms through the one-file
  // converter in direct mode; with rawMp3Head an ".mp3" file's first 25600
  // bytes instead (all of a shorter file).
  static QByteArray ExtractHeadDirect(const QString &path, bool rawMp3Head);
  // True when the head holds more than 5 frames; *silenceUnit then holds one
  // silent frame of the head's format (empty otherwise).
  static bool ProbeDirectCopy(const QString &path, bool rawMp3Head, QByteArray *silenceUnit);
};
