#pragma once

#include "platform/win/TSafeSaveFile.h"

#include <QFile>
#include <QString>

// An output file written under a temporary name (its name + kPartSuffix and a
// random tag, made new: never through a link planted there) and renamed over
// its name only once it is whole, so that a file of that name is always a
// finished one, whatever stops the run (a full disk, kill -9, a power cut).
// The QFile lives as long as this object: a converter may still hold it after
// a failure.
class TPartFile {
 public:
  explicit TPartFile(QString name);  // an unfinished part file is removed with it
  TPartFile(const TPartFile &) = delete;
  TPartFile &operator=(const TPartFile &) = delete;

  static constexpr char kPartSuffix[] = ".part";

  // Creates the part file; false with Error().
  bool Open();
  QFile &File() { return m_part.File(); }
  QString Name() const { return m_name; }
  // Checks that every write went through, puts the Xing/Info frame before the
  // MPEG audio frames, syncs and renames the part file over the name. False
  // with Error(); the part file is removed then.
  bool FinishMp3();
  // Closes and removes the part file (a failed or refused output).
  void Drop();
  // The system's reason of the failure.
  QString Error() const { return m_error; }
  // The system's reason why a write to the file failed: Qt keeps none for a
  // write cut short, so the rest is tried again (the file is dropped anyway).
  QString WriteFailure();

 private:
  bool fail(const QString &reason);
  bool putXingFrame();

  QString m_name;
  TSafeSaveFile m_part;
  QString m_error;
};
