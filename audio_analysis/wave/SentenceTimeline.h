#pragma once

#include "audio_analysis/wave/PauseRecord.h"

#include <QStringList>

class twaveHandle;

// The automatic timelines written from a wave handle's pause list: each
// stretch of sound between two pauses becomes one sentence.

// A pause in milliseconds, narrowed by the margin.
struct PauseMs {
  qint64 Start = 0;
  qint64 End = 0;
};

// Of the leading pauses that start at frame 0, keeps only the last.
void DropLeadingZeroPauses(PauseList &pauses);
// Moves the pause's ends `marginMs` inwards when the pause is long enough,
// else by as much as narrows it towards its middle to two frames plus 10 ms
// at most; a shorter pause stays. An end at the sound's start (0) or end
// (`soundEndMs`) stays where it is.
PauseMs ApplyPauseMargins(PauseMs pause, qint64 marginMs, qint64 frameMs, qint64 soundEndMs);

// SRT entries of four lines each: number, time line, the prefix with the
// number (or an empty line), a single space. Trims the handle's leading
// pauses at frame 0.
QStringList BuildSrtTimeline(twaveHandle &handle, bool withPrefix, qint32 marginMs,
                             const QString &prefix);
// One "[mm:ss.hh]" line per sentence start (0 when the sound starts with
// one, then the end of every pause that sound follows), optionally followed
// by " " and the prefix with the line number.
QStringList BuildLrcTimeline(twaveHandle &handle, bool withPrefix, qint32 marginMs,
                             const QString &prefix);
