/*
 * Makes a panel that can be sized and moved by dragging, with the hit test and the drag left to
 * the PanelGrip functions. The panel's mouse events, and those a label inside passes on, meet in
 * GripMousePress and GripMouseMove. m_gripping is set on the press and cleared in the callback
 * given to PanelGripMouseDown, so a start is followed by at most one OnGripEnd.
 */
#include "shell/dialogs/TjvPanel_GripEvent.h"

#include "foundation/PanelGrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>

TjvPanel_GripEvent::TjvPanel_GripEvent(QWidget *parent) : QWidget(parent) {
  setAutoFillBackground(true);
}

void TjvPanel_GripEvent::SaveBounds(bool alternate) {
  (alternate ? AlternateBounds : NormalBounds) = geometry();
}

void TjvPanel_GripEvent::SetFlat(bool on) {
  m_flat = on;
  BevelOuter = !on;
  update();
}

void TjvPanel_GripEvent::GripMousePress(const QPoint &pos, Qt::MouseButton button) {
  if (!GripEnabled) return;
  const TGripCursor cursor = PanelGripHitTest(this, pos.x(), pos.y());
  // Moving the panel by its middle is not announced: just these three cursors, with the left
  // button, count as sizing.
  const bool sizing = cursor == TGripCursor::SizeWE || cursor == TGripCursor::SizeNWSE ||
                      cursor == TGripCursor::SizeNS;
  if (button == Qt::LeftButton && sizing) {
    m_gripping = true;
    if (OnGripStart) OnGripStart(this);
  }
  // The panel may be gone by the time the callback runs, and the pointer is then null.
  QPointer<TjvPanel_GripEvent> self(this);
  PanelGripMouseDown(this, pos.x(), pos.y(), [self] {
    if (!self || !self->m_gripping) return;
    self->m_gripping = false;
    if (self->OnGripEnd) self->OnGripEnd(self);
  });
}

void TjvPanel_GripEvent::GripMouseMove(const QPoint &pos) {
  if (GripEnabled) PanelGripSetCursor(this, pos.x(), pos.y());
}

void TjvPanel_GripEvent::mousePressEvent(QMouseEvent *event) {
  QWidget::mousePressEvent(event);
  GripMousePress(event->position().toPoint(), event->button());
}

void TjvPanel_GripEvent::mouseMoveEvent(QMouseEvent *event) {
  QWidget::mouseMoveEvent(event);
  GripMouseMove(event->position().toPoint());
}

void TjvPanel_GripEvent::mouseReleaseEvent(QMouseEvent *event) {
  QWidget::mouseReleaseEvent(event);
  if (GripEnabled) unsetCursor();
}

void TjvPanel_GripEvent::paintEvent(QPaintEvent *event) {
  QWidget::paintEvent(event);
  if (!BevelOuter) return;
  QPainter painter(this);
  QStyleOptionFrame option;
  option.initFrom(this);
  option.lineWidth = 1;
  option.state |= QStyle::State_Raised;
  style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, this);
}
