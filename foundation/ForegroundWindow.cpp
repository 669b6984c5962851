/*
 * Brings a window to the front, stopping early when it is already active.
 */
#include "foundation/ForegroundWindow.h"

#include <QWidget>

bool ForceForegroundWindow(QWidget *window) {
  if (window->isMinimized()) window->showNormal();
  if (window->isActiveWindow()) return true;
  window->raise();
  window->activateWindow();
  return window->isActiveWindow();
}
