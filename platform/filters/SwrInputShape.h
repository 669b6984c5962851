#pragma once

extern "C" {
#include <libavutil/channel_layout.h>
}

struct AVFrame;

// The frame shape (channel layout, sample format, rate) a resampler was set up
// for. A damaged or spliced stream can change shape between frames, and a
// resampler fed a frame of another shape reads channel planes that are not
// there, so its owner rebuilds it when Matches() fails.
class SwrInputShape {
 public:
  SwrInputShape() = default;
  SwrInputShape(const SwrInputShape &) = delete;
  SwrInputShape &operator=(const SwrInputShape &) = delete;
  ~SwrInputShape();

  bool Matches(const AVFrame &frame) const;
  void Remember(const AVFrame &frame);

 private:
  AVChannelLayout layout_{};
  int format_ = -1;
  int rate_ = 0;
};
