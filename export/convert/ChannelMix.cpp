#include "export/convert/ChannelMix.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <numeric>

namespace {

constexpr int kStretchSeconds = 10;
constexpr int kMeasuresPerSecond = 40;
constexpr int kStride = 4;  // stereo sample frames measured: one in this many
// How much more a mix must stand out than the one taken before it is taken
// instead (4.5 dB). The mean of a voice in one channel halves it: where the
// other channel holds a room of its own, the mean halves the room's noise too,
// and the channel alone stands out twice as much (3 dB), which keeps the mean;
// where the room is alike in both channels (a hum, a room heard through both
// inputs), the mean keeps all of the room and the channel stands out four
// times as much (6 dB), which takes the channel. The two lie 3 dB apart, and
// a stretch's reading strays by a fraction of a dB.
constexpr double kClearly = 2.8284271247461903;  // the square root of 8
// The share of the channels' own energy their mean keeps over a stretch is 1
// where they hold the same sound, a half where they hold unrelated sounds and
// 0 where each cancels the other. Under this share the channels cancel most
// of their sound (a film or voice whose channel is wired with its polarity
// inverted): the mean, whatever it keeps, has lost it, and the difference
// holds it. Over 1 less it they hold most of their sound in phase (the
// centre of a film or song): the difference has lost it, whatever side
// sounds it keeps. Between the two, a mix in use stays usable.
constexpr double kCancelled = 0.25;
// A measured frame this far under the stretch's loud ones is taken as that
// low, so stretches of digital silence compare as equal whatever their scale.
constexpr double kDeepest = 1e-6;

// The mean of the channels of each of `frames` 16-bit sample frames; a
// channel count known to the compiler (stereo, the common case) lets it mix
// several frames at once, where a count known only at run time divides each.
template <int Channels>
void mixWide(const uchar *in, qint64 frames, int channels, uchar *to) {
  const int n = Channels > 0 ? Channels : channels;
  for (qint64 f = 0; f < frames; ++f, in += 2 * n) {
    qint32 sum = 0;
    for (int c = 0; c < n; ++c) sum += qFromLittleEndian<qint16>(in + 2 * c);
    qToLittleEndian(qint16(sum / n), to + 2 * f);
  }
}

void mixMean(const uchar *in, qint64 frames, int channels, int bits, uchar *to) {
  if (bits == 16) {
    if (channels == 2)
      mixWide<2>(in, frames, channels, to);
    else
      mixWide<0>(in, frames, channels, to);
    return;
  }
  for (qint64 f = 0; f < frames; ++f, in += channels) {
    qint32 sum = 0;
    for (int c = 0; c < channels; ++c) sum += in[c];
    to[f] = uchar(sum / channels);
  }
}

// Channel `only` of each of `frames` sample frames.
void takeChannel(const uchar *in, qint64 frames, int channels, int width, int only, uchar *to) {
  for (qint64 f = 0; f < frames; ++f)
    std::memcpy(to + f * width, in + (f * channels + only) * width, size_t(width));
}

// Half the first channel less the second, of stereo sample frames: the
// voice of a channel pair whose polarities differ, its noise halved.
void mixDifference(const uchar *in, qint64 frames, int bits, uchar *to) {
  if (bits == 16) {
    for (qint64 f = 0; f < frames; ++f, in += 4)
      qToLittleEndian(
          qint16((qFromLittleEndian<qint16>(in) - qFromLittleEndian<qint16>(in + 2)) / 2),
          to + 2 * f);
    return;
  }
  for (qint64 f = 0; f < frames; ++f, in += 2) to[f] = uchar((in[0] - in[1]) / 2 + 128);
}

// Sample `c` of the frame at `in`, about zero.
int sampleAt(const uchar *in, int c, int bits) {
  return bits == 16 ? qFromLittleEndian<qint16>(in + 2 * c) : int(in[c]) - 128;
}

// How far a mix's loud moments stand over its quiet ones in a stretch: the
// ratio of the 90th to the 10th percentile of its measured frames' energy,
// of the frames it sounds in (over `silence`). A channel whose sound comes
// and goes with silence between (a film's low frequencies or surrounds
// sounding now and then) would otherwise stand out from that silence far
// more than a voice does from its room.
double standOut(std::vector<double> energies, double silence) {
  std::erase_if(energies, [&](double e) { return e <= silence; });
  if (energies.empty()) return 1;
  const auto at = [&](size_t k) {
    std::nth_element(energies.begin(), energies.begin() + qsizetype(k), energies.end());
    return energies[k];
  };
  const double loud = at(energies.size() * 9 / 10);
  const double quiet = std::max(at(energies.size() / 10), loud * kDeepest);
  return (loud + 1) / (quiet + 1);
}

}  // namespace

