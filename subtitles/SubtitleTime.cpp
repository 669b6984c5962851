/*
 * Turns subtitle time texts into milliseconds and back, and finds the last entry at or before a
 * time. The parsers cut a text into fields, read the whole-number ones through decimalField, where
 * -1 marks a bad field, and pass a 64-bit sum to toTime, which refuses results above kMaxTimeMs.
 * The fixed-column parsers do not look at the characters between later fields, while
 * ParseSrtTimeChecked insists on each separator. The public searches differ only in where they
 * find their keys; they share lastAtOrBelow, which needs the keys sorted ascending.
 */
#include "subtitles/SubtitleTime.h"

#include "subtitles/TSrtHandle_base.h"

#include <algorithm>

namespace {

// More hour digits than a time in ms can hold are refused by the range check.
constexpr int kMaxHourDigits = 9;

QString pad(qint64 value, int width) { return QString::number(value).rightJustified(width, '0'); }

// A decimal whole number of digits only; -1 otherwise. Long runs of digits are
// refused so no field can overflow.
qint64 decimalField(const QString &field) {
  // Nine digits give at most 999999999, and even that many hours in milliseconds, about 3.6e15,
  // fits the qint64 sums of the parsers.
  if (field.isEmpty() || field.size() > 9) return -1;
  qint64 value = 0;
  for (const QChar c : field) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c.unicode() - '0');
  }
  return value;
}

// Only the upper bound is tested, because the callers have already refused negative fields.
qint32 toTime(qint64 ms) { return ms > kMaxTimeMs ? kNoTime : static_cast<qint32>(ms); }

// Hours of the fixed layouts: one character when the second is ":", all up
// to the first ":" when it comes later, else two.
int hourWidth(const QString &text) {
  // "1:02:03,004" gives 1 and "100:00:00,000" gives 3; a text with no colon, or with one in front,
  // falls back to 2.
  const qsizetype colon = text.indexOf(':');
  return colon >= 1 ? int(colon) : 2;
}

// h:mm:ss then a last field of `lastWidth` characters scaled by `scale`, at
// fixed columns after trimming.
qint32 parseFixed(const QString &raw, int lastWidth, int scale) {
  const QString text = TrimControls(raw);
  const int h = hourWidth(text);
  // For "1:02:03,004" h is 1, so minutes start at column 2, seconds at 5 and the last field at 8,
  // giving 3723004. The separators after the hours are skipped unread, and minutes or seconds
  // above 59 are simply added in.
  const qint64 hours = decimalField(text.left(h));
  const qint64 minutes = decimalField(text.mid(h + 1, 2));
  const qint64 seconds = decimalField(text.mid(h + 4, 2));
  const qint64 last = decimalField(text.mid(h + 7, lastWidth));
  if (hours < 0 || minutes < 0 || seconds < 0 || last < 0) return kNoTime;
  return toTime((hours * 3600 + minutes * 60 + seconds) * 1000 + last * scale);
}

// One or two characters (up to `maxLen`) ending at `separator`; advances
// `pos` past it.
qint64 checkedField(const QString &text, int &pos, QChar separator, int maxLen = 2) {
  // Tries the shortest length first, and a field needs at least one character before its
  // separator. `pos` moves on even when the field is not a number, so callers must stop at -1.
  for (int len = 1; len <= maxLen; ++len) {
    if (pos + len < text.size() && text[pos + len] == separator) {
      const qint64 value = decimalField(text.mid(pos, len));
      pos += len + 1;
      return value;
    }
  }
  return -1;
}

template <typename KeyOf>
int lastAtOrBelow(int n, qint32 x, KeyOf keyOf) {
  // From here on keyOf(0) is at or below x, so `lo` is a valid answer at every step of the search.
  if (n <= 0 || x < keyOf(0)) return kNoRow;
  if (n == 1) return 0;
  if (n == 2) return x >= keyOf(1) ? 1 : 0;
  int lo = 0;
  int hi = n - 1;
  for (;;) {
    const int mid = lo + (hi - lo) / 2;
    int upper = hi;
    // Equal keys move `lo` to the right, which is how the last of several equal keys is found.
    // With keys 10, 20, 30, 40 and x = 25: mid 1 sets lo = 1, mid 2 sets upper = 2, and as 25 is
    // below 30 the result is 1.
    if (x >= keyOf(mid))
      lo = mid;
    else
      upper = mid;
    // `upper` has not always been compared yet, so it is tested before settling for `lo`. Going on
    // only while the gap is 2 or more keeps mid strictly between the two ends, so the range
    // shrinks each round.
    if (upper - lo < 2) return x >= keyOf(upper) ? upper : lo;
    hi = upper;
  }
}

}  // namespace

