#pragma once

#include "playback/engines/TBassPlayer_Snv.h"
#include "playback/player/Tmp_base_fun.h"

// The BASS engine's adapter: MP3 files through the tempo player.
class Tmp_base_fun_Bass : public Tmp_base_fun {
 public:
  explicit Tmp_base_fun_Bass(Tmp_base &owner);

  qint64 GetDurationMs() override;
  qint32 GetPositionMs() override;
  void SeekMs(qint64 ms) override;
  qint64 GetPosition100ns() override;
  qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop) override;
  // Playing on lets the held sound follow.
  void ReleaseStopHold() override;
  void Pause() override;
  void Play() override;
  void Stop() override;
  qint32 OpenFile(const QString &path) override;
  bool IsPlaying() override;
  bool IsPaused() override;
  // 1000 thousandths is 0 %, 500 is -50 %, 2000 is +100 %.
  void SetSpeed(qint32 thousandths) override;

  TBassPlayer_Snv BassPlayer;
};
