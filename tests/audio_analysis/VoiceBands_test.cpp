#include "audio_analysis/wave/VoiceBands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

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
// analysis takes; a rate too low for a band leaves it silent. A tone in the
// high band's upper half is in both (the edges are gentle: a tone between
// the formants and the upper half reaches both a little).
TEST(VoiceBands, EachBandHoldsItsPartOfTheVoice) {
  constexpr int kHigh = 0, kFormants = 1, kPitch = 2, kUpper = VoiceBands::kUpperHalf;
  struct Row {
    qint32 rate;
    double hz;
    std::vector<int> bands;
  } rows[] = {
      {44100, 150, {kPitch}},         {44100, 550, {kFormants}},
      {44100, 3000, {kHigh, kUpper}}, {48000, 550, {kFormants}},
      {48000, 3000, {kHigh, kUpper}}, {22050, 150, {kPitch}},
      {22050, 3000, {kHigh, kUpper}}, {16000, 550, {kFormants}},
      {16000, 3000, {kHigh, kUpper}}, {8000, 150, {kPitch}},
      {8000, 550, {kFormants}},       {8000, 3000, {kHigh, kUpper}},
      {32000, 150, {kPitch}},
  };
  constexpr double kPeak = 8000;
  for (const Row &row : rows) {
    SCOPED_TRACE(std::to_string(row.rate) + " Hz, a tone at " + std::to_string(row.hz));
    const VoiceBands::Energies energies = lastFrameOfTone(row.rate, row.hz, kPeak);
    const double whole = 1024 * kPeak * kPeak / 2;
    for (int band = 0; band < VoiceBands::kBands; ++band) {
      SCOPED_TRACE(band);
      if (std::find(row.bands.begin(), row.bands.end(), band) != row.bands.end()) {
        EXPECT_GT(energies[band], 0.6 * whole);
        EXPECT_LT(energies[band], 1.1 * whole);
      } else {
        EXPECT_LT(energies[band], 0.15 * whole);
      }
    }
  }
}

// Mains hum and the rumble below a voice stay out of every band.
TEST(VoiceBands, HumBelowTheVoiceStaysOut) {
  for (double hz : {20.0, 50.0}) {
    SCOPED_TRACE(hz);
    const VoiceBands::Energies energies = lastFrameOfTone(44100, hz, 8000);
    for (int band = 0; band < VoiceBands::kBands; ++band) {
      EXPECT_LT(energies[band], 0.1 * 1024 * 8000.0 * 8000 / 2) << "band " << band;
    }
  }
}

namespace {

// The steadiness of every frame of `seconds` of `sound` (16-bit samples by
// index) at `rate`, frames of 1024 samples, the first half second left out
// (the window fills and the filters settle).
std::vector<qint32> steadinessOf(qint32 rate, double seconds,
                                 const std::function<double(qint64)> &sound) {
  VoiceBands bands;
  bands.Setup(rate);
  std::vector<qint32> out;
  const qint64 frames = qint64(seconds * rate / 1024);
  for (qint64 frame = 0; frame < frames; ++frame) {
    bands.AddRun([&](qint64 i) { return qint32(std::lround(sound(frame * 1024 + i))); }, 1024);
    const qint32 steadiness = bands.TakeSteadiness();
    if (frame * 1024 >= rate / 2) out.push_back(steadiness);
  }
  return out;
}

double share(const std::vector<qint32> &values, double part) {
  std::vector<qint32> sorted = values;
  std::sort(sorted.begin(), sorted.end());
  return sorted[size_t(part * double(sorted.size() - 1))];
}

}  // namespace

