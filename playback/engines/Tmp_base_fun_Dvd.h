#pragma once

#include "playback/player/Tmp_base_fun.h"

class DvdController;

// The DVD engine's adapter: everything goes through the DVD controller, which
// outlives it. Main thread.
class Tmp_base_fun_Dvd : public Tmp_base_fun {
 public:
  Tmp_base_fun_Dvd(Tmp_base &owner, DvdController &controller);

  qint64 GetDurationMs() override;  // -1 unknown
  qint32 GetPositionMs() override;
  void SeekMs(qint64 ms) override;
  qint64 GetPosition100ns() override;
  qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop) override;
  void Pause() override;
  void Play() override;
  void Stop() override;
  // Opens the disc: 0, or -1 when no DVD graph could be built.
  qint32 OpenFile(const QString &path) override;
  bool IsPlaying() override;
  bool IsPaused() override;
  qint32 GetAspectMode() override { return 1; }
  void SetAspectMode(qint32) override {}
  void SetFullScreen(bool) override {}
  void SetSpeed(qint32) override {}
  qint32 AddStartOffset(qint32 ms) override { return ms; }
  qint32 RemoveStartOffset(qint32 ms) override { return ms; }

 private:
  DvdController &m_controller;
};
