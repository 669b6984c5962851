/*
 * Gives the engines a host that records their calls, and keeps Qt events running while a test
 * waits.
 */
#pragma once

#include "playback/IEngineHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QWidget>

#include <functional>
#include <vector>

// The main window as the RealMedia and Flash hosts see it.
class FakeEngineHost : public IEngineHost {
 public:
  FakeEngineHost() { filmPanel.resize(320, 240); }
  QWidget *FilmPanel() override { return &filmPanel; }
  void fileStartPlaying() override { ++startedPlaying; }
  void SwitchSentence(qint32 button) override { switched.push_back(button); }

  QWidget filmPanel;
  int startedPlaying = 0;
  std::vector<qint32> switched;
};

// The condition is asked before the time, so one that already holds succeeds without handling an
// event.
inline bool PumpUntil(const std::function<bool()> &done, int timeoutMs) {
  QElapsedTimer timer;
  timer.start();
  while (!done()) {
    if (timer.elapsed() > timeoutMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
  }
  return true;
}

// The extra second never decides: once ms have passed, the condition is met first.
inline void PumpFor(int ms) {
  QElapsedTimer timer;
  timer.start();
  PumpUntil([&] { return timer.elapsed() >= ms; }, ms + 1000);
}
