/*
 * Keeps the Qt event loop turning while a test waits for a condition or a set time.
 */
#include "support/EventPump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

bool PumpUntil(const std::function<bool()> &done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  // Tested before the deadline, so a condition that already holds succeeds even with a timeout of
  // 0.
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

void PumpFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  PumpUntil([&] { return timer.elapsed() >= ms; }, ms + 1000);
}
