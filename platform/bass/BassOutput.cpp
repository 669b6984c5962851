#include "platform/bass/BassOutput.h"

#include "platform/bass/BassChannel.h"
#include "platform/win/WaveOutMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kDeviceFrames = 1024;
constexpr qint64 kPullFrames = 1024;

}  // namespace

BassOutput &BassOutput::instance() {
  static BassOutput output;
  return output;
}

bool BassOutput::open(int device, int rate) {
  std::lock_guard lock(mutex_);
  if (device_ != 0) return true;
  if (device != -1 || rate <= 0) return false;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) return false;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_S16SYS;
  want.channels = Uint8(channels_);
  want.samples = kDeviceFrames;
  want.callback = callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  bufferFrames_ = have.samples;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void BassOutput::close() {
  quint32 device = 0;
  {
    std::lock_guard lock(mutex_);
    device = device_;
    device_ = 0;
  }
  if (device == 0) return;
  SDL_CloseAudioDevice(device);  // waits for a running callback
  std::lock_guard lock(mutex_);
  for (auto &entry : voices_) SDL_FreeAudioStream(entry.second.converter);
  voices_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void BassOutput::callback(void *self, quint8 *stream, int length) {
  static_cast<BassOutput *>(self)->mix(stream, length);
}

void BassOutput::mix(quint8 *stream, int length) {
  std::lock_guard lock(mutex_);
  const size_t samples = size_t(length) / sizeof(qint16);
  accumulator_.assign(samples, 0);
  voiceBuffer_.resize(samples);
  for (auto &entry : voices_) {
    Voice &voice = entry.second;
    if (voice.state != State::Playing) continue;
    std::lock_guard channelLock(voice.channel->mutex());
    pull(voice, length);
    const int got = std::max(0, SDL_AudioStreamGet(voice.converter, voiceBuffer_.data(), length));
    for (size_t i = 0; i < size_t(got) / sizeof(qint16); ++i) accumulator_[i] += voiceBuffer_[i];
    // What this callback gave the device is heard over the next period; a held
    // stop or the end may leave it short.
    const double deviceFrames = got / double(channels_ * sizeof(qint16));
    const double perDeviceFrame =
        double(voice.channel->rate()) / rate_ * voice.channel->tempoFactor();
    voice.heard = std::max(0.0, double(voice.channel->positionFrames()) -
                                    queuedSourceFrames(voice) - deviceFrames * perDeviceFrame);
    voice.heardSpan = deviceFrames / rate_;
    voice.framesPerSecond = voice.channel->rate() * voice.channel->tempoFactor();
    voice.clockRuns = true;
    voice.at = std::chrono::steady_clock::now();
    if (voice.drained && SDL_AudioStreamAvailable(voice.converter) == 0) {
      voice.state = State::Stopped;
      voice.heard = double(voice.channel->positionFrames());
    }
  }
  auto *out = reinterpret_cast<qint16 *>(stream);
  const float gain = WaveOutMixer::Gain();
  for (size_t i = 0; i < samples; ++i)
    out[i] = qint16(std::clamp(int(std::lround(accumulator_[i] * gain)), -32768, 32767));
}

void BassOutput::pull(Voice &voice, int bytes) {
  BassChannel &channel = *voice.channel;
  pullBuffer_.resize(size_t(kPullFrames * channel.channels()));
  while (!voice.drained && !channel.holding() &&
         SDL_AudioStreamAvailable(voice.converter) < bytes) {
    const qint64 got = channel.readFrames(pullBuffer_.data(), kPullFrames);
    if (got > 0)
      SDL_AudioStreamPut(voice.converter, pullBuffer_.data(), int(got * channel.bytesPerFrame()));
    if (got < kPullFrames) {
      // Held at a stop, the sound up to it still plays out of the converter.
      voice.drained = !channel.holding();
      SDL_AudioStreamFlush(voice.converter);
    }
  }
}

double BassOutput::queuedSourceFrames(const Voice &voice) const {
  const double deviceFrames =
      SDL_AudioStreamAvailable(voice.converter) / double(channels_ * sizeof(qint16));
  return deviceFrames * voice.channel->rate() / rate_ * voice.channel->tempoFactor();
}

double BassOutput::heardNow(const Voice &voice) const {
  if (voice.state != State::Playing || !voice.clockRuns) return voice.heard;
  const double elapsed =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - voice.at).count();
  return voice.heard + std::min(elapsed, voice.heardSpan) * voice.framesPerSecond;
}

BassOutput::Voice *BassOutput::find(BassChannel *channel) {
  const auto it = voices_.find(channel);
  return it == voices_.end() ? nullptr : &it->second;
}

bool BassOutput::play(const std::shared_ptr<BassChannel> &channel, bool restart) {
  std::lock_guard lock(mutex_);
  if (device_ == 0 || channel->decodeOnly()) return false;
  Voice *voice = find(channel.get());
  if (!voice) {
    _SDL_AudioStream *converter =
        SDL_NewAudioStream(AUDIO_S16SYS, Uint8(channel->channels()), channel->rate(), AUDIO_S16SYS,
                           Uint8(channels_), rate_);
    if (!converter) return false;
    voice = &voices_[channel.get()];
    voice->channel = channel;
    voice->converter = converter;
    std::lock_guard channelLock(channel->mutex());
    voice->heard = double(channel->positionFrames());
  }
  if (restart && !seekFrames(channel.get(), 0)) return false;
  {
    std::lock_guard channelLock(channel->mutex());
    channel->releaseStopHold();  // playing on past a held stop
  }
  if (voice->state != State::Playing) voice->clockRuns = false;
  voice->state = State::Playing;
  return true;
}

bool BassOutput::pause(BassChannel *channel) {
  std::lock_guard lock(mutex_);
  Voice *voice = find(channel);
  if (!voice || voice->state != State::Playing) return false;
  voice->heard = heardNow(*voice);
  voice->state = State::Paused;
  return true;
}

bool BassOutput::stop(BassChannel *channel) {
  std::lock_guard lock(mutex_);
  Voice *voice = find(channel);
  if (!voice) return false;
  const double heard = heardNow(*voice);
  voice->state = State::Stopped;
  // What the converter holds is dropped, so the channel continues from what was heard.
  seekFrames(channel, std::llround(heard));
  return true;
}

void BassOutput::remove(BassChannel *channel) {
  std::lock_guard lock(mutex_);
  Voice *voice = find(channel);
  if (!voice) return;
  SDL_FreeAudioStream(voice->converter);
  voices_.erase(channel);
}

quint32 BassOutput::activity(BassChannel *channel) {
  std::lock_guard lock(mutex_);
  Voice *voice = find(channel);
  if (!voice) return BASS_ACTIVE_STOPPED;
  switch (voice->state) {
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
  std::lock_guard lock(mutex_);
  if (Voice *voice = find(channel)) return std::llround(std::floor(heardNow(*voice)));
  std::lock_guard channelLock(channel->mutex());
  return channel->positionFrames();
}

bool BassOutput::seekFrames(BassChannel *channel, qint64 frame) {
  std::lock_guard lock(mutex_);
  std::lock_guard channelLock(channel->mutex());
  if (!channel->seekFrames(frame)) return false;
  if (Voice *voice = find(channel)) {
    SDL_AudioStreamClear(voice->converter);
    voice->drained = false;
    voice->heard = double(frame);
    voice->clockRuns = false;
  }
  return true;
}
