#pragma once

#include <QImage>
#include <QWidget>

class TWFPManager;

// The wave layer: the widget the view draws in. It holds the page being shown
// (its start and span in ms, the overlap), paints the picture's page on its
// bitmap and composes the mark layer and the play line over it. Main thread.
class TLayerWave : public QWidget {
 public:
  static constexpr int kSideMargin = 10;
  static constexpr int kBandHeight = 64;
  static constexpr int kPictureHeight = 60;
  static constexpr quint32 kWaveColor = 0xFF0000FF;
  // White inside a highlighted range, drawn opaque.
  static constexpr quint32 kSelectedWaveColor = 0xFFFFFFFF;
  static constexpr quint32 kSelectionBackground = 0xFF7F7F00;

  TLayerWave(TWFPManager &manager, QWidget *parent);

  // Moves to the page that holds `t` and paints it when the page or span
  // changed since it was last painted; true when it did.
  bool DrawAt(qint64 t);
  // Paints the page showing again (a selection changed) and shows it.
  void Repaint();
  void Clear();
  // Forgets the page last painted, so the next DrawAt paints.
  void InvalidatePage() { LastDrawnStart = -1; }

  qint32 SpanMs = 20480;
  qint32 OverlapMs = 10240;
  qint64 PageStart = -1;
  qint64 LastDrawnStart = -1;
  qint32 LastDrawnSpan = -1;
  int PlayX = -1;
  qint64 PageIndex = 0;  // picture index of the page start
  bool Enabled = false;

  int LeftBound() const { return kSideMargin; }
  int RightBound() const { return width() - kSideMargin - 1; }
  const QImage &Bitmap() const { return m_image; }

 protected:
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

 private:
  void paintPage();
  bool takesMouse() const;

  TWFPManager &m_manager;
  QImage m_image;
  bool m_painting = false;
};
