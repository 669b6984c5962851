#pragma once

#include "shell/main_window/TNeighbourServices.h"

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <memory>

class IMainWindowStore;
class IRecentFileList;
class TCloseGuard;
class TFmProgType;
class TMainStateStore;
class TRecentFileStore;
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
  // `store` keeps the window's state between runs (not owned); null: the
  // window keeps it in "sets_uni.ini" without the start-up offers.
  explicit TFmSvPlayer_Main(TMainStateStore *store = nullptr, QWidget *parent = nullptr);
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

  // Interface modes, UI language, window state and closing
  // (TFmSvPlayer_Main_state.cpp, _language.cpp, _modes.cpp, _close.cpp).
  TMainStateStore &StateStore() { return *m_state; }
  // The recent-file list the open flow reads and hands back after each open.
  IRecentFileList &RecentFileList();
  void SaveLoadMainFormState(bool save);
  void SaveLoadRecentFiles(bool save);
  // The window's normal rectangle as it is stored (the one before maximizing).
  QRect StoredNormalBounds() const;
  int UICodePage = 0;
  int UILangCharset = 1;
  bool Closing = false;  // the close was accepted: timers and hooks stand still
  bool ChooseUILanguage();
  void ActUILang_EngExecute(QAction *sender);
  void TranslateAllForms();
  void AfterTranslation();
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  void ApplyProgType(bool changed);
  void Act_Show_FmProgTypeExecute();
  void ChooseProgTypeAtStartup();
  void EnsureLayoutOfProgType();
  void ApplyProgTypeToMainWindow(bool changed);
  void ShowLayoutActionsOfProgType();
  void AutoPauseForDictation(bool changed);
  // Runs the chooser modally and gives its result (QDialog::Accepted or
  // Rejected); tests replace it so nothing blocks.
  static void SetProgTypeDialogRunner(std::function<int(TFmProgType &)> runner);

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
  // Interface modes, UI language, window state and closing.
  void LoadLanguageAndCodePage();
  void SwitchUiLanguage(const QString &code);
  void SelectUiLanguage(const QString &code);
  QStringList HotkeyReferenceMarks() const;
  QList<int> ComItemValues() const;
  void SetComItemValues(const QList<int> &values);
  void PlaceStoredRect(const QRect &stored);
  void ConnectStateHandlers();
  void RunCloseSteps();
  void CloseOtherWindows();
  void SaveSettingsAtClose();
  void SetActionChecked(const char *name, bool on, bool execute);
  TMainStateStore *m_state = nullptr;
  std::unique_ptr<TRecentFileStore> m_recentFiles;
  std::unique_ptr<TCloseGuard> m_closeGuard;
  QHash<QString, int> m_storedComValues;  // stored items of controls not built yet
  QString m_langCode = QStringLiteral("eng");
};
