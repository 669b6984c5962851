#pragma once

#include "audio_analysis/wave/FrameSteadiness.h"

#include <QtGlobal>

#include <algorithm>
#include <array>

// The energies of the bands of a sound that a voice fills in turn: its
// pitch (90 to 300 Hz), its first formants (300 to 1000 Hz) and the rest of
// what makes it understood (1000 to 4000 Hz), with that band's upper half
// (2000 to 4000 Hz) once more on its own, where a hushed consonant lies above
// the partials of a music bed or a crowd that fill the band's lower half. A
// room's noise seldom sits in all of them alike: a hum or a rumble fills the
// low band, hiss the high one, and a sentence's quiet ending still stands out
// in another. The sound is averaged down a step for each lower band (the
// first to a rate near 11 kHz), which keeps frames of 1024 samples whole and
// the work small, and each band is cut out by a second-order high-pass and
// low-pass.
class VoiceBands {
 public:
  static constexpr int kBands = 4;
  // The band read at the high band's rate beside it.
  static constexpr int kUpperHalf = 3;
  using Energies = std::array<double, kBands>;
  // Two doubles worked on at once, each as a lone double would be.
  typedef double Pair __attribute__((vector_size(16)));
  static constexpr qint64 kPiece = 1024;  // averaged samples filtered at a time

  // Sets the filters for `sampleRate` and clears the state; a band that the
  // rate cannot carry stays silent.
  void Setup(qint32 sampleRate);
  // `count` samples in 16-bit units, sample i being at(i).
  template <class At>
  void AddRun(const At &at, qint64 count);
  // Each band's squared samples since the last call, in 16-bit units
  // squared, each counted as often as the input samples it stands for.
  Energies TakeEnergies();
  // How alike the spectrum of the sound's last stretch is to the one of the
  // last call (FrameSteadiness::Take), read on the lowest band's samples.
  qint32 TakeSteadiness() { return steadiness_.Take(); }
  // The power of the lowest band's spectrum in FrameSteadiness's bands, as
  // the last TakeSteadiness read it.
  const std::array<double, FrameSteadiness::kBands> &SteadinessBands() const {
    return steadiness_.BandPowers();
  }
  // The sound above some 5 kHz since the last call, where a voice's hiss and
  // its "s" lie, which the averaging takes away: the squared difference of
  // the first two samples of each group averaged (half of it counted for
  // each sample of the group; 16-bit units squared). A sample in four or two
  // is enough to tell a band's level, and this runs on every sample of an
  // hour. 0 at a rate that is not averaged.
  double TakeAir();

 private:
  // Direct form I: each output waits on the one before it for one
  // multiplication and subtraction only, so the two sections of a band work
  // on neighbouring samples at once.
  struct Section {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(double x) {
      const double y = (b0 * x + b1 * x1 + b2 * x2 - a2 * y2) - a1 * y1;
      x2 = x1;
      x1 = x;
      y2 = y1;
      y1 = y;
      return y;
    }
  };
  // A band: high-pass and low-pass sections at its own rate, and the
  // average of two of its samples handed to the next lower band.
  struct Band {
    Section highPass, lowPass;
    double energy = 0;
    double pair = 0;
    bool inPair = false;
    // Whether the filters have had a sample: the first one is taken as
    // having always been there, so a sound that starts off zero (a DC
    // offset) is no step at its start.
    bool primed = false;
  };
  template <int Step, class At>
  void addRun(const At &at, qint64 count);
  // The average of the group summed in sum_, which starts again.
  double takeAverage(int step) {
    antiDenormal_ = -antiDenormal_;
    const double average = double(sum_) / step + antiDenormal_;
    sum_ = 0;
    phase_ = 0;
    return average;
  }
  // Filters `count` samples of the high band's rate, and the averages of
  // their pairs in the band below, and of those in the lowest band.
  void runBands(const double *samples, qint64 count);
  // Filters `count` samples of each of `N` bands at once, the samples of
  // band k from samples[k].
  template <int N>
  static void runLanes(Band *const (&bands)[N], const double *const (&samples)[N], qint64 count);
  // runLanes of two bands and of four, each built for the processor's kind.
  static void runTwo(Band *const (&bands)[2], const double *const (&samples)[2], qint64 count);
  static void runFour(Band *const (&bands)[4], const double *const (&samples)[4], qint64 count);

  qint32 step_ = 1;
  qint32 phase_ = 0;
  qint64 sum_ = 0;
  qint32 groupFirst_ = 0;  // the open group's first sample
  double air_ = 0;         // the squared differences summed (exact: whole numbers)
  // A faint sign-changing offset keeps the sections' state out of the
  // denormal numbers that long digital silence would decay it into, which
  // slow a processor down many times; its energy is nothing.
  double antiDenormal_ = 1e-20;
  std::array<Band, kBands> bands_;  // high band first, at the averaged rate, upper half last
  FrameSteadiness steadiness_;      // fed the lowest band's samples
};

template <class At>
void VoiceBands::AddRun(const At &at, qint64 count) {
  switch (step_) {
    case 4:
      return addRun<4>(at, count);
    case 2:
      return addRun<2>(at, count);
    default:
      return addRun<1>(at, count);
  }
}

// Whole groups of Step samples are summed without a test per sample: this
// runs on every sample of an hour of sound.
template <int Step, class At>
void VoiceBands::addRun(const At &at, qint64 count) {
  double averaged[kPiece];
  qint64 i = 0;
  while (i < count) {
    qint64 made = 0;
    for (; i < count && phase_ != 0; ++i) {  // the group the last run left open
      const qint32 sample = at(i);
      sum_ += sample;
      if (phase_ == 1) {
        const double difference = double(groupFirst_) - sample;
        air_ += difference * difference;
      }
      if (++phase_ == Step) {
        averaged[made++] = takeAverage(Step);
      }
    }
    double offset = antiDenormal_;
    qint64 air = 0;  // below 2^41 for a piece
    // Two groups at a time, their averages made together in one vector
    // register (the offset's sign flips from one to the next, so it is back
    // where it was after two).
    for (; i + 2 * Step <= count && made + 2 <= kPiece; i += 2 * Step) {
      qint32 first = 0, second = 0;
      for (int k = 0; k < Step; ++k) {
        first += at(i + k);
        second += at(i + Step + k);
      }
      if constexpr (Step > 1) {
        const qint64 one = at(i) - at(i + 1), other = at(i + Step) - at(i + Step + 1);
        air += one * one + other * other;
      }
      const Pair both = Pair{double(first), double(second)} * (1.0 / Step) + Pair{-offset, offset};
      averaged[made++] = both[0];
      averaged[made++] = both[1];
    }
    for (; i + Step <= count && made < kPiece; i += Step) {
      qint32 sum = 0;
      for (int k = 0; k < Step; ++k) sum += at(i + k);
      if constexpr (Step > 1) {
        const qint64 difference = at(i) - at(i + 1);
        air += difference * difference;
      }
      offset = -offset;
      averaged[made++] = double(sum) * (1.0 / Step) + offset;
    }
    air_ += double(air);
    antiDenormal_ = offset;
    if (made < kPiece)
      for (; i < count; ++i, ++phase_) {  // opens a group for the next run
        const qint32 sample = at(i);
        sum_ += sample;
        if (phase_ == 0) {
          groupFirst_ = sample;
        } else if (phase_ == 1) {
          const double difference = double(groupFirst_) - sample;
          air_ += difference * difference;
        }
      }
    runBands(averaged, made);
  }
}
