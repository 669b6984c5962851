/*
 * Provides the black frameless window that covers the screen during full-screen playback. The
 * constructor records its bounds and client offset while it is still hidden, and
 * SetFullScreen(false) restores those bounds before hiding it.
 */
#include "playback/engines/TFmFullscreen.h"

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

namespace {

constexpr QRect kDesignedBounds(0, 0, 640, 480);

}  // namespace

TFmFullscreen::TFmFullscreen(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("FmFullscreen"));
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);
  setPalette(black);
  setAutoFillBackground(true);
  setGeometry(kDesignedBounds);
  // Taken after setGeometry, so it holds the designed 640 x 480.
  SavedBounds = geometry();
  ClientOffset = MeasureClientOffset();
}

QPoint TFmFullscreen::MeasureClientOffset() const {
  return geometry().topLeft() - frameGeometry().topLeft();
}

void TFmFullscreen::SetFullScreen(bool on) {
  if (!on) {
    setGeometry(SavedBounds);
    hide();
    return;
  }
  // The primary screen serves when the widget has none of its own.
  const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
  setGeometry(QRect(QPoint(0, 0), screen->geometry().size()));
  show();
  raise();
  activateWindow();
}
