/*
 * Paints peaks from a reader built elsewhere, looked up by x minus the scroll, so a drag moves the
 * picture without rebuilding it. A press notes the start, moves change a temporary offset that
 * ScrollPx adds, and the release folds it into m_scroll.
 */
#include "audio_analysis/followread/TPaintBoxEx_WFDraw.h"

#include "audio_analysis/followread/TwaveFDraw.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace {

const QColor kWfGray(128, 128, 128);
const QColor kWfBlue(0, 0, 255);

}  // namespace

TPaintBoxEx_WFDraw::TPaintBoxEx_WFDraw(QWidget *parent) : TPaintBoxEx_base(parent) {}

qint64 TPaintBoxEx_WFDraw::PointsPerSecond() const {
  // 800 pixels over 20000 ms give 40000, that is 40 pixels a second; the extra factor of 1000
  // keeps fractions in whole numbers.
  return qint64(width()) * 1000 * 1000 / m_spanMs;
}

void TPaintBoxEx_WFDraw::SetSpanMs(qint32 ms) {
  if (ms > 0) m_spanMs = std::max(ms, kMinSpanMs);
}

void TPaintBoxEx_WFDraw::SetBlank(bool on) {
  m_blank = on;
  update();
}

// Without peaks the box is all gray, as outside a recording; an opaque box
// must paint every pixel.
void TPaintBoxEx_WFDraw::PaintColumns(QPainter &painter) {
  if (!m_reader || !m_reader->Built()) {
    painter.fillRect(rect(), kWfGray);
    return;
  }
  const int h = height();
  const int scroll = ScrollPx();
  for (int x = 0; x < width(); ++x) {
    // With a scroll of 30, column 30 shows peak 0 and the columns left of it are gray.
    const int i = x - scroll;
    if (m_blank || i < 0 || i >= m_reader->Count()) {
      painter.setPen(kWfGray);
      painter.drawLine(x, 0, x, h - 1);
      continue;
    }
    // The cursor is a box column, so it stays put during a drag.
    if (x == m_playX) {
      painter.setPen(Qt::white);
      painter.drawLine(x, 0, x, h - 1);
      continue;
    }
    const int top = m_reader->Smallest(i);
    const int bottom = m_reader->Largest(i);
    painter.setPen(kWfGray);
    painter.drawLine(x, 0, x, top);
    painter.drawLine(x, bottom, x, h - 1);
    if (x > 0 && x < width() - 1) {
      painter.setPen(kWfBlue);
      painter.drawLine(x, top, x, std::max(top, bottom));
    }
  }
}

void TPaintBoxEx_WFDraw::mousePressEvent(QMouseEvent *event) {
  m_pressed = true;
  m_dragging = false;
  m_dragStartX = int(event->position().x());
  m_dragOffset = 0;
}

void TPaintBoxEx_WFDraw::mouseMoveEvent(QMouseEvent *event) {
  if (!m_pressed) return;
  m_dragOffset = int(event->position().x()) - m_dragStartX;
  // Stays set until the release, so moving back towards the start still drags.
  if (!m_dragging && std::abs(m_dragOffset) > kDragStartPx) m_dragging = true;
  if (m_dragging) update();
}

void TPaintBoxEx_WFDraw::mouseReleaseEvent(QMouseEvent *) {
  if (m_pressed && m_dragging) m_scroll += m_dragOffset;
  m_pressed = false;
  m_dragging = false;
  m_dragOffset = 0;
  update();
}