qint32 ClampTime(qint64 ms) { return static_cast<qint32>(std::clamp<qint64>(ms, 0, kMaxTimeMs)); }

QString TrimControls(const QString &text) {
  qsizetype from = 0;
  qsizetype to = text.size();
  while (from < to && text[from].unicode() <= 32) ++from;
  while (to > from && text[to - 1].unicode() <= 32) --to;
  return text.mid(from, to - from);
}

QString FormatSrtTime(qint32 ms) {
  // Written digit by digit: saving a file formats two of these per row.
  char16_t buffer[32];
  int n = 0;
  // Collects the digits from the right, pads with zeros up to `width`, then copies them out
  // reversed. A value wider than `width` is written whole: the largest qint32 time has 596 hours,
  // so the text stays within 13 characters.
  const auto put = [&](qint64 value, int width) {
    char16_t digits[12];
    int count = 0;
    do {
      digits[count++] = char16_t(u'0' + value % 10);
      value /= 10;
    } while (value > 0 && count < 12);
    while (count < width) digits[count++] = u'0';
    while (count > 0) buffer[n++] = digits[--count];
  };
  // A negative time, kNoTime included, is written as 00:00:00,000.
  const qint64 t = std::max<qint64>(ms, 0);
  put(t / 3600000, 2);
  buffer[n++] = u':';
  put(t / 60000 % 60, 2);
  buffer[n++] = u':';
  put(t / 1000 % 60, 2);
  buffer[n++] = u',';
  put(t % 1000, 3);
  return QString(reinterpret_cast<const QChar *>(buffer), n);
}

QString FormatSrtTimeRange(qint32 startMs, qint32 endMs) {
  QString out = FormatSrtTime(startMs);
  if (endMs >= 0) out += " --> " + FormatSrtTime(endMs);
  return out;
}

QString FormatLrcTime(qint32 ms) {
  const qint32 seconds = ms / 1000;
  const qint32 rest = ms % 1000;
  qint32 hundredths = rest / 10;
  const qint32 below = rest % 10;
  // Rounds halves to the even hundredth: 1235 ms gives 24 and 1245 ms also gives 24. 1996 ms would
  // round to 100 and is held at 99, giving 00:01.99.
  if (below > 5 || (below == 5 && hundredths % 2 == 1)) ++hundredths;
  if (hundredths == 100) hundredths = 99;  // the seconds never carry
  return pad(seconds / 60, 2) + ':' + pad(seconds % 60, 2) + '.' + pad(hundredths, 2);
}

// The result counts tenths of a second, halves rounded up: 1249 gives 12 and 1250 gives 13.
qint32 RoundToTenths(qint32 ms) { return ms / 100 + (ms % 100 >= 50 ? 1 : 0); }

QString FormatTimeTenths(qint32 ms) {
  // Rounding comes before the split so that it carries into seconds and minutes: 59960 ms becomes
  // 600 tenths and reads 01:00,0.
  const qint32 tenths = RoundToTenths(ms);
  const qint32 seconds = tenths / 10;
  qint32 minutes = seconds / 60;
  if (minutes > 99) minutes %= 100;
  return pad(minutes, 2) + ':' + pad(seconds % 60, 2) + ',' + QString::number(tenths % 10);
}

QString FormatTimeHMS(qint32 ms) {
  return pad(ms / 3600000, 2) + ':' + pad(ms / 60000 % 60, 2) + ':' + pad(ms / 1000 % 60, 2);
}

QString FormatNoteTagTime(qint32 ms) {
  return pad(ms / 60000 % 100, 2) + ':' + pad(ms / 1000 % 60, 2);
}

QString FormatTimeMS(qint32 ms) { return pad(ms / 60000, 2) + ':' + pad(ms / 1000 % 60, 2); }

qint32 ParseSrtTimeFixed(const QString &text) { return parseFixed(text, 3, 1); }

qint32 ParseTimeCentis(const QString &text) { return parseFixed(text, 2, 10); }

qint32 ParseSrtTimeChecked(const QString &raw) {
  const QString text = TrimControls(raw);
  int pos = 0;
  const qint64 hours = checkedField(text, pos, ':', kMaxHourDigits);
  if (hours < 0) return kNoTime;
  const qint64 minutes = checkedField(text, pos, ':');
  if (minutes < 0) return kNoTime;
  const qint64 seconds = checkedField(text, pos, ',');
  // Exactly three characters must remain for the milliseconds, so a shorter fraction or trailing
  // text is refused.
  if (seconds < 0 || text.size() - pos != 3) return kNoTime;
  const qint64 millis = decimalField(text.mid(pos));
  if (millis < 0) return kNoTime;
  return toTime((hours * 3600 + minutes * 60 + seconds) * 1000 + millis);
}

