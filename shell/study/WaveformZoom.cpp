#include "shell/study/WaveformZoom.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint32 kSmallWavePageMs = 4096;
constexpr qint32 kMediaCapMarginMs = 100;

// The step for a page of n whole 4096 ms blocks.
qint64 WaveZoomStepMs(qint64 blocks) {
  struct Step {
    qint64 blocks;
    qint64 stepMs;
  };
  static constexpr Step kSteps[] = {{512, 1048576}, {256, 524288}, {128, 262144}, {32, 65536},
                                    {16, 32768},    {8, 16384},    {4, 8192},     {1, 4096}};
  for (const Step &step : kSteps)
    if (blocks >= step.blocks) return step.stepMs;
  return 0;
}

}  // namespace

qint32 ZoomedWavePageMs(qint32 pageMs, bool zoomIn, qint32 mediaLengthMs) {
  qint64 page = pageMs;
  if (page > kSmallWavePageMs) {
    const qint64 step = WaveZoomStepMs(page / kSmallWavePageMs);
    page += zoomIn ? -step : step;
  } else {
    page = zoomIn ? page / 2 : page * 2;
  }
  page = std::max<qint64>(page, kMinWavePageMs);
  // Media of 200 ms or less keeps the floor rather than a cap at or below it.
  if (mediaLengthMs > 2 * kMediaCapMarginMs && page >= mediaLengthMs)
    page = mediaLengthMs - kMediaCapMarginMs;
  return qint32(std::min<qint64>(page, std::numeric_limits<qint32>::max()));
}
