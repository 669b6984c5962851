#include "foundation/THandOffWait.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using InstanceChannel::OwnerSample;

constexpr int kIdleMs = 100;
constexpr int kAnswerMs = 300;
constexpr int kPatienceMs = 3 * kAnswerMs;  // well past both allowances
constexpr int kGiveUpLimitMs = 20000;       // a start that gives up does so by then

// The owner as a waiting start sees it at its n-th look.
struct OwnerRow {
  const char *name;
  std::function<OwnerSample(int n)> owner;
  bool waitsOn;      // still waiting after kPatienceMs, else gives up
  int givesUpAfter;  // else: the least time it must have waited
};

// Each sample is taken right before the decision, so an owner that shows
// work at every look is waited for however late the start itself runs.
TEST(THandOffWait, WaitsWhileTheOwnerWorksOrAnswers) {
  const OwnerRow rows[] = {
      {"stopped or hung",
       [](int) {
         return OwnerSample{50, false, 7};
       },
       false, kIdleMs},
      {"starved: ready to run, no processor time yet",
       [](int) {
         return OwnerSample{50, true, 7};
       },
       false, kAnswerMs},
      {"busy, answering nobody",
       [](int n) {
         return OwnerSample{50 + n, false, 7};
       },
       false, kAnswerMs},
      {"busy with other starts, answering them",
       [](int n) {
         return OwnerSample{50 + n, false, n};
       },
       true, 0},
      {"starved while answering others",
       [](int n) {
         return OwnerSample{50, true, n};
       },
       true, 0},
  };
  for (const OwnerRow &row : rows) {
    SCOPED_TRACE(row.name);
    int looks = 0;
    THandOffWait wait(kIdleMs, kAnswerMs, [&] { return row.owner(looks++); });
    QElapsedTimer timer;
    timer.start();
    bool waiting = true;
    while (waiting && timer.elapsed() < (row.waitsOn ? kPatienceMs : kGiveUpLimitMs)) {
      waiting = wait.KeepWaiting();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(waiting, row.waitsOn);
    if (!row.waitsOn) {
      EXPECT_GE(timer.elapsed(), row.givesUpAfter);
    }
  }
}

}  // namespace
