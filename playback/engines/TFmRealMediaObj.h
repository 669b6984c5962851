#pragma once

#include <QWidget>

class IEngineHost;
class QAction;
class QMenu;
class TFmFullscreen;
class TRealPlayerCtl;

// The hidden host of the RealMedia player control. While RealMedia is the
// engine the control fills the main window's film panel, or the full-screen
// form; otherwise it sits back in this form. Created on first use, lives for
// the run. Main thread.
class TFmRealMediaObj : public QWidget {
 public:
  TFmRealMediaObj(IEngineHost &host, TFmFullscreen &fullscreen, QWidget *parent = nullptr);
  // The control goes with its host, wherever it is shown.
  ~TFmRealMediaObj() override;

  // Creates the control the first time; false when it cannot be created (the
  // player then plays RealMedia through DirectShow).
  bool CreatePlayerControl();
  // hide: the control stops and goes back into this form. Otherwise it fills
  // the film panel.
  void AttachToFilmPanel(bool hide);
  void SetFullScreen(bool on);
  void CacheVideoWindow();
  // Each start of playing is told to the host: the open flow takes the one it waits for.
  void RealAPlayStateChange(qint32 state);
  void mu_aboutClick();

  TRealPlayerCtl *RealControl = nullptr;  // owned by this form once created
  QWidget *RmVideoWindow = nullptr;       // the control's picture, for the mouse hook
  qint32 CreationCount = 0;
  QMenu *PopupMenu1;
  QAction *mu_about;

 private:
  IEngineHost &m_host;
  TFmFullscreen &m_fullscreen;
};
