#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QString>

// Rebuilds the level table "dict/system/wdFreqTb.txt" (with its "_ord.txt" and
// "_ord.bin" values) from the class word lists named in
// "dict filter/pro/class.ifo" and the basic frequency table
// "dict/system/BasicwdFreqTb.txt". The caller shows the busy cursor.
class TBuildBasicwdFreqTb {
 public:
  // `programDir` ends with '/'; empty means the program folder.
  explicit TBuildBasicwdFreqTb(const QString &programDir = {});

  // False when a table could not be written; the old file then stays whole.
  bool Build();

  // The class a frequency band gives a word that is in no class list.
  static int ClassOfBand(qint32 band);

 private:
  TWordValueList ReadClassList() const;
  bool WriteClassTable();
  bool WriteLevelTable(const TWordValueList &levels) const;

  QString m_classFolder;
  QString m_systemFolder;
  QString m_basicTableFile;
  QString m_levelTableFile;
  TWordTable m_classTable;
};
