/*
 * Offers BASS-style calls on top of the program's own channel classes. A creating call opens a
 * byte source, wraps it in a channel and enters it in a registry, which hands out a number as the
 * handle. Later calls turn the handle back into a shared pointer, then ask the channel under its
 * own mutex or pass it to the single BassOutput, which plays, seeks and reports positions. Callers
 * count in bytes and the channels in frames, so positions are converted here. No function here
 * locks the registry and a channel at the same time.
 */
#include "platform/bass/Bass.h"

#include "platform/bass/BassByteSource.h"
#include "platform/bass/BassDecodeStream.h"
#include "platform/bass/BassIndexCache.h"
#include "platform/bass/BassOutput.h"
#include "platform/bass/BassTempoStream.h"

#include <QString>

#include <cmath>
#include <map>
#include <memory>
#include <mutex>

namespace {

using ChannelPtr = std::shared_ptr<BassChannel>;

// `next` numbers both channels and syncs. The map's shared pointer keeps a channel alive until its
// handle is freed.
struct Registry {
  std::mutex mutex;
  quint32 next = 1;
  std::map<quint32, ChannelPtr> channels;
  std::map<quint32, quint32> freeWith;  // tempo stream -> source freed with it
};

Registry &registry() {
  static Registry instance;
  return instance;
}

quint32 newId() {
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  // 0 means failure to the callers, so the counter skips it when it wraps after 4294967295.
  if (r.next == 0) r.next = 1;
  return r.next++;
}

HSTREAM add(ChannelPtr channel) {
  if (!channel) return 0;
  // newId locks the registry itself and the mutex isn't recursive, so it must be called before the
  // lock below. The channel also learns its handle before other threads can find it.
  const quint32 handle = newId();
  channel->setHandle(handle);
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  r.channels[handle] = std::move(channel);
  return handle;
}

// The returned pointer shares ownership, so a channel stays valid for the rest of a call even if
// another thread frees its handle meanwhile.
ChannelPtr channelOf(quint32 handle) {
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  const auto it = r.channels.find(handle);
  return it == r.channels.end() ? nullptr : it->second;
}

bool hasOutput(quint32 flags) {
  // Decode streams are read by the caller and so need no open device.
  return (flags & BASS_STREAM_DECODE) != 0 || BassOutput::instance().isOpen();
}

// Kept per thread and set here only by the file and user stream creators and by BASS_ChannelPlay;
// other calls leave the old code in place.
thread_local int t_lastError = BASS_OK;

HSTREAM created(std::unique_ptr<BassByteSource> source, quint32 flags) {
  // Must be checked before the source: callers also pass a null source when there is no output,
  // and that case has to be reported as BASS_ERROR_INIT, not as a file error.
  if (!hasOutput(flags)) {
    t_lastError = BASS_ERROR_INIT;
    return 0;
  }
  if (!source) {
    t_lastError = BASS_ERROR_FILEOPEN;
    return 0;
  }
  // The source is handed over here. If no channel can be made from it, add() returns 0 and the
  // error is about the format.
  const HSTREAM handle = add(BassDecodeStream::open(std::move(source), flags));
  t_lastError = handle != 0 ? BASS_OK : BASS_ERROR_FILEFORM;
  return handle;
}

qint64 framesOfBytes(const BassChannel &channel, qint64 bytes) {
  // Rounds down to whole frames: at 4 bytes per frame, 1003 bytes are 250 frames.
  return bytes / channel.bytesPerFrame();
}

}  // namespace

void BASS_SetIndexFolder(const QString &folder) { BassIndexCache::SetFolder(folder); }

bool BASS_Init(int device, quint32 freq, quint32) {
  // Device 0 succeeds without opening an output, so by itself it allows decode streams only.
  if (device == 0) return true;
  return BassOutput::instance().open(device, int(freq));
}

