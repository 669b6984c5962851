#pragma once

#include <QtGlobal>

#include <array>

// How alike the spectrum of the last stretch of a sound is to that of the
// stretch read before it, between 90 and 1000 Hz (a voice's pitch and first
// formants). A bed of chords or a hum holds its partials from one frame to
// the next, and noise is unlike itself at every frame; a voice moves its
// partials, so where its fading last sound lies under a steady room's level,
// the frames it still sounds in are less alike than the room's own. The
// samples come at a rate of some 2 to 4 kHz (the voice bands' lowest), the
// last kWindow of them are read: 46 ms at 2756 Hz.
class FrameSteadiness {
 public:
  static constexpr int kWindow = 128;
  // Take's scale: the correlation of the two spectra's magnitudes times this.
  static constexpr qint32 kAlike = 10000;
  // The bands, each as many octaves wide, that the window's power between 90
  // and 1000 Hz is summed in, as a voice's timbre there (FrameTimbre).
  static constexpr int kBands = 6;

  // Sets the band for samples at `rate` and forgets what came.
  void Setup(double rate);
  void Add(const double *samples, qint64 count);
  // The correlation of the window's spectrum with the last Take's, times
  // kAlike; kAlike where either is silent (nothing changed that anyone
  // hears).
  qint32 Take();
  // The power of each band in the window the last Take read (the window's
  // squared magnitudes, 16-bit units); 0 in a band the rate cannot carry.
  const std::array<double, kBands> &BandPowers() const { return bandPower_; }

 private:
  std::array<double, kWindow> ring_{};
  int next_ = 0;  // where the next sample goes in ring_
  int firstBin_ = 1, lastBin_ = 1;
  std::array<double, kWindow / 2> last_{};
  std::array<int, kWindow / 2> bandOf_{};  // each bin's band
  std::array<double, kBands> bandPower_{};
  bool lastSilent_ = true;
};
