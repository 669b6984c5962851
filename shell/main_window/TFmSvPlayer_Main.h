#pragma once

#include "foundation/BusyGuard.h"
#include "shell/main_window/IMainPlaybackParts.h"
#include "shell/main_window/IMainShellParts.h"
#include "shell/main_window/IOpenFlowHost.h"
#include "shell/main_window/IProgTypeHost.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"

#include <QHash>
#include <QKeyCombination>
#include <QMainWindow>
#include <QPointer>
#include <QRect>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class IMainWindowStore;
class IStudyWindow;
class TStudyWindowRegistry;
class QDragEnterEvent;
class QDropEvent;
class TCloseFlow;
class TNotePlayer;
class TMainStateStore;
class TMainWindowState;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QSlider;
class QTimer;
class QUrl;
class QKeyEvent;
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
class TsrtH_Pool;
class TSubtDialogs;
class TVsFilterManager;
class Tmp_base;
class TpnlLayOut_H;
class TtntToolBar_NoAutoHotKey;
struct TMainLayoutPanels;
class THotkeyDispatcher;
class TRepeatCommands;
class TTransportControls;
class TOpenFlow;
class TProgTypeSwitch;
class TUiLanguage;
class TMainFrame;

// The main window: the video, the docked study panes, the control panel with
// the transport and study buttons, and the menu tool bar with the program's
// commands as the actions of its action list. It owns the player, the repeat
// handler, the subtitle manager, the layout controller and the other objects
// of the run, creates the start-up forms in the program body's order and
// wires them to each other (afterAllformCreate). The study windows join
// through their links in the study-window registry; the main window names
// none of them and tells them of its events through the registry. Main
// thread only.
//
// Each job is a class of its own, reached through its accessor: the open flow
// (TOpenFlow), the transport (TTransportControls: main timer, buttons, slider,
// speed, volume, hide buttons), the repeat commands (TRepeatCommands), the
// frame (TMainFrame: maximised frame, grip panel, cursors, remote control,
// side bar), the interface modes (TProgTypeSwitch), the interface language
// (TUiLanguage), closing (TCloseFlow) and the state kept between runs
// (TMainWindowState). The window's own sources: TFmSvPlayer_Main.cpp
// (creation, start-up steps, caption services, the study windows' commands),
// _controls.cpp (panels and buttons), _actions.cpp (action list, menus, menu
// preparation, menu tool bar) and _commands.cpp (the program's own commands,
// the hot-key dispatcher's wiring, subtitle-bar fitting).
class TFmSvPlayer_Main : public QMainWindow,
                         public IStudyRun,
                         public IStudyLayout,
                         public IStudyCommands,
                         public IStudyControls,
                         public IStudyFrame,
                         public IOpenFlowHost,
                         public IProgTypeHost,
                         public IMainShellParts,
                         public IMainPlaybackParts {
 public:
  // `store` keeps the window's state between runs (not owned); null: the
  // window keeps it in "sets_uni.ini" without the start-up offers.
  explicit TFmSvPlayer_Main(TMainStateStore *store = nullptr, QWidget *parent = nullptr);
  ~TFmSvPlayer_Main() override;

  // The program body's form creation, in its order (see SonveraProgram).
  void CreateEarlyForms();  // the full-screen window, the renderer settings
  // The main window's own forms of the study windows' step (CreateStudyWindows).
  void CreateSubtitleBar();
  void CreateOptionsWindow();  // after the subtitle bar
  void CreateDebugLog();
  void CreatePlayerWindow();  // the hidden DirectShow player window, last
  // The start-up window, freed at the end of afterAllformCreate (not owned).
  void SetStartupWindow(QWidget *window) { m_startupWindow = window; }
  void afterAllformCreate();

  // Status services of the window.
  void ShowStatusCaption(const QString &text) override;
  void ShowStatusStep(const QString &text, bool pump) override;
  void NoOpHook() {}

  // The action of the action list with that name; null when there is none.
  QAction *Action(const QString &name) const override { return m_actions.value(name); }
  QList<QAction *> ActionList() const { return m_actionList; }
  QMenu *Menu(const QString &name) const override { return m_menus.value(name); }
  // The interface language (TUiLanguage): its choice, switch and translation.
  TUiLanguage &UiLanguage() override { return *m_language; }
  void ApplyLangToForm(QWidget *form) override;

  // The study windows that joined: a link
  // registers its window there while the window can serve; the main window
  // sends it its events there. The registry keeps the links for the run and
  // frees them before the window.
  TStudyWindowRegistry &StudyWindows() override { return *m_study; }
  // The study windows' host: the window itself.
  QWidget *Window() override { return this; }
  // Re-applies the rules of the registered windows' commands and disables
  // those no registered window has (once every form exists).
  void RefreshStudyCommands();
  // Enables or disables a command of the action list; a study window's
  // command is enabled only while a window that has it is registered.
  void EnableCommand(const char *name, bool on) override;

  // The subtitle manager opens or switches subtitle files.
  bool SubtitleFilesOpening() const override;

  // The window's parts, for the host classes, the links and the program body.
  bool StillStarting() const override { return FormNotReady; }  // until start-up is through
  bool IsFirstRun() const override { return FirstRun; }
  Tmp_base *MediaPlayer() const override { return Player.get(); }
  TSubManager *Subtitles() const override { return SubManager; }
  TsrtH_Pool *SubtitleHandles() const override;
  bool MainSubtitleLoaded() const override;
  TMFOptsHandle *MediaFileOptions() const override { return FMFOpts.get(); }
  TQzLangOpinfo *LanguageInfo() const override { return LangOpinfo.get(); }
  TRepHandle *RepeatHandler() const override { return RepHandle; }
  int UiCharset() const override;
  // Forms and panels.
  TFmSrtBar *SubtitleBar() const override { return FmSrtBar.get(); }
  TFmOptions *OptionsWindow() const override { return FmOptions.get(); }
  TFmDebug *DebugLog() const override { return FmDebug.get(); }
  TNotePaneStandIn *NotePaneStandIn() const { return NotePane.get(); }
  TpnlLayOut_H *PanelLayout() const override { return LayOut; }
  TMainLayoutPanels *LayoutPanels() const override { return Panels.get(); }
  QWidget *ControlPanel() const { return pnlCtrMain; }
  // Controls of the control panel.
  QSlider *PositionSlider() const { return slider1; }
  QToolButton *PreviousSentenceButton() const override { return btnDlgPre; }
  QToolButton *SentenceHeadButton() const override { return btnDlgCurHead; }
  QToolButton *NextSentenceButton() const override { return btnDlgNext; }
  QToolButton *RepeatModeButton() const override { return btnRepMode; }
  QComboBox *RepeatPauseBox() const override { return cbRepPause; }
  QToolButton *HideMainSubtitleButton() const override { return BtnHideSubtM; }
  QToolButton *HideAux1SubtitleButton() const override { return btnHideSubtAux1; }
  QToolButton *HideAux2SubtitleButton() const override { return BtnHideSubtAux2; }
  QToolButton *StudyButton(const char *name) const override;
  QToolButton *ScreenButton() const override { return btnScreen; }
  QToolButton *FullScreenButton() const override { return btnFullScreen; }

  // The open flow (TOpenFlow): requests, sources, the recent list, the switch
  // and media menus. The study windows' hooks into it pass through.
  TOpenFlow &OpenFlow() override { return *m_openFlow; }
  void OpenFavouriteFile(const QString &path) override;
  void ReOpenAdd_srt() override;
  void StartReopenMedia() override;
  // The main timer and the transport (TTransportControls), the repeat
  // commands (TRepeatCommands).
  TTransportControls &Transport() override { return *m_transport; }
  TRepeatCommands &RepeatCommands() override { return *m_repeat; }
  bool TimerMainEnabled() const override;
  TMainTick &MainTick() override;
  // Hot-key dispatch and the window's commands (_commands.cpp).
  // Hot-key id of a key event (any keyboard layout); -1 when none.
  qint32 IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) const override;
  // Runs the command of a hot-key id: 1 when an editor command took the key
  // (the key then reaches no control), else 0.
  qint32 HotKeyPress(qint32 id) override;
  // Whether HotKeyPress(id) would take the key, asked on its press.
  bool TakesKeyPress(qint32 id) override;
  // The current hot-key table into the registry, once every form exists.
  void BuildHotkeyTable();
  void ReregisterHotkeys() override;
  // The note switch submenu goes to the top of `menu` (nothing without one), rebuilt.
  void AttachNoteSwitchMenu(QMenu *menu) override;
  void FitSubtitleBarWidth();
  void FitSubtitleBarHeight() override;
  void Act_File_SaveExecute();
  void Act_File_SaveAsExecute();
  void Act_File_SaveAsSrtExecute();
  // Opens help files and web pages; tests replace it.
  void SetUrlOpener(std::function<bool(const QUrl &)> open) { m_openUrl = std::move(open); }
  // The window's state between runs (TMainWindowState).
  TMainWindowState &WindowState() { return *m_windowState; }
  // Closing (TCloseFlow): the closing query, the close steps, the close the
  // system asks for.
  TCloseFlow &CloseFlow() { return *m_closeFlow; }
  bool Closing() const override;
  // The interface modes (TProgTypeSwitch).
  TProgTypeSwitch &ProgTypes() override { return *m_progTypes; }
  void UseCommonEngine() override;
  // The window's frame: the maximised frame, the cursors, the grip panel that
  // hosts the sentence label, remote-control mode and the full-screen side bar.
  TMainFrame &Frame() const override { return *m_frame; }
  // Menu preparation: runs when a top menu opens (_actions.cpp).
  void actTopBaseFileExecute(QAction *sender);
  void actOptions1Execute() override;

 protected:
  void closeEvent(QCloseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void moveEvent(QMoveEvent *event) override;
  void keyReleaseEvent(QKeyEvent *event) override;

 private:
  void FormCreate();
  // FormCreate, by step.
  void CreateOwnedObjects();
  void CreatePlayer();
  void CreateTransport();
  void MarkSpeedButtons();
  // afterAllformCreate, by step.
  void iniPlayers();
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

  // Hot-key dispatch and the window's commands.
  void ConnectCommandHandlers();
  void CreateHotkeyDispatcher();
  // A page of the program's "help/" folder, or a page at `path`.
  void OpenHelpFile(const QString &name, bool mustExist);
  void OpenPage(const QString &path, bool mustExist);
  void ShowHotkeyTablePage();
  void WaveRangeEdit(bool merge);
  void ToggleCheckAction(QAction *action);

  IMainWindowStore *m_store;
  std::unique_ptr<IMainWindowStore> m_ownStore;
  std::unique_ptr<TMainShellHosts> m_shellHosts;
  std::unique_ptr<TMainPlaybackHosts> m_playbackHosts;
  std::unique_ptr<TSubtDialogs> m_subtDialogs;
  std::unique_ptr<TConfirmSaveDialogPresenter> m_confirmSave;
  std::unique_ptr<TNotePlayer> m_notePlayer;  // the player as the note panes use it
  QHash<QString, QAction *> m_actions;
  QList<QAction *> m_actionList;
  QHash<QString, QMenu *> m_menus;
  QHash<QString, QActionGroup *> m_groups;
  QWidget *m_startupWindow = nullptr;
  // Open flow.
  void CreateOpenFlow();
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  std::unique_ptr<TOpenFlow> m_openFlow;
  // The language and mode commands' wiring (_actions.cpp).
  void ConnectLanguageAndModeHandlers();
  TMainStateStore *m_state = nullptr;
  std::unique_ptr<TMainWindowState> m_windowState;
  std::unique_ptr<TCloseFlow> m_closeFlow;
  std::unique_ptr<TUiLanguage> m_language;

  void CreateFrame();
  std::unique_ptr<TMainFrame> m_frame;
  // Tests reach the window's private state through their rig's accessors.
  friend class MainWindowRigAccess;
  std::function<bool(const QUrl &)> m_openUrl;

  // The window's state (the parts above read it; tests through MainWindowRigAccess).
  // Start-up flags.
  bool FormNotReady = true;
  bool FirstRun = false;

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

  // The study windows that joined and the links kept for the run.
  std::unique_ptr<TStudyWindowRegistry> m_study;
  // The hot keys' commands (_commands.cpp).
  std::unique_ptr<THotkeyDispatcher> m_hotkeys;
  // The main timer and the transport, the repeat commands.
  std::unique_ptr<TTransportControls> m_transport;
  std::unique_ptr<TRepeatCommands> m_repeat;
  // The interface modes.
  std::unique_ptr<TProgTypeSwitch> m_progTypes;
};
