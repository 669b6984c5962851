#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// The timed texts the subtitle renderer draws, read from a SubRip file.
struct SubtitleCue {
  qint64 startMs = 0;
  qint64 stopMs = 0;
  QString text;  // lines separated by '\n', tags removed
};

// Reads SubRip text (UTF-8 or UTF-16 with a byte-order mark, UTF-8 without one,
// else Latin-1). A block whose time line is damaged is skipped; the result is
// sorted by start. False when no cue could be read.
bool ReadSrtCues(const QByteArray &bytes, std::vector<SubtitleCue> *cues);

// The cue showing at ms (the latest one started that has not ended), or nullptr.
const SubtitleCue *CueAt(const std::vector<SubtitleCue> &cues, qint64 ms);
