#pragma once

#include <QObject>

class IInputHookHost;
class Tmp_base;

// The program's keyboard and mouse hooks, as an application-wide event filter
// on the main thread: hot keys fire when their key is released (once, however
// long the key was held), a hot key whose release is used up has its press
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

  Tmp_base &m_player;
  IInputHookHost &m_host;
  bool m_installed = false;
  // A key event not used up travels up the widget parents, and the filter sees
  // it at every step: the last one seen is not handled again.
  const QEvent *m_lastKeyEvent = nullptr;
  quint64 m_lastKeyTimestamp = 0;
};
