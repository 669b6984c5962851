/*
 * Reduces peak pairs to a clip level and then maps the values onto box rows, with that level as
 * the reference.
 */
#include "audio_analysis/followread/PeakScale.h"

#include <algorithm>

TPeakStats ComputePeakStats(const std::vector<qint32> &pairs) {
  TPeakStats stats;
  std::vector<qint32> largest;
  largest.reserve(pairs.size() / 2);
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) largest.push_back(pairs[i]);
  if (largest.empty()) return stats;
  qint64 sum = 0;
  for (qint32 v : largest) sum += v;
  stats.Mean = static_cast<qint32>(sum / static_cast<qint64>(largest.size()));
  std::sort(largest.begin(), largest.end());
  stats.Largest = largest.back();
  // The index stays below the size: 10 values give index 9, 200 give 180.
  stats.P90 = largest[largest.size() * 90 / 100];
  stats.Cap = std::min<qint32>(255, stats.P90 * 130 / 100);
  stats.Clip = std::min(stats.Cap, stats.Largest);
  return stats;
}

void ScalePeaksToHeight(std::vector<qint32> &pairs, const TPeakStats &stats, int height,
                        qint32 gain) {
  const qint64 half = height / 2;
  // Passing this needs a clip level of at least 129, so ref is at least 3 and never divides by
  // zero.
  if (half < 2 || 2 * qint64(stats.Clip) < 257) return;
  const qint64 ref = 2 * qint64(stats.Clip) - 255;
  for (qint32 &value : pairs) {
    const qint64 a = qint64(gain) * (2 * qint64(value) - 255) / 32;
    // Height 100, clip 200, gain 32: value 200 gives a = 145, ref = 145, o = 25 and so row 75.
    const qint64 o = half * a / ref / 2;
    value = static_cast<qint32>(half + std::clamp(o, -half, half));
  }
}
