#pragma once

#include "playback/player/Tmp_base_fun.h"

class TFmFlash_Obj;
class TQzShockwaveFlashEx;

// The Flash engine's adapter: the control of the Flash host. The host and its
// control outlive the adapter. Main thread.
class Tmp_base_fun_Swf : public Tmp_base_fun {
 public:
  Tmp_base_fun_Swf(Tmp_base &owner, TFmFlash_Obj &host);

  qint64 GetDurationMs() override;
  qint32 GetPositionMs() override;
  void SeekMs(qint64 ms) override;
  qint64 GetPosition100ns() override;
  qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current, qint64 stop) override;
  void Pause() override;
  void Play() override;
  void Stop() override;
  // 0, or -1 when the file is no Flash movie.
  qint32 OpenFile(const QString &path) override;
  bool IsPlaying() override;
  bool IsPaused() override;
  qint32 GetColorKey() override;
  // Picture-size modes 0-3 as the movie's scale modes show all, no scale, no
  // border, exact fit.
  qint32 GetAspectMode() override;
  void SetAspectMode(qint32 mode) override;
  void SetFullScreen(bool on) override;
  qint32 AddStartOffset(qint32 ms) override;
  qint32 RemoveStartOffset(qint32 ms) override;

 private:
  TQzShockwaveFlashEx &Control();

  TFmFlash_Obj &m_host;
};
