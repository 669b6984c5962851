#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Makes the level data of a program folder from a graded English word list:
// SCOWL's "<variety>-words.<size>" files, where a smaller size holds more
// common words. Each size becomes a class word list in "dict filter/pro/"
// (named in "class.ifo") and a frequency band of "dict/system/BasicwdFreqTb.txt";
// then the level table is built from them. The most common size is also the
// word filter's easy words: a list in "dict filter/simple/" (the filter's
// default table folder, whose shipped settings tick it) and, when there is
// none yet, the ignore table merged from it.
class TWordLevelSource {
 public:
  struct Grade {
    int size;        // SCOWL size
    int levelClass;  // the class its words get
  };
  // The sizes taken, most common first; their band is their place, from 1.
  static const QList<Grade> kGrades;

  // `scowlDir` holds the lists; `programDir` ends with '/'.
  TWordLevelSource(const QString &scowlDir, const QString &programDir);

  // False when no list was found or a table could not be written.
  bool Make();

  // The words of one size: plain ASCII words of every variety's list, without
  // possessives, each once (without case).
  QStringList WordsOfSize(int size) const;

 private:
  bool MakeEasyWordsFilter() const;

  QString m_scowlDir;
  QString m_programDir;
};
