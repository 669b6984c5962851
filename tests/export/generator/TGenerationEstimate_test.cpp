/*
 * Checks the progress position shown to the user and the time estimate, feeding in tick times by
 * hand so that no real clock is involved.
 */
#include "export/generator/TGenerationEstimate.h"

#include <gtest/gtest.h>

namespace {

TEST(TGenerationEstimateTest, ShownPositionRunsAheadEarlyOn) {
  TGenerationEstimate estimate;
  estimate.Start(100000, 0);
  struct Row {
    qint64 processed;
    qint64 shown;
  } rows[] = {{1000, 5000}, {3999, 19995}, {4000, 20000}, {10000, 22307}, {30000, 30000}};
  // Up to 4000 the shown value is five times the real one; it then climbs evenly to meet it at
  // 30000: 20000 + 6000 * 10000 / 26000 = 22307.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.processed);
    EXPECT_EQ(estimate.SetProcessed(row.processed), row.shown);
  }
}

TEST(TGenerationEstimateTest, EveryThirdTickEstimatesFromTheWorkDone) {
  TGenerationEstimate estimate;
  estimate.Start(100000, 0);
  estimate.SetProcessed(20000);
  EXPECT_EQ(estimate.OnTimer(1000).RemainingMs, -1);
  EXPECT_EQ(estimate.OnTimer(2000).RemainingMs, -1);
  TGenerationEstimate::Tick tick = estimate.OnTimer(3000);
  EXPECT_EQ(tick.ElapsedMs, 3000);
  EXPECT_EQ(tick.TotalNeededMs, 15000);  // 20 % in 3 s: 12 s to go
  EXPECT_EQ(tick.RemainingMs, 12000);
  // While little is done the estimate never promises less than twice the
  // time used so far.
  estimate.Start(100000, 0);
  estimate.SetProcessed(20000);
  estimate.OnTimer(1000);
  estimate.OnTimer(2000);
  estimate.OnTimer(3000);
  estimate.SetProcessed(23000);
  // 23 % in 9 s would give about 39 s, so 18000 is twice the elapsed 9000.
  tick = estimate.OnTimer(9000);
  EXPECT_EQ(tick.TotalNeededMs, 18000);
  EXPECT_EQ(tick.RemainingMs, 9000);
}

}  // namespace
