#pragma once

#include "notes/INotePlayer.h"

class Tmp_base;

// The program's player facade as the note panes' player.
class TNotePlayer : public INotePlayer {
 public:
  explicit TNotePlayer(Tmp_base &player) : m_player(player) {}
  qint32 GetPosition() override;
  qint64 GetDuration() override;
  void GotoTime(qint32 ms) override;
  void PauseByUser() override;
  void ResumeWithRewind() override;
  bool IsPlaying() override;

 private:
  Tmp_base &m_player;
};
