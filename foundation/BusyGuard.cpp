/*
 * Polls a BusyFlag while pumping events, testing it before the deadline so that an idle flag
 * succeeds even with timeoutMs 0.
 */
#include "foundation/BusyGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>

bool WaitUntilIdle(const BusyFlag &flag, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (flag.IsBusy()) {
    if (timer.elapsed() >= timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}
