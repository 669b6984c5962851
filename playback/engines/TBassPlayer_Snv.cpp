/*
 * Plays one audio file through a tempo stream laid over a decoding source, so that speed can
 * change during play. Open must succeed before the other calls have a channel to act on; each of
 * them first checks that the libraries are loaded.
 */
#include "playback/engines/TBassPlayer_Snv.h"

#include "foundation/QzMessageBox.h"
#include "playback/engines/BassLoader.h"

namespace {

constexpr quint32 kSourceFlags = BASS_UNICODE | BASS_STREAM_DECODE | BASS_STREAM_PRESCAN;

}  // namespace

TBassPlayer_Snv::TBassPlayer_Snv() { BassStartup(); }

TBassPlayer_Snv::~TBassPlayer_Snv() { Close(); }

// Returns 0 on success and -1 on failure. The previous file is closed in either case, and missing
// libraries give -1 without a message.
qint32 TBassPlayer_Snv::Open(const QString &path) {
  durationMs_ = 0;
  endSync_ = 0;
  Close();
  if (!BassLibrariesLoaded()) return -1;
  const HSTREAM source = BASS_StreamCreateFile(path, 0, 0, kSourceFlags);
  // Without a sound device the tempo stream cannot be made: the file cannot play.
  const HSTREAM tempo = source == 0 ? 0 : BASS_FX_TempoCreate(source, BASS_FX_FREESOURCE);
  if (tempo == 0) {
    // No tempo stream took over the source, so it has to be freed here.
    if (source != 0) BASS_StreamFree(source);
    QzMessageBox("Selected file couldnt be loaded!");
    return -1;
  }
  durationMs_ = qint32(
      BASS_ChannelBytes2Seconds(source, BASS_ChannelGetLength(source, BASS_POS_BYTE)) * 1000);
  channel_ = tempo;
  // The sync keeps this object's address, so the object must not go away before the channel is
  // freed; the destructor sees to that through Close.
  endSync_ = BASS_ChannelSetSync(channel_, BASS_SYNC_MIXTIME | BASS_SYNC_END, 0, endSync, this);
  return 0;
}

void TBassPlayer_Snv::Close() {
  // Frees the source as well, because the tempo stream was made with BASS_FX_FREESOURCE.
  if (channel_ != 0 && BassLibrariesLoaded()) BASS_StreamFree(channel_);
  channel_ = 0;
}

void TBassPlayer_Snv::endSync(HSYNC, quint32, quint32, void *user) {
  auto *self = static_cast<TBassPlayer_Snv *>(user);
  if (self->OnEnd) self->OnEnd(self, 0);
}

void TBassPlayer_Snv::Play() {
  if (BassLibrariesLoaded()) BassPlay(channel_, false);
}

void TBassPlayer_Snv::Pause() {
  if (BassLibrariesLoaded()) BASS_ChannelPause(channel_);
}

void TBassPlayer_Snv::Stop() {
  if (channel_ != 0 && BassLibrariesLoaded()) BASS_ChannelStop(channel_);
}

void TBassPlayer_Snv::SetPositionMs(qint32 ms) {
  if (BassLibrariesLoaded())
    BASS_ChannelSetPosition(channel_, BASS_ChannelSeconds2Bytes(channel_, ms / 1000.0),
                            BASS_POS_BYTE);
}

// The stop is the first sample at or after ms, so the position held there
// reads ms or more.
void TBassPlayer_Snv::SetStopHoldMs(qint32 ms) {
  BASS_CHANNELINFO info;
  if (!BassLibrariesLoaded() || !BASS_ChannelGetInfo(channel_, &info)) return;
  // Adding 999 rounds up to a whole frame: 1001 ms at 44100 Hz is 44144.1, so frame 44145. In
  // stereo, at 2 bytes a sample, that is byte 176580.
  const qint64 frame = (qint64(ms) * info.freq + 999) / 1000;
  BASS_ChannelSetStopHold(channel_, ms < 0 ? -1 : frame * info.chans * 2);
}

qint32 TBassPlayer_Snv::GetPositionMs() const {
  if (!BassLibrariesLoaded()) return 0;
  const double seconds =
      BASS_ChannelBytes2Seconds(channel_, BASS_ChannelGetPosition(channel_, BASS_POS_BYTE));
  // A negative value is the library's error answer, for instance without a channel, and reads as
  // 0.
  return seconds < 0 ? 0 : qint32(seconds * 1000);
}

bool TBassPlayer_Snv::IsPlaying() const {
  return BassLibrariesLoaded() && BASS_ChannelIsActive(channel_) == BASS_ACTIVE_PLAYING;
}

// The percentage is a change from normal speed: 0 plays as recorded, -50 at half speed.
void TBassPlayer_Snv::SetTempo(float percent) {
  if (BassLibrariesLoaded()) BASS_ChannelSetAttribute(channel_, BASS_ATTRIB_TEMPO, percent);
}
