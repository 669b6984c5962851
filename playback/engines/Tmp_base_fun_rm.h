#pragma once

#include "playback/player/Tmp_base_fun.h"

class TFmRealMediaObj;
class TRealPlayerCtl;

// The RealMedia engine's adapter: the player control of the RealMedia host.
// The host and its control outlive the adapter. Main thread.
class Tmp_base_fun_rm : public Tmp_base_fun {
 public:
  Tmp_base_fun_rm(Tmp_base &owner, TFmRealMediaObj &host);

  qint64 GetDurationMs() override;
  qint32 GetPositionMs() override;
  void SeekMs(qint64 ms) override;
  qint64 GetPosition100ns() override;
  qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop) override;
  void Pause() override;
  void Play() override;
  void Stop() override;
  // 0, or -1 when the file cannot be played.
  qint32 OpenFile(const QString &path) override;
  bool IsPlaying() override;
  bool IsPaused() override;
  // 0 keeps the picture's aspect, 1 stretches it.
  qint32 GetAspectMode() override;
  void SetAspectMode(qint32 mode) override;
  void SetFullScreen(bool on) override;
  void SetSpeed(qint32) override {}
  qint32 AddStartOffset(qint32 ms) override { return ms; }
  qint32 RemoveStartOffset(qint32 ms) override { return ms; }

 private:
  TRealPlayerCtl *Control();

  TFmRealMediaObj &m_host;
};
