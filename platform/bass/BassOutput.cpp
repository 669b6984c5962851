#include "platform/bass/BassOutput.h"

#include "platform/bass/BassChannel.h"
#include "platform/filters/SdlCallbackLock.h"
#include "platform/filters/SdlDevices.h"
#include "platform/win/WaveOutMixer.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

constexpr int kDeviceFrames = 1024;
constexpr qint64 kPullFrames = 1024;
// The sound the feeding thread keeps ahead of the callback, at least two
// periods; the ring has two periods more, as a pull converted to a higher
// device rate may not fit at once.
constexpr int kLeadMs = 200;
constexpr size_t kLeadPeriodsAtLeast = 2;
constexpr size_t kRingSparePeriods = 2;
constexpr size_t kRingMarks = 256;
// The feeding thread looks again this often when no callback wakes it.
constexpr auto kFeedPoll = std::chrono::milliseconds(10);
// How many times (a millisecond apart) letting the device go tries for the lock.
constexpr int kYieldLockTries = 50;

qint64 steadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

BassOutput &BassOutput::instance() {
  static BassOutput output;
  return output;
}

bool BassOutput::open(int device, int rate) {
  std::lock_guard deviceLock(deviceMutex_);
  std::lock_guard lock(mutex_);
  if (started_) return true;
  if (device != -1 || rate <= 0) return false;
  // Held while the library is started: the driver stays the one chosen now.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  wantedRate_ = rate;
  started_ = true;
  return true;
}

