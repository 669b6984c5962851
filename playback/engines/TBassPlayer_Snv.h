#pragma once

#include "platform/bass/Bass.h"

#include <QString>

#include <functional>

// The tempo player of the BASS engine: one MP3 at a time, tempo without pitch
// change, positions in the file's own timeline. Main thread; OnEnd runs on
// the output thread when the end is mixed.
class TBassPlayer_Snv {
 public:
  using EndEvent = std::function<void(TBassPlayer_Snv *sender, qint32 value)>;

  TBassPlayer_Snv();
  ~TBassPlayer_Snv();
  TBassPlayer_Snv(const TBassPlayer_Snv &) = delete;
  TBassPlayer_Snv &operator=(const TBassPlayer_Snv &) = delete;

  // 0 on success; -1 (after "Selected file couldnt be loaded!" when the
  // library is there) on failure.
  qint32 Open(const QString &path);
  void Close();
  qint32 GetDurationMs() const { return durationMs_; }
  void Play();
  void Pause();
  void Stop();
  void SetPositionMs(qint32 ms);
  // The sound past ms is held back until Play or a seek (negative: none).
  void SetStopHoldMs(qint32 ms);
  qint32 GetPositionMs() const;
  bool IsPlaying() const;
  // Percent change: 0 normal, +20 a fifth faster.
  void SetTempo(float percent);

  EndEvent OnEnd;

 private:
  static void endSync(HSYNC sync, quint32 channel, quint32 data, void *user);

  HSTREAM channel_ = 0;
  qint32 durationMs_ = 0;
  HSYNC endSync_ = 0;
};
