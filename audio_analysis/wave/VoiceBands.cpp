#include "audio_analysis/wave/VoiceBands.h"

#include <cmath>

namespace {

// The first averaged rate stays above this, so the high band's top lies
// below its half.
constexpr qint32 kLowestAveragedRate = 10000;
// Band edges in Hz, high band first; each lower band runs at half the rate
// of the one above it, and the high band's upper half at the high band's.
constexpr double kEdges[VoiceBands::kBands][2] = {
    {1000, 4000}, {300, 1000}, {90, 300}, {2000, 4000}};

// How many samples of the averaged sound a band's sample stands for.
qint32 averagedPerBandSample(int band) { return band == VoiceBands::kUpperHalf ? 1 : 1 << band; }
// Second-order Butterworth edges: gentle, so they ring for a fraction of a
// millisecond only, and a sound that stops short does not reach into the
// next frame. What a gentle edge lets through of a hum or a hiss beside the
// band is the band's steady noise, which VoiceEvidence takes apart.
constexpr double kButterworthQ = 0.7071067812;
// An edge this close to half the rate is left out: the averaging already
// takes away what lies above it.
constexpr double kUsableShareOfHalf = 0.9;

struct Coefficients {
  double b0, b1, b2, a1, a2;
};

Coefficients highPass(double rate, double hz, double q) {
  const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

Coefficients lowPass(double rate, double hz, double q) {
  const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  const double a0 = 1 + alpha;
  return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

}  // namespace

void VoiceBands::Setup(qint32 sampleRate) {
  step_ = 1;
  while (step_ < 4 && sampleRate / (step_ * 2) >= kLowestAveragedRate) step_ *= 2;
  phase_ = 0;
  sum_ = 0;
  groupFirst_ = 0;
  air_ = 0;
  const double averagedRate = double(std::max(sampleRate, 1)) / step_;
  steadiness_.Setup(averagedRate / averagedPerBandSample(2));  // the lowest band's rate
  for (int b = 0; b < kBands; ++b) {
    Band &band = bands_[b];
    band = {};
    const double rate = averagedRate / averagedPerBandSample(b);
    const double half = rate / 2 * kUsableShareOfHalf;
    const double low = kEdges[b][0], high = kEdges[b][1];
    if (low >= half) {
      // Silent: a section that passes nothing.
      band.highPass = {0, 0, 0, 0, 0};
      continue;
    }
    const Coefficients h = highPass(rate, low, kButterworthQ);
    band.highPass = {h.b0, h.b1, h.b2, h.a1, h.a2};
    if (high >= half) continue;
    const Coefficients l = lowPass(rate, high, kButterworthQ);
    band.lowPass = {l.b0, l.b1, l.b2, l.a1, l.a2};
  }
}

// The filters are built twice, with fused multiply-adds and without, and the
// processor's kind picks one when the program loads. That choice runs before
// ThreadSanitizer's runtime is set up, which it would crash: a build checked
// by it keeps the plain filters.
#if defined(__SANITIZE_THREAD__)
#define VOICE_BANDS_KERNEL
#else
#define VOICE_BANDS_KERNEL __attribute__((target_clones("fma", "default")))
#endif

namespace {

// The averages of the pairs of `count` samples (a sample the last call left
// over first), into `halves`; how many.
qint64 halve(double &pair, bool &inPair, const double *samples, qint64 count, double *halves) {
  if (count == 0) return 0;
  qint64 i = 0, made = 0;
  if (inPair) halves[made++] = (pair + samples[i++]) / 2;
  for (; i + 1 < count; i += 2) halves[made++] = (samples[i] + samples[i + 1]) / 2;
  inPair = i < count;
  if (inPair) pair = samples[i];
  return made;
}

template <int N>
struct LanesOf;
template <>
struct LanesOf<2> {
  using Type = VoiceBands::Pair;
};
template <>
struct LanesOf<4> {
  typedef double Type __attribute__((vector_size(4 * sizeof(double))));
};

}  // namespace

// Each output of a section waits on the one before it, and a band's samples
// come one after the other; bands' samples do not wait on each other, so
// two or four share the lanes of the processor's vector registers, each
// worked on by the operations one band alone would take. The sections are
// worked on in local copies: written through the band they might alias the
// samples, and go to memory on every sample.
template <int N>
[[gnu::always_inline]] inline void VoiceBands::runLanes(Band *const (&bands)[N],
                                                        const double *const (&samples)[N],
                                                        qint64 count) {
  if (count <= 0) return;
  using Lanes = typename LanesOf<N>::Type;
  // Takes the lanes' samples in `x` and leaves their outputs there (a wide
  // vector is not handed over by value, which would change with the
  // processor's kind).
  struct Sections {
    Lanes b0, b1, b2, a1, a2, x1, x2, y1, y2;
    void run(Lanes &x) {
      const Lanes y = (b0 * x + b1 * x1 + b2 * x2 - a2 * y2) - a1 * y1;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      x = y;
    }
  };
  const auto join = [&](Section Band::*which) {
    Sections all;
    for (int k = 0; k < N; ++k) {
      const Section &one = bands[k]->*which;
      all.b0[k] = one.b0, all.b1[k] = one.b1, all.b2[k] = one.b2;
      all.a1[k] = one.a1, all.a2[k] = one.a2;
      all.x1[k] = one.x1, all.x2[k] = one.x2, all.y1[k] = one.y1, all.y2[k] = one.y2;
    }
    return all;
  };
  const auto part = [&](const Sections &all, Section Band::*which) {
    for (int k = 0; k < N; ++k) {
      Section &one = bands[k]->*which;
      one.x1 = all.x1[k], one.x2 = all.x2[k], one.y1 = all.y1[k], one.y2 = all.y2[k];
    }
  };
  Sections highPass = join(&Band::highPass), lowPass = join(&Band::lowPass);
  Lanes energy;
  for (int k = 0; k < N; ++k) energy[k] = bands[k]->energy;
  for (qint64 i = 0; i < count; ++i) {
    Lanes x;
    for (int k = 0; k < N; ++k) x[k] = samples[k][i];
    highPass.run(x);
    lowPass.run(x);
    energy += x * x;
  }
  part(highPass, &Band::highPass);
  part(lowPass, &Band::lowPass);
  for (int k = 0; k < N; ++k) bands[k]->energy = energy[k];
}

VOICE_BANDS_KERNEL void VoiceBands::runTwo(Band *const (&bands)[2],
                                           const double *const (&samples)[2], qint64 count) {
  runLanes<2>(bands, samples, count);
}

VOICE_BANDS_KERNEL void VoiceBands::runFour(Band *const (&bands)[4],
                                            const double *const (&samples)[4], qint64 count) {
  runLanes<4>(bands, samples, count);
}

// The lower bands' samples are the averages of pairs of the band's above,
// taken over the samples as they came. The high band runs beside its upper
// half throughout, the middle and lowest bands beside them while they have
// samples (a lane whose band is done works on a copy that is thrown away).
void VoiceBands::runBands(const double *samples, qint64 count) {
  static_assert(kBands == 4 && kUpperHalf == 3, "the bands run four at a time");
  double middle[kPiece / 2 + 1], lowest[kPiece / 4 + 1];
  const qint64 inMiddle = halve(bands_[0].pair, bands_[0].inPair, samples, count, middle);
  const qint64 inLowest = halve(bands_[1].pair, bands_[1].inPair, middle, inMiddle, lowest);
  steadiness_.Add(lowest, inLowest);
  const double *of[kBands] = {samples, middle, lowest, samples};
  const qint64 counts[kBands] = {count, inMiddle, inLowest, count};
  for (int b = 0; b < kBands; ++b) {
    Band &band = bands_[b];
    // The first sample is taken as having always been there.
    if (!band.primed && counts[b] > 0) {
      band.highPass.x1 = band.highPass.x2 = of[b][0];
      band.primed = true;
    }
  }
  Band &high = bands_[0], &upper = bands_[kUpperHalf], &mid = bands_[1], &low = bands_[2];
  Band spare = low;
  const qint64 withLowest = std::min(inMiddle, inLowest), withMiddle = std::min(count, inMiddle);
  runFour({&high, &upper, &mid, &low}, {samples, samples, middle, lowest}, withLowest);
  runFour({&high, &upper, &mid, &spare},
          {samples + withLowest, samples + withLowest, middle + withLowest, middle + withLowest},
          withMiddle - withLowest);
  runTwo({&high, &upper}, {samples + withMiddle, samples + withMiddle}, count - withMiddle);
}

VoiceBands::Energies VoiceBands::TakeEnergies() {
  Energies out{};
  for (int b = 0; b < kBands; ++b) {
    out[b] = bands_[b].energy * step_ * averagedPerBandSample(b);
    bands_[b].energy = 0;
  }
  return out;
}

double VoiceBands::TakeAir() {
  const double air = air_ * step_ / 2;
  air_ = 0;
  return air;
}
