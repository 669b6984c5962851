#pragma once

#include "foundation/BusyGuard.h"

#include <QtGlobal>

#include <functional>

class QObject;
class QTimer;

// The main timer: every tick, while nothing holds it, the views follow the
// play position; every tenth tick the time tags follow too. It owns its timer
// and the guard against a tick running inside another (a tick pumps events).
// Main thread only.
class TMainTick {
 public:
  struct TSteps {
    std::function<bool()> held;                 // a tick now would disturb something
    std::function<void(bool timeTags)> follow;  // one tick's work
  };
  TMainTick(QObject *owner, TSteps steps);

  void Tick();
  void SetEnabled(bool on);
  bool Enabled() const;
  // Back to the usual rhythm (a medium opens).
  void ResetInterval();
  // Whether a tick runs; tests hold the guard to stand for one.
  bool Busy() const { return m_busy.IsBusy(); }
  BusyFlag &Guard() { return m_busy; }
  // Pumps while a tick runs, for at most ms; false when one still runs then.
  // Called from inside the running tick (its work pumps events, so a timer may
  // fire in it), false at once: that tick cannot end before the caller returns.
  bool WaitFree(int ms);

  static constexpr int kIntervalMs = 50;
  static constexpr int kTimeTagEveryTicks = 10;

 private:
  QTimer *m_timer;
  TSteps m_steps;
  BusyFlag m_busy;
  // Tick() itself runs, lower on the caller's stack; a held Guard() alone
  // stands for a tick elsewhere.
  BusyFlag m_running;
  int m_count = 0;
};
