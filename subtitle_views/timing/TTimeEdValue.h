#pragma once

#include <QString>

#include <functional>

// The value, stepping and typing rules of a time field shown as
// "hh:mm:ss,mmm" (more hour digits from 100 hours on). Carets are 0-based
// positions in that text; the caret helpers also serve "hh:mm:ss" fields.
// Main thread only.
class TTimeEdValue {
 public:
  // value, out minimum, out maximum: true when the value is acceptable.
  using Validator = std::function<bool(qint32, qint32 &, qint32 &)>;

  static QString FormatTime(qint32 ms);
  // hh:mm:ss,mmm at the columns FormatTime gives; -1 when a field isn't digits.
  static qint32 ParseTime(const QString &text);
  // A caret on a separator moves onto the next digit; past the end onto the
  // start of the last field.
  static int SkipSeparators(const QString &text, int caret);
  static int LastFieldCaret(const QString &text);
  // The caret that only accepts 0..5 (tens of minutes and of seconds).
  static bool IsTensOfSixty(const QString &text, int caret);

  qint32 Value() const { return m_value; }
  // Shows the value without setting Modified or calling OnChange.
  void SetTimeMs(qint32 ms) { m_value = ms; }
  // One step down or up; a refused value is clamped to the validator's bound,
  // below 0 becomes 0. False when nothing happened.
  bool Step(bool down);
  // `digit` typed over the character at `caret` of `shown`: true when the
  // validator takes the resulting value (then stored, Modified, OnChange).
  bool TypeDigit(const QString &shown, int caret, QChar digit);

  qint32 StepMs = 50;
  bool Modified = false;
  std::function<void()> OnChange;
  Validator Validate;

 private:
  bool accepts(qint32 value, qint32 &low, qint32 &high) const;
  void store(qint32 value);

  qint32 m_value = 0;
};
