#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The l/I repair rules of OCR-made English subtitles: pairs of pattern and replacement applied at
// the start of a line, anywhere in it and at its end, optionally also dropping the first
// bracketed description of a line.
class TLI_issueRules {
 public:
  struct TRule {
    QString pattern, replacement;
  };

  static QStringList DefaultStartLines();
  static QStringList DefaultMiddleLines();
  static QStringList DefaultEndLines();
  static QString DefaultPunctuation();

  // Rule lines are "pattern===replacement"; "_" stands for a blank and a "~" rule stands for one
  // rule per punctuation character. Lines without "===" or with an empty pattern are ignored.
  void BuildRules(const QStringList &startLines, const QStringList &middleLines,
                  const QStringList &endLines, const QString &punctuation);
  void SetRemoveBrackets(bool on) { m_removeBrackets = on; }

  bool IsTroubleLine(const QString &line) const;
  QString FixLine(const QString &line) const;

  const QList<TRule> &StartRules() const { return m_start; }
  const QList<TRule> &MiddleRules() const { return m_middle; }
  const QList<TRule> &EndRules() const { return m_end; }

 private:
  QList<TRule> parseRules(const QStringList &lines) const;
  static bool bracketRange(const QString &line, qsizetype *open, qsizetype *close);

  QList<TRule> m_start, m_middle, m_end;
  QString m_punctuation;
  bool m_removeBrackets = false;
};
