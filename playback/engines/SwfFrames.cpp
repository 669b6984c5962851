/*
 * Converts Flash frame counts to ms and back, and reads a movie's header.
 */
#include "playback/engines/SwfFrames.h"

#include "platform/bass/TSWFStreamReader.h"
#include "platform/win/RegularFile.h"

#include <QFile>

qint64 SwfFramesToMs(qint64 frames, quint8 rateInteger, quint8 rateFraction) {
  if (rateFraction == 0) return rateInteger == 0 ? 0 : frames * 1000 / rateInteger;
  // Both sides are scaled by 256: at 12 + 128/256 fps, 25 frames give 6400000 / 3200 = 2000 ms.
  return frames * 256 * 1000 / (qint64(rateInteger) * 256 + rateFraction);
}

qint64 SwfMsToFrames(qint64 ms, quint8 rateInteger, quint8 rateFraction) {
  if (rateFraction == 0) return ms * rateInteger / 1000;
  return (ms * rateInteger + ms * rateFraction / 256) / 1000;
}

bool ReadSwfHeaderInfo(const QString &path, SwfHeader *header) {
  QFile file;
  return OpenRegularFile(file, path) && TSWFStreamReader::ReadHeader(file, header);
}
