#include "audio_analysis/wave/VoiceBands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A second of a tone at `hz` and 16-bit peak `peak`, filtered at `rate`; the
// bands' energies of its last frame of 1024 samples, after the filters have
// settled.
VoiceBands::Energies lastFrameOfTone(qint32 rate, double hz, double peak) {
  VoiceBands bands;
  bands.Setup(rate);
  const auto tone = [&](qint64 i) {
    return qint32(std::lround(peak * std::sin(2 * M_PI * hz * i / rate)));
  };
  const qint64 frames = rate / 1024;
  for (qint64 frame = 0; frame < frames; ++frame) {
    bands.TakeEnergies();
    bands.AddRun([&](qint64 i) { return tone(frame * 1024 + i); }, 1024);
  }
  return bands.TakeEnergies();
}

}  // namespace

// A tone in the middle of a band puts most of a frame's energy (1024 x
// peak^2 / 2) in that band and little in the others, at every rate the
// analysis takes; a rate too low for a band leaves it silent.
TEST(VoiceBands, EachBandHoldsItsPartOfTheVoice) {
  struct Row {
    qint32 rate;
    double hz;
    int band;  // 0 the high band, 1 the formants, 2 the pitch
  } rows[] = {
      {44100, 150, 2}, {44100, 550, 1},  {44100, 2000, 0}, {48000, 550, 1},  {48000, 2000, 0},
      {22050, 150, 2}, {22050, 2000, 0}, {16000, 550, 1},  {16000, 2000, 0}, {8000, 150, 2},
      {8000, 550, 1},  {8000, 2000, 0},  {32000, 150, 2},
  };
  constexpr double kPeak = 8000;
  for (const Row &row : rows) {
    SCOPED_TRACE(std::to_string(row.rate) + " Hz, a tone at " + std::to_string(row.hz));
    const VoiceBands::Energies energies = lastFrameOfTone(row.rate, row.hz, kPeak);
    const double whole = 1024 * kPeak * kPeak / 2;
    EXPECT_GT(energies[row.band], 0.6 * whole);
    EXPECT_LT(energies[row.band], 1.1 * whole);
    for (int band = 0; band < VoiceBands::kBands; ++band) {
      if (band != row.band) {
        EXPECT_LT(energies[band], 0.15 * whole) << "band " << band;
      }
    }
  }
}

// Mains hum and the rumble below a voice stay out of all three bands.
TEST(VoiceBands, HumBelowTheVoiceStaysOut) {
  for (double hz : {20.0, 50.0}) {
    SCOPED_TRACE(hz);
    const VoiceBands::Energies energies = lastFrameOfTone(44100, hz, 8000);
    for (int band = 0; band < VoiceBands::kBands; ++band) {
      EXPECT_LT(energies[band], 0.1 * 1024 * 8000.0 * 8000 / 2) << "band " << band;
    }
  }
}
