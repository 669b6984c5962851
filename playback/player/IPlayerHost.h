#pragma once

#include <QtGlobal>

class QObject;
class QString;

// What the player asks of the main window. The main window implements it and
// registers it with the player at start-up; tests fake it. Main thread only.
class IPlayerHost {
 public:
  virtual ~IPlayerHost() = default;

  virtual void SetTimerMainEnabled(bool on) = 0;
  // The pause buttons show the state; a button that is the sender is left alone.
  virtual void SetPauseButton(QObject *sender, bool paused) = 0;
  // Applies a repeat mode without touching the mode actions.
  virtual void enterRepMode(quint8 mode, bool reset) = 0;
  // The time label and the views follow a new position.
  virtual void iniAfterSlideUp() = 0;
  virtual qint32 GetStepMs() = 0;
  // Returns once the main timer's tick is not running, at the latest after ms.
  virtual void WaitMainTimerIdle(qint32 ms) = 0;
  virtual void TimerMainTimer() = 0;
  // Whether the favourite folders started the next file (continuous play).
  virtual bool FreqFoldersBusy() = 0;
  virtual void SetRmEngineEnabled(bool on) = 0;
  virtual void WriteDebugLine(const QString &line) = 0;
};
