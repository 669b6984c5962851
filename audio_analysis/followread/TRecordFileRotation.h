#pragma once

#include <QString>

// Picks the file of the next recording beside a base name ("…/record_mySnd.wav"):
// the old "record_mySnd0.wav" to "record_mySnd3.wav" are removed, then the next
// number is taken in turn; a name that stays (it could not be removed) is passed
// over for "record_mySnd.<n>.wav". Remembers the last number for the next call.
class TRecordFileRotation {
 public:
  static constexpr int kLastNumber = 3;

  // The file to record into; empty, after telling the learner, when three
  // names in a row are taken.
  QString NewRecordFileName(const QString &baseFile);
  int LastNumber() const { return m_last; }

 private:
  int m_last = 0;
};
