#include "foundation/BusyGuard.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A guard taken on a busy flag leaves it to its holder; the wait runs the pump, so a routine
// finishing from the event loop ends it, and a flag held past the limit is told.
TEST(BusyGuard, WaitUntilIdleRunsThePumpUntilTheHolderLetsGo) {
  BusyFlag flag;
  EXPECT_TRUE(WaitUntilIdle(flag, 0));
  auto held = std::make_unique<BusyGuard>(flag);
  ASSERT_TRUE(*held);
  EXPECT_FALSE(BusyGuard(flag)) << "a second guard is not the owner";
  EXPECT_TRUE(flag.IsBusy());
  EXPECT_FALSE(WaitUntilIdle(flag, 50));
  QTimer::singleShot(10, [&] { held.reset(); });
  EXPECT_TRUE(WaitUntilIdle(flag, 20000));
  EXPECT_FALSE(flag.IsBusy());
}

}  // namespace
