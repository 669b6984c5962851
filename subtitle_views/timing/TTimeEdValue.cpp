/*
 * Holds a time in milliseconds and decides how steps and typed digits may change it. Both routes
 * ask accepts, which consults the optional Validate, and end in store, which sets Modified and
 * calls OnChange. For typing, the digit is put into the shown text and the whole text is parsed
 * back into a value.
 */
#include "subtitle_views/timing/TTimeEdValue.h"

#include <limits>
#include "subtitles/SubtitleTime.h"

namespace {

int hourDigits(const QString &text) { return std::max(int(text.indexOf(':')), 0); }

qint64 digitsAt(const QString &text, int from, int count) {
  if (from < 0 || from + count > text.size()) return -1;
  qint64 n = 0;
  for (int i = from; i < from + count; ++i) {
    // isDigit also takes digits of other scripts, which would break the subtraction below.
    if (!text[i].isDigit() || text[i].unicode() > '9') return -1;
    n = n * 10 + (text[i].unicode() - '0');
  }
  return n;
}

}  // namespace

QString TTimeEdValue::FormatTime(qint32 ms) { return FormatSrtTime(ms); }

qint32 TTimeEdValue::ParseTime(const QString &text) {
  const int hd = hourDigits(text);
  // For 12:34:56,789 hd is 2: size 12, second colon at 5, comma at 8, giving 45296789.
  if (hd == 0 || text.size() != hd + 10 || text[hd + 3] != ':' || text[hd + 6] != ',') return -1;
  const qint64 h = digitsAt(text, 0, hd), m = digitsAt(text, hd + 1, 2);
  const qint64 s = digitsAt(text, hd + 4, 2), ms = digitsAt(text, hd + 7, 3);
  if (h < 0 || m < 0 || s < 0 || ms < 0) return -1;
  const qint64 total = (h * 3600 + m * 60 + s) * 1000 + ms;
  return total > std::numeric_limits<qint32>::max() ? -1 : qint32(total);
}

int TTimeEdValue::SkipSeparators(const QString &text, int caret) {
  if (caret >= int(text.size())) return LastFieldCaret(text);
  caret = std::max(caret, 0);
  return text[caret].isDigit() ? caret : caret + 1;
}

int TTimeEdValue::LastFieldCaret(const QString &text) {
  for (int i = int(text.size()) - 1; i >= 0; --i)
    if (!text[i].isDigit()) return i + 1;
  return 0;
}

bool TTimeEdValue::IsTensOfSixty(const QString &text, int caret) {
  const int hd = hourDigits(text);
  return caret == hd + 1 || caret == hd + 4;
}

bool TTimeEdValue::accepts(qint32 value, qint32 &low, qint32 &high) const {
  // Preset to the full range, so a validator that leaves the bounds untouched still gives Step
  // usable ones.
  low = 0;
  high = std::numeric_limits<qint32>::max();
  return !Validate || Validate(value, low, high);
}

void TTimeEdValue::store(qint32 value) {
  m_value = value;
  Modified = true;
  // Called last, so the callback reads the new value.
  if (OnChange) OnChange();
}

bool TTimeEdValue::Step(bool down) {
  qint64 candidate = qint64(m_value) + (down ? -StepMs : StepMs);
  candidate = std::min<qint64>(candidate, std::numeric_limits<qint32>::max());
  qint32 low, high;
  if (!accepts(qint32(std::max<qint64>(candidate, std::numeric_limits<qint32>::min())), low,
               high)) {
    // At 1000 with an upper bound of 1020, a step up to 1050 is refused and becomes 1020; the next
    // press finds the bound already reached and returns false.
    candidate = down ? low : high;
    if (candidate == m_value) return false;
  }
  store(qint32(std::max<qint64>(candidate, 0)));
  return true;
}

bool TTimeEdValue::TypeDigit(const QString &shown, int caret, QChar digit) {
  if (digit < '0' || digit > '9' || caret < 0 || caret >= shown.size()) return false;
  if (!shown[caret].isDigit()) return false;
  if (IsTensOfSixty(shown, caret) && digit > '5') return false;
  QString text = shown;
  text[caret] = digit;
  const qint32 value = ParseTime(text);
  qint32 low, high;
  if (value < 0 || !accepts(value, low, high)) return false;
  store(value);
  return true;
}
