/*
 * Formats millisecond counts as subtitle and lyric time texts, in whole numbers throughout.
 */
#include "audio_analysis/wave/WaveTimeText.h"

QString MsToSrtTimeText(qint64 ms) {
  return QString::asprintf("%.2lld:%.2lld:%.2lld,%.3lld", ms / 3600000, ms / 60000 % 60,
                           ms / 1000 % 60, ms % 1000);
}

QString SrtTimeLine(qint64 beginMs, qint64 endMs) {
  QString line = MsToSrtTimeText(beginMs);
  if (endMs >= 0) line += " --> " + MsToSrtTimeText(endMs);
  return line;
}

QString LrcTimeTag(qint64 ms) {
  const qint64 seconds = ms / 1000;
  const qint64 millis = ms % 1000;
  qint64 hundredths = millis / 10;
  const qint64 rest = millis % 10;
  // 125 ms stays at 12 hundredths, since 12 is even, while 135 ms goes from 13 to 14.
  if (rest > 5 || (rest == 5 && hundredths % 2 == 1)) ++hundredths;
  // 995 to 999 ms round to 100, which would need a carry into the seconds.
  if (hundredths == 100) hundredths = 99;
  return QString::asprintf("%.2lld:%.2lld.%.2lld", seconds / 60, seconds % 60, hundredths);
}
