#pragma once

#include "playback/engines/TBassGetDur.h"

#include <QList>
#include <QString>

#include <memory>

class QObject;

// The MP3 duration helper of the sentence export: measures the file with the
// duration probe. The dialog and progress bar are the caller's, kept only.
class TMp3FramePosH {
 public:
  TMp3FramePosH();
  ~TMp3FramePosH();

  void Open(const QString &path, QObject *dialog, QObject *progressBar);
  // The measured duration in ms; 0 when the file cannot be measured.
  qint64 GetDuration() const;
  void Clear() { entries_.clear(); }
  const QList<qint64> &Entries() const { return entries_; }

 private:
  QString path_;
  QObject *dialog_ = nullptr;
  QObject *progressBar_ = nullptr;
  QList<qint64> entries_;
  std::unique_ptr<TBassGetDur> probe_;
};
