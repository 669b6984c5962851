#pragma once

#include <QString>

struct SwfHeader;

// Frame clock of Flash movies. The rate is 8.8 fixed point: integer byte +
// fraction byte / 256 frames per second. 64-bit arithmetic, truncating.

// A rate of 0 frames per second has no clock: the result is 0.
qint64 SwfFramesToMs(qint64 frames, quint8 rateInteger, quint8 rateFraction);
qint64 SwfMsToFrames(qint64 ms, quint8 rateInteger, quint8 rateFraction);

// Reads the movie's header (frame rate and count); false when the file cannot
// be read or is no Flash movie.
bool ReadSwfHeaderInfo(const QString &path, SwfHeader *header);
