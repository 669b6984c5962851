#include "audio_analysis/wave/SortedRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

// Runs of every length (none, one value, many), loose values, repeated
// values: each rank asked is the value a sort of all of them puts there, and
// a rank past the last gives the largest.
TEST(SortedRuns, RanksAreThoseOfAllTheValuesSorted) {
  std::mt19937 random(4);
  std::uniform_int_distribution<int> level(0, 40);  // few levels: many repeats
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::vector<double>> runs(size_t(round % 7));
    std::vector<double> loose(size_t(round % 5 * 9)), all;
    for (size_t r = 0; r < runs.size(); ++r) {
      runs[r].resize(r * 5 % 23);
      for (double &value : runs[r]) value = level(random) / 4.0;
      std::sort(runs[r].begin(), runs[r].end());
      all.insert(all.end(), runs[r].begin(), runs[r].end());
    }
    for (double &value : loose) value = level(random) / 4.0;
    all.insert(all.end(), loose.begin(), loose.end());
    if (all.empty()) continue;
    std::sort(all.begin(), all.end());
    SortedRuns sorted;
    for (const qsizetype rank : {qsizetype(0), qsizetype(all.size() / 10),
                                 qsizetype(all.size()) - 1, qsizetype(all.size()) + 3}) {
      sorted.Clear();
      for (const std::vector<double> &run : runs)
        sorted.AddRun(run.data(), run.data() + run.size());
      for (const double value : loose) sorted.AddLoose(value);
      double lower = -1;
      const qsizetype lowerRank = rank / 2;
      EXPECT_EQ(sorted.Rank(rank, lowerRank, &lower), all[std::min(size_t(rank), all.size() - 1)])
          << "rank " << rank << " of " << all.size();
      EXPECT_EQ(lower, all[std::min(size_t(lowerRank), all.size() - 1)]);
    }
  }
}
