#include "foundation/LongOperation.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A zero timer fires on every pass of the event loop, so it counts the pumps.
TEST(LongOperation, PumpingIsThrottled) {
  int pumps = 0;
  QTimer counter;
  QObject::connect(&counter, &QTimer::timeout, [&] { ++pumps; });
  counter.start(0);
  QElapsedTimer clock;
  clock.start();
  long steps = 0;
  while (clock.elapsed() < 200) {
    PumpMessagesThrottled();
    ++steps;
  }
  EXPECT_GT(steps, 1000);
  EXPECT_GE(pumps, 2);
  EXPECT_LE(pumps, 200 / kPumpIntervalMs + 2);
}

}  // namespace
