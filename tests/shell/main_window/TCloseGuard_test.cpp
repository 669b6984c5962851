#include "shell/main_window/TCloseGuard.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace std::chrono_literals;

namespace {

// Waits up to `limit` for the counter to reach 1.
bool Reached(const std::atomic<int> &counter, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (counter == 0 && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(2ms);
  return counter == 1;
}

}  // namespace

TEST(TCloseGuard, EndsAHangingCloseAndStaysQuietWhenTheCloseEnds) {
  for (bool loopEnds : {true, false}) {
    std::atomic<int> soft = 0, hard = 0;
    auto guard = std::make_unique<TCloseGuard>(
        20ms, 400ms, [&] { ++soft; }, [&] { ++hard; });
    guard->Arm();
    ASSERT_TRUE(Reached(soft, 20s));
    // The loop ends: the program goes away before the grace runs out.
    if (loopEnds) guard.reset();
    EXPECT_EQ(Reached(hard, loopEnds ? 1s : 20s), !loopEnds)
        << (loopEnds ? "loop ends" : "main thread hangs");
  }
  // Not armed, or disarmed in time: nothing.
  std::atomic<int> calls = 0;
  {
    TCloseGuard idle(
        1ms, 1ms, [&] { ++calls; }, [&] { ++calls; });
  }
  {
    TCloseGuard closedInTime(
        10s, 1ms, [&] { ++calls; }, [&] { ++calls; });
    closedInTime.Arm();
  }
  EXPECT_EQ(calls, 0);
}
