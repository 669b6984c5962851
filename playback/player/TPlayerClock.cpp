/*
 * Backs the player's waits with a timer started at construction, so only differences between two
 * readings matter.
 */
#include "playback/player/TPlayerClock.h"

#include <QCoreApplication>
#include <QThread>

TPlayerClock::TPlayerClock() { m_started.start(); }

qint64 TPlayerClock::NowMs() { return m_started.elapsed(); }

void TPlayerClock::Sleep(qint32 ms) {
  if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void TPlayerClock::PumpMessages() { QCoreApplication::processEvents(); }
