/*
 * Keeps the time scale, the cursor and the paint gating for the boxes derived from it, which
 * supply the drawing through PaintColumns.
 */
#include "audio_analysis/followread/TPaintBoxEx_base.h"

#include "foundation/BusyGuard.h"

#include <QPainter>
#include <QResizeEvent>

TPaintBoxEx_base::TPaintBoxEx_base(QWidget *parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
}

qint64 TPaintBoxEx_base::TimeToX(qint64 t) const {
  // At 800 pixels and a 20000 ms span, 5000 ms lies at x 200.
  return m_spanMs > 0 ? t * width() / m_spanMs : 0;
}

void TPaintBoxEx_base::SetPlayPos(qint64 t) { SetPlayX(int(TimeToX(t - m_leftMs))); }

void TPaintBoxEx_base::SetPlayX(int x) {
  if (x == m_playX) return;
  m_playX = x;
  update();
}

void TPaintBoxEx_base::resizeEvent(QResizeEvent *event) {
  BusyGuard resizing(m_resizing);
  QWidget::resizeEvent(event);
  if (OnResized) OnResized();
}

void TPaintBoxEx_base::paintEvent(QPaintEvent *) {
  if (m_resizing.IsBusy() || m_paintBlocked) return;
  BusyGuard painting(m_painting);
  // A paint entered while another is running is dropped.
  if (!painting) return;
  QPainter painter(this);
  PaintColumns(painter);
}
