#include "audio_analysis/wave/RoomFloor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint32 kQuietShareDivisor = 50;  // a fiftieth of the frames around
constexpr qint32 kBlocksAround = 12;       // blocks of about a second each way
constexpr qint32 kFewestBlockFrames = 8;

// The level under which a fiftieth of the frames around each block centre lie.
std::vector<double> centreLevels(const std::vector<double> &values, qint32 blockFrames) {
  const qsizetype n = qsizetype(values.size());
  const qsizetype reach = qsizetype(kBlocksAround) * blockFrames;
  std::vector<double> levels;
  std::vector<double> around;
  for (qsizetype from = 0; from < n; from += blockFrames) {
    const qsizetype centre = std::min(n - 1, from + blockFrames / 2);
    const qsizetype first = std::max<qsizetype>(0, centre - reach);
    const qsizetype last = std::min(n - 1, centre + reach);
    around.assign(values.begin() + first, values.begin() + last + 1);
    const auto at = around.begin() + qsizetype(around.size()) / kQuietShareDivisor;
    std::nth_element(around.begin(), at, around.end());
    levels.push_back(*at);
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