// A held chord (three notes and their harmonics) or a hum keeps its spectrum
// from frame to frame; noise, and a voice-like tone whose pitch and partials
// move, do not; digital silence changes nothing. At every rate the analysis
// takes.
TEST(VoiceBands, SteadinessTellsAHeldChordFromMovingSound) {
  const auto chord = [](qint32 rate) {
    return [rate](qint64 i) {
      double v = 0;
      for (double hz : {261.6, 329.6, 392.0})
        for (int h = 1; h <= 3; ++h) v += 2000.0 / h * std::sin(2 * M_PI * hz * h * i / rate);
      return v;
    };
  };
  // A pitch that swings between 120 and 240 Hz four times a second, with
  // five harmonics, as a voice's intonation moves.
  const auto gliding = [](qint32 rate) {
    return [rate](qint64 i) {
      const double t = double(i) / rate;
      const double phase = 2 * M_PI * (180 * t - 60 / (2 * M_PI * 4) * std::cos(2 * M_PI * 4 * t));
      double v = 0;
      for (int h = 1; h <= 5; ++h) v += 3000.0 / h * std::sin(h * phase);
      return v;
    };
  };
  const auto noise = [](qint32) {
    auto random = std::make_shared<std::mt19937>(5);
    return [random](qint64) { return std::normal_distribution<double>(0, 3000)(*random); };
  };
  for (const qint32 rate : {44100, 48000, 22050, 16000, 8000}) {
    SCOPED_TRACE(rate);
    const auto held = steadinessOf(rate, 3, chord(rate));
    EXPECT_GE(share(held, 0.05), 0.95 * FrameSteadiness::kAlike);
    const auto hum = steadinessOf(
        rate, 3, [rate](qint64 i) { return 3000 * std::sin(2 * M_PI * 100 * double(i) / rate); });
    EXPECT_GE(share(hum, 0.05), 0.95 * FrameSteadiness::kAlike);
    const auto moving = steadinessOf(rate, 3, gliding(rate));
    EXPECT_LE(share(moving, 0.5), 0.8 * FrameSteadiness::kAlike);
    const auto hiss = steadinessOf(rate, 3, noise(rate));
    EXPECT_LE(share(hiss, 0.5), 0.6 * FrameSteadiness::kAlike);
    const auto silence = steadinessOf(rate, 1, [](qint64) { return 0.0; });
    EXPECT_EQ(share(silence, 0), FrameSteadiness::kAlike);
  }
}

// A frame's energies and steadiness are the same to the last bit however the
// sound reaches the bands: in one run, in runs that end inside the groups the
// sound is averaged in (one sample at a time, three), or in runs of a
// thousand. The frames are long, so one run is more than the filters take
// at once; the scan hands an hour of sound over in blocks of whatever size
// the decoder gives.
TEST(VoiceBands, FramesDoNotDependOnHowTheSoundIsHandedOver) {
  constexpr qint64 kFrame = 8192;
  std::mt19937 random(3);
  std::normal_distribution<double> hiss(0, 300);
  std::vector<qint32> sound(12 * kFrame);
  for (size_t i = 0; i < sound.size(); ++i)
    sound[i] = qint32(
        std::lround(hiss(random) + 8000 * std::sin(double(i) * 0.05) * double(i / 20000 % 2)));
  // Digital silence, where only the filters' guard against denormal numbers
  // is left in the bands.
  std::fill(sound.begin() + 9 * kFrame, sound.begin() + 11 * kFrame, 0);
  for (const qint32 rate : {44100, 22050, 16000}) {
    SCOPED_TRACE(rate);
    const auto frames = [&](qint64 run) {
      VoiceBands bands;
      bands.Setup(rate);
      std::vector<std::pair<VoiceBands::Energies, qint32>> out;
      for (qint64 frame = 0; frame * kFrame < qint64(sound.size()); ++frame) {
        for (qint64 at = frame * kFrame; at < (frame + 1) * kFrame; at += run) {
          const qint64 count = std::min(run, (frame + 1) * kFrame - at);
          bands.AddRun([&](qint64 i) { return sound[size_t(at + i)]; }, count);
        }
        out.push_back({bands.TakeEnergies(), bands.TakeSteadiness()});
      }
      return out;
    };
    const auto whole = frames(kFrame);
    ASSERT_GT(whole[3].first[0], 0);
    ASSERT_LT(whole[10].first[0], 1e-20);
    for (const qint64 run : {1, 3, 1000}) EXPECT_EQ(frames(run), whole) << "runs of " << run;
  }
}
