#pragma once

#include <QWidget>

// Puts a window on top of others or back, keeping its place and size (Qt
// re-creates the native window when the flag changes).
inline void SetStayOnTop(QWidget *window, bool onTop) {
  const QRect place = window->geometry();
  const bool shown = window->isVisible();
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  window->setGeometry(place);
  if (shown) window->show();
}
