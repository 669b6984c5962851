/*
 * Tests a rectangle for overlap with each screen and recentres it only when none touches it, so a
 * partly visible window stays put.
 */
#include "shell/main_window/MainFormRect.h"

QRect MendOffScreenRect(const QRect &rect, const QList<QRect> &screens,
                        const QRect &primaryWorkArea) {
  if (rect.isNull() || primaryWorkArea.isEmpty()) return rect;
  for (const QRect &screen : screens)
    if (screen.intersects(rect)) return rect;
  QRect moved(QPoint(), rect.size().boundedTo(primaryWorkArea.size()));
  moved.moveCenter(primaryWorkArea.center());
  return moved;
}
