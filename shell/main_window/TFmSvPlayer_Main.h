#pragma once

#include "shell/main_window/TNeighbourServices.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <memory>

class IMainWindowStore;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class QComboBox;
class TAlignPanel;
class TConfirmSaveDialogPresenter;
class TEngineWindows;
class TFmDebug;
class TFmFullscreen;
class TFmMPlayer_Dx;
class TFmOptions;
class TFmSrtBar;
class TFmVsFilter_cfgDlg;
class THotkeysInfo;
class TMFOptsHandle;
class TMFOptsHandle_base;
class TMainPlaybackHosts;
class TMainShellHosts;
class TMediaFileManager;
class TNotePaneStandIn;
class TPlayerInputHooks;
class TQzLangOpinfo;
class TRepHandle;
class TSubManager;
class TSubtDialogs;
class TVsFilterManager;
class Tmp_base;
class TpnlLayOut_H;
class TtntToolBar_NoAutoHotKey;
struct TMainLayoutPanels;
// Window frame, remote control, grip panel and side bar.
class TCursorClip;
class TFmSideBar;
class TRemotePress;
class TjvPanel_GripEvent;

// The main window: the video, the docked study panes, the control panel with
// the transport and study buttons, and the menu tool bar with the program's
// commands as the actions of its action list. It owns the player, the repeat
// handler, the subtitle manager, the layout controller and the other objects
// of the run, creates the start-up forms in the program body's order and wires
// them to each other (afterAllformCreate). Commands whose work is not built
// yet stay disabled. Main thread only.
//
// The class spans several sources by job: TFmSvPlayer_Main.cpp (creation and
// start-up steps), _controls.cpp (panels and buttons), _actions.cpp (action
// list, menus, menu tool bar) and _status.cpp (caption services).
class TFmSvPlayer_Main : public QMainWindow {
 public:
  // `store` keeps the window's state between runs (not owned); null: nothing
  // is stored.
  explicit TFmSvPlayer_Main(IMainWindowStore *store = nullptr, QWidget *parent = nullptr);
  ~TFmSvPlayer_Main() override;

  // The program body's form creation, in its order (see SonveraProgram).
  void CreateEarlyForms();    // the full-screen window, the renderer settings
  void CreateStudyForms();    // subtitle bar, options window, debug log
  void CreatePlayerWindow();  // the hidden DirectShow player window, last
  // The start-up window, freed at the end of afterAllformCreate (not owned).
  void SetStartupWindow(QWidget *window) { m_startupWindow = window; }
  void afterAllformCreate();
  void afterAllfmCr_cmd_openMediaFF();

  // Status services of the window.
  void ShowStatusCaption(const QString &text);
  void ShowStatusStep(const QString &text, bool pump);
  void NoOpHook() {}

  // The action of the action list with that name; null when there is none.
  QAction *Action(const QString &name) const { return m_actions.value(name); }
  QList<QAction *> ActionList() const { return m_actionList; }
  QMenu *Menu(const QString &name) const { return m_menus.value(name); }
  // The language file the window translates with.
  QString LangFile() const;
  int UiLangId() const { return m_uiLangId; }
  void ApplyLangToForm(QWidget *form);
  // Chooses the language file by id (0 English, 1 Simplified, 2 Traditional
  // Chinese) and translates every form.
  void SetUiLanguage(int id);

  TNeighbourServices Services;

  // Start-up flags.
  bool FormNotReady = true;
  bool FirstRun = false;
  bool MaximizeBusy = false;
  int NonClientHeight = 0;
  bool TimerMainBusy = false;
  quint8 RepeatModeToRestore = 0;

