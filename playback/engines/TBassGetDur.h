#pragma once

#include "platform/bass/Bass.h"

#include <QString>

// Measures an audio file: decoded length, duration and where its audio data
// starts, and maps a time to the file offset of the frame that holds it.
// Results stay 0 when the file cannot be measured. Main thread.
class TBassGetDur {
 public:
  TBassGetDur();
  virtual ~TBassGetDur();
  TBassGetDur(const TBassGetDur &) = delete;
  TBassGetDur &operator=(const TBassGetDur &) = delete;

  // Starts the library when needed, frees an older stream, clears the results.
  void SetFileName(const QString &path);
  void Measure();
  // File offset of the frame holding the time, from the file's start (the end
  // of the audio data for a time past it); -1 without a measured stream.
  qint64 StreamPosOfMs(qint64 ms);

  qint64 DataOffset() const { return dataOffset_; }
  qint64 DurationMs() const { return durationMs_; }
  qint64 Duration100ns() const { return duration100ns_; }
  qint64 LengthBytes() const { return lengthBytes_; }

 protected:
  virtual HSTREAM OpenStream();
  void FreeStream();
  void ClearResults();

  QString fileName_;

 private:
  HSTREAM stream_ = 0;
  qint64 dataOffset_ = 0;
  qint64 durationMs_ = 0;
  qint64 duration100ns_ = 0;
  qint64 lengthBytes_ = 0;
};
