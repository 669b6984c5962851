#pragma once

#include <QString>

// Time texts of the automatic timelines and the sentence export. Their
// rounding differs from the subtitle model's time formats on purpose.

// "hh:mm:ss,mmm"; the hours take more digits past 99.
QString MsToSrtTimeText(qint64 ms);
// "begin --> end", or only the begin when `endMs` is negative.
QString SrtTimeLine(qint64 beginMs, qint64 endMs);
// "mm:ss.hh": hundredths rounded to nearest with ties to even, 100 lowered to
// 99; the minutes take more digits past 99.
QString LrcTimeTag(qint64 ms);
