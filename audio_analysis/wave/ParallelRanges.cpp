#include "audio_analysis/wave/ParallelRanges.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Ranges per thread: a thread that the machine's other work slows down
// then holds up a small share only.
constexpr qsizetype kRangesPerThread = 4;

}  // namespace

void ForEachRange(qsizetype count, qsizetype grain, int threads,
                  const std::function<void(qsizetype from, qsizetype to)> &body) {
  if (count <= 0) return;
  const qsizetype pieces =
      (count + std::max<qsizetype>(grain, 1) - 1) / std::max<qsizetype>(grain, 1);
  const qsizetype ranges = std::min(pieces, kRangesPerThread * std::max(threads, 1));
  const int workers = int(std::min<qsizetype>(std::max(threads, 1), ranges));
  if (workers <= 1) return body(0, count);
  std::atomic<qsizetype> next{0};
  const auto run = [&] {
    for (qsizetype r = next++; r < ranges; r = next++)
      body(count * r / ranges, count * (r + 1) / ranges);
  };
  std::vector<std::thread> helpers;
  for (int i = 1; i < workers; ++i) {
    try {
      helpers.emplace_back(run);
    } catch (const std::system_error &) {
      break;  // the threads there are take the ranges on
    }
  }
  run();
  for (std::thread &helper : helpers) helper.join();
}

int AnalysisThreads() {
  return std::clamp(int(std::thread::hardware_concurrency()), 1, kMostAnalysisThreads);
}
