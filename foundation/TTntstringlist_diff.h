#pragma once

#include <QStringList>

// A list of lines stored front-coded: the first line as it is, every later line
// as a three-digit count of the leading characters it shares with the line
// before it (at most 999), followed by the rest of the line.
class TTntstringlist_diff {
 public:
  static constexpr int kPrefixWidth = 3;
  static constexpr int kMaxShared = 999;

  QStringList Lines;

  // expand true: front-coded → full lines; false: full lines → front-coded.
  // A coded line whose count isn't three digits is taken as sharing nothing
  // (its text kept whole); `damaged` is set when that happens.
  void Transcode(bool expand, bool *damaged = nullptr);

  // `line` coded against `previous` (both full lines).
  static QString FrontCode(const QString &previous, const QString &line);
};
