#include "platform/bass/BassTempoStream.h"

#include "platform/filters/TempoStops.h"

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
    // One channel more: the source frames' numbers (TempoStops).
    stream->touch_->setChannels(uint(stream->channels() + 1));
    TempoStops::Configure(*stream->touch_);
    stream->touch_->setSampleRate(uint(stream->rate()));
  } catch (const std::exception &) {
    return nullptr;
  }
  stream->fade_.setup(stream->channels(), size_t(stream->rate()) * BASS_STOPHOLD_FADE_MS / 1000);
  std::lock_guard lock(stream->source_->mutex());
  stream->startFrame_ = stream->fedFrame_ = stream->source_->positionFrames();
  stream->position_ = double(stream->startFrame_);
  return stream;
}

qint64 BassTempoStream::lengthFrames() const {
  std::lock_guard lock(source_->mutex());
  return source_->lengthFrames();
}

qint64 BassTempoStream::positionFrames() const {
  // The stop is reached once its fade is out too: a pause there cuts nothing.
  if (hold_ == Hold::Fading) return holdFrame_ - 1;
  // Once all is out (the end, or the stop) nothing leads any more.
  if (hold_ == Hold::Held || (sourceDone_ && touch_->numSamples() == 0))
    return qint64(std::floor(position_));
  double heard = std::min(position_ + leadFrames_, double(fedFrame_));
  // The stop is reached only when the sound up to it is out, lead or not.
  if (hold_ == Hold::Cut) heard = std::min(heard, double(holdFrame_ - 1));
  return qint64(std::floor(std::max(heard, double(startFrame_))));
}

qint64 BassTempoStream::filePosition(quint32 mode) const {
  std::lock_guard lock(source_->mutex());
  return source_->filePosition(mode);
}

bool BassTempoStream::seekFrames(qint64 frame) {
  std::lock_guard lock(source_->mutex());
  if (!source_->seekFrames(frame)) return false;
  touch_->clear();
  position_ = double(frame);
  startFrame_ = fedFrame_ = frame;
  sourceDone_ = false;
  // The stop stays, for a stream that reaches it from before.
  hold_ = holdFrame_ >= 0 && frame < holdFrame_ ? Hold::Armed : Hold::None;
  fedRecently_.clear();
  tail_.clear();
  tailAt_ = 0;
  ending_ = false;
  fade_.clear();
  rearmEnd();
  return true;
}

bool BassTempoStream::setTempoPercent(float percent) {
  if (!(percent >= kMinPercent && percent <= kMaxPercent)) return false;
  const bool wasPassing = percent_ == 0;
  percent_ = percent;
  touch_->setTempo(tempoFactor());
  leadFrames_ = percent_ == 0 ? 0 : TempoStops::LeadFrames(*touch_);
  // Switching between pass-through and processing: what SoundTouch holds would
  // be lost or doubled, so continue from the position reached.
  if (wasPassing != (percent_ == 0)) seekFrames(positionFrames());
  return true;
}

bool BassTempoStream::tempoPercent(float *percent) const {
  *percent = float(percent_);
  return true;
}

bool BassTempoStream::setStopHold(qint64 frame) {
  std::lock_guard lock(source_->mutex());
  const bool reached = hold_ == Hold::Cut || hold_ == Hold::Fading || hold_ == Hold::Held;
  if (reached && (frame < 0 || frame > holdFrame_)) {
    release();
  } else if (reached) {
    return true;  // held at the earlier stop
  }
  holdFrame_ = frame;
  hold_ = frame >= 0 && fedFrame_ < frame ? Hold::Armed : Hold::None;
  return true;
}

void BassTempoStream::releaseStopHold() {
  std::lock_guard lock(source_->mutex());
  if (hold_ == Hold::Cut || hold_ == Hold::Fading || hold_ == Hold::Held) release();
}

// What SoundTouch holds stands for sound before the stop (or the padding):
// the stream goes on from the stop, afresh.
void BassTempoStream::release() {
  touch_->clear();
  tail_.clear();
  tailAt_ = 0;
  position_ = double(holdFrame_);
  holdFrame_ = -1;
  hold_ = Hold::None;
  fade_.startFadeIn();
}

qint64 BassTempoStream::outputTo(qint64 frame) const {
  if (percent_ == 0) return frame - fedFrame_;
  return std::max<qint64>(0, std::llround((double(frame) - position_) / tempoFactor()));
}

