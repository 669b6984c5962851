#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

// Reports a distribution of milliseconds as the counters "ends", "p50_ms",
// "p95_ms", "min_ms" and "max_ms"; nothing for an empty one.
inline void ReportMsCounters(benchmark::State &state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[size_t(q * double(ms.size() - 1))]; };
  state.counters["ends"] = double(ms.size());
  state.counters["p50_ms"] = at(0.5);
  state.counters["p95_ms"] = at(0.95);
  state.counters["min_ms"] = ms.front();
  state.counters["max_ms"] = ms.back();
}
