#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

// The languages of a lesson's lines, as far as their words tell: which lines
// are English (their words keep their English levels and meet the English
// word filter) and which language the others are in (by which a list of their
// words is sorted).
//
// Every word speaks for English or against it: a word of the English word
// list for it, the more the more common the word is (a short word that only
// the lists of rare words hold, such as "de" or "la", stands more often in
// another language's text), a word the list doesn't hold against it, and a
// word with a letter beyond A to Z strongly against it. A line is English
// when its words together, weighed with the share of English lines in the
// whole lesson, speak for English: a name or a loanword leaves an English line
// English, a short line follows its lesson, and the lines of a lesson in two
// languages are judged each by itself. Without a word list (no level table)
// only the letters tell: a word of A to Z speaks for English. Copyable; needs
// no word list once made.
class TextLanguage {
 public:
  // A word's level value in the English word list (TwdFreq), or
  // TwdFreq::kUnknownLevel when the list doesn't hold it; empty without a list.
  using LevelOf = std::function<qint32(const QString &word)>;

  TextLanguage() = default;  // no lesson: nothing is English
  TextLanguage(const QStringList &lines, const LevelOf &levelOf);

  // A line of the lesson, or a sentence of the same lesson; a word the lesson
  // doesn't hold counts as one the English list doesn't hold.
  bool IsEnglishLine(const QString &line) const;
  // A word of the lesson is English when it has no letter beyond A to Z and
  // stands in English lines at least as often as in the others.
  bool IsEnglishWord(const QString &word) const;
  // The level of a word of the lesson as it stands there: its English level
  // when it is English, TwdFreq::kUnknownLevel when it isn't.
  qint32 Level(const QString &word) const;
  // Its English level in an English line, whatever its other lines are.
  qint32 LevelInEnglishLine(const QString &word) const;
  // "en" when English lines hold most of the lesson's words; else the language
  // (ICU code such as "fr", "cs", "ru") whose own letters, as ICU lists them,
  // hold the most of the other lines' letters beyond A to Z, the more widely
  // studied one on a tie; empty when none holds any.
  const QString &Language() const { return m_language; }

  // No letter or mark beyond A to Z: a word the English list could hold.
  static bool HasOnlyEnglishLetters(const QString &word);

 private:
  struct Word {
    qint32 level = 0;
    double weight = 0;  // for English, against it below 0
    bool englishLetters = false;
    int inEnglishLines = 0;
    int inOtherLines = 0;
  };

  const Word *Find(const QString &word) const;
  double WeightOf(const QString &word, qint32 level) const;

  QHash<QString, Word> m_words;  // by the word composed and case-folded
  double m_lessonWeight = 0;     // how much the lesson's share of English lines speaks for English
  QString m_language;
  bool m_byLetters = false;  // no word list
};