  // Objects owned for the run.
  std::unique_ptr<TMFOptsHandle> FMFOpts;
  std::unique_ptr<TMFOptsHandle_base> FMFOpts_prog;
  std::unique_ptr<TMFOptsHandle_base> FMFOpts_def;
  std::unique_ptr<TMediaFileManager> MediaFileManager;
  std::unique_ptr<THotkeysInfo> HotkeysInfo;
  std::unique_ptr<TQzLangOpinfo> LangOpinfo;
  std::unique_ptr<Tmp_base> Player;
  TSubManager *SubManager = nullptr;
  TVsFilterManager *VsFilterManager = nullptr;
  TRepHandle *RepHandle = nullptr;
  TpnlLayOut_H *LayOut = nullptr;
  TtntToolBar_NoAutoHotKey *TntToolBar1 = nullptr;

  // Forms created at start-up (owned; top-level windows).
  std::unique_ptr<TFmFullscreen> FmFullscreen;
  std::unique_ptr<TFmVsFilter_cfgDlg> FmVsFilter_cfgDlg;
  std::unique_ptr<TFmSrtBar> FmSrtBar;
  std::unique_ptr<TFmOptions> FmOptions;
  std::unique_ptr<TFmDebug> FmDebug;
  std::unique_ptr<TFmMPlayer_Dx> FmMPlayer_Dx;
  std::unique_ptr<TEngineWindows> EngineWindows;
  std::unique_ptr<TPlayerInputHooks> InputHooks;
  std::unique_ptr<TNotePaneStandIn> NotePane;

  // Panels: the menu strip, the layout's client area and the control panel.
  QWidget *pnlMenuBase = nullptr;
  QWidget *PnlMenuBaseUp = nullptr;
  QWidget *PnlMenu = nullptr;
  QWidget *PnlSysBtn = nullptr;
  TAlignPanel *PnlClient = nullptr;
  std::unique_ptr<TMainLayoutPanels> Panels;
  QWidget *PanelBotm = nullptr;
  QWidget *pnlCtrMain = nullptr;
  QWidget *PnlSlider = nullptr;
  QLabel *PnlsrtBar2 = nullptr;

  // Controls of the control panel.
  QSlider *slider1 = nullptr;
  QLabel *LbCTime = nullptr;
  QLabel *LabTTime = nullptr;
  QToolButton *btnDlgPre = nullptr, *btnDlgCurHead = nullptr, *btnDlgNext = nullptr;
  QToolButton *btnPlay = nullptr, *btnPause_swap = nullptr, *btnStop = nullptr;
  QToolButton *btnRewd = nullptr, *btnford = nullptr;
  QToolButton *btnRepMode = nullptr;
  QComboBox *cbRepPause = nullptr;
  QToolButton *btnNote = nullptr, *btnNote2 = nullptr;
  QToolButton *BtnHideSubtM = nullptr, *btnHideSubtAux1 = nullptr, *BtnHideSubtAux2 = nullptr;
  QToolButton *btnOpenFoloRd = nullptr, *Btn_dictation_comp_showEditor = nullptr;
  QToolButton *btnMeditation = nullptr, *btnScreen = nullptr, *btnFullScreen = nullptr;
  QToolButton *btn_Show_FmProgType = nullptr;
  QSlider *TkbarSpeed = nullptr;
  QLabel *LbSpeed = nullptr;
  QSlider *tbarVolume = nullptr;
  QLabel *LbVolume = nullptr;
  QToolButton *btnSysCmdRestore = nullptr, *btnSysCmdMin = nullptr, *btnSysCmdMax = nullptr,
              *btnSysCmdClose = nullptr;

  // Timers of this window's start-up.
  QTimer *tmr_afterAllfmCr_cmd_openMediaFF = nullptr;

