#pragma once

#include "platform/panels/ControlAlign.h"

#include <QWidget>

#include <functional>

// A splitter bar in an aligned panel. It sits on the same edge as the control
// it sizes, right beside it: a left- or top-aligned splitter sizes the
// control before it, a right- or bottom-aligned one the control after it.
// A move first asks OnPosChanging with its offset in pixels (positive to the
// right or down), which may refuse it; an allowed move resizes the control
// and then reports OnPosChanged. Main thread only.
class TRxSplitter : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultThickness = 3;

  explicit TRxSplitter(QWidget *parent = nullptr);

  // Sets the alignment and the matching mouse cursor.
  void SetAlign(TAlign align);
  bool Vertical() const;  // a bar between left and right (it moves sideways)
  int Thickness() const { return Vertical() ? width() : height(); }

  // The control the splitter sizes: the visible one of its edge that touches it.
  QWidget *Control() const;

  // Moves the splitter by `offset` pixels as far as the sized control's limits
  // and the space of the client-aligned control allow (each kept at least
  // MinSize). Returns the offset applied: 0 when nothing moved or the move was
  // refused.
  int MoveBy(int offset);

  int MinSize = 0;
  std::function<void(int offset, bool &allow)> OnPosChanging;
  std::function<void()> OnPosChanged;

 protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;

 private:
  int clampedOffset(QWidget *control, int offset) const;
  int axisPos(const QPointF &globalPos) const;

  bool dragging_ = false;
  int dragOrigin_ = 0;  // mouse position along the axis that matches the bar's place
};
