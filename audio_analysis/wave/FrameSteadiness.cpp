#include "audio_analysis/wave/FrameSteadiness.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kLowestHz = 90;
constexpr double kHighestHz = 1000;
// Below this a spectrum's spread (16-bit units squared, summed over the
// band) holds nothing anyone hears.
constexpr double kFaintestSpread = 1;

constexpr int kN = FrameSteadiness::kWindow;
// The window's real samples are transformed as kHalf complex ones (even
// samples real, odd ones imaginary), then taken apart: this runs for every
// frame of an hour of sound.
constexpr int kHalf = kN / 2;

// The window, the half transform's order and twiddles, and the twiddles that
// take its result apart, made once.
struct Tables {
  double hann[kN];
  int reversed[kHalf];
  double cosHalf[kHalf / 2], sinHalf[kHalf / 2];
  double cosWhole[kHalf], sinWhole[kHalf];
  Tables() {
    for (int i = 0; i < kN; ++i) hann[i] = 0.5 - 0.5 * std::cos(2 * M_PI * (i + 0.5) / kN);
    for (int i = 0, j = 0; i < kHalf; ++i) {
      reversed[i] = j;
      int bit = kHalf >> 1;
      for (; j & bit; bit >>= 1) j ^= bit;
      j |= bit;
    }
    for (int k = 0; k < kHalf / 2; ++k) {
      cosHalf[k] = std::cos(2 * M_PI * k / kHalf);
      sinHalf[k] = -std::sin(2 * M_PI * k / kHalf);
    }
    for (int k = 0; k < kHalf; ++k) {
      cosWhole[k] = std::cos(2 * M_PI * k / kN);
      sinWhole[k] = -std::sin(2 * M_PI * k / kN);
    }
  }
};
const Tables &tables() {
  static const Tables t;
  return t;
}

// Two doubles worked on at once, each as a lone double would be.
typedef double Pair __attribute__((vector_size(16)));

Pair pairAt(const double *at) {
  Pair pair;
  std::memcpy(&pair, at, sizeof pair);
  return pair;
}

void putPair(double *at, Pair pair) { std::memcpy(at, &pair, sizeof pair); }

// A butterfly of the transform, on doubles or on pairs of them.
template <class T>
void butterfly(T &reA, T &imA, T &reB, T &imB, T wr, T wi) {
  const T vr = reB * wr - imB * wi, vi = reB * wi + imB * wr;
  reB = reA - vr;
  imB = imA - vi;
  reA += vr;
  imA += vi;
}

// An iterative radix-2 transform of kHalf points, in place, in bit-reversed
// order on entry. Where a pass's groups hold two butterflies or more, two
// neighbouring ones share a vector register.
void transform(double *re, double *im) {
  const Tables &t = tables();
  for (int len = 2; len <= kHalf; len <<= 1) {
    const int half = len / 2, stride = kHalf / len;
    for (int i = 0; i < kHalf; i += len) {
      if (half == 1) {
        butterfly(re[i], im[i], re[i + 1], im[i + 1], t.cosHalf[0], t.sinHalf[0]);
        continue;
      }
      for (int j = 0; j < half; j += 2) {
        const int a = i + j, b = a + half;
        Pair reA = pairAt(re + a), imA = pairAt(im + a), reB = pairAt(re + b), imB = pairAt(im + b);
        butterfly(reA, imA, reB, imB, Pair{t.cosHalf[j * stride], t.cosHalf[(j + 1) * stride]},
                  Pair{t.sinHalf[j * stride], t.sinHalf[(j + 1) * stride]});
        putPair(re + a, reA);
        putPair(im + a, imA);
        putPair(re + b, reB);
        putPair(im + b, imB);
      }
    }
  }
}

}  // namespace

void FrameSteadiness::Setup(double rate) {
  ring_.fill(0);
  next_ = 0;
  last_.fill(0);
  lastSilent_ = true;
  const double binHz = std::max(rate, 1.0) / kN;
  firstBin_ = std::max(1, int(std::ceil(kLowestHz / binHz)));
  lastBin_ = std::clamp(int(kHighestHz / binHz), firstBin_, kHalf - 1);
  bandPower_.fill(0);
  for (int k = firstBin_; k <= lastBin_; ++k)
    bandOf_[k] =
        std::clamp(int(std::log(k * binHz / kLowestHz) / std::log(kHighestHz / kLowestHz) * kBands),
                   0, kBands - 1);
}

void FrameSteadiness::Add(const double *samples, qint64 count) {
  for (qint64 i = std::max<qint64>(0, count - kN); i < count; ++i) {
    ring_[next_] = samples[i];
    next_ = next_ + 1 == kN ? 0 : next_ + 1;
  }
}

qint32 FrameSteadiness::Take() {
  const Tables &t = tables();
  double re[kHalf], im[kHalf];
  for (int n = 0; n < kHalf; ++n) {
    const int even = 2 * n, at = (next_ + even) % kN, odd = at + 1 == kN ? 0 : at + 1;
    re[t.reversed[n]] = t.hann[even] * ring_[at];
    im[t.reversed[n]] = t.hann[even + 1] * ring_[odd];
  }
  transform(re, im);
  // The whole window's bin k from the half transform's bins k and kHalf - k.
  std::array<double, kN / 2> now{};
  double mean = 0, lastMean = 0;
  bandPower_.fill(0);
  for (int k = firstBin_; k <= lastBin_; ++k) {
    const int m = kHalf - k;
    const double evenRe = (re[k] + re[m]) / 2, evenIm = (im[k] - im[m]) / 2;
    const double oddRe = (im[k] + im[m]) / 2, oddIm = (re[m] - re[k]) / 2;
    const double wr = t.cosWhole[k], wi = t.sinWhole[k];
    const double xr = evenRe + oddRe * wr - oddIm * wi, xi = evenIm + oddRe * wi + oddIm * wr;
    bandPower_[bandOf_[k]] += xr * xr + xi * xi;
    now[k] = std::sqrt(xr * xr + xi * xi);
    mean += now[k];
    lastMean += last_[k];
  }
  const int bins = lastBin_ - firstBin_ + 1;
  mean /= bins;
  lastMean /= bins;
  double both = 0, spread = 0, lastSpread = 0;
  for (int k = firstBin_; k <= lastBin_; ++k) {
    both += (now[k] - mean) * (last_[k] - lastMean);
    spread += (now[k] - mean) * (now[k] - mean);
    lastSpread += (last_[k] - lastMean) * (last_[k] - lastMean);
  }
  const bool silent = spread < kFaintestSpread;
  const bool eitherSilent = silent || lastSilent_;
  last_ = now;
  lastSilent_ = silent;
  if (eitherSilent) return kAlike;
  return qint32(std::lround(kAlike * std::clamp(both / std::sqrt(spread * lastSpread), -1.0, 1.0)));
}
