/*
 * Takes a line as a time line only if the arrow, spaced or bare, directly follows the start time.
 */
#include "subtitles/TSrtHandle_A.h"

#include "subtitles/SubtitleTime.h"

bool TSrtHandle_A::isTimeLine(const QString &line, qint32 &startMs, qint32 &endMs) const {
  const QString text = TrimControls(line);
  const int width = SrtStartWidth(text);
  if (text.mid(width, 5) != " --> " && text.mid(width, 3) != "-->") return false;
  ParseSrtTimeRange(text, startMs, endMs);
  return startMs >= 0 && endMs >= 0;
}
