#pragma once

#include "audio_analysis/followread/TPaintBoxEx_base.h"

class TwaveFDraw;

// The learner's box: the peaks of the recording, one column per pixel, that
// can be dragged sideways. Draws the reader it is given (not owned).
class TPaintBoxEx_WFDraw : public TPaintBoxEx_base {
 public:
  // A drag counts once the mouse moved this far from where it was pressed.
  static constexpr int kDragStartPx = 2;

  explicit TPaintBoxEx_WFDraw(QWidget *parent = nullptr);

  void SetReader(TwaveFDraw *reader) { m_reader = reader; }
  TwaveFDraw *Reader() const { return m_reader; }
  // Pixels per 1000 s at the current width and span.
  qint64 PointsPerSecond() const;
  void SetSpanMs(qint32 ms);
  void SetBlank(bool on);
  int ScrollPx() const { return m_scroll + (m_dragging ? m_dragOffset : 0); }

 protected:
  void PaintColumns(QPainter &painter) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  TwaveFDraw *m_reader = nullptr;
  int m_scroll = 0;
  int m_dragOffset = 0;
  int m_dragStartX = 0;
  bool m_pressed = false;
  bool m_dragging = false;
  bool m_blank = false;
};