void BassOutput::close() {
  std::lock_guard deviceLock(deviceMutex_);
  closeDevice(true);
  std::lock_guard lock(mutex_);
  std::lock_guard shape(voicesMutex_);
  for (auto &entry : voices_) SDL_FreeAudioStream(entry.second.converter);
  voices_.clear();
  if (started_.exchange(false)) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool BassOutput::openDevice() {
  if (device_ != 0) return true;
  if (!started_) return false;
  // Channels kept from before the device was let go go on in the format their
  // converters make: SDL converts to whatever the device now takes.
  const bool reopen = !voices_.empty();
  SDL_AudioSpec want{};
  want.freq = reopen ? rate_ : wantedRate_;
  want.format = AUDIO_S16SYS;
  want.channels = Uint8(channels_);
  want.samples = kDeviceFrames;
  want.callback = callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  const int changes = reopen ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE;
  SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  if (opened == 0 && LetIdleSdlOutputsGo(this))
    opened = SDL_OpenAudioDevice(nullptr, 0, &want, &have, changes);
  if (opened == 0) return false;
  rate_ = have.freq;
  bufferFrames_ = have.samples;
  leadSamples_ =
      std::max(size_t(rate_) * kLeadMs / 1000, size_t(bufferFrames_) * kLeadPeriodsAtLeast) *
      size_t(channels_);
  // The callback's buffers, sized once: it never allocates.
  accumulator_.reserve(have.size / sizeof(qint16));
  voiceBuffer_.resize(have.size / sizeof(qint16));
  quit_ = false;
  feeder_ = std::thread(&BassOutput::feedLoop, this);
  feederId_ = feeder_.get_id();
  device_ = opened;
  SDL_PauseAudioDevice(opened, 0);
  return true;
}

void BassOutput::closeDevice(bool evenWithVoices) {
  quint32 device = 0;
  {
    std::lock_guard lock(mutex_);
    if (!evenWithVoices && !voices_.empty()) return;
    device = device_.exchange(0);
  }
  if (device == 0) return;
  SDL_CloseAudioDevice(device);  // waits for a running callback
  quit_ = true;
  feedWake_.release();
  feeder_.join();
  feederId_ = std::thread::id();
}

bool BassOutput::letIdleOutputGo() {
  std::unique_lock deviceLock(deviceMutex_, std::try_to_lock);
  if (!deviceLock.owns_lock() || device_ == 0) return false;
  {
    // The feeding thread holds mutex_ for a moment at a time; a caller's end
    // sync may hold it longer, and is not waited for.
    std::unique_lock lock(mutex_, std::defer_lock);
    for (int tries = 0; !lock.try_lock(); ++tries) {
      if (tries == kYieldLockTries) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const auto &entry : voices_) {
      if (entry.second.state == State::Playing) return false;
    }
  }
  closeDevice(true);
  return true;
}

void BassOutput::callback(void *self, quint8 *stream, int length) {
  static_cast<BassOutput *>(self)->mix(stream, length);
}

void BassOutput::mix(quint8 *stream, int length) {
  const size_t samples = std::min(size_t(length) / sizeof(qint16), voiceBuffer_.size());
  accumulator_.assign(samples, 0);
  for (auto &entry : voices_) {
    if (entry.second.state == State::Playing) mixVoice(entry.second, samples);
  }
  auto *out = reinterpret_cast<qint16 *>(stream);
  const float gain = WaveOutMixer::Gain();
  for (size_t i = 0; i < samples; ++i)
    out[i] = qint16(std::clamp(int(std::lround(accumulator_[i] * gain)), -32768, 32767));
  std::fill(out + samples, out + size_t(length) / sizeof(qint16), qint16(0));
  feedWake_.release();
}

void BassOutput::mixVoice(Voice &voice, size_t samples) {
  const quint64 from = voice.ring.readPosition();
  const size_t got = voice.ring.read(voiceBuffer_.data(), samples);
  for (size_t i = 0; i < got; ++i) accumulator_[i] += voiceBuffer_[i];
  // What this callback gave the device is heard over the next period; a held
  // stop, the end or a late feed may leave it short. The first mark at or past
  // where it started tells where in the channel that sound was pulled.
  while (voice.marks.readable() > 0 && voice.marks.peek(0).ringEnd < from) voice.marks.skip(1);
  if (voice.marks.readable() > 0) {
    voice.clock.heard = std::max(0.0, sourceAt(voice, from, voice.clock.heard));
    voice.clock.framesPerSecond = voice.marks.peek(0).framesPerSecond;
  }
  // The last pulls before a stop stand for fewer source frames than the tempo's
  // (BassTempoStream), so the end of this sound is looked up, not extrapolated.
  voice.clock.heardEnd =
      std::max(voice.clock.heard, sourceAt(voice, from + got, voice.clock.heard));
  voice.clock.runs = true;
  voice.clock.atNs = steadyNowNs();
  if (voice.drained && voice.ring.readable() == 0) {
    voice.state = State::Stopped;
    if (voice.marks.readable() > 0)
      voice.clock.heard = voice.marks.peek(voice.marks.readable() - 1).sourceEnd;
  }
  voice.clockShared.store(voice.clock);
}

void BassOutput::feedLoop() {
  RunAtAudioDevicePriority(false);
  while (!quit_) {
    // A callback took a period, or a caller changed a voice.
    feedWake_.try_acquire_for(kFeedPoll);
    std::lock_guard lock(mutex_);
    for (auto &entry : voices_) {
      if (entry.second.state == State::Playing) feed(entry.second);
    }
  }
}

void BassOutput::feed(Voice &voice) {
  BassChannel &channel = *voice.channel;
  std::lock_guard channelLock(channel.mutex());
  pullBuffer_.resize(size_t(kPullFrames * channel.channels()));
  for (;;) {
    moveConverted(voice);
    if (voice.ring.readable() >= leadSamples_ || voice.channelDone || channel.holding()) break;
    if (voice.marks.writable() == 0 || voice.ring.writable() == 0) break;
    const qint64 got = channel.readFrames(pullBuffer_.data(), kPullFrames);
    if (got > 0)
      SDL_AudioStreamPut(voice.converter, pullBuffer_.data(), int(got * channel.bytesPerFrame()));
    if (got < kPullFrames) {
      // Held at a stop, the sound up to it still plays out of the converter.
      voice.channelDone = !channel.holding();
      SDL_AudioStreamFlush(voice.converter);
    }
  }
  voice.drained = voice.channelDone && SDL_AudioStreamAvailable(voice.converter) == 0;
}

void BassOutput::moveConverted(Voice &voice) {
  const size_t frameSamples = size_t(channels_);
  const size_t available = size_t(SDL_AudioStreamAvailable(voice.converter)) / sizeof(qint16);
  const size_t n = std::min(available, voice.ring.writable()) / frameSamples * frameSamples;
  if (n == 0 || voice.marks.writable() == 0) return;
  convertedBuffer_.resize(n);
  const int got = std::max(
      0, SDL_AudioStreamGet(voice.converter, convertedBuffer_.data(), int(n * sizeof(qint16))));
  const size_t samples = size_t(got) / sizeof(qint16);
  // The mark goes first: the callback finds it for any sound it can read.
  const BassChannel &channel = *voice.channel;
  Mark mark;
  mark.ringEnd = voice.ring.writePosition() + samples;
  mark.sourceEnd = double(channel.positionFrames()) - queuedSourceFrames(voice);
  mark.perDeviceFrame = double(channel.rate()) / rate_ * channel.tempoFactor();
  mark.framesPerSecond = channel.rate() * channel.tempoFactor();
  voice.marks.write(&mark, 1);
  voice.ring.write(convertedBuffer_.data(), samples);
}

double BassOutput::queuedSourceFrames(const Voice &voice) const {
  const double deviceFrames =
      SDL_AudioStreamAvailable(voice.converter) / double(channels_ * sizeof(qint16));
  return deviceFrames * voice.channel->rate() / rate_ * voice.channel->tempoFactor();
}

double BassOutput::heardNow(const Clock &clock, State state) const {
  if (state != State::Playing || !clock.runs) return clock.heard;
  const double elapsed = double(steadyNowNs() - clock.atNs) / 1e9;
  return std::min(clock.heard + elapsed * clock.framesPerSecond, clock.heardEnd);
}

double BassOutput::sourceAt(const Voice &voice, quint64 at, double fallback) const {
  for (size_t i = 0; i < voice.marks.readable(); ++i) {
    const Mark &mark = voice.marks.peek(i);
    if (mark.ringEnd < at) continue;
    return mark.sourceEnd - double(mark.ringEnd - at) / channels_ * mark.perDeviceFrame;
  }
  return fallback;
}

// What the ring and the converter hold is dropped; the voice is heard at
// `position` until a callback plays on. Caller holds mutex_.
void BassOutput::resetVoice(Voice &voice, double position) {
  SDL_AudioStreamClear(voice.converter);
  voice.channelDone = false;
  SdlCallbackLock deviceLock(device_);
  voice.ring.dropAll();
  voice.marks.dropAll();
  voice.drained = false;
  voice.clock.heard = position;
  voice.clock.runs = false;
  voice.clockShared.store(voice.clock);
}

BassOutput::Voice *BassOutput::find(BassChannel *channel) {
  const auto it = voices_.find(channel);
  return it == voices_.end() ? nullptr : &it->second;
}

// Made whole before the callback can see it. Caller holds mutex_.
BassOutput::Voices::node_type BassOutput::newVoice(const std::shared_ptr<BassChannel> &channel) {
  _SDL_AudioStream *converter =
      SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channel->channels()), channel->rate(), AUDIO_S16SYS,
                         Uint8(channels_), rate_);
  if (!converter) return {};
  Voices made;
  Voice &voice = made[channel.get()];
  voice.channel = channel;
  voice.converter = converter;
  voice.ring.reset(leadSamples_ + size_t(bufferFrames_) * size_t(channels_) * kRingSparePeriods);
  voice.marks.reset(kRingMarks);
  std::lock_guard channelLock(channel->mutex());
  voice.clock.heard = double(channel->positionFrames());
  voice.clockShared.store(voice.clock);
  return made.extract(channel.get());
}

