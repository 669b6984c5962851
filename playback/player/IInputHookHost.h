#pragma once

#include <QKeyCombination>

class QWidget;

// What the player's input hooks ask of the main window. The main window
// implements it and registers it with the hooks at start-up; tests fake it.
class IInputHookHost {
 public:
  virtual ~IInputHookHost() = default;

  virtual QWidget *MainForm() = 0;
  virtual QWidget *WaveformPanel() = 0;  // nullptr while there is none
  // Hot-key id of a key combination; -1 when it is no hot key.
  // `nativeScanCode` is the event's X11 key code (0 when unknown), so a key
  // means the same on every keyboard layout.
  virtual qint32 IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) = 0;
  // Runs the hot key's command; above 0 when the key is used up.
  virtual qint32 HotKeyPress(qint32 id) = 0;
  // True when the release of this hot key will be used up, so its press (and
  // the press's repeats) must not reach the focused control either.
  virtual bool TakesKeyPress(qint32 id) = 0;
};
