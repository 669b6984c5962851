/*
 * Checks how one press of a remote button becomes steps. A Recorder hands TRemotePress three
 * callbacks: one that can run code in the middle of a press, one that logs the button and one that
 * counts plays. The tests then compare the log and the count with what Press returned.
 */
#include "shell/main_window/TRemotePress.h"

#include <gtest/gtest.h>

#include <QList>

namespace {

struct Recorder {
  QList<qint32> jumps;
  int plays = 0;
  // May stay empty: the first callback tests it before the call, since calling an empty
  // std::function throws.
  std::function<void()> duringPump;

  // The callbacks capture this, so the Recorder must stay in place and outlive the TRemotePress
  // built from them.
  TRemotePress::Steps Steps() {
    return {[this] {
              if (duringPump) duringPump();
            },
            [this](qint32 button) { jumps.append(button); }, [this] { ++plays; }};
  }
};

}  // namespace

TEST(TRemotePress, EachButtonStepsAndOnlyTheMiddleOneLeavesPlaybackAlone) {
  struct Row {
    const char *name;
    qint32 button;
    int plays;
  } rows[] = {
      {"left: next sentence, played", TRemotePress::kLeft, 1},
      {"right: previous sentence, played", TRemotePress::kRight, 1},
      {"middle: pause toggled, nothing started", TRemotePress::kMiddle, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Recorder recorder;
    TRemotePress press(recorder.Steps());
    EXPECT_TRUE(press.Press(row.button));
    EXPECT_EQ(recorder.jumps, QList<qint32>{row.button});
    EXPECT_EQ(recorder.plays, row.plays);
  }
}

TEST(TRemotePress, APressArrivingWhileOneIsHandledIsIgnored) {
  Recorder recorder;
  TRemotePress press(recorder.Steps());
  // Starts true so that the check below fails if the nested press never ran.
  bool innerAccepted = true;
  bool nested = false;
  recorder.duringPump = [&] {
    if (nested) return;  // one nested press only
    nested = true;
    innerAccepted = press.Press(TRemotePress::kRight);
  };
  EXPECT_TRUE(press.Press(TRemotePress::kLeft));
  EXPECT_FALSE(innerAccepted);
  EXPECT_EQ(recorder.jumps, QList<qint32>{TRemotePress::kLeft});

  // Once the first press is done, the next one is handled.
  EXPECT_TRUE(press.Press(TRemotePress::kRight));
  EXPECT_EQ(recorder.jumps, (QList<qint32>{TRemotePress::kLeft, TRemotePress::kRight}));
}
