#pragma once

#include "playback/engines/IDvdWindow.h"
#include "playback/engines/TDvdGraphUnavailable.h"

#include <QWidget>

class IEngineHost;

// The DVD window: the DVD graph (this system has no DVD navigator, so it
// reports "not available") and the video window that goes onto the main
// window's film panel while a disc plays. Main thread.
class DvdWindow : public QWidget, public IDvdWindow {
 public:
  explicit DvdWindow(IEngineHost &host, QWidget *parent = nullptr);
  // The video window goes with this window, wherever it is shown.
  ~DvdWindow() override;

  void SetCaption(const QString &caption) override { setWindowTitle(caption); }
  void ShowVideoOnFilmPanel() override;
  void TakeVideoBack() override;
  void TakeFocus() override;

  TDvdGraphUnavailable DvdGraph;
  QWidget *VideoWindow;

 private:
  IEngineHost &m_host;
};
