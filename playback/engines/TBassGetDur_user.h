#pragma once

#include "playback/engines/TBassGetDur.h"

class QIODevice;

// The probe over a device the caller owns, read through the library's user
// file procedures, optionally limited to a window of the device. Offsets and
// positions are then relative to the window's start.
class TBassGetDur_user : public TBassGetDur {
 public:
  TBassGetDur_user();

  // Starts the library when needed. Whole device: window offset 0, size -1
  // (up to the device's end).
  void SetStream(QIODevice *stream);
  void SetWindow(qint64 offset, qint64 size);
  qint64 FilePosOfMs(qint64 ms) { return StreamPosOfMs(ms); }

 protected:
  HSTREAM OpenStream() override;

 private:
  static void closeProc(void *user);
  static quint64 lengthProc(void *user);
  static quint32 readProc(void *buffer, quint32 length, void *user);
  static bool seekProc(quint64 offset, void *user);
  qint64 windowLength() const;

  QIODevice *source_ = nullptr;  // not owned
  qint64 windowOffset_ = 0;
  qint64 windowSize_ = -1;
};

// Reads MP3 frame positions of a device: the probe as it is.
class TBassGetFramePos : public TBassGetDur_user {};

// Duration of the audio in the whole device, in 100-ns units and in ms; 0 when
// the library cannot measure it.
qint64 BassStreamDuration100ns(QIODevice *stream);
qint64 BassStreamDurationMs(QIODevice *stream);
