#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>

// The screen-sized form that full-screen playback moves its picture into. It
// holds no player of its own: the engine's window puts its video widget into it
// client-aligned (AlignClient) and takes it back when full screen ends.
// Created once at start-up, lives for the run. Main thread.
class TFmFullscreen : public QWidget {
 public:
  explicit TFmFullscreen(QWidget *parent = nullptr);

  // On: at 0, 0 with the size of the screen, shown and in front. Off: back to
  // the bounds it had at creation, hidden.
  void SetFullScreen(bool on);

  // Offset of the client area from the window's outer corner.
  QPoint MeasureClientOffset() const;

  QRect SavedBounds;
  QPoint ClientOffset;
};
