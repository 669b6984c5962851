#pragma once

#include <QtGlobal>

class Tmp_base;

// A message-pumping wait that gives up when what it waits for is no longer
// valid. Main thread only.
class TwaitCheck_base {
 public:
  explicit TwaitCheck_base(Tmp_base &player) : m_player(player) {}
  virtual ~TwaitCheck_base() = default;

  // True when the time ran out or the player got locked; false when
  // StillValid failed on the way.
  bool Wait(qint32 ms);

 protected:
  virtual void Snapshot() {}
  virtual bool StillValid() { return true; }

  Tmp_base &m_player;
};
