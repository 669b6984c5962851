/*
 * Pure arithmetic on times, widths and slider positions; it keeps no state, so the caller passes
 * in the page showing.
 */
#include "audio_analysis/waveview/WavePaging.h"

#include <algorithm>
#include <cmath>

// With span 20480 and overlap 5000 the step is 15480: from page 0, t = 20485 gives d = 15480, and
// c = 30960 is still ahead, so page 15480 is returned.
qint64 PageForPos(qint64 t, qint64 start, qint32 spanMs, qint32 overlapMs) {
  const qint64 s = std::max<qint64>(start, 0);
  const qint64 step = std::max<qint64>(spanMs - overlapMs, 1);
  // At t below the overlap the division would give a page before the media start.
  const qint64 d = std::max<qint64>((t - overlapMs) / step * step, 0);
  if (t < step) return d;
  if (d == s) return s;
  const qint64 c = d + step;
  if (s == c && t >= c) return s;
  return t >= c ? c : d;
}

qint32 PageOverlapMs(double fraction, double minSeconds, double maxSeconds, qint32 spanMs) {
  qint64 overlap = std::llround(fraction * spanMs);
  overlap = std::max<qint64>(overlap, std::llround(minSeconds * 1000));
  // Applied last, so the maximum wins if the limits cross.
  overlap = std::min<qint64>(overlap, std::llround(maxSeconds * 1000));
  return qint32(overlap);
}

quint32 PointsPerSecondFor(int clientWidth, qint32 spanMs) {
  if (spanMs <= 0) return 1;
  const qint64 points = qint64(clientWidth - 20) * 1000 / spanMs;
  return quint32(std::max<qint64>(points, 1));
}

qint32 AmplitudeGain(int p) {
  if (p < 32) return p;
  if (p <= 36) return 32;
  if (p <= 68) return p - 4;
  if (p <= 84) return 64 + 2 * (p - 68);
  if (p <= 92) return 128 + 4 * (p - 84);
  if (p <= 96) return 256 + 8 * (p - 92);
  return 512 + 16 * (p - 96);
}

qint64 PageMoveTarget(bool forward, qint64 pageStart, qint32 spanMs, qint32 overlapMs,
                      qint64 mediaMs) {
  const qint64 start = std::max<qint64>(pageStart, 0);
  // Back lands 5 ms past the previous page's overlap: from 30960 with the numbers above, 20485,
  // which PageForPos places on page 15480.
  const qint64 target = forward ? start + spanMs + 5 : start + 2 * overlapMs - spanMs + 5;
  if (mediaMs > 0 && target > mediaMs) return mediaMs + 2;
  return std::max<qint64>(target, 0);
}
