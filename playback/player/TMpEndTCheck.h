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
  // Mirrors the player's lock: a locked check never ticks.
  void SetLocked(bool on) { m_locked = on; }
  void OnTick();

  qint64 LastPos100ns = -100000;
  qint32 LastPosMs = -10;

 private:
  void CheckDirectShow();
  void CheckOtherEngine();
  template <class Pos>
  void checkEnd(Pos pos, qint64 mediaEnd, Pos stop, Pos &last);

  QTimer *m_timer;
  Tmp_base &m_owner;
  bool m_locked = false;
  BusyFlag m_tickBusy;
};
