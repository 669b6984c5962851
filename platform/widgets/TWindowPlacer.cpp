/*
 * An application-wide event filter sees each widget's Show event and moves qualifying top-level
 * windows over the anchor. placesItself sorts out the windows to leave alone, and PlaceOver does
 * the arithmetic without touching a widget.
 */
#include "platform/widgets/TWindowPlacer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QWidget>

#include <algorithm>

TWindowPlacer::TWindowPlacer(QWidget *anchor) : QObject(anchor), m_anchor(anchor) {
  qApp->installEventFilter(this);
}

TWindowPlacer::~TWindowPlacer() { qApp->removeEventFilter(this); }

QPoint TWindowPlacer::PlaceOver(const QRect &anchorFrame, const QSize &size, const QRect &screen) {
  QPoint corner(anchorFrame.x() + (anchorFrame.width() - size.width()) / 2,
                anchorFrame.y() + (anchorFrame.height() - size.height()) / 2);
  if (screen.isValid()) {
    // On a screen from 0 to 999 a window 300 wide at x 800 is pulled back to 700. The outer max
    // wins for a window wider than the screen, keeping its left edge visible.
    corner.setX(std::max(screen.left(), std::min(corner.x(), screen.right() + 1 - size.width())));
    corner.setY(std::max(screen.top(), std::min(corner.y(), screen.bottom() + 1 - size.height())));
  }
  return corner;
}

bool TWindowPlacer::placesItself(const QWidget *window) const {
  // Qt sets WA_Moved in move() too, so a window placed here once keeps its position when shown
  // again.
  if (window == m_anchor || window->testAttribute(Qt::WA_Moved)) return true;
  if (window->windowState() & (Qt::WindowFullScreen | Qt::WindowMaximized)) return true;
  const Qt::WindowType type = window->windowType();
  if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool) return true;
  return qobject_cast<const QDialog *>(window) && window->parentWidget();
}

bool TWindowPlacer::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() != QEvent::Show || !watched->isWidgetType() || !m_anchor) return false;
  auto *window = static_cast<QWidget *>(watched);
  if (!window->isWindow() || placesItself(window)) return false;
  const QScreen *screen = m_anchor->screen();
  window->move(PlaceOver(m_anchor->frameGeometry(), window->frameGeometry().size(),
                         screen ? screen->availableGeometry() : QRect()));
  // The event is passed on in every case; the filter only moves the window.
  return false;
}
