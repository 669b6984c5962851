#pragma once

#include "foundation/BusyGuard.h"

#include <QWidget>

#include <functional>

// A box that draws a stretch of time across its width: the time at its left
// edge, the span shown (never below 5 s) and a play cursor column. Opaque: it
// paints every pixel itself, so the background is never erased. Main thread.
class TPaintBoxEx_base : public QWidget {
 public:
  static constexpr qint32 kDefaultSpanMs = 20000;
  static constexpr qint32 kMinSpanMs = 5000;
  static constexpr int kNoCursor = -1;

  explicit TPaintBoxEx_base(QWidget *parent = nullptr);

  virtual qint64 TimeToX(qint64 t) const;
  // Moves the play cursor to time t (ms of the media or the recording).
  virtual void SetPlayPos(qint64 t);

  qint32 SpanMs() const { return m_spanMs; }
  qint64 LeftMs() const { return m_leftMs; }
  int PlayX() const { return m_playX; }
  void SetPlayX(int x);
  // While blocked, paints do nothing (the data is being rebuilt).
  void SetPaintBlocked(bool on) { m_paintBlocked = on; }
  bool PaintBlocked() const { return m_paintBlocked; }
  bool Painting() const { return m_painting.IsBusy(); }
  // Called after each resize, while the box counts as resizing.
  std::function<void()> OnResized;

 protected:
  void resizeEvent(QResizeEvent *event) override;
  // The paint guarded by the painting flag; skipped while resizing or blocked.
  void paintEvent(QPaintEvent *event) override;
  virtual void PaintColumns(class QPainter &painter) = 0;

  qint32 m_spanMs = kDefaultSpanMs;
  qint64 m_leftMs = 0;
  int m_playX = kNoCursor;
  BusyFlag m_resizing;
  BusyFlag m_painting;
  bool m_paintBlocked = false;
};
