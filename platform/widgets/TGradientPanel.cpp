/*
 * Fills the whole widget at every paint with a gradient built for its current height, so a resize
 * needs no stored state and a colour change only a repaint.
 */
#include "platform/widgets/TGradientPanel.h"

#include <QLinearGradient>
#include <QPainter>

TGradientPanel::TGradientPanel(const QColor &top, const QColor &bottom, QWidget *parent)
    : QWidget(parent), m_top(top), m_bottom(bottom) {}

void TGradientPanel::SetColors(const QColor &top, const QColor &bottom) {
  m_top = top;
  m_bottom = bottom;
  update();
}

void TGradientPanel::paintEvent(QPaintEvent *) {
  QLinearGradient fill(0, 0, 0, height());
  fill.setColorAt(0, m_top);
  fill.setColorAt(1, m_bottom);
  QPainter(this).fillRect(rect(), fill);
}
