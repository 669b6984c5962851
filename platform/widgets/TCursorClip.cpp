/*
 * Confinement is emulated by polling: while a clip is active the timer calls Clamp, which reads
 * the cursor's position and moves it back when it lies outside m_rect. Confine starts that loop
 * and Release ends it.
 */
#include "platform/widgets/TCursorClip.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>

namespace {

// Often enough that the cursor never visibly leaves the rectangle.
constexpr int kClipPollMs = 10;

}  // namespace

TCursorClip::TCursorClip(QObject *parent) : QObject(parent), m_poll(new QTimer(this)) {
  m_poll->setInterval(kClipPollMs);
  connect(m_poll, &QTimer::timeout, this, &TCursorClip::Clamp);
}

bool TCursorClip::Supported() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

bool TCursorClip::Confine(const QRect &screenRect) {
  // Runs before the checks, so a refused call also ends the clip that was active.
  Release();
  if (!Supported() || !screenRect.isValid()) return false;
  m_rect = screenRect;
  m_active = true;
  Clamp();
  m_poll->start();
  return true;
}

void TCursorClip::Release() {
  m_poll->stop();
  m_active = false;
  m_rect = QRect();
}

void TCursorClip::Clamp() {
  const QPoint at = QCursor::pos();
  // qBound needs its lower bound not above the upper, which the isValid() check in Confine
  // ensures.
  const QPoint inside(qBound(m_rect.left(), at.x(), m_rect.right()),
                      qBound(m_rect.top(), at.y(), m_rect.bottom()));
  if (inside != at) QCursor::setPos(inside);
}
