#pragma once

// Long operations (comparisons, scans, conversions) run on the main thread and
// let window messages run between their steps, so their Stop buttons work.
// Pumping on every step would spend the operation's time in the event loop,
// so pumping is throttled, and the hourglass is shown while they run.

// The hourglass. The shell registers the implementation at start-up (an
// application override cursor); without one nothing is shown.
class IBusyCursor {
 public:
  virtual ~IBusyCursor() = default;
  // Calls nest: the hourglass goes when every BeginBusy has its EndBusy.
  virtual void BeginBusy() = 0;
  virtual void EndBusy() = 0;
};

// Registers the implementation (not owned); returns the one it replaces.
IBusyCursor *SetBusyCursor(IBusyCursor *cursor);

// Shows the hourglass for its lifetime.
class BusyCursorGuard {
 public:
  BusyCursorGuard();
  ~BusyCursorGuard();
  BusyCursorGuard(const BusyCursorGuard &) = delete;
  BusyCursorGuard &operator=(const BusyCursorGuard &) = delete;

 private:
  IBusyCursor *cursor_;
};

// Lets pending window messages run when at least kPumpIntervalMs passed since
// the last time; cheap enough to call on every loop step. Main thread only.
constexpr int kPumpIntervalMs = 20;
void PumpMessagesThrottled();
