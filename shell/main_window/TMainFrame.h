#pragma once

#include "foundation/BusyGuard.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QToolButton;
class TCursorClip;
class TFmFullscreen;
class TFmOptions;
class TFmSideBar;
class TFmSrtBar;
class TRemotePress;
class TStudyWindowRegistry;
class TSubManager;
class TjvPanel_GripEvent;
class Tmp_base;
class TpnlLayOut_H;
struct TMainLayoutPanels;

// What the frame works on: the main window, its panels and buttons and the
// player, made before the frame; the forms and the layout made after it are
// asked for when needed (null before they exist).
struct TMainFrameParts {
  QMainWindow *window;
  TMainLayoutPanels *Panels;
  QWidget *pnlMenuBase, *PnlMenuBaseUp, *PnlMenu;  // the menu strip
  QWidget *PnlSysBtn;                              // the maximised frame's caption buttons
  QWidget *PanelBotm;   // the control panel's base, lent to the side bar in full screen
  QWidget *pnlCtrMain;  // the control panel
  QWidget *PnlSlider;
  QToolButton *btnSysCmdMin, *btnSysCmdRestore, *btnSysCmdMax, *btnSysCmdClose;
  QToolButton *btnScreen, *btnMeditation;
  QToolButton *btnRewd, *btnPause_swap;  // the remote panel covers them
  QAction *showPaneCaptions;             // ActLoutO_opt_showFmCaption
  QList<QAction *> topMenus;             // the side bar's menu buttons
  TStudyWindowRegistry *study;
  Tmp_base *player;
  const TSubManager *subtitles;
  std::function<TFmSrtBar *()> bar;
  std::function<TpnlLayOut_H *()> layout;
  std::function<TFmOptions *()> options;
  std::function<QWidget *()> video;  // the video window of the DirectShow player
  std::function<TFmFullscreen *()> fullscreen;
  std::function<bool()> starting;        // the window's start-up is not through
  std::function<void()> fitSubtitleBar;  // the bar's place was resized
};

// The main window's frame: the maximised captionless frame and its caption
// buttons, the program's cursors, the grip panel that hosts the sentence label
// while windowed, the docked panes' caption activation, window dragging,
// remote-control mode and the full-screen side bar. It filters the mouse and
// window events of the window and its panels. MainScreenState is 1 while the
// frame is maximised. Main thread only.
class TMainFrame : public QObject {
 public:
  explicit TMainFrame(TMainFrameParts parts);
  ~TMainFrame() override;

  // The menu tool bar, once it exists: a double click there maximises or restores.
  void WatchMenuBar(QWidget *bar);
  // The window is going away: no event reaches the frame's handlers any more.
  void StopEvents() { m_stopped = true; }

  // The maximised frame: no system caption, the monitor's work area, caption
  // buttons of its own.
  void SetFrameMaximized(bool on);
  void ToggleFrameMaximized();
  // The window manager maximised (true) or restored the window.
  void WMSysCommand(bool maximize);
  void btnScreenClick();
  void btnSysCmdRestoreClick(QObject *sender);  // all four caption buttons
  // While the frame switches between normal and maximised size.
  bool Maximizing() const { return MaximizeBusy.IsBusy(); }
  // The bounds from before the frame was maximised; the window-state storage
  // keeps these rather than the maximised ones.
  QRect NormalBounds() const { return m_normalBounds; }

  // The grip panel that hosts the sentence label while windowed; made once
  // the subtitle bar exists.
  void iniPnlsrtBar_create();
  void FitGripPanelWidth();
  TjvPanel_GripEvent *SentenceGrip() const { return PnlsrtBar; }

  void UpdateCaptionActivation();
  void ResetCursor();

  // Remote-control mode: a panel over the transport buttons whose presses
  // step through the sentences, the cursor kept inside it.
  void btnMeditationClick();
  void PanelMouseMouseDown(Qt::MouseButton button);
  void LabelMouseDblClick();
  void ApplicationEvents1Activate();
  QWidget *RemotePanel() const { return PanelMouse; }
  QLabel *RemoteLabel() const { return TntLabel1; }

  // The full-screen side bar takes the control panel (and gives it back).
  void MoveControlPanel(bool fullScreen);

 protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

 private:
  void PrepareCaptionButtons();
  void LoadCursors();
  void CreateRemotePanel();
  void ConnectHandlers();
  void SetCaptionless(bool on);
  void ApplyMaximizeState(QObject *sender);
  void iniPnlsrtBar_PosRect_create(bool alternate);
  void PlaceGripPanel(QWidget *target);
  void PanelFilmResize();
  void WindowStateChanged();
  void FormMouseDown(Qt::MouseButton button);
  void PnlSliderMouseDown(Qt::MouseButton button);
  bool IsMenuStrip(QObject *watched) const;
  bool IsRemotePanel(QObject *watched) const;
  bool IsDragSurface(QObject *watched) const;
  bool IsControlPanel(QObject *watched) const;

  // Tests reach the frame's private state through their rig's accessors.
  friend class MainWindowRigAccess;

  TMainFrameParts m_w;
  QWidget *m_menuBar = nullptr;
  bool m_stopped = false;
  bool m_fitPending = false;  // one fit follows any number of resizes
  BusyFlag MaximizeBusy;
  QRect m_normalBounds;
  int NonClientHeight = 0;
  int FrameHeight = 0;
  int TitleBarHeight = 0;
  TjvPanel_GripEvent *PnlsrtBar = nullptr;
  QWidget *PanelMouse = nullptr;
  QLabel *LabelMouse = nullptr;
  QLabel *TntLabel1 = nullptr;
  QPointer<TFmSideBar> FmSideBar;
  TCursorClip *CursorClip = nullptr;
  std::unique_ptr<TRemotePress> RemotePress;
};