bool BASS_Free() {
  BassOutput::instance().close();
  Registry &r = registry();
  // Declared outside the locked block, so the registry's references are released after the mutex
  // is. The counter isn't reset, so old handles aren't handed out again right away.
  std::map<quint32, ChannelPtr> channels;
  {
    std::lock_guard lock(r.mutex);
    channels.swap(r.channels);
    r.freeWith.clear();
  }
  return true;
}

int BASS_ErrorGetCode() { return t_lastError; }

HSTREAM BASS_StreamCreateFile(const QString &file, quint64, quint64, quint32 flags) {
  // Without a usable output the file isn't even opened.
  return created(hasOutput(flags) ? BassByteSource::openFile(file) : nullptr, flags);
}

HSTREAM BASS_StreamCreateFileUser(quint32, quint32 flags, const BASS_FILEPROCS *procs, void *user) {
  return created(procs && hasOutput(flags) ? BassByteSource::fromProcs(*procs, user) : nullptr,
                 flags);
}

bool BASS_StreamFree(HSTREAM handle) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel) return false;
  // The output lets go of the channel before the handle disappears. The local pointer keeps the
  // channel alive until the registry is unlocked again.
  BassOutput::instance().remove(channel.get());
  Registry &r = registry();
  std::lock_guard lock(r.mutex);
  r.channels.erase(handle);
  // If stream 7 was made from source 5 with BASS_FX_FREESOURCE, freeing 7 also drops handle 5.
  const auto source = r.freeWith.find(handle);
  if (source != r.freeWith.end()) {
    r.channels.erase(source->second);
    r.freeWith.erase(source);
  }
  return true;
}

qint64 BASS_StreamGetFilePosition(HSTREAM handle, quint32 mode) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel) return -1;
  std::lock_guard lock(channel->mutex());
  return channel->filePosition(mode);
}

HSTREAM BASS_FX_TempoCreate(HSTREAM source, quint32 flags) {
  ChannelPtr from = channelOf(source);
  if (!from || !hasOutput(flags)) return 0;
  const HSTREAM handle = add(BassTempoStream::create(from, flags & BASS_STREAM_DECODE));
  // Recorded only on success, so after a failed creation the source is still the caller's to free.
  if (handle != 0 && (flags & BASS_FX_FREESOURCE) != 0) {
    Registry &r = registry();
    std::lock_guard lock(r.mutex);
    r.freeWith[handle] = source;
  }
  return handle;
}

qint64 BASS_ChannelGetLength(quint32 handle, quint32 mode) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel || mode != BASS_POS_BYTE) return -1;
  std::lock_guard lock(channel->mutex());
  return channel->lengthFrames() * channel->bytesPerFrame();
}

double BASS_ChannelBytes2Seconds(quint32 handle, qint64 pos) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel || pos < 0) return -1;
  // At 44100 Hz and 4 bytes per frame, 176400 bytes are 44100 frames, or 1.0 s.
  return double(framesOfBytes(*channel, pos)) / channel->rate();
}

qint64 BASS_ChannelSeconds2Bytes(quint32 handle, double seconds) {
  const ChannelPtr channel = channelOf(handle);
  // NaN would pass the comparison with 0, so it has to be caught by isfinite.
  if (!channel || !std::isfinite(seconds) || seconds < 0) return -1;
  // Floors to a whole frame before converting to bytes, so the result is always on a frame
  // boundary: 0.5001 s at 44100 Hz is 22054 frames, or 88216 bytes at 4 bytes each.
  return qint64(std::floor(seconds * channel->rate())) * channel->bytesPerFrame();
}

qint64 BASS_ChannelGetPosition(quint32 handle, quint32 mode) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel || mode != BASS_POS_BYTE) return -1;
  // The position is asked of the output and not of the channel.
  return BassOutput::instance().positionFrames(channel.get()) * channel->bytesPerFrame();
}

