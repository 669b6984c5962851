#pragma once

#include <QObject>
#include <QRect>

class QTimer;

// Keeps the mouse cursor inside a screen rectangle, as the system's cursor
// clipping did. It works where the program may place the cursor (X11 through
// xcb); elsewhere (Wayland, offscreen) Confine does nothing and says so.
// Main thread only.
class TCursorClip : public QObject {
 public:
  explicit TCursorClip(QObject *parent = nullptr);

  static bool Supported();
  // False when the platform cannot confine the cursor.
  bool Confine(const QRect &screenRect);
  void Release();
  bool Active() const { return m_active; }
  QRect Rect() const { return m_rect; }

 private:
  void Clamp();

  QTimer *m_poll;
  QRect m_rect;
  bool m_active = false;
};
