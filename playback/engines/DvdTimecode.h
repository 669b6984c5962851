#pragma once

#include <QtGlobal>

// DVD time codes (hours, minutes, seconds, frames) and their frame rates:
// 25 fps, 30 fps, or 29.97 fps written as 29 with the fraction 97.
struct DvdTimecode {
  quint8 hours = 0;
  quint8 minutes = 0;
  quint8 seconds = 0;
  quint8 frames = 0;
};

struct DvdFrameRate {
  qint32 fps = 25;
  qint32 fraction = 0;  // hundredths added to fps; 97 for 29.97
};

// The rate a navigator's time-code flags announce: 1 25 fps, 2 or 8 30 fps,
// 4 29.97 fps; any other flags give 25 fps.
DvdFrameRate DvdRateOfFlags(quint32 flags);

DvdTimecode DvdMakeTimecode(qint64 seconds, quint8 frames);
DvdTimecode DvdTimecodeOfMs(qint64 ms, quint8 frames);
// ms below 1000 to frames, and frames to ms (0 at a rate of 0).
qint64 DvdMsToFrames(qint64 ms, const DvdFrameRate &rate);
qint64 DvdFramesToMs(qint64 frames, const DvdFrameRate &rate);
DvdTimecode DvdMsToTimecode(qint64 ms, const DvdFrameRate &rate);
qint64 DvdTimecodeToMs(const DvdTimecode &timecode, const DvdFrameRate &rate);
