#include "audio_analysis/wave/TwaveVolumeFrame.h"

#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/RoomFloor.h"
#include "audio_analysis/wave/VoiceEvidence.h"

#include <QtEndian>

#include <algorithm>

void TwaveVolumeFrame::Reset() {
  MaxEnergy = 1;
  MaxZcr = 1;
  LastFrame = -1;
  Energy.assign(std::max(FrameCount, 0), 0);
  Zcr.assign(std::max(FrameCount, 0), 0);
  Steadiness.assign(std::max(FrameCount, 0), 0);
  Timbre.assign(qsizetype(std::max(FrameCount, 0)) * FrameTimbre::kWords, 0);
  bandEnergy_.assign(std::max(FrameCount, 0), {});
  bands_.Setup(SampleRate);
  zcrCount_ = 0;
  prevDiff_ = 1;
  posInFrame_ = 0;
}

void TwaveVolumeFrame::Finish() {
  // Frames announced but never filled are no room: they would lower the
  // room's level around the end of the sound.
  bandEnergy_.resize(ClosedFrames());
  Zcr.resize(ClosedFrames());
  Steadiness.resize(ClosedFrames());
  Timbre.resize(qsizetype(ClosedFrames()) * FrameTimbre::kWords);
  Energy = VoiceEvidence(bandEnergy_, FloorBlockFrames(SampleRate, FrameSize));
  MaxEnergy = std::max(1, Energy.empty() ? 1 : *std::max_element(Energy.begin(), Energy.end()));
}

void TwaveVolumeFrame::WarmUp(const char *data, qint64 size) {
  AddSamples(data, size);
  const qint32 frames = std::max(FrameCount, 0);
  Energy.assign(frames, 0);
  Zcr.assign(frames, 0);
  Steadiness.assign(frames, 0);
  Timbre.assign(qsizetype(frames) * FrameTimbre::kWords, 0);
  bandEnergy_.assign(frames, {});
  LastFrame = -1;
  MaxZcr = 1;
}

void TwaveVolumeFrame::Append(TwaveVolumeFrame &&later) {
  const qint32 mine = ClosedFrames(), theirs = later.ClosedFrames();
  bandEnergy_.resize(mine);
  Zcr.resize(mine);
  Steadiness.resize(mine);
  bandEnergy_.insert(bandEnergy_.end(), later.bandEnergy_.begin(),
                     later.bandEnergy_.begin() + theirs);
  Zcr.insert(Zcr.end(), later.Zcr.begin(), later.Zcr.begin() + theirs);
  Steadiness.insert(Steadiness.end(), later.Steadiness.begin(), later.Steadiness.begin() + theirs);
  Timbre.resize(qsizetype(mine) * FrameTimbre::kWords);
  Timbre.insert(Timbre.end(), later.Timbre.begin(),
                later.Timbre.begin() + qsizetype(theirs) * FrameTimbre::kWords);
  Energy.resize(mine + theirs);
  LastFrame += theirs;
  MaxZcr = std::max(MaxZcr, later.MaxZcr);
  posInFrame_ = later.posInFrame_;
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

namespace {

// Samples summed in the inner loop of addWideRun: a fixed count, so that the
// compiler can run it on several samples at once.
constexpr int kChunk = 16;

qint32 wideSample(const uchar *low) { return qFromLittleEndian<qint16>(low); }

// Whether two distances lie on opposite sides of the reference, tested
// without a product, which the processor's baseline vector unit lacks.
qint32 crosses(qint32 a, qint32 b) { return ((a < 0) & (b > 0)) | ((a > 0) & (b < 0)); }

}  // namespace

// Samples that all fall inside the open frame.
void TwaveVolumeFrame::addRun(const uchar *first, qint64 count) {
  if (Offset == 128 && ByteIndex > 0) {
    // The voice bands take the whole sample: the high byte alone reads faint
    // noise as 0 or -1 whatever its level.
    if (Stride == 2) return addWideRun<2>(first - 1, count);
    if (Stride == 4) return addWideRun<4>(first - 1, count);
    return addWideRun<0>(first - 1, count);
  }
  qint32 crossings = zcrCount_;
  qint32 prev = prevDiff_;
  const auto sampled = [&](qint64 i) {
    return qint32(static_cast<uchar>(first[i * Stride] + Offset));
  };
  for (qint64 i = 0; i < count; ++i) {
    const qint32 d = sampled(i) - Reference;
    crossings += crosses(d, prev);
    prev = d;
  }
  zcrCount_ = crossings;
  bands_.AddRun([&](qint64 i) { return (sampled(i) - 128) * 256; }, count);
  prevDiff_ = prev;
}

// Each sample is compared with the one before it rather than with a running
// value, so the samples of a chunk do not wait on each other; the band's
// filters then take the run apart.
template <int Step>
void TwaveVolumeFrame::addWideRun(const uchar *low, qint64 count) {
  if (count <= 0) return;
  const qint64 stride = Step > 0 ? Step : Stride;
  const auto at = [&](qint64 i) { return wideSample(low + i * stride); };
  // The sampled (high) byte plus 128, less the reference.
  const qint32 toStep = 128 - Reference;
  const auto highStep = [&](qint32 sample) { return (sample >> 8) + toStep; };
  qint32 crossings = zcrCount_;
  crossings += crosses(highStep(at(0)), prevDiff_);
  qint64 i = 1;
  for (; i + kChunk <= count; i += kChunk) {
    qint32 chunkCrossings = 0;
    for (int k = 0; k < kChunk; ++k)
      chunkCrossings += crosses(highStep(at(i + k)), highStep(at(i + k - 1)));
    crossings += chunkCrossings;
  }
  for (; i < count; ++i) crossings += crosses(highStep(at(i)), highStep(at(i - 1)));
  zcrCount_ = crossings;
  prevDiff_ = highStep(at(count - 1));
  bands_.AddRun(at, count);
}

void TwaveVolumeFrame::closeFrame() {
  ++LastFrame;
  if (LastFrame >= static_cast<qint64>(Energy.size())) {
    // The stream runs longer than its announced duration: keep the frame.
    Energy.push_back(0);
    Zcr.push_back(0);
    Steadiness.push_back(0);
    Timbre.resize(Timbre.size() + FrameTimbre::kWords);
    bandEnergy_.push_back({});
  }
  bandEnergy_[LastFrame] = bands_.TakeEnergies();
  Steadiness[LastFrame] = bands_.TakeSteadiness();
  FrameTimbre::Powers timbre{};
  const auto &low = bands_.SteadinessBands();
  std::copy(low.begin(), low.end(), timbre.begin());
  timbre[FrameSteadiness::kBands] = bandEnergy_[LastFrame][0];
  timbre[FrameSteadiness::kBands + 1] = bands_.TakeAir();
  const auto words = FrameTimbre::Pack(timbre);
  std::copy(words.begin(), words.end(),
            Timbre.begin() + qsizetype(LastFrame) * FrameTimbre::kWords);
  Zcr[LastFrame] = zcrCount_;
  MaxZcr = std::max(MaxZcr, zcrCount_);
  zcrCount_ = 0;
  posInFrame_ = 0;
}
