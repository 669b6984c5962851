#pragma once

class QPoint;
class QWidget;

// The grip panel under the film, the subtitle label's host while windowed;
// presses and moves on the label are passed to it in its own coordinates, so
// the learner can move the panel by the label. The main window implements it
// and registers it with the bar; tests fake it. Main thread only.
class ISrtBarGrip {
 public:
  virtual ~ISrtBarGrip() = default;

  virtual QWidget *GripPanel() = 0;
  virtual void GripMousePress(const QPoint &pos) = 0;
  virtual void GripMouseMove(const QPoint &pos) = 0;
};
