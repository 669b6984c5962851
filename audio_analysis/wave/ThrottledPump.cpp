/*
 * Time runs from construction or the last accepted tick, so a call within kIntervalMs costs only a
 * clock check.
 */
#include "audio_analysis/wave/ThrottledPump.h"

#include <QCoreApplication>
#include <QThread>

ThrottledPump::ThrottledPump() { since_.start(); }

void ThrottledPump::Tick() {
  if (since_.elapsed() < kIntervalMs) return;
  since_.restart();
  QCoreApplication *app = QCoreApplication::instance();
  if (app && QThread::currentThread() == app->thread()) QCoreApplication::processEvents();
}
