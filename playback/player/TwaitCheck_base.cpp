/*
 * Waits in 1 ms sleeps, pumping messages after each so that StillValid can notice what changed
 * since Snapshot.
 */
#include "playback/player/TwaitCheck_base.h"

#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base.h"

bool TwaitCheck_base::Wait(qint32 ms) {
  if (ms <= 0) return true;
  Snapshot();
  TPlayerClock &clock = m_player.Clock();
  const qint64 start = clock.NowMs();
  while (clock.NowMs() - start < ms) {
    // Also true when locked, so callers test the lock themselves.
    if (m_player.IsLocked()) return true;
    clock.Sleep(1);
    clock.PumpMessages();
    if (!StillValid()) return false;
  }
  return true;
}
