#pragma once

#include <QtGlobal>

#include <functional>

// Work over every frame of an hour of sound, shared out among threads:
// [0, count) is cut into ranges of at least `grain` indices, and each range
// runs `body(from, to)` once, on one of up to `threads` threads at once (the
// caller's among them). Returns when every range ran. A range's work touches
// only what is its own (the outputs of its indices, scratch of its own), so
// the result is the one a single thread gives running them in order.
void ForEachRange(qsizetype count, qsizetype grain, int threads,
                  const std::function<void(qsizetype from, qsizetype to)> &body);

// The threads the analysis takes once the sound is in: the machine's, at
// most kMostAnalysisThreads.
constexpr int kMostAnalysisThreads = 8;
int AnalysisThreads();
