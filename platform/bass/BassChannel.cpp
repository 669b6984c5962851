/*
 * Wraps each stream's own read() so that reaching the end runs the registered syncs once until a
 * seek re-arms them.
 */
#include "platform/bass/BassChannel.h"

BassChannel::BassChannel(int rate, int channels, quint32 flags)
    : rate_(rate), channels_(channels), flags_(flags) {}

BassChannel::~BassChannel() = default;

qint64 BassChannel::filePosition(quint32) const { return -1; }

qint64 BassChannel::readFrames(qint16 *out, qint64 frames) {
  const qint64 got = read(out, frames);
  if (got < frames && !endRaised_ && !holding()) {
    // Set before the procedures run, so that a seek made inside one can re-arm the end.
    endRaised_ = true;
    for (const Sync &sync : endSyncs_) sync.proc(sync.id, handle_, 0, sync.user);
  }
  return got;
}

HSYNC BassChannel::addSync(HSYNC id, quint32 type, SYNCPROC proc, void *user) {
  if (proc == nullptr || (type & ~BASS_SYNC_MIXTIME) != BASS_SYNC_END) return 0;
  endSyncs_.push_back({id, proc, user});
  return id;
}
