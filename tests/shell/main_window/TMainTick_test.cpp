#include "shell/main_window/TMainTick.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

// The tick's work pumps events (fitting the subtitle bar does), so the end-of-
// section timer can fire inside it, and the end step waits for the main timer
// to be free, runs a tick of its own and waits again. The running tick lies
// lower on the same stack: waiting on it could only last the whole time-out.
TEST(TMainTick, AWaitFromInsideTheRunningTickDoesNotWaitOnIt) {
  constexpr int kTimeOutMs = 3000;
  QObject owner;
  TMainTick *self = nullptr;
  int follows = 0;
  bool endStepRan = false;
  bool freeBefore = true, freeAfter = true;
  qint64 waitedMs = -1;
  auto endStep = [&] {
    QElapsedTimer waited;
    waited.start();
    freeBefore = self->WaitFree(kTimeOutMs);
    self->Tick();
    freeAfter = self->WaitFree(kTimeOutMs);
    waitedMs = waited.elapsed();
    endStepRan = true;
  };
  TMainTick tick(&owner, {.held = [] { return false; },
                          .follow =
                              [&](bool) {
                                ++follows;
                                QTimer::singleShot(0, &owner, endStep);
                                QCoreApplication::processEvents();
                              }});
  self = &tick;

  tick.Tick();
  ASSERT_TRUE(endStepRan);
  EXPECT_FALSE(freeBefore);  // the tick still ran
  EXPECT_FALSE(freeAfter);
  EXPECT_LT(waitedMs, kTimeOutMs) << "waited for the tick it runs in";
  EXPECT_EQ(follows, 1) << "a tick ran inside the tick";
  EXPECT_FALSE(tick.Busy());
  EXPECT_TRUE(tick.WaitFree(0));
}
