#pragma once

#include "playback/engines/TShockwaveFlash.h"

#include <QPoint>

#include <functional>

// The Flash control as the player uses it: times in ms through the movie's
// frame rate (read from the file's header), a start offset of a few frames that
// lines the movie's sound up with its picture, and the mouse as events (button
// 0 left, 1 right, 2 middle). Main thread.
class TQzShockwaveFlashEx : public TShockwaveFlash {
 public:
  explicit TQzShockwaveFlashEx(QWidget *parent = nullptr);

  // False when the file is no Flash movie (the control is then empty).
  bool LoadMovie(const QString &path);
  qint64 GetPositionMs();
  qint64 GetDurationMs() const;
  void SeekMs(qint64 ms);
  qint32 AddStartOffset(qint32 ms) const { return ms + qint32(StartOffsetMs); }
  qint32 RemoveStartOffset(qint32 ms) const;

  quint8 FrameRateInt = 0;
  quint8 FrameRateFrac = 0;
  qint64 MovieDurationMs = 0;
  qint32 StartOffsetFrames = 3;
  qint64 StartOffsetMs = 0;

  std::function<void(qint32 button, QPoint at)> OnMouseDown;
  std::function<void(qint32 button, QPoint at)> OnMouseUp;
  std::function<void(QPoint at)> OnMouseMove;
  std::function<void()> OnClick;

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void leaveEvent(QEvent *event) override;

 private:
  bool m_pressed = false;
};