bool BASS_ChannelSetPosition(quint32 handle, qint64 pos, quint32 mode) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel || mode != BASS_POS_BYTE || pos < 0) return false;
  return BassOutput::instance().seekFrames(channel.get(), framesOfBytes(*channel, pos));
}

bool BASS_ChannelPlay(quint32 handle, bool restart) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel) return false;
  BassOutput &output = BassOutput::instance();
  const bool played = output.play(channel, restart);
  // BASS_ERROR_START is reported only for a channel that needs the device while the output doesn't
  // hold it; other failures are BASS_ERROR_UNKNOWN.
  t_lastError = played                                            ? BASS_OK
                : !channel->decodeOnly() && !output.holdsDevice() ? BASS_ERROR_START
                                                                  : BASS_ERROR_UNKNOWN;
  return played;
}

bool BASS_ChannelSetStopHold(quint32 handle, qint64 pos) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel) return false;
  return BassOutput::instance().setStopHold(channel.get(),
                                            pos < 0 ? -1 : framesOfBytes(*channel, pos));
}

bool BASS_ChannelPause(quint32 handle) {
  const ChannelPtr channel = channelOf(handle);
  return channel && BassOutput::instance().pause(channel.get());
}

bool BASS_ChannelStop(quint32 handle) {
  const ChannelPtr channel = channelOf(handle);
  return channel && BassOutput::instance().stop(channel.get());
}

quint32 BASS_ChannelIsActive(quint32 handle) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel) return BASS_ACTIVE_STOPPED;
  // A decode channel isn't played by the output, so it counts as playing until its data has been
  // read to the end.
  if (channel->decodeOnly()) {
    std::lock_guard lock(channel->mutex());
    return channel->endReached() ? BASS_ACTIVE_STOPPED : BASS_ACTIVE_PLAYING;
  }
  return BassOutput::instance().activity(channel.get());
}

HSYNC BASS_ChannelSetSync(quint32 handle, quint32 type, quint64, SYNCPROC proc, void *user) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel) return 0;
  // Taken before the channel is locked, because newId locks the registry.
  const HSYNC id = newId();
  std::lock_guard lock(channel->mutex());
  return channel->addSync(id, type, proc, user);
}

bool BASS_ChannelSetAttribute(quint32 handle, quint32 attrib, float value) {
  const ChannelPtr channel = channelOf(handle);
  // Tempo is the only attribute that can be set, while reading also knows the sample rate.
  if (!channel || attrib != BASS_ATTRIB_TEMPO) return false;
  std::lock_guard lock(channel->mutex());
  return channel->setTempoPercent(value);
}

bool BASS_ChannelGetAttribute(quint32 handle, quint32 attrib, float *value) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel || !value) return false;
  std::lock_guard lock(channel->mutex());
  if (attrib == BASS_ATTRIB_FREQ) {
    *value = float(channel->rate());
    return true;
  }
  return attrib == BASS_ATTRIB_TEMPO && channel->tempoPercent(value);
}

bool BASS_ChannelGetInfo(quint32 handle, BASS_CHANNELINFO *info) {
  const ChannelPtr channel = channelOf(handle);
  if (!channel || !info) return false;
  info->freq = quint32(channel->rate());
  info->chans = quint32(channel->channels());
  info->flags = channel->flags();
  return true;
}

qint32 BASS_ChannelGetData(quint32 handle, void *buffer, quint32 length) {
  const ChannelPtr channel = channelOf(handle);
  // Only decode channels can be read by the caller; for others the result is -1.
  if (!channel || !buffer || !channel->decodeOnly()) return -1;
  std::lock_guard lock(channel->mutex());
  // The length is capped so that the byte count returned fits a qint32, then cut to whole frames:
  // a buffer of 1003 bytes at 4 bytes per frame gets at most 1000.
  const qint64 frames = qMin<qint64>(length, 0x7fffffff) / channel->bytesPerFrame();
  return qint32(channel->readFrames(static_cast<qint16 *>(buffer), frames) *
                channel->bytesPerFrame());
}
