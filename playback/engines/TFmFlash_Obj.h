#pragma once

#include <QString>
#include <QWidget>

class IEngineHost;
class TFmFullscreen;
class TQzShockwaveFlashEx;

// The hidden host of the Flash control. Its panel PnlFlash holds the control
// and fills the main window's film panel (or the full-screen form) while Flash
// is the engine; otherwise it sits back in this form. Created on first use,
// lives for the run. Main thread.
class TFmFlash_Obj : public QWidget {
 public:
  TFmFlash_Obj(IEngineHost &host, TFmFullscreen &fullscreen, QWidget *parent = nullptr);
  // The panel goes with its host, wherever it is shown.
  ~TFmFlash_Obj() override;

  void EnsureFlashControl();
  // hide: the movie stops and the panel goes back into this form. Otherwise it
  // fills the film panel.
  void PlaceFlashPanel(bool hide);
  void SetFullScreen(bool on);
  // Whether the control's movie is the one played last (ignoring case); the
  // control's movie becomes the last one.
  bool IsSameMovie();
  static void SetLastMovie(const QString &path) { LastMovie = path; }
  // A movie loaded is told to the host: the open flow takes it if it waits for it.
  void Flash1ReadyStateChange(qint32 state);

  QWidget *PnlFlash;
  TQzShockwaveFlashEx *FlashControl = nullptr;  // owned by PnlFlash once created
  qint32 CreationCount = 0;
  static QString LastMovie;

 private:
  IEngineHost &m_host;
  TFmFullscreen &m_fullscreen;
};
