#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

// Whole-word modes, the high byte of an options word.
enum WholeWordMode : quint8 { kWordAny = 0, kWordWhole = 1, kWordBegin = 2, kWordEnd = 3 };

// Options word of one keyword: low byte 0 folds case, any other value matches
// case; high byte a WholeWordMode.
inline quint16 MatchOptions(bool matchCase, quint8 wholeWord) {
  return quint16(wholeWord) << 8 | (matchCase ? 1 : 0);
}

// Up to a few keywords combined with and/or, each with its own case and
// whole-word options. Keywords and texts are literal: no character is special.
// Positions are 1-based; -1 means not found.
class TMultiTextMatch : public QObject {
 public:
  explicit TMultiTextMatch(QObject *owner = nullptr) : QObject(owner) {}

  void SetKeywordCount(int n);
  // 1 + the index of the last non-empty keyword (0 when all are empty).
  int CountKeywords();
  // Tests Unicode text against the used keywords (FindWide each); an empty
  // keyword among them is never found.
  bool Matches(const QString &text);

  // The first acceptable occurrence in 8-bit text of `codePage` (0: the
  // system ANSI code page); the characters around it are read whole, a
  // double-byte character as one, and never past the end.
  static int Find(const QByteArray &keyword, const QByteArray &text, quint16 options,
                  int codePage = 0);
  static int FindWide(const QString &keyword, const QString &text, quint16 options);
  // FindWide from the 0-based index `from`.
  static int FindWideFrom(const QString &keyword, const QString &text, quint16 options, int from);
  static bool IsSeparator(QChar c);

  QStringList Keywords;
  QList<quint16> Options;
  QList<int> Results;
  int UsedCount = 0;
  bool AndMode = false;
};
