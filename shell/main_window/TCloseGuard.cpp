/*
 * One worker thread sits in a condition-variable wait, first for the timeout and then for the
 * grace, and runs an exit callback after each wait that the destructor does not cut short by
 * setting the flag, notifying and joining.
 */
#include "shell/main_window/TCloseGuard.h"

TCloseGuard::TCloseGuard(std::chrono::milliseconds timeout, std::chrono::milliseconds grace,
                         Exit softExit, Exit hardExit)
    : m_timeout(timeout),
      m_grace(grace),
      m_softExit(std::move(softExit)),
      m_hardExit(std::move(hardExit)) {}

TCloseGuard::~TCloseGuard() {
  {
    std::lock_guard lock(m_mutex);
    m_disarmed = true;
  }
  m_disarm.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void TCloseGuard::Arm() {
  if (!m_thread.joinable()) m_thread = std::thread([this] { Watch(); });
}

bool TCloseGuard::WaitDisarmed(std::chrono::milliseconds wait) {
  std::unique_lock lock(m_mutex);
  // The predicate ignores spurious wake-ups and sees a flag set before the wait began.
  return m_disarm.wait_for(lock, wait, [this] { return m_disarmed; });
}

void TCloseGuard::Watch() {
  if (WaitDisarmed(m_timeout)) return;
  m_softExit();
  if (WaitDisarmed(m_grace)) return;
  m_hardExit();
}
