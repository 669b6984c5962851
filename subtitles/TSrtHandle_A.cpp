#include "subtitles/TSrtHandle_A.h"

#include "subtitles/SubtitleTime.h"

bool TSrtHandle_A::isTimeLine(const QString &line, qint32 &startMs, qint32 &endMs) const {
  const QString text = TrimControls(line);
  if (text.mid(12, 5) != " --> " && text.mid(12, 3) != "-->") return false;
  ParseSrtTimeRange(text, startMs, endMs);
  return startMs >= 0 && endMs >= 0;
}
