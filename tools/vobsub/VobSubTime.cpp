/*
 * Formats millisecond times and lays the pairs out as SRT rows.
 */
#include "tools/vobsub/VobSubTime.h"

QString FormatVobSubTime(qint32 ms) {
  // 3723004 ms gives 3723 seconds, 1 hour and 2 minutes, so "01:02:03,004".
  const qint32 seconds = ms / 1000;
  const qint32 hours = ms / 3600000;
  const qint32 minutes = seconds % 3600 / 60;
  return QString::asprintf("%.2d:%.2d:%.2d,%.3d", hours, minutes,
                           seconds - 3600 * hours - 60 * minutes, ms % 1000);
}

// A stop time of 0 is written as it is, "00:00:00,000".
QStringList VobSubSrtLines(const QList<VobSubTimePair> &pairs) {
  QStringList lines;
  lines.reserve(pairs.size() * 3);
  for (qsizetype i = 0; i < pairs.size(); ++i) {
    lines << QString::number(i + 1);
    lines << FormatVobSubTime(pairs[i].startMs) + " --> " + FormatVobSubTime(pairs[i].stopMs);
    lines << " ";
  }
  return lines;
}
