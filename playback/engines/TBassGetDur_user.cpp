/*
 * Lets the duration probe read from a caller's device by answering the library's length, read and
 * seek calls from a window of it. The device must stay open and alive while the stream exists,
 * because the callbacks use it directly.
 */
#include "playback/engines/TBassGetDur_user.h"

#include "playback/engines/BassLoader.h"

#include <QIODevice>

namespace {

constexpr quint32 kUserProbeFlags = BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;

}  // namespace

TBassGetDur_user::TBassGetDur_user() = default;

void TBassGetDur_user::SetStream(QIODevice *stream) {
  BassStartup();
  FreeStream();
  ClearResults();
  source_ = stream;
  windowOffset_ = 0;
  windowSize_ = -1;
}

void TBassGetDur_user::SetWindow(qint64 offset, qint64 size) {
  // The old stream goes first, since its callbacks read the window fields changed below.
  FreeStream();
  windowOffset_ = qMax<qint64>(0, offset);
  windowSize_ = size;
  ClearResults();
}

HSTREAM TBassGetDur_user::OpenStream() {
  if (!source_ || !source_->isOpen()) return 0;
  static const BASS_FILEPROCS procs{closeProc, lengthProc, readProc, seekProc};
  return BASS_StreamCreateFileUser(STREAMFILE_NOBUFFER, kUserProbeFlags, &procs, this);
}

qint64 TBassGetDur_user::windowLength() const {
  // A negative size means up to the device's end, worked out anew at each call.
  if (windowSize_ >= 0) return windowSize_;
  return qMax<qint64>(0, source_->size() - windowOffset_);
}

// Nothing is closed, as the device belongs to the caller.
void TBassGetDur_user::closeProc(void *) {}

quint64 TBassGetDur_user::lengthProc(void *user) {
  return quint64(static_cast<TBassGetDur_user *>(user)->windowLength());
}

quint32 TBassGetDur_user::readProc(void *buffer, quint32 length, void *user) {
  auto *self = static_cast<TBassGetDur_user *>(user);
  // Keeps the read inside the window: with offset 100, size 50 and the device at 140, a request
  // for 64 bytes gets 10. Past the end, or on a read error, the answer is 0.
  const qint64 left = self->windowOffset_ + self->windowLength() - self->source_->pos();
  const qint64 got =
      self->source_->read(static_cast<char *>(buffer), qBound<qint64>(0, left, length));
  return quint32(qMax<qint64>(0, got));
}

bool TBassGetDur_user::seekProc(quint64 offset, void *user) {
  auto *self = static_cast<TBassGetDur_user *>(user);
  return self->source_->seek(self->windowOffset_ + qint64(offset));
}

qint64 BassStreamDuration100ns(QIODevice *stream) {
  BassStartup();
  TBassGetDur_user probe;
  probe.SetStream(stream);
  probe.Measure();
  return probe.Duration100ns();
}

qint64 BassStreamDurationMs(QIODevice *stream) { return BassStreamDuration100ns(stream) / 10000; }
