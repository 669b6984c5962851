#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <utility>

class TSrtHandle_base;

// Time texts of the subtitle formats and the binary searches over sorted time
// keys. Times are signed milliseconds; kNoTime marks a text that is not a time.

constexpr qint32 kNoTime = -99;
constexpr int kNoRow = -1;
// Times past about 11 days are not media times; parsers refuse them, so sums
// of a time and a few hours never overflow.
constexpr qint32 kMaxTimeMs = 999999999;

// `ms` limited to 0 .. kMaxTimeMs.
qint32 ClampTime(qint64 ms);

// Codes up to 32 removed from both ends.
QString TrimControls(const QString &text);

QString FormatSrtTime(qint32 ms);                          // hh:mm:ss,mmm
QString FormatSrtTimeRange(qint32 startMs, qint32 endMs);  // a negative end: the start alone
QString FormatLrcTime(qint32 ms);                          // mm:ss.cc
qint32 RoundToTenths(qint32 ms);
QString FormatTimeTenths(qint32 ms);   // mm:ss,t
QString FormatTimeHMS(qint32 ms);      // hh:mm:ss
QString FormatNoteTagTime(qint32 ms);  // mm:ss, minutes modulo 100
QString FormatTimeMS(qint32 ms);       // mm:ss, three-digit minutes from 100

// Hours take any number of digits in both SRT parsers: the writer gives 100
// hours and more three digits.
qint32 ParseSrtTimeFixed(const QString &text);    // h:mm:ss,mmm at fixed columns
qint32 ParseSrtTimeChecked(const QString &text);  // each separator checked
qint32 ParseTimeCentis(const QString &text);      // h:mm:ss.cc
qint32 ParseMinSecMillis(const QString &text);    // mm:ss.mmm
qint32 ParseLrcTime(const QString &text);         // mm:ss.fraction, no trimming

// Characters of the start time at the head of a trimmed fixed-column time line:
// 12, and one more for each hour digit past two.
int SrtStartWidth(const QString &line);
// Start from the first SrtStartWidth characters and end from what follows the
// arrow, both at fixed columns; each is kNoTime when unreadable.
void ParseSrtTimeRange(const QString &line, qint32 &startMs, qint32 &endMs);
void ParseSrtTimeRangeW(const QString &line, qint32 &startMs, qint32 &endMs);
// True when the line is "start --> end" with both times in the checked layout.
// The end is delivered only when the start was readable.
bool ParseSrtTimeLine(const QString &line, qint32 &startMs, qint32 &endMs);

// Binary searches: the last index whose key is at or below `key` (the last of
// equal keys), kNoRow for an empty sequence or a key below the first.
int FindIndexInIntArray(const QList<qint32> &values, int lastIndex, qint32 key);
int FindIndexInPairArray(const QList<QPair<qint32, qint32>> &pairs, int lastIndex, qint32 key);
int FindIndexInIntList(const QList<qint32> &values, qint32 key);
int FindRowIndexByStart(const TSrtHandle_base *handle, qint32 key);
int FindIndexByObject(const QList<std::pair<QString, qint32>> &list, qint32 key);
