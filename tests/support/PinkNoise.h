#pragma once

#include <algorithm>
#include <cmath>
#include <random>

// Pink noise (falling 3 dB an octave, Paul Kellet's filter over even white
// noise) in 16-bit units, peaking near `peak`: a quiet room's hum and hiss,
// whose frames scatter far more around their mean than white noise's do.
class PinkNoise {
 public:
  PinkNoise(std::mt19937 &random, int peak) : random_(random), peak_(peak) {}

  int next() {
    const double w = white_(random_);
    b_[0] = 0.99886 * b_[0] + w * 0.0555179;
    b_[1] = 0.99332 * b_[1] + w * 0.0750759;
    b_[2] = 0.96900 * b_[2] + w * 0.1538520;
    b_[3] = 0.86650 * b_[3] + w * 0.3104856;
    b_[4] = 0.55000 * b_[4] + w * 0.5329522;
    b_[5] = -0.7616 * b_[5] - w * 0.0168980;
    const double pink = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362;
    b_[6] = w * 0.115926;
    return std::clamp(int(std::lround(pink * peak_ / kFilterPeak)), -peak_, peak_);
  }

 private:
  // The filter's output over a minute of unit white noise peaks near 8.8.
  static constexpr double kFilterPeak = 8.8;
  std::mt19937 &random_;
  int peak_;
  std::uniform_real_distribution<double> white_{-1.0, 1.0};
  double b_[7] = {};
};
