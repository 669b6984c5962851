#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QList>
#include <QString>
#include <QStringList>

// Word levels: how advanced an English word is, as its level class (10 for
// the most common words to 99 for words no list holds) times 1000000 plus its
// frequency band. The level table "dict/system/wdFreqTb.txt" is read for every call, so
// a rebuilt table counts at once: the one the learner rebuilt (in the cache folder)
// while it is not older than the shipped one, else the shipped one. Inflected
// forms take their base form's value.
// The table's words are English: only English words of English lines have a
// level (TextLanguage judges them), and a word with a letter beyond A to Z
// has none ("groß" is not "GROSS").
class TextLanguage;

class TwdFreq {
 public:
  // The value of a word that isn't in the level table.
  static constexpr qint32 kUnknownLevel = 99999990;

  // `programDir` ends with '/'; empty means the program folder.
  explicit TwdFreq(const QString &programDir = {});

  // The languages of a lesson's lines, with the level values of its words
  // (TextLanguage::Level).
  TextLanguage JudgeText(const QStringList &lines) const;

  QString TableFileName() const;

  // The level names with their classes, in the table's order, in the UI
  // language.
  static void ListLevelNames(TWordValueList &names);
  // A value's class: its first two decimal digits, 99 when they are no number.
  static int LevelClass(qint32 value);
  // The name of the first row of `names` whose class is the value's class;
  // empty when there is none.
  static QString LevelName(const TWordValueList &names, qint32 value);

 private:
  QString m_programDir;
};
