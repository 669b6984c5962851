/*
 * Stores a frame's band powers as bytes of half decibels and judges from them whether frames sound
 * more like the voice or the room. Packing and unpacking share one byte layout, which has to
 * change in both together. The comparison unpacks the marked frames to fit one model for the voice
 * and one for the room, then scores every frame against both.
 */
#include "audio_analysis/wave/FrameTimbre.h"

#include <algorithm>
#include <cmath>

namespace FrameTimbre {

namespace {

constexpr double kStepsPerDb = 2;
// A band's levels are taken to scatter at least this much (dB squared): a
// band that holds the same level in every frame (silence, a rate too low to
// carry it) then tells nothing rather than everything.
constexpr double kLeastVariance = 1;

struct Model {
  std::array<double, kBands> mean{}, variance{};
};

// Needs at least one marked frame, as the sums are divided by their count; VoiceLikeness checks
// this beforehand.
Model modelOf(const std::vector<qint32> &timbre, qint32 frames, const std::vector<char> &marked) {
  Model m;
  qsizetype count = 0;
  std::array<double, kBands> sum{}, squares{};
  for (qint32 f = 0; f < frames; ++f) {
    if (!marked[f]) continue;
    const std::array<double, kBands> levels = Levels(&timbre[qsizetype(f) * kWords]);
    for (int b = 0; b < kBands; ++b) {
      sum[b] += levels[b];
      squares[b] += levels[b] * levels[b];
    }
    ++count;
  }
  for (int b = 0; b < kBands; ++b) {
    m.mean[b] = sum[b] / double(count);
    // Rounding can take the mean square minus the squared mean just below zero, hence the clamp. A
    // band steady at 30 dB gets variance 1, so the division and logarithm stay finite.
    m.variance[b] =
        std::max(0.0, squares[b] / double(count) - m.mean[b] * m.mean[b]) + kLeastVariance;
  }
  return m;
}

double logLikelihood(const Model &m, const std::array<double, kBands> &levels) {
  double sum = 0;
  for (int b = 0; b < kBands; ++b) {
    const double d = levels[b] - m.mean[b];
    // The constant term of the normal density is left out because it cancels when two likelihoods
    // are subtracted.
    sum -= 0.5 * (d * d / m.variance[b] + std::log(m.variance[b]));
  }
  return sum;
}

}  // namespace

std::array<qint32, kWords> Pack(const Powers &powers) {
  std::array<qint32, kWords> words{};
  for (int b = 0; b < kBands; ++b) {
    // Adding 1 makes zero power 0 dB instead of minus infinity. A power of 999 gives 30 dB, stored
    // as 60; the byte tops out at 127.5 dB.
    const double db = 10 * std::log10(std::max(powers[b], 0.0) + 1);
    const auto step = quint32(std::clamp(std::lround(db * kStepsPerDb), 0L, 255L));
    words[b / 4] = qint32(quint32(words[b / 4]) | step << (8 * (b % 4)));
  }
  return words;
}

std::array<double, kBands> Levels(const qint32 *words) {
  std::array<double, kBands> levels{};
  for (int b = 0; b < kBands; ++b)
    levels[b] = double((quint32(words[b / 4]) >> (8 * (b % 4))) & 0xff) / kStepsPerDb;
  return levels;
}

std::vector<double> VoiceLikeness(const std::vector<qint32> &timbre, qint32 frames,
                                  const std::vector<char> &voice, const std::vector<char> &room,
                                  qsizetype fewest) {
  fewest = std::max(fewest, kFewestFrames);
  if (frames <= 0 || qsizetype(timbre.size()) < qsizetype(frames) * kWords ||
      qsizetype(voice.size()) < frames || qsizetype(room.size()) < frames)
    return {};
  if (std::count(voice.begin(), voice.begin() + frames, 1) < fewest ||
      std::count(room.begin(), room.begin() + frames, 1) < fewest)
    return {};
  const Model ofVoice = modelOf(timbre, frames, voice), ofRoom = modelOf(timbre, frames, room);
  std::vector<double> likeness(frames);
  for (qint32 f = 0; f < frames; ++f) {
    const std::array<double, kBands> levels = Levels(&timbre[qsizetype(f) * kWords]);
    // Above 0 leans to the voice, below 0 to the room.
    likeness[f] = logLikelihood(ofVoice, levels) - logLikelihood(ofRoom, levels);
  }
  return likeness;
}

}  // namespace FrameTimbre
