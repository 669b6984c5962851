/*
 * Converts between ms, frame counts and DVD time codes in truncating integer arithmetic, so a trip
 * there and back can lose part of a frame.
 */
#include "playback/engines/DvdTimecode.h"

DvdFrameRate DvdRateOfFlags(quint32 flags) {
  // The whole value is compared, not single bits, so combined flags fall to 25 fps.
  switch (flags) {
    case 2:
    case 8:
      return {30, 0};
    case 4:
      return {29, 97};
    default:
      return {25, 0};
  }
}

DvdTimecode DvdMakeTimecode(qint64 seconds, quint8 frames) {
  return {quint8(seconds / 3600), quint8(seconds % 3600 / 60), quint8(seconds % 60), frames};
}

DvdTimecode DvdTimecodeOfMs(qint64 ms, quint8 frames) { return DvdMakeTimecode(ms / 1000, frames); }

qint64 DvdMsToFrames(qint64 ms, const DvdFrameRate &rate) {
  // At 29.97 fps, 500 ms give 500 * 2997 / 100000 = 14 frames.
  if (rate.fraction != 0) return ms * (qint64(rate.fps) * 100 + rate.fraction) / 100000;
  return ms * rate.fps / 1000;
}

qint64 DvdFramesToMs(qint64 frames, const DvdFrameRate &rate) {
  const qint64 hundredths = qint64(rate.fps) * 100 + rate.fraction;
  if (hundredths <= 0) return 0;
  if (rate.fraction != 0) return frames * 100000 / hundredths;
  return frames * 1000 / rate.fps;
}

DvdTimecode DvdMsToTimecode(qint64 ms, const DvdFrameRate &rate) {
  // Only the part below a second becomes frames: 61500 ms at 25 fps is 0:01:01 and 12 frames,
  // which reads back as 61480 ms.
  return DvdTimecodeOfMs(ms, quint8(DvdMsToFrames(ms % 1000, rate)));
}

qint64 DvdTimecodeToMs(const DvdTimecode &timecode, const DvdFrameRate &rate) {
  const qint64 seconds = qint64(timecode.hours) * 3600 + timecode.minutes * 60 + timecode.seconds;
  return seconds * 1000 + DvdFramesToMs(timecode.frames, rate);
}
