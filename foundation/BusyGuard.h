#pragma once

// Re-entry markers of routines that message pumps can re-enter. A BusyFlag is idle or busy; a
// BusyGuard makes it busy for the guard's life and idle again on every way out. A guard taken
// while the flag is already busy is false and leaves the flag alone (the running routine clears
// it). Main thread.
class BusyFlag {
 public:
  bool IsBusy() const { return m_busy; }

 private:
  friend class BusyGuard;
  bool m_busy = false;
};

class BusyGuard {
 public:
  explicit BusyGuard(BusyFlag &flag) : m_flag(flag), m_owned(!flag.m_busy) {
    if (m_owned) m_flag.m_busy = true;
  }
  ~BusyGuard() {
    if (m_owned) m_flag.m_busy = false;
  }
  BusyGuard(const BusyGuard &) = delete;
  BusyGuard &operator=(const BusyGuard &) = delete;

  explicit operator bool() const { return m_owned; }

 private:
  BusyFlag &m_flag;
  bool m_owned;
};

// Runs the message pump until the flag is idle; false when it is still busy after timeoutMs.
bool WaitUntilIdle(const BusyFlag &flag, int timeoutMs);