qint64 ChannelMix::StretchFrames(int rate) { return qint64(std::max(rate, 1)) * kStretchSeconds; }

void ChannelMix::Setup(int channels, int bits, int rate, int only) {
  channels_ = std::max(channels, 1);
  bits_ = bits;
  only_ = only;
  stretchFrames_ = StretchFrames(rate);
  measureFrames_ = std::max(rate / kMeasuresPerSecond, 64);
  // A measured frame of samples that reach one unit of 16 bits at most (a
  // dither, under -90 dBFS) is silent; of 8 bits, only digital silence.
  const qint64 summed = channels_ == 2 && bits_ == 16 ? measureFrames_ / kStride : measureFrames_;
  silence_ = bits_ == 16 ? double(summed) : 0;
  clear();
}

void ChannelMix::clear() {
  held_.clear();
  heldFrames_ = 0;
  inMeasure_ = 0;
  chosen_ = {};
  decided_ = false;
  sums_.assign(size_t(mixes().size()), 0);
  energies_.assign(sums_.size(), {});
}

QList<ChannelMix::Mix> ChannelMix::mixes() const {
  QList<Mix> all{{Kind::Mean, 0}};
  for (int c = 0; c < channels_; ++c) all.append({Kind::Channel, c});
  if (channels_ == 2) all.append({Kind::Difference, 0});
  return all;
}

void ChannelMix::Add(const uchar *in, qint64 frames, QByteArray &out) {
  if (only_ >= 0) {
    append(in, frames, {Kind::Channel, only_}, out);
    return;
  }
  const int align = channels_ * bits_ / 8;
  while (frames > 0) {
    const qint64 take = std::min(frames, stretchFrames_ - heldFrames_);
    measure(in, take);
    held_.append(reinterpret_cast<const char *>(in), take * align);
    heldFrames_ += take;
    in += take * align;
    frames -= take;
    if (heldFrames_ == stretchFrames_) {
      decide();
      release(out);
    }
  }
}

void ChannelMix::Finish(QByteArray &out) {
  if (only_ < 0 && heldFrames_ > 0) {
    if (inMeasure_ > 0) endMeasureFrame();
    // A short end is too little to change the mix on, unless the whole sound
    // is that short.
    if (heldFrames_ >= stretchFrames_ / 4 || !decided_) decide();
  }
  release(out);
}

void ChannelMix::measure(const uchar *in, qint64 frames) {
  const int align = channels_ * bits_ / 8;
  while (frames > 0) {
    const qint64 take = std::min(frames, measureFrames_ - inMeasure_);
    if (channels_ == 2 && bits_ == 16)
      addStereo(in, take);
    else
      addAny(in, take);
    in += take * align;
    frames -= take;
    inMeasure_ += take;
    if (inMeasure_ == measureFrames_) endMeasureFrame();
  }
}

