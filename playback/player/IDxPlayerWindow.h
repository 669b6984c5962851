#pragma once

#include <QString>

// The DirectShow player window as the DirectShow engine adapter reaches it.
// The hidden player window implements it and registers it with the player.
// Times are ms except where the name says 100 ns. Main thread only.
class IDxPlayerWindow {
 public:
  virtual ~IDxPlayerWindow() = default;

  virtual qint64 GetDurationMs() = 0;
  virtual qint32 GetPositionMs() = 0;
  virtual qint64 GetPosition100ns() = 0;
  // Flags as in media seeking: 0 no change, 1 absolute, 2 relative, 3 absolute.
  virtual qint32 SetPositions(qint32 currentFlags, qint32 stopFlags, qint64 current,
                              qint64 stop) = 0;
  virtual void GraphPause() = 0;
  virtual void Play() = 0;
  // Stops, clears the graph and deactivates it.
  virtual void Stop() = 0;
  virtual qint32 OpenFile(const QString &path) = 0;  // negative = failure
  virtual bool GraphRunning() = 0;
  virtual bool GraphPaused() = 0;
  virtual qint32 GetAspectMode() = 0;
  virtual void SetAspectMode(qint32 mode) = 0;
  virtual void SetFullScreen(bool on) = 0;
  virtual void SetSpeed(qint32 thousandths) = 0;
  virtual qint32 SetTimeFormat(bool frames) = 0;
  // Lets the sound held back past the stop play on.
  virtual void ReleaseStopHold() {}
};
