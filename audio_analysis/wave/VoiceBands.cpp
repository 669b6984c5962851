#include "audio_analysis/wave/VoiceBands.h"

#include <cmath>

namespace {

// The first averaged rate stays above this, so the high band's top lies
// below its half.
constexpr qint32 kLowestAveragedRate = 10000;
// Band edges in Hz, high band first; each lower band runs at half the rate
// of the one above it.
constexpr double kEdges[VoiceBands::kBands][2] = {{1000, 4000}, {300, 1000}, {90, 300}};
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
  double rate = double(std::max(sampleRate, 1)) / step_;
  steadiness_.Setup(rate / (1 << (kBands - 1)));
  for (int b = 0; b < kBands; ++b, rate /= 2) {
    Band &band = bands_[b];
    band = {};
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

// The sections are worked on in local copies: written through the band they
// might alias the samples, and go to memory on every sample. The averages of
// pairs for the band below are taken after the filtering, over the samples
// it left as they were.
VOICE_BANDS_KERNEL void VoiceBands::runBand(int b, double *samples, qint64 count) {
  Band &band = bands_[b];
  if (b + 1 == kBands) steadiness_.Add(samples, count);
  if (!band.primed && count > 0) {
    band.highPass.x1 = band.highPass.x2 = samples[0];
    band.primed = true;
  }
  Section highPass = band.highPass, lowPass = band.lowPass;
  double energy = band.energy;
  for (qint64 i = 0; i < count; ++i) {
    const double y = lowPass.run(highPass.run(samples[i]));
    energy += y * y;
  }
  band.highPass = highPass;
  band.lowPass = lowPass;
  band.energy = energy;
  if (b + 1 == kBands || count == 0) return;
  qint64 i = 0, halves = 0;
  if (band.inPair) samples[halves++] = (band.pair + samples[i++]) / 2;
  for (; i + 1 < count; i += 2) samples[halves++] = (samples[i] + samples[i + 1]) / 2;
  band.inPair = i < count;
  if (band.inPair) band.pair = samples[i];
  runBand(b + 1, samples, halves);
}

VoiceBands::Energies VoiceBands::TakeEnergies() {
  Energies out{};
  double samplesPerBandSample = step_;
  for (int b = 0; b < kBands; ++b, samplesPerBandSample *= 2) {
    out[b] = bands_[b].energy * samplesPerBandSample;
    bands_[b].energy = 0;
  }
  return out;
}