bool BassOutput::play(const std::shared_ptr<BassChannel> &channel, bool restart) {
  std::lock_guard deviceLock(deviceMutex_);
  bool played = false;
  {
    std::lock_guard lock(mutex_);
    played = !channel->decodeOnly() && openDevice() && playOnDevice(channel, restart);
  }
  if (!played) closeDevice(false);  // not kept open for nothing
  return played;
}

bool BassOutput::playOnDevice(const std::shared_ptr<BassChannel> &channel, bool restart) {
  Voice *voice = find(channel.get());
  if (!voice) {
    Voices::node_type made = newVoice(channel);
    if (made.empty()) return false;
    std::lock_guard shape(voicesMutex_);
    SdlCallbackLock deviceLock(device_);
    voice = &voices_.insert(std::move(made)).position->second;
  }
  if (restart && !seekFrames(channel.get(), 0)) return false;
  {
    std::lock_guard channelLock(channel->mutex());
    channel->releaseStopHold();  // playing on past a held stop
  }
  feed(*voice);  // the next period already plays it
  SdlCallbackLock deviceLock(device_);
  if (voice->state != State::Playing) {
    voice->clock.runs = false;
    voice->clockShared.store(voice->clock);
  }
  voice->state = State::Playing;
  return true;
}

bool BassOutput::pause(BassChannel *channel) {
  std::lock_guard lock(mutex_);
  Voice *voice = find(channel);
  if (!voice || voice->state != State::Playing) return false;
  SdlCallbackLock deviceLock(device_);
  voice->clock.heard = heardNow(voice->clock, State::Playing);
  voice->clockShared.store(voice->clock);
  voice->state = State::Paused;
  return true;
}

