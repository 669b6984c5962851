#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// The backstop of closing: once armed, when the program is still alive after
// the timeout, `softExit` runs (it asks the main loop to end, from this
// guard's own thread); when that does not end the program within `grace`
// either (the main thread hangs in a close step), `hardExit` ends the process.
// Destroying the guard disarms it.
class TCloseGuard {
 public:
  using Exit = std::function<void()>;
  TCloseGuard(std::chrono::milliseconds timeout, std::chrono::milliseconds grace, Exit softExit,
              Exit hardExit);
  ~TCloseGuard();
  TCloseGuard(const TCloseGuard &) = delete;
  TCloseGuard &operator=(const TCloseGuard &) = delete;

  void Arm();
  bool Armed() const { return m_thread.joinable(); }

 private:
  void Watch();
  // True when disarmed before the wait ended.
  bool WaitDisarmed(std::chrono::milliseconds wait);

  std::chrono::milliseconds m_timeout;
  std::chrono::milliseconds m_grace;
  Exit m_softExit;
  Exit m_hardExit;
  std::mutex m_mutex;
  std::condition_variable m_disarm;
  bool m_disarmed = false;
  std::thread m_thread;
};