void ChannelMix::addStereo(const uchar *in, qint64 frames) {
  // The mean's and the difference's energies follow from the channels'
  // products: three sums in integers where four squares would be taken. A
  // quarter of the sample frames tells a measured frame's energy as well as
  // all of them do, at a quarter of the cost over an hour's lesson.
  qint64 ll = 0, rr = 0, lr = 0;
  for (qint64 f = (kStride - inMeasure_ % kStride) % kStride; f < frames; f += kStride) {
    const qint64 left = qFromLittleEndian<qint16>(in + 4 * f);
    const qint64 right = qFromLittleEndian<qint16>(in + 4 * f + 2);
    ll += left * left;
    rr += right * right;
    lr += left * right;
  }
  sums_[0] += double(ll + 2 * lr + rr) / 4;
  sums_[1] += double(ll);
  sums_[2] += double(rr);
  sums_[3] += double(ll - 2 * lr + rr) / 4;
}

void ChannelMix::addAny(const uchar *in, qint64 frames) {
  const int align = channels_ * bits_ / 8;
  for (qint64 f = 0; f < frames; ++f, in += align) {
    double sum = 0;
    for (int c = 0; c < channels_; ++c) {
      const double v = sampleAt(in, c, bits_);
      sum += v;
      sums_[size_t(1 + c)] += v * v;
    }
    const double mean = sum / channels_;
    sums_[0] += mean * mean;
    if (channels_ == 2) {
      const double half = (sampleAt(in, 0, bits_) - sampleAt(in, 1, bits_)) / 2;
      sums_[3] += half * half;
    }
  }
}

void ChannelMix::endMeasureFrame() {
  for (size_t m = 0; m < sums_.size(); ++m) {
    energies_[m].push_back(sums_[m]);
    sums_[m] = 0;
  }
  inMeasure_ = 0;
}

void ChannelMix::decide() {
  const QList<Mix> all = mixes();
  std::vector<double> standing(size_t(all.size()));
  for (size_t m = 0; m < standing.size(); ++m) standing[m] = standOut(energies_[m], silence_);
  if (channels_ == 2) setAsideLostMix(standing);
  const size_t best = size_t(std::max_element(standing.begin(), standing.end()) - standing.begin());
  const size_t now = size_t(all.indexOf(chosen_));
  if (standing[best] > kClearly * standing[now]) chosen_ = all[qsizetype(best)];
  decided_ = true;
}

void ChannelMix::setAsideLostMix(std::vector<double> &standing) {
  const double kept = meanKeeps();
  const Mix mean{Kind::Mean, 0}, difference{Kind::Difference, 0};
  // Neither is taken where it has lost the sound, and in use it gives way to
  // the other, which holds it; a channel alone is taken over that only where
  // it stands out clearly more, as always.
  if (kept < kCancelled) {
    standing[0] = 0;
    if (chosen_ == mean) chosen_ = difference;
  } else if (kept > 1 - kCancelled || chosen_ != difference) {
    standing[3] = 0;
    if (chosen_ == difference) chosen_ = mean;
  }
}

double ChannelMix::meanKeeps() const {
  const auto total = [](const std::vector<double> &e) {
    return std::accumulate(e.begin(), e.end(), 0.0);
  };
  const double own = (total(energies_[1]) + total(energies_[2])) / 2;
  return own > 0 ? total(energies_[0]) / own : 0.5;
}

void ChannelMix::release(QByteArray &out) {
  append(reinterpret_cast<const uchar *>(held_.constData()), heldFrames_, chosen_, out);
  held_.resize(0);  // keeps its room for the next stretch
  heldFrames_ = 0;
  for (std::vector<double> &e : energies_) e.clear();
}

void ChannelMix::append(const uchar *in, qint64 frames, Mix mix, QByteArray &out) const {
  const qsizetype start = out.size();
  const int width = bits_ / 8;
  out.resize(start + frames * width);
  auto *to = reinterpret_cast<uchar *>(out.data() + start);
  switch (mix.kind) {
    case Kind::Mean:
      mixMean(in, frames, channels_, bits_, to);
      break;
    case Kind::Channel:
      takeChannel(in, frames, channels_, width, mix.channel, to);
      break;
    case Kind::Difference:
      mixDifference(in, frames, bits_, to);
      break;
  }
}
