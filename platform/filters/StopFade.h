#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

// The sound that ends at a held stop: the last frames heard before it, played
// backwards while fading to silence, so that the end does not click and
// nothing past the stop is heard. Frames are interleaved 16-bit samples.
// Shared by the audio renderer and the audio-stream library's tempo stream.
class StopFade {
 public:
  void setup(int channels, size_t frames) {
    channels_ = size_t(std::max(1, channels));
    recent_.assign(frames * channels_, 0);
    clear();
  }
  void clear() {
    std::fill(recent_.begin(), recent_.end(), int16_t(0));
    left_ = 0;
    fadeIn_ = 0;
  }
  size_t frames() const { return recent_.size() / channels_; }

  // Notes frames just heard (before any fade).
  void remember(const int16_t *pcm, size_t frames) {
    const size_t keep = recent_.size();
    const size_t n = std::min(frames * channels_, keep);
    if (n < keep) std::move(recent_.begin() + std::ptrdiff_t(n), recent_.end(), recent_.begin());
    std::copy(pcm + (frames * channels_ - n), pcm + frames * channels_,
              recent_.end() - std::ptrdiff_t(n));
  }
  // The stop is reached: the fade is what plays next.
  void start() {
    left_ = frames();
    fadeIn_ = 0;
  }
  bool fading() const { return left_ > 0; }
  // Writes up to `frames` frames of the fade; the number written.
  size_t take(int16_t *out, size_t frames) {
    const size_t n = std::min(frames, left_);
    const double steps = double(this->frames() + 1);
    for (size_t i = 0; i < n; ++i, --left_) {
      const double gain = double(left_) / steps;
      const int16_t *from = &recent_[(left_ - 1) * channels_];
      for (size_t c = 0; c < channels_; ++c)
        out[i * channels_ + c] = int16_t(std::lround(from[c] * gain));
    }
    return n;
  }
  // Playing on: the frames that follow rise from silence.
  void startFadeIn() {
    left_ = 0;
    fadeIn_ = frames();
  }
  void fadeIn(int16_t *pcm, size_t frames) {
    const double steps = double(this->frames() + 1);
    for (size_t i = 0; i < frames && fadeIn_ > 0; ++i, --fadeIn_) {
      const double gain = 1.0 - double(fadeIn_) / steps;
      for (size_t c = 0; c < channels_; ++c)
        pcm[i * channels_ + c] = int16_t(std::lround(pcm[i * channels_ + c] * gain));
    }
  }

 private:
  size_t channels_ = 1;
  std::vector<int16_t> recent_;
  size_t left_ = 0;
  size_t fadeIn_ = 0;
};
