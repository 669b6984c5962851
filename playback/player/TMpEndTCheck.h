#pragma once

#include "foundation/BusyGuard.h"

#include <QObject>

class QTimer;
class Tmp_base;

// End-of-section watchdog: every 10 ms on the main thread it compares the
// player's position with the end of the play range and the media end, and
// calls Tmp_base::OnSectionEnd once each time the position crosses the range
// end, and on every tick while it is at or past the media end.
class TMpEndTCheck : public QObject {
 public:
  explicit TMpEndTCheck(Tmp_base &owner);

  void SetEnabled(bool on);
  bool Enabled() const;
  void OnTick();

  qint64 LastPos100ns = -100000;
  qint32 LastPosMs = -10;
  bool EndCheckLocked = false;  // mirrors the player's Locked

 private:
  void CheckDirectShow();
  void CheckOtherEngine();

  QTimer *EndCheckTimer;
  Tmp_base &EndCheckOwner;
  BusyFlag m_tickBusy;
};
