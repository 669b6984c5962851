#include "audio_analysis/wave/TwaveVolumeFrame.h"

#include <algorithm>

void TwaveVolumeFrame::Reset() {
  MaxEnergy = 1;
  MaxZcr = 1;
  LastFrame = -1;
  Energy.assign(std::max(FrameCount, 0), 0);
  Zcr.assign(std::max(FrameCount, 0), 0);
  energySum_ = 0;
  zcrCount_ = 0;
  prevDiff_ = 1;
  posInFrame_ = 0;
}

int TwaveVolumeFrame::AddSamples(const char *data, qint64 size) {
  if (Stride <= 0 || ByteIndex < 0 || ByteIndex >= Stride || FrameSize <= 0) return 0;
  const auto *sampled = reinterpret_cast<const uchar *>(data) + ByteIndex;
  qint64 left = size / Stride;
  while (left > 0) {
    const qint64 run = std::min<qint64>(left, FrameSize - posInFrame_);
    addRun(sampled, run);
    sampled += run * Stride;
    left -= run;
    posInFrame_ += static_cast<qint32>(run);
    if (posInFrame_ == FrameSize) closeFrame();
  }
  pump_.Tick();
  return 0;
}

// Samples that all fall inside the open frame.
void TwaveVolumeFrame::addRun(const uchar *first, qint64 count) {
  qint64 sum = energySum_;
  qint32 crossings = zcrCount_;
  qint32 prev = prevDiff_;
  const bool wide = Offset == 128 && ByteIndex > 0;
  for (qint64 i = 0; i < count; ++i) {
    const uchar *at = first + i * Stride;
    const qint32 b = static_cast<uchar>(*at + Offset);
    const qint32 d = b - Reference;
    if (d * prev < 0) ++crossings;
    prev = d;
    // The energy weighs the whole sample against the true zero line, in
    // 1/256 steps of the sampled byte: the high byte alone reads faint noise
    // as 0 or -1 whatever its level, so quiet frames would all sum to about
    // half the frame size and scatter around any silence level.
    const qint64 v = wide ? qint64(qint16(quint16(at[0]) << 8 | at[-1])) : qint64(b - 128) * 256;
    sum += v * v;
  }
  energySum_ = sum;
  zcrCount_ = crossings;
  prevDiff_ = prev;
}

void TwaveVolumeFrame::closeFrame() {
  ++LastFrame;
  if (LastFrame >= static_cast<qint64>(Energy.size())) {
    // The stream runs longer than its announced duration: keep the frame.
    Energy.push_back(0);
    Zcr.push_back(0);
  }
  // The sum of squared byte steps, rounded: a full-scale frame fits in 32 bits.
  Energy[LastFrame] = static_cast<qint32>((energySum_ + kHalfStep) >> kStepBits);
  Zcr[LastFrame] = zcrCount_;
  MaxEnergy = std::max(MaxEnergy, Energy[LastFrame]);
  MaxZcr = std::max(MaxZcr, zcrCount_);
  energySum_ = 0;
  zcrCount_ = 0;
  posInFrame_ = 0;
}
