#pragma once

#include <QWidget>

// Puts a window on top of others or back, keeping its place and size (Qt
// re-creates the native window when the flag changes). A window that never
// had a place keeps none, so it still opens where new windows open.
inline void SetStayOnTop(QWidget *window, bool onTop) {
  const QRect place = window->geometry();
  const bool shown = window->isVisible();
  const bool placed = shown || window->testAttribute(Qt::WA_Moved);
  window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  if (placed)
    window->setGeometry(place);
  else
    window->resize(place.size());
  if (shown) window->show();
}
