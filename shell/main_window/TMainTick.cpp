/*
 * Drives repeated work from a 50 ms QTimer: each timeout calls Tick(), which gives up while held()
 * says so or another tick runs, and otherwise calls follow(). WaitFree() lets a caller pump events
 * until a running tick has ended.
 */
#include "shell/main_window/TMainTick.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

TMainTick::TMainTick(QObject *owner, TSteps steps)
    : m_timer(new QTimer(owner)), m_steps(std::move(steps)) {
  m_timer->setObjectName(QStringLiteral("TimerMain"));
  m_timer->setInterval(kIntervalMs);
  QObject::connect(m_timer, &QTimer::timeout, owner, [this] { Tick(); });
}

void TMainTick::Tick() {
  if (m_steps.held()) return;
  BusyGuard tick(m_busy);
  if (!tick) return;
  BusyGuard running(m_running);
  // Held and nested ticks returned earlier and are not counted. The tenth counted one passes true
  // and restarts the count.
  const bool timeTags = ++m_count >= kTimeTagEveryTicks;
  if (timeTags) m_count = 0;
  m_steps.follow(timeTags);
}

void TMainTick::SetEnabled(bool on) {
  if (on)
    m_timer->start();
  else
    m_timer->stop();
}

bool TMainTick::Enabled() const { return m_timer->isActive(); }

void TMainTick::ResetInterval() { m_timer->setInterval(kIntervalMs); }

bool TMainTick::WaitFree(int ms) {
  if (m_running.IsBusy()) return false;
  QElapsedTimer waited;
  waited.start();
  while (m_busy.IsBusy()) {
    if (waited.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QThread::msleep(1);
  }
  return true;
}
