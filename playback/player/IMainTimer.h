#pragma once

#include <QtGlobal>

// The main window's main timer, whose tick moves the views with the position.
// The player and the repeat handler keep out of its way while they change the
// play range. The main window implements it and registers it at start-up;
// tests fake it. Main thread only.
class IMainTimer {
 public:
  virtual ~IMainTimer() = default;

  virtual void SetTimerMainEnabled(bool on) = 0;
  // Returns once the tick is not running, at the latest after ms.
  virtual void WaitMainTimerIdle(qint32 ms) = 0;
  // Runs one tick now.
  virtual void TimerMainTimer() = 0;
};
