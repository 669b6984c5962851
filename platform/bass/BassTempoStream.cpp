#include "platform/bass/BassTempoStream.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr qint64 kFeedFrames = 2048;
constexpr float kMinPercent = -95;
constexpr float kMaxPercent = 5000;

}  // namespace

BassTempoStream::BassTempoStream(std::shared_ptr<BassChannel> source, quint32 flags)
    : BassChannel(source->rate(), source->channels(), flags),
      source_(std::move(source)),
      touch_(std::make_unique<soundtouch::SoundTouch>()) {}

BassTempoStream::~BassTempoStream() = default;

std::unique_ptr<BassTempoStream> BassTempoStream::create(std::shared_ptr<BassChannel> source,
                                                         quint32 flags) {
  if (!source || !source->decodeOnly()) return nullptr;
  std::unique_ptr<BassTempoStream> stream(new BassTempoStream(std::move(source), flags));
  try {
    stream->touch_->setChannels(uint(stream->channels()));
    stream->touch_->setSampleRate(uint(stream->rate()));
  } catch (const std::exception &) {
    return nullptr;
  }
  std::lock_guard lock(stream->source_->mutex());
  stream->position_ = double(stream->source_->positionFrames());
  return stream;
}

qint64 BassTempoStream::lengthFrames() const {
  std::lock_guard lock(source_->mutex());
  return source_->lengthFrames();
}

qint64 BassTempoStream::positionFrames() const { return qint64(std::floor(position_)); }

qint64 BassTempoStream::filePosition(quint32 mode) const {
  std::lock_guard lock(source_->mutex());
  return source_->filePosition(mode);
}

bool BassTempoStream::seekFrames(qint64 frame) {
  std::lock_guard lock(source_->mutex());
  if (!source_->seekFrames(frame)) return false;
  touch_->clear();
  position_ = double(frame);
  sourceDone_ = false;
  rearmEnd();
  return true;
}

bool BassTempoStream::setTempoPercent(float percent) {
  if (!(percent >= kMinPercent && percent <= kMaxPercent)) return false;
  const bool wasPassing = percent_ == 0;
  percent_ = percent;
  touch_->setTempo(tempoFactor());
  // Switching between pass-through and processing: what SoundTouch holds would
  // be lost or doubled, so continue from the position reached.
  if (wasPassing != (percent_ == 0)) seekFrames(positionFrames());
  return true;
}

bool BassTempoStream::tempoPercent(float *percent) const {
  *percent = float(percent_);
  return true;
}

qint64 BassTempoStream::read(qint16 *out, qint64 frames) {
  std::lock_guard lock(source_->mutex());
  if (percent_ == 0) {
    const qint64 got = source_->readFrames(out, frames);
    position_ = double(source_->positionFrames());
    return got;
  }
  // Output past the source's end would be SoundTouch's flush padding.
  const double left = double(source_->lengthFrames()) - position_;
  frames = std::min(frames, qint64(std::ceil(std::max(0.0, left) / tempoFactor())));
  qint64 done = 0;
  while (done < frames) {
    const qint64 got = receive(out + done * channels(), frames - done);
    done += got;
    if (got == 0 && !feed()) break;
  }
  position_ = std::min(position_ + double(done) * tempoFactor(), double(source_->lengthFrames()));
  return done;
}

qint64 BassTempoStream::receive(qint16 *out, qint64 frames) {
  samples_.resize(size_t(frames * channels()));
  const qint64 got = touch_->receiveSamples(samples_.data(), uint(frames));
  for (qint64 i = 0; i < got * channels(); ++i)
    out[i] = qint16(std::clamp(std::lround(samples_[size_t(i)] * 32768.0f), -32768L, 32767L));
  return got;
}

bool BassTempoStream::feed() {
  if (sourceDone_) return false;
  pcm_.resize(size_t(kFeedFrames * channels()));
  const qint64 got = source_->readFrames(pcm_.data(), kFeedFrames);
  if (got == 0) {
    touch_->flush();
    sourceDone_ = true;
    return true;
  }
  samples_.resize(size_t(got * channels()));
  for (qint64 i = 0; i < got * channels(); ++i) samples_[size_t(i)] = pcm_[size_t(i)] / 32768.0f;
  touch_->putSamples(samples_.data(), uint(got));
  return true;
}
