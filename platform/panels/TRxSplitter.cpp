/*
 * Lets the user resize an edge-aligned control of a panel by dragging the bar beside it. A
 * left-button press stores the drag origin, and mouse moves turn the distance from it into MoveBy
 * calls. MoveBy finds the neighbour through Control(), limits the offset with clampedOffset() and,
 * unless OnPosChanging refuses, resizes that neighbour. The bar does not set its own position
 * there; it relies on the panel to place it again.
 */
#include "platform/panels/TRxSplitter.h"

#include "platform/panels/TAlignPanel.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

QWidget *clientSibling(const QWidget *splitter) {
  const QWidget *parent = splitter->parentWidget();
  if (!parent) return nullptr;
  for (QObject *object : parent->children()) {
    auto *control = qobject_cast<QWidget *>(object);
    if (control && !control->isWindow() && AlignOf(control) == TAlign::Client &&
        ControlVisible(control))
      return control;
  }
  return nullptr;
}

// The free room beside the aligned controls, less what the client-aligned
// control must keep.
int spareRoom(const QWidget *splitter, bool vertical, int minSize) {
  // Outside a TAlignPanel no free room is known, so the sized control can shrink but not grow.
  const auto *panel = qobject_cast<const TAlignPanel *>(splitter->parentWidget());
  if (!panel) return 0;
  const QRect room = panel->ClientRemainder();
  int keep = minSize;
  if (const QWidget *client = clientSibling(splitter)) {
    const TSizeConstraints limits = ConstraintsOf(client);
    // A remainder 200 wide with MinSize 30 and a client MinWidth of 50 leaves 150 to take.
    keep = std::max(keep, vertical ? limits.MinWidth : limits.MinHeight);
  }
  return std::max(0, (vertical ? room.width() : room.height()) - keep);
}

}  // namespace

TRxSplitter::TRxSplitter(QWidget *parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // A square, because the bar's direction is not known until SetAlign.
  resize(kDefaultThickness, kDefaultThickness);
}

void TRxSplitter::SetAlign(TAlign align) {
  ::SetAlign(this, align);
  // Vertical() reads the alignment back, so the cursor is chosen after it is set.
  setCursor(Vertical() ? Qt::SplitHCursor : Qt::SplitVCursor);
}

bool TRxSplitter::Vertical() const {
  const TAlign align = AlignOf(this);
  return align == TAlign::Left || align == TAlign::Right;
}

QWidget *TRxSplitter::Control() const {
  const QWidget *parent = parentWidget();
  const TAlign align = AlignOf(this);
  if (!parent || align == TAlign::None || align == TAlign::Client) return nullptr;
  const QRect me = geometry();
  for (QObject *object : parent->children()) {
    auto *control = qobject_cast<QWidget *>(object);
    if (!control || control == this || control->isWindow() || AlignOf(control) != align ||
        !ControlVisible(control))
      continue;
    // The edges must meet exactly: a left control at x 0 with width 120 matches a bar at x 120,
    // not one at 121.
    const QRect c = control->geometry();
    const bool touches = (align == TAlign::Left && c.x() + c.width() == me.x()) ||
                         (align == TAlign::Right && c.x() == me.x() + me.width()) ||
                         (align == TAlign::Top && c.y() + c.height() == me.y()) ||
                         (align == TAlign::Bottom && c.y() == me.y() + me.height());
    if (touches) return control;
  }
  return nullptr;
}

int TRxSplitter::clampedOffset(QWidget *control, int offset) const {
  const TAlign align = AlignOf(this);
  const bool vertical = Vertical();
  // Growth of the sized control per pixel of offset.
  const int sign = (align == TAlign::Left || align == TAlign::Top) ? 1 : -1;
  const int size = vertical ? control->width() : control->height();
  const TSizeConstraints limits = ConstraintsOf(control);
  const int minSize = std::max(MinSize, vertical ? limits.MinWidth : limits.MinHeight);
  int maxSize = size + spareRoom(this, vertical, MinSize);
  const int maxLimit = vertical ? limits.MaxWidth : limits.MaxHeight;
  if (maxLimit > 0) maxSize = std::min(maxSize, maxLimit);
  // On the left edge, size 100 with bounds 30 to 150 and offset 80 gives 180, cut to 150, so 50 is
  // returned. On the right edge the same offset gives 20, raised to 30, so 70 is returned.
  const int wanted = size + sign * offset;
  // Both bounds are stretched to include the current size. That keeps low <= high, as std::clamp
  // requires, and a control already outside its limits does not jump on a small move.
  const int newSize = std::clamp(wanted, std::min(minSize, size), std::max(maxSize, size));
  return (newSize - size) * sign;
}

int TRxSplitter::MoveBy(int offset) {
  QWidget *control = Control();
  if (!control || offset == 0) return 0;
  const int applied = clampedOffset(control, offset);
  if (applied == 0) return 0;
  bool allow = true;
  // The handler gets the clamped offset by value, so it can refuse the move but not alter it.
  if (OnPosChanging) OnPosChanging(applied, allow);
  if (!allow) return 0;
  const TAlign align = AlignOf(this);
  const int sign = (align == TAlign::Left || align == TAlign::Top) ? 1 : -1;
  if (Vertical())
    SetControlWidth(control, control->width() + sign * applied);
  else
    SetControlHeight(control, control->height() + sign * applied);
  if (OnPosChanged) OnPosChanged();
  return applied;
}

int TRxSplitter::axisPos(const QPointF &globalPos) const {
  // Global coordinates, since the bar itself moves during a drag and local ones would shift with
  // it.
  return qRound(Vertical() ? globalPos.x() : globalPos.y());
}

void TRxSplitter::mousePressEvent(QMouseEvent *event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  dragging_ = true;
  dragOrigin_ = axisPos(event->globalPosition());
}

void TRxSplitter::mouseMoveEvent(QMouseEvent *event) {
  if (!dragging_) return QWidget::mouseMoveEvent(event);
  // With the origin at 500 and the mouse at 540, a move cut to 30 leaves the origin at 530.
  const int pos = axisPos(event->globalPosition());
  // A refused or clamped move leaves the origin, so the bar follows the mouse
  // again once it comes back into the allowed range.
  dragOrigin_ += MoveBy(pos - dragOrigin_);
}

void TRxSplitter::mouseReleaseEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton) dragging_ = false;
  QWidget::mouseReleaseEvent(event);
}

void TRxSplitter::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::Mid));
  if (Vertical())
    painter.drawLine(width() / 2, 0, width() / 2, height());
  else
    painter.drawLine(0, height() / 2, width(), height() / 2);
}

#include "moc_TRxSplitter.cpp"
