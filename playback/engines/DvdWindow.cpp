/*
 * Owns the black video window and moves it between this window and the host's film panel.
 */
#include "playback/engines/DvdWindow.h"

#include "playback/engines/ClientAlign.h"
#include "playback/engines/IEngineHost.h"

DvdWindow::DvdWindow(IEngineHost &host, QWidget *parent) : QWidget(parent), m_host(host) {
  setObjectName(QStringLiteral("DvdWindow"));
  VideoWindow = new QWidget(this);
  VideoWindow->setObjectName(QStringLiteral("VideoWindow"));
  VideoWindow->setStyleSheet(QStringLiteral("background: black"));
  AlignClient(VideoWindow, this);
}

// On the film panel the video window is no child of this window, so Qt's own child cleanup would
// miss it.
DvdWindow::~DvdWindow() { delete VideoWindow; }

void DvdWindow::ShowVideoOnFilmPanel() { AlignClient(VideoWindow, m_host.FilmPanel()); }

void DvdWindow::TakeVideoBack() { PlaceUnaligned(VideoWindow, this); }

void DvdWindow::TakeFocus() {
  if (isVisible() && isEnabled()) setFocus();
}
