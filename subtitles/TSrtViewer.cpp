/*
 * Reads the time range embedded in a viewer line and builds the search text for the row after a
 * given one.
 */
#include "subtitles/TSrtViewer.h"

#include "subtitles/SubtitleTime.h"

bool TSrtViewer::getLinkTimeText(const QString &line, qint32 *startMs, qint32 *endMs) const {
  *startMs = *endMs = -1;
  const QString text = line.trimmed();
  if (text.size() <= 4) return false;
  const int open = int(text.indexOf(LinkMarker()));
  if (open < 0) return false;
  const int arrow = int(text.indexOf(QLatin1String("-->"), open));
  const int close = int(text.indexOf(QLatin1String(">]"), open));
  if (close < 0) return false;
  const bool withArrow = arrow >= 0 && arrow < close;
  // Distances count from the marker's start: with 00:00:01,000-->00:00:02,000 behind a
  // two-character marker, the arrow is 14 on and the close 15 further, so both fit.
  const bool fits = withArrow ? arrow - open >= 11 && arrow - open <= 19 && close - arrow >= 12 &&
                                    close - arrow <= 20
                              : close - open >= 11 && close - open <= 19;
  if (!fits) return false;
  qint32 start, end;
  ParseSrtTimeRangeW(text.mid(open + 2, close - open - 2), start, end);
  // Without a start the outputs keep their -1; a missing end alone still succeeds.
  if (start < 0) return false;
  *startMs = start;
  *endMs = end < 0 ? -1 : end;
  return true;
}

QString TSrtViewer::MakeSSearch_Next_textord(int sortedIndex) const {
  return LinkSearchText(sortedIndex + 1);
}
