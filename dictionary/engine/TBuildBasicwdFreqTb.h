#pragma once

#include "dictionary/engine/TWordTable.h"

#include <QString>

// Rebuilds the level table "dict/system/wdFreqTb.txt" (with its "_ord.txt" and
// "_ord.bin" values) and the class table "dict/system/BasicwdClassTb.txt" from the
// class word lists named in "dict filter/pro/class.ifo" and the basic frequency
// table "dict/system/BasicwdFreqTb.txt". The caller shows the busy cursor.
class TBuildBasicwdFreqTb {
 public:
  // Reads below `sourceDir`, writes below `targetDir` (both end with '/'). At
  // run time the lists are the program folder's and the tables go to the
  // learner's cache folder (the defaults); the build makes the shipped tables
  // in the program folder itself.
  explicit TBuildBasicwdFreqTb(const QString &sourceDir = {}, const QString &targetDir = {});

  // False when a table could not be written; the old file then stays whole.
  bool Build();

  // The class a frequency band gives a word that is in no class list.
  static int ClassOfBand(qint32 band);

 private:
  TWordValueList ReadClassList() const;
  bool WriteClassTable();
  bool WriteLevelTable(const TWordValueList &levels) const;

  QString m_classFolder;
  QString m_basicTableFile;
  QString m_targetFolder;
  QString m_levelTableFile;
  TWordTable m_classTable;
};