  // Window frame, remote control, grip panel, side bar, small handlers and
  // layout wiring (TFmSvPlayer_Main_frame.cpp).
  // The maximised frame: no system caption, the monitor's work area, caption
  // buttons of its own. MainScreenState 1 while it lasts.
  void SetFrameMaximized(bool on);
  void ToggleFrameMaximized();
  // The window manager maximised (true) or restored the window.
  void WMSysCommand(bool maximize);
  void btnScreenClick();
  void btnSysCmdRestoreClick(QObject *sender);  // all four caption buttons
  void SetCaptionless(bool on);
  void ApplyMaximizeState(QObject *sender);
  void PrepareCaptionButtons();
  void LoadCursors();
  // The grip panel that hosts the sentence label while windowed.
  void iniPnlsrtBar_create();
  void iniPnlsrtBar_PosRect_create(bool alternate);
  void PlaceGripPanel(QWidget *target);
  void FitGripPanelWidth();
  void UpdateCaptionActivation();
  void ResetCursor();
  // Remote-control mode.
  void btnMeditationClick();
  void PanelMouseMouseDown(Qt::MouseButton button);
  void LabelMouseDblClick();
  void ApplicationEvents1Activate();
  // Menu preparation: runs when a top menu opens.
  void actTopBaseFileExecute(QAction *sender);
  // Small handlers.
  void ActSubT_ShowHideSubExecute();
  void ActSubT_getIdxSub_axixExecute();
  void actOptions1Execute();
  void actaboutExecute();
  void PanelFilmResize();
  // The full-screen side bar takes the control panel (and gives it back).
  void MoveControlPanel(bool fullScreen);

  // The bounds from before the frame was maximised; the window-state storage
  // keeps these rather than the maximised ones.
  QRect NormalBounds;
  int FrameHeight = 0;
  int TitleBarHeight = 0;
  TjvPanel_GripEvent *PnlsrtBar = nullptr;
  QWidget *PanelMouse = nullptr;
  QLabel *LabelMouse = nullptr;
  QLabel *TntLabel1 = nullptr;
  QPointer<TFmSideBar> FmSideBar;
  TCursorClip *CursorClip = nullptr;
  std::unique_ptr<TRemotePress> RemotePress;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;

 private:
  void FormCreate();
  // FormCreate, by step.
  void CreateOwnedObjects();
  void CreatePlayer();
  void MarkSpeedButtons();
  // afterAllformCreate, by step.
  void iniPlayers();
  void DisableUntilFileOpen();
  void CaptionHideButtons();
  void ReplaceMainMenu();
  void CreateLayout();
  void RestoreProgramLayout();
  void RunStartupOffers();
  void LoadSampleMedia();
  void RegisterHosts();

  // Controls and actions (TFmSvPlayer_Main_controls.cpp, _actions.cpp).
  void CreatePanels();
  void CreateControlPanel();
  QWidget *CreateTransportRow();
  QWidget *CreateStudyRow();
  void CreateCaptionButtons();
  void CreateActionList();
  void CreateMenus();
  void ConnectHandlers();
  void ConnectLayoutHandlers();
  QToolButton *SpeedButton(QWidget *parent, const QString &name, const QString &text,
                           const QString &hint, QAction *action = nullptr);

  // Steps that later work fills; named here so the order stays visible.
  void tmr_afterAllfmCr_cmd_openMediaFFTimer();
  void fileopen_saveOld(const QString &path, int source, bool deferred);

  IMainWindowStore *m_store;
  std::unique_ptr<IMainWindowStore> m_ownStore;
  std::unique_ptr<TMainShellHosts> m_shellHosts;
  std::unique_ptr<TMainPlaybackHosts> m_playbackHosts;
  std::unique_ptr<TSubtDialogs> m_subtDialogs;
  std::unique_ptr<TConfirmSaveDialogPresenter> m_confirmSave;
  QHash<QString, QAction *> m_actions;
  QList<QAction *> m_actionList;
  QHash<QString, QMenu *> m_menus;
  QHash<QString, QActionGroup *> m_groups;
  QWidget *m_startupWindow = nullptr;
  int m_uiLangId = 0;

  // Window frame, remote control, grip panel, side bar and layout wiring.
  void PrepareFrame();               // creation: cursors, caption buttons, activation hook
  void ConnectFrameHandlers();       // the frame's, remote control's and small handlers
  void ConnectMenuBarDoubleClick();  // once the menu tool bar exists
  void ConnectLayoutPlacements();    // the layout's placement and waveform commands
  void CreateRemotePanel();
  QObject *m_frameEvents = nullptr;
};
