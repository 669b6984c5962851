/*
 * Fills a one-pixel column at the play x, or nothing while x is negative.
 */
#include "audio_analysis/waveview/TLayerLine.h"

#include <QPainter>

void TLayerLine::Paint(QPainter &painter, int height) const {
  if (m_x < 0) return;
  painter.fillRect(m_x, 0, 1, height, Qt::white);
}