qint32 ParseMinSecMillis(const QString &raw) {
  const QString text = TrimControls(raw);
  // One or two minute digits are accepted and fix the later columns: "1:02.345" has its colon at
  // 1, seconds at 2 and milliseconds at 5, giving 62345.
  int colon = -1;
  if (text.size() > 2 && text[2] == ':')
    colon = 2;
  else if (text.size() > 1 && text[1] == ':')
    colon = 1;
  if (colon < 0) return kNoTime;
  const qint64 minutes = decimalField(text.left(colon));
  const qint64 seconds = decimalField(text.mid(colon + 1, 2));
  const qint64 millis = decimalField(text.mid(colon + 4, 3));
  if (minutes < 0 || seconds < 0 || millis < 0) return kNoTime;
  return toTime(minutes * 60000 + seconds * 1000 + millis);
}

qint32 ParseLrcTime(const QString &text) {
  const qsizetype colon = text.indexOf(':');
  if (colon < 0) return kNoTime;
  const qint64 minutes = decimalField(text.left(colon));
  const qint64 seconds = decimalField(text.mid(colon + 1, 2));
  const qsizetype dot = text.indexOf('.');
  // Without a dot the whole text stands in as the fraction, and its colon then fails the digit
  // check, so the result is kNoTime.
  const QString fraction = dot < 0 ? text : text.mid(dot + 1);
  if (minutes < 0 || seconds < 0 || fraction.isEmpty()) return kNoTime;
  for (const QChar c : fraction)
    if (c < '0' || c > '9') return kNoTime;
  // Missing digits count as zero and digits past the third are dropped: ".5" is 500 ms and ".1234"
  // is 123 ms.
  qint64 millis = 0;
  for (int i = 0; i < 3; ++i)
    millis = millis * 10 + (i < fraction.size() ? fraction[i].unicode() - '0' : 0);
  return toTime(minutes * 60000 + seconds * 1000 + millis);
}

// A one-digit hour still gives 12; the extra character is normally the space before the arrow,
// which the parser trims.
int SrtStartWidth(const QString &line) { return 12 + std::max(0, hourWidth(line) - 2); }

void ParseSrtTimeRange(const QString &line, qint32 &startMs, qint32 &endMs) {
  QString text = TrimControls(line);
  const int width = SrtStartWidth(text);
  startMs = ParseSrtTimeFixed(text.left(width));
  text.remove(0, width);
  const qsizetype arrow = text.indexOf("-->");
  // Without an arrow the end is read from whatever directly follows the start.
  if (arrow >= 0) text.remove(0, arrow + 3);
  endMs = ParseSrtTimeFixed(text);
}

void ParseSrtTimeRangeW(const QString &line, qint32 &startMs, qint32 &endMs) {
  // Times hold ASCII only, so wide text is read as it stands.
  ParseSrtTimeRange(line, startMs, endMs);
}

bool ParseSrtTimeLine(const QString &line, qint32 &startMs, qint32 &endMs) {
  const qsizetype arrow = line.indexOf("-->");
  // No arrow leaves both outputs untouched, while an unreadable start has already set startMs to
  // kNoTime.
  if (arrow < 0) return false;
  startMs = ParseSrtTimeChecked(line.left(arrow));
  if (startMs == kNoTime) return false;
  endMs = ParseSrtTimeChecked(line.mid(arrow + 3));
  return endMs != kNoTime;
}

int FindIndexInIntArray(const QList<qint32> &values, int lastIndex, qint32 key) {
  // `lastIndex` is inclusive and limited to the list; -1 searches nothing and gives kNoRow.
  const int n = static_cast<int>(std::min<qsizetype>(lastIndex + 1, values.size()));
  return lastAtOrBelow(n, key, [&](int i) { return values[i]; });
}

int FindIndexInPairArray(const QList<QPair<qint32, qint32>> &pairs, int lastIndex, qint32 key) {
  const int n = static_cast<int>(std::min<qsizetype>(lastIndex + 1, pairs.size()));
  return lastAtOrBelow(n, key, [&](int i) { return pairs[i].first; });
}

int FindIndexInIntList(const QList<qint32> &values, qint32 key) {
  return lastAtOrBelow(static_cast<int>(values.size()), key, [&](int i) { return values[i]; });
}

// The rows must be sorted by Start; a null handle gives kNoRow.
int FindRowIndexByStart(const TSrtHandle_base *handle, qint32 key) {
  if (!handle) return kNoRow;
  return lastAtOrBelow(static_cast<int>(handle->Rows.size()), key,
                       [&](int i) { return handle->Rows[i]->Start; });
}

int FindIndexByObject(const QList<std::pair<QString, qint32>> &list, qint32 key) {
  return lastAtOrBelow(static_cast<int>(list.size()), key, [&](int i) { return list[i].second; });
}
