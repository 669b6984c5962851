#include "playback/engines/TBassGetDur.h"

#include "playback/engines/BassLoader.h"

namespace {

// Decoding only: a probe needs no sound device (a machine without one could
// otherwise measure nothing).
constexpr quint32 kProbeFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;

}  // namespace

TBassGetDur::TBassGetDur() = default;

TBassGetDur::~TBassGetDur() { FreeStream(); }

void TBassGetDur::SetFileName(const QString &path) {
  BassStartup();
  FreeStream();
  fileName_ = path;
  ClearResults();
}

void TBassGetDur::ClearResults() {
  lengthBytes_ = 0;
  durationMs_ = 0;
  duration100ns_ = 0;
  dataOffset_ = 0;
}

void TBassGetDur::FreeStream() {
  if (stream_ != 0 && BassLibrariesLoaded()) BASS_StreamFree(stream_);
  stream_ = 0;
}

HSTREAM TBassGetDur::OpenStream() { return BASS_StreamCreateFile(fileName_, 0, 0, kProbeFlags); }

void TBassGetDur::Measure() {
  ClearResults();
  FreeStream();
  if (!BassLibrariesLoaded()) return;
  stream_ = OpenStream();
  const qint64 length = BASS_ChannelGetLength(stream_, BASS_POS_BYTE);
  if (length < 0) return;
  lengthBytes_ = length;
  duration100ns_ = qint64(BASS_ChannelBytes2Seconds(stream_, length) * 10000000);
  durationMs_ = duration100ns_ / 10000;
  dataOffset_ = BASS_StreamGetFilePosition(stream_, BASS_FILEPOS_START);
}

qint64 TBassGetDur::StreamPosOfMs(qint64 ms) {
  if (stream_ == 0 || !BassLibrariesLoaded()) return -1;
  // A time past the end (a last sentence ending after the audio) is the end.
  const qint64 bytes = qMin(BASS_ChannelSeconds2Bytes(stream_, ms / 1000.0), lengthBytes_);
  if (!BASS_ChannelSetPosition(stream_, bytes, BASS_POS_BYTE)) return -1;
  return BASS_StreamGetFilePosition(stream_, BASS_FILEPOS_CURRENT) + dataOffset_;
}
