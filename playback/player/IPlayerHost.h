#pragma once

#include <QtGlobal>

class QObject;

// What the player asks of the main window's controls. The main window
// implements it and registers it with the player at start-up; tests fake it.
// Main thread only.
class IPlayerHost {
 public:
  virtual ~IPlayerHost() = default;

  // The pause buttons show the state; a button that is the sender is left alone.
  virtual void SetPauseButton(QObject *sender, bool paused) = 0;
  // Applies a repeat mode without touching the mode actions.
  virtual void enterRepMode(quint8 mode, bool reset) = 0;
  // The time label and the views follow a new position.
  virtual void iniAfterSlideUp() = 0;
  virtual qint32 GetStepMs() = 0;
  // Whether the favourite folders started the next file (continuous play).
  virtual bool FreqFoldersBusy() = 0;
  virtual void SetRmEngineEnabled(bool on) = 0;
};
