#pragma once

#include <QHash>
#include <QKeyCombination>
#include <QObject>

class IInputHookHost;
class QKeyEvent;
class Tmp_base;

// The program's keyboard and mouse hooks, as an application-wide event filter
// on the main thread: hot keys fire when their key is released (once, however
// long the key was held) with the modifiers held when it went down (a quick
// typist lets Ctrl go before the key), a hot key whose release is used up has its press
// swallowed too, keys aimed at the main window are swallowed while the player
// locks input, and double clicks on the waveform panel are swallowed.
class TPlayerInputHooks : public QObject {
 public:
  TPlayerInputHooks(Tmp_base &player, IInputHookHost &host, QObject *parent = nullptr);
  ~TPlayerInputHooks() override;

  void Install();
  void RemoveHooks();

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  bool KeyHook(QEvent *event);
  bool MouseHook(QObject *watched, QEvent *event);
  bool MainFormActive();
  static quint32 PressKey(const QKeyEvent &key);
  QKeyCombination PressedCombination(const QKeyEvent &release);

  Tmp_base &m_player;
  IInputHookHost &m_host;
  bool m_installed = false;
  // A key event not used up travels up the widget parents, and the filter sees
  // it at every step: the last one seen is not handled again.
  const QEvent *m_lastKeyEvent = nullptr;
  quint64 m_lastKeyTimestamp = 0;
  // What each key held down was pressed with, by key code (by key where the
  // event has none), until its release.
  QHash<quint32, QKeyCombination> m_pressedKeys;
};
