#include "audio_analysis/wave/RoomFloor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kQuietShareDivisor = 50;  // a fiftieth of the frames around
constexpr qint32 kBlocksAround = 12;       // blocks of about a second each way
constexpr qint32 kFewestBlockFrames = 8;

// The lowest `count` values of each block, and the level under which a
// fiftieth of the frames around each block centre lie. The frames under that
// level are each among the lowest of their own block, so the level is taken
// from the blocks' lowest values alone: this runs over every frame of an
// hour of sound four times a cut.
std::vector<double> centreLevels(const std::vector<double> &values, qint32 blockFrames) {
  const qsizetype n = qsizetype(values.size());
  const qsizetype blocks = (n + blockFrames - 1) / blockFrames;
  const qsizetype reach = qsizetype(kBlocksAround) * blockFrames;
  const qsizetype lowest = (2 * reach + 1) / kQuietShareDivisor + 1;
  std::vector<std::vector<double>> lowestOf(blocks);
  for (qsizetype b = 0; b < blocks; ++b) {
    std::vector<double> &low = lowestOf[b];
    low.assign(values.begin() + b * blockFrames,
               values.begin() + std::min(n, (b + 1) * blockFrames));
    if (qsizetype(low.size()) > lowest) {
      std::nth_element(low.begin(), low.begin() + lowest, low.end());
      low.resize(lowest);
    }
  }
  std::vector<double> levels(blocks);
  std::vector<double> around;
  for (qsizetype b = 0; b < blocks; ++b) {
    const qsizetype centre = std::min(n - 1, b * blockFrames + blockFrames / 2);
    const qsizetype first = std::max<qsizetype>(0, centre - reach);
    const qsizetype last = std::min(n - 1, centre + reach);
    around.clear();
    // The blocks the window covers whole, and the frames of those it cuts.
    for (qsizetype k = first / blockFrames; k <= last / blockFrames; ++k) {
      const qsizetype from = k * blockFrames, to = std::min(n, from + blockFrames) - 1;
      if (from >= first && to <= last)
        around.insert(around.end(), lowestOf[k].begin(), lowestOf[k].end());
      else
        for (qsizetype i = std::max(from, first); i <= std::min(to, last); ++i)
          around.push_back(values[i]);
    }
    const auto at = around.begin() + (last - first + 1) / kQuietShareDivisor;
    std::nth_element(around.begin(), at, around.end());
    levels[b] = *at;
  }
  return levels;
}

}  // namespace

qint32 FloorBlockFrames(qint32 sampleRate, qint32 frameSize) {
  return std::max(kFewestBlockFrames, frameSize > 0 ? sampleRate / frameSize : 0);
}

std::vector<double> LocalFloor(const std::vector<double> &values, qint32 blockFrames,
                               double minimum) {
  const qsizetype n = qsizetype(values.size());
  std::vector<double> floor(n, minimum);
  if (n == 0 || blockFrames <= 0) return floor;
  const std::vector<double> levels = centreLevels(values, blockFrames);
  const qsizetype last = qsizetype(levels.size()) - 1;
  for (qsizetype i = 0; i < n; ++i) {
    // Where frame i lies between the centres of its block and the next.
    const double position = (double(i) + 0.5) / blockFrames - 0.5;
    const qsizetype b = std::clamp<qsizetype>(qsizetype(std::floor(position)), 0, last);
    const qsizetype next = std::min(last, b + 1);
    const double share = std::clamp(position - double(b), 0.0, 1.0);
    floor[i] = std::max(minimum, levels[b] * (1 - share) + levels[next] * share);
  }
  return floor;
}
