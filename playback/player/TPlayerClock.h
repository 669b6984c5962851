#pragma once

#include <QElapsedTimer>

// Time as the player's waits see it: a tick count in ms, a plain sleep and a
// message pump. Tests replace it with a clock they advance themselves.
class TPlayerClock {
 public:
  TPlayerClock();
  virtual ~TPlayerClock() = default;

  virtual qint64 NowMs();
  virtual void Sleep(qint32 ms);  // no message pump
  virtual void PumpMessages();

 private:
  QElapsedTimer m_started;
};