bool BassOutput::stop(BassChannel *channel) {
  std::lock_guard lock(mutex_);
  Voice *voice = find(channel);
  if (!voice) return false;
  double heard = 0;
  {
    SdlCallbackLock deviceLock(device_);
    heard = heardNow(voice->clock, voice->state);
    voice->state = State::Stopped;
  }
  // What the ring holds is dropped, so the channel continues from what was heard.
  seekFrames(channel, std::llround(heard));
  return true;
}

// The last channel freed lets the device go. An end sync that frees its
// stream runs on the feeding thread, which cannot join itself: the device then
// goes at the next free or close.
void BassOutput::remove(BassChannel *channel) {
  const bool onFeeder = std::this_thread::get_id() == feederId_.load();
  std::unique_lock deviceLock(deviceMutex_, std::defer_lock);
  if (!onFeeder) deviceLock.lock();
  Voices::node_type gone;
  {
    std::lock_guard lock(mutex_);
    std::lock_guard shape(voicesMutex_);
    SdlCallbackLock callbackLock(device_);
    gone = voices_.extract(channel);
  }
  if (!gone.empty()) SDL_FreeAudioStream(gone.mapped().converter);
  if (!onFeeder) closeDevice(false);
}

quint32 BassOutput::activity(BassChannel *channel) {
  std::lock_guard shape(voicesMutex_);
  Voice *voice = find(channel);
  if (!voice) return BASS_ACTIVE_STOPPED;
  switch (voice->state.load()) {
    case State::Playing:
      return BASS_ACTIVE_PLAYING;
    case State::Paused:
      return BASS_ACTIVE_PAUSED;
    case State::Stopped:
      break;
  }
  return BASS_ACTIVE_STOPPED;
}

qint64 BassOutput::positionFrames(BassChannel *channel) {
  {
    std::lock_guard shape(voicesMutex_);
    if (Voice *voice = find(channel))
      return std::llround(std::floor(heardNow(voice->clockShared.load(), voice->state)));
  }
  std::lock_guard channelLock(channel->mutex());
  return channel->positionFrames();
}

bool BassOutput::seekFrames(BassChannel *channel, qint64 frame) {
  std::lock_guard lock(mutex_);
  std::lock_guard channelLock(channel->mutex());
  if (!channel->seekFrames(frame)) return false;
  if (Voice *voice = find(channel)) {
    resetVoice(*voice, double(frame));
    if (voice->state == State::Playing) feed(*voice);
  }
  return true;
}

bool BassOutput::setStopHold(BassChannel *channel, qint64 frame) {
  std::lock_guard lock(mutex_);
  std::lock_guard channelLock(channel->mutex());
  if (!channel->setStopHold(frame)) return false;
  Voice *voice = find(channel);
  if (voice && voice->state == State::Playing) feed(*voice);
  return true;
}
