#pragma once

#include <QtGlobal>

#include <vector>

// Statistics over the largest values of peak columns, as the follow-read
// boxes scale them: the 90th percentile sets a cap 30 % above it, the clip
// level is the largest value within that cap.
struct TPeakStats {
  qint32 Largest = 0;
  qint32 P90 = 0;
  qint32 Cap = 0;
  qint32 Clip = 0;
  qint32 Mean = 0;
};

// Over the largest value of each (largest, smallest) pair of `pairs`; all 0
// without pairs.
TPeakStats ComputePeakStats(const std::vector<qint32> &pairs);

// Scales every value of `pairs` to a box of `height` rows around its middle,
// with `gain` in 1/32 steps (32 = 1.0), so the clip level lands at three
// quarters of the height. Nothing happens for a height below 4 or a clip level
// at or below the zero line (128): a silent recording stays as it was read.
void ScalePeaksToHeight(std::vector<qint32> &pairs, const TPeakStats &stats, int height,
                        qint32 gain);
