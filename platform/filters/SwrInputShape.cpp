/*
 * Keeps its own copy of a frame's shape to compare later frames with; until Remember() runs, the
 * format is -1, which no valid frame has.
 */
#include "platform/filters/SwrInputShape.h"

extern "C" {
#include <libavutil/frame.h>
}

SwrInputShape::~SwrInputShape() { av_channel_layout_uninit(&layout_); }

bool SwrInputShape::Matches(const AVFrame &frame) const {
  return frame.format == format_ && frame.sample_rate == rate_ &&
         av_channel_layout_compare(&frame.ch_layout, &layout_) == 0;
}

void SwrInputShape::Remember(const AVFrame &frame) {
  av_channel_layout_uninit(&layout_);
  // A failed copy leaves an empty layout, which differs from any real one, so the next Matches()
  // fails.
  if (av_channel_layout_copy(&layout_, &frame.ch_layout) < 0) layout_ = AVChannelLayout{};
  format_ = frame.format;
  rate_ = frame.sample_rate;
}
