#include "audio_analysis/wave/EnergyLevels.h"

#include "audio_analysis/wave/twaveHandle.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

constexpr qint32 kMinQuietRun = 15;
constexpr qint32 kWindow = 10;
// A frame within this share of a quiet level still counts as quiet.
constexpr qint64 kQuietHeadroomPercent = 140;
qint32 toLevel(qint64 value) {
  return static_cast<qint32>(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                                std::numeric_limits<qint32>::max()));
}

QList<qint32> localMaxima(const std::vector<qint32> &e, qint32 n) {
  QList<qint32> maxima;
  qint64 prev = 0;
  qint32 i = 0;
  while (i < n) {
    if (prev < e[i]) {
      qint32 next = i + 1;
      while (next < n && e[next] == e[i]) ++next;  // a plateau counts once
      if (next < n && e[next] < e[i]) maxima.append(e[i]);
      prev = e[i];
      i = next;
    } else {
      prev = e[i];
      ++i;
    }
  }
  return maxima;
}

// The 10-frame window of the run with the lowest integer mean, the first on
// ties; the run must hold at least 10 frames.
QuietRun QuietestWindow(const std::vector<qint32> &e, const QuietRun &run, qint64 &mean) {
  qint64 sum = 0;
  for (qint32 i = run.Start; i < run.Start + kWindow; ++i) sum += e[i];
  QuietRun best{run.Start, run.Start + kWindow - 1};
  mean = sum / kWindow;
  for (qint32 first = run.Start + 1; first + kWindow - 1 <= run.End; ++first) {
    sum += e[first + kWindow - 1] - qint64(e[first - 1]);
    if (sum / kWindow < mean) {
      mean = sum / kWindow;
      best = {first, first + kWindow - 1};
    }
  }
  return best;
}

// Shrinks each run to its quietest window, grown while the neighbours stay
// within 140 % of the window's mean.
void TightenQuietRuns(const std::vector<qint32> &e, QList<QuietRun> &runs) {
  for (QuietRun &run : runs) {
    if (run.End - run.Start < 11) continue;
    qint64 mean = 0;
    QuietRun window = QuietestWindow(e, run, mean);
    const qint64 limit = mean * kQuietHeadroomPercent / 100;
    while (window.End + 1 <= run.End && e[window.End + 1] <= limit) ++window.End;
    while (window.Start - 1 >= run.Start && e[window.Start - 1] <= limit) --window.Start;
    run = window;
  }
}

qint32 QuietShare(const std::vector<qint32> &e, const QuietRun &run, qint64 level) {
  qint32 quiet = 0;
  for (qint32 i = run.Start; i <= run.End; ++i)
    if (e[i] <= level) ++quiet;
  return quiet;
}

bool QuietRunsPass(const std::vector<qint32> &e, const QList<QuietRun> &runs, qint64 level) {
  qint64 passing = 0;
  for (const QuietRun &run : runs) {
    const qint64 length = qint64(run.End) - run.Start + 1;
    if (QuietShare(e, run, level) > length * 7 / 10) ++passing;
  }
  return passing >= qint64(runs.size()) * 80 / 100;
}

}  // namespace

void ComputeEnergyCeiling(twaveHandle &handle) {
  const qint32 n = handle.Frames();
  QList<qint32> maxima = localMaxima(handle.Energy, n);
  if (maxima.isEmpty()) {
    handle.Ceiling = handle.P90x130 = handle.P90 = 1;
    return;
  }
  std::sort(maxima.begin(), maxima.end());
  handle.P90 = maxima[maxima.size() * 90 / 100];
  handle.P90x130 = toLevel(qint64(handle.P90) * 130 / 100);
  const qint32 largest = *std::max_element(handle.Energy.begin(), handle.Energy.begin() + n);
  handle.Ceiling = std::min(largest, handle.P90x130);
}

QList<QuietRun> FindQuietRuns(const twaveHandle &handle, qint64 high) {
  const qint32 n = handle.Frames();
  QList<QuietRun> runs;
  qint32 i = 0;
  while (i < n) {
    if (handle.Energy[i] > high) {
      ++i;
      continue;
    }
    qint32 end = i;
    while (end + 1 < n && handle.Energy[end + 1] <= high) ++end;
    if (end - i + 1 >= kMinQuietRun && end < n - 1) runs.append({i, end});
    i = end + 1;
  }
  return runs;
}

qint32 FindSilenceLevel(const twaveHandle &handle) {
  qint64 high = handle.Ceiling / 4;
  QList<QuietRun> runs = FindQuietRuns(handle, high);
  TightenQuietRuns(handle.Energy, runs);
  qint64 low = 0;
  while (high - low > 1) {
    const qint64 mid = (low + high) / 2;
    if (QuietRunsPass(handle.Energy, runs, mid))
      high = mid;
    else
      low = mid;
  }
  // Most frames of a quiet room lie under that level, the rest scatter a
  // little above it: the level takes them in with the headroom the run
  // tightening allows, so the cutters' quiet runs are not broken by them.
  return toLevel(high * kQuietHeadroomPercent / 100);
}