qint64 BassTempoStream::read(qint16 *out, qint64 frames) {
  std::lock_guard lock(source_->mutex());
  qint64 done = 0;
  if (hold_ != Hold::Fading && hold_ != Hold::Held) {
    done = soundUpToStop(out, frames);
    fade_.fadeIn(out, size_t(done));
    fade_.remember(out, size_t(done));
    // The sound up to the stop is out.
    if (hold_ == Hold::Cut && stopReached(done < frames)) {
      hold_ = Hold::Fading;
      position_ = double(holdFrame_);
      touch_->clear();
      fade_.start();
    }
  }
  if (hold_ == Hold::Fading) {
    done += qint64(fade_.take(out + done * channels(), size_t(frames - done)));
    if (!fade_.fading()) hold_ = Hold::Held;
  }
  return done;
}

qint64 BassTempoStream::soundUpToStop(qint16 *out, qint64 frames) {
  if (percent_ == 0) {
    const qint64 got = readSource(out, frames);
    position_ = double(fedFrame_);
    return got;
  }
  const double length = double(source_->lengthFrames());
  qint64 done = 0;
  while (done < frames) {
    if (hold_ == Hold::Cut || ending_) {
      done += fromTail(out + done * channels(), frames - done);
      break;
    }
    const qint64 got = receive(out + done * channels(), frames - done);
    done += got;
    position_ = std::min(position_ + double(got) * tempoFactor(), length);
    if (got == 0 && !feed()) break;
  }
  return done;
}

bool BassTempoStream::stopReached(bool shortOfFrames) const {
  if (percent_ == 0) return outputTo(holdFrame_) == 0 || shortOfFrames;
  return tailAt_ * channels() >= qint64(tail_.size());
}

// The sound up to a stop or the end, made once the source is fed up to it:
// what SoundTouch plays of it to the last frame (TempoStops::SoundToStop).
void BassTempoStream::makeTail(qint64 end) {
  const double lastNumber = double(end - 1 - startFrame_);
  tail_ =
      TempoStops::SoundToStop(*touch_, fedRecently_, channels(), lastNumber, uint(outputTo(end)));
  tailAt_ = 0;
  tailLast_ = double(ending_ ? end : end - 1);
  touch_->clear();
}

qint64 BassTempoStream::fromTail(qint16 *out, qint64 frames) {
  const qint64 n = std::min(frames, qint64(tail_.size()) / channels() - tailAt_);
  std::copy_n(tail_.begin() + std::ptrdiff_t(tailAt_ * channels()), n * channels(), out);
  tailAt_ += n;
  position_ = std::min(position_ + double(n) * tempoFactor(), tailLast_);
  // All of the source is out: the stream stands at its end, however long
  // SoundTouch took to play its last frame.
  if (ending_ && tailAt_ * channels() >= qint64(tail_.size())) position_ = tailLast_;
  return n;
}

qint64 BassTempoStream::receive(qint16 *out, qint64 frames) {
  return qint64(TempoStops::ReceiveNumbered(*touch_, out, size_t(frames), channels(), samples_));
}

bool BassTempoStream::feed() {
  if (sourceDone_) return false;
  pcm_.resize(size_t(kFeedFrames * channels()));
  const qint64 got = readSource(pcm_.data(), kFeedFrames);
  if (got > 0) {
    TempoStops::PutNumbered(*touch_, pcm_.data(), size_t(got), channels(),
                            double(fedFrame_ - got - startFrame_), 1, samples_);
  }
  if (hold_ == Hold::Cut) {
    makeTail(holdFrame_);
  } else if (got == 0) {
    ending_ = true;
    makeTail(fedFrame_);
    sourceDone_ = true;
  }
  return true;
}

qint64 BassTempoStream::readSource(qint16 *out, qint64 frames) {
  if (hold_ == Hold::Armed) frames = std::min(frames, holdFrame_ - fedFrame_);
  const qint64 got = frames > 0 ? source_->readFrames(out, frames) : 0;
  TempoStops::KeepRecent(fedRecently_, out, size_t(got), channels());
  fedFrame_ += got;
  if (hold_ == Hold::Armed && fedFrame_ >= holdFrame_) hold_ = Hold::Cut;
  return got;
}
