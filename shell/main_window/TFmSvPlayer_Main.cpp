/*
 * Builds the main window in two phases, wires its parts and takes them down again. The
 * constructor, ending in FormCreate, makes the panels, actions, option handles, player, transport,
 * frame and open flow. The caller then runs the form-creating methods and finally
 * afterAllformCreate, which connects handlers, restores the layout and clears FormNotReady. Parts
 * that exist at wiring time are handed over directly, while later ones are reached through lambdas
 * or references to still empty smart pointers. The destructor withdraws the registered service
 * pointers before the objects behind them go.
 */
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/ConfirmSaveW.h"
#include "foundation/ConstStrings.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TFmDlg_Confirm_SaveW.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TQzLang.h"
#include "foundation/TQzLangOpinfo.h"
#include "foundation/TtntToolBar_NoAutoHotKey.h"
#include "notes/TNotePlayer.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/win/WaveOutMixer.h"
#include "playback/engines/TDSVideoWindowEx2.h"
#include "playback/engines/TEngineWindows.h"
#include "playback/engines/TFmFullscreen.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/graph/BuiltinFilters.h"
#include "playback/player/TPlayerInputHooks.h"
#include "playback/player/Tmp_base.h"
#include "playback/player/Tmp_base_fun.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "playback/study_bar/TRepHandle.h"
#include "shell/associations/TFileAssociations.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/IMainWindowStore.h"
#include "shell/main_window/MainActionTable.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/StartupOffers.h"
#include "shell/main_window/TCloseFlow.h"
#include "shell/main_window/THotkeyDispatcher.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TMainPlaybackHosts.h"
#include "shell/main_window/TMainShellHosts.h"
#include "shell/main_window/TMainStateStore.h"
#include "shell/main_window/TMainTick.h"
#include "shell/main_window/TMainWindowState.h"
#include "shell/main_window/TNotePaneStandIn.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TRecentFileStore.h"
#include "shell/main_window/TRepeatCommands.h"
#include "shell/main_window/TTransportControls.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/OptionGlobals.h"
#include "shell/options/OptionsStorage.h"
#include "shell/options/TFmOptions.h"
#include "shell/options/TFmVsFilter_cfgDlg.h"
#include "shell/options/TVsFilterManager.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "shell/subtitle_manager/TSubtDialogs.h"
#include "subtitles/ILinkNoteOptions.h"
#include "subtitles/IStudyLayoutWindow.h"
#include "subtitles/ISubtitleManager.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QStandardPaths>
#include <QToolButton>

namespace {

constexpr int kNoMenuStyleTag = 999;  // kept from the menu drawing's restyling

}  // namespace

TFmSvPlayer_Main::TFmSvPlayer_Main(TMainStateStore *store, QWidget *parent)
    : QMainWindow(parent),
      m_store(store),
      m_shellHosts(std::make_unique<TMainShellHosts>(*this, *this, *this, *this, *this, *this)),
      m_playbackHosts(
          std::make_unique<TMainPlaybackHosts>(*this, *this, *this, *this, *this, *this)),
      m_study(std::make_unique<TStudyWindowRegistry>(
          *this, [this](const QString &name) { return Action(name); })) {
  // Without a store the window makes and owns one. The cast back to TMainStateStore holds because
  // m_ownStore was filled with that type one line earlier. In both cases m_store and m_state end
  // up pointing at the same object.
  if (!store) {
    m_ownStore = std::make_unique<TMainStateStore>(SetsUniIniFile, false);
    store = static_cast<TMainStateStore *>(m_ownStore.get());
  }
  m_store = m_state = store;
  // HotkeysInfo is still empty here. The smart pointer itself is handed over by reference, so the
  // object FormCreate puts in it later is the one that gets used.
  m_language = std::make_unique<TUiLanguage>(TUiLanguage::TParts{
      .window = *this,
      .state = *m_state,
      .study = *m_study,
      .hotkeys = HotkeysInfo,
      .action = [this](const QString &name) { return Action(name); },
      .starting = [this] { return FormNotReady; },
      .fixedTexts =
          [this] {
            BtnHideSubtM->setText(cnts_MainSubt2);
            btnHideSubtAux1->setText(cnts_MainSubt3);
            BtnHideSubtAux2->setText(cnts_MainSubt4);
            // FormCreate loads the language before CreatePlayer makes RepHandle, so the flag keeps
            // this callback from using a null handler during start-up. The test of m_openFlow
            // below covers the same stretch.
            if (!FormNotReady) RepHandle->ShowModeCaption(RepHandle->GetCheckedModeAction());
            // The translation put the bare form caption in the title.
            if (m_openFlow) m_openFlow->ShowMediaCaption();
          },
  });
  // Player, the hooks, the forms and m_windowState are all empty at this point. The parts refer to
  // the members themselves, so each is seen as it stands when closing happens, and these members
  // must not be replaced by copies.
  m_closeFlow = std::make_unique<TCloseFlow>(TCloseFlow::TParts{
      .window = *this,
      .study = *m_study,
      .state = *m_state,
      .language = *m_language,
      .player = Player,
      .inputHooks = InputHooks,
      .playerWindow = FmMPlayer_Dx,
      .hotkeys = HotkeysInfo,
      .mediaOptions = FMFOpts,
      .programOptions = FMFOpts_prog,
      .panels = Panels,
      .subtitleBar = FmSrtBar,
      .options = FmOptions,
      .stopMainTimer = [this] { m_transport->SetTimerMainEnabled(false); },
      .showStatus = [this](const QString &text) { ShowStatusCaption(text); },
      .windowState = m_windowState,
  });
  setObjectName(QStringLiteral("FmSvPlayer_Main"));
  setWindowTitle(QStringLiteral("Sonvera"));
  // The two panel calls have to come before m_windowState is made: its parts dereference
  // btnRepMode and tbarVolume, which are null until the controls exist. The frame comes later
  // still, so it is reached through lambdas.
  CreatePanels();
  CreateControlPanel();
  m_windowState = std::make_unique<TMainWindowState>(TMainWindowState::TParts{
      .window = *this,
      .store = *m_state,
      .repeatModeButton = *btnRepMode,
      .volumeBar = *tbarVolume,
      .action = [this](const QString &name) { return Action(name); },
      .frameNormalBounds = [this] { return Frame().NormalBounds(); },
      .maximizeFrame = [this] { Frame().SetFrameMaximized(true); },
  });
  // Actions and menus must be in their name tables before FormCreate, which looks actions up by
  // name and uses the results without a null test.
  CreateActionList();
  CreateMenus();
  CreateHotkeyDispatcher();
  ConnectHandlers();
  ConnectCommandHandlers();
  ConnectLanguageAndModeHandlers();
  FormCreate();
  // Comes after FormCreate because the parts dereference Player, RepHandle, FMFOpts and
  // SubManager, all made there.
  m_progTypes = std::make_unique<TProgTypeSwitch>(
      *this, TProgTypeSwitch::TParts{*m_study, *Player, *RepHandle, *FMFOpts, *m_state,
                                     *btn_Show_FmProgType, *SubManager});
}

TFmSvPlayer_Main::~TFmSvPlayer_Main() {
  // Focus moves while the study windows go: no caption update into a freed pane.
  disconnect(qApp, nullptr, this, nullptr);
  // The study windows go first, while the player, the hosts and the forms still exist; the steps
  // below start taking those away.
  m_study->FreeAll();
  // Owned objects that nothing else holds go first; the player, the windows and
  // the managers they use go with the window's members.
  if (InputHooks) InputHooks->RemoveHooks();
  HotkeysInfo.reset();
  // The shared lists are not owned by the window, so they are assigned a fresh default value
  // instead of being destroyed.
  TQzLangNameLists::Shared() = TQzLangNameLists();
  LangOpinfo.reset();
  MediaFileManager.reset();
  // Nothing below may call back into a window that is going away.
  m_frame->StopEvents();
  // These calls undo the registrations made in FormCreate, CreateOwnedObjects, CreatePlayer and
  // CreateOptionsWindow. The registered pointers lead to objects this window owns, so one left set
  // would dangle once they are gone. A new registration needs its counterpart here.
  SetSubtitleManager(nullptr);
  SetStudyLayoutWindow(nullptr);
  ::SetUiLanguage(nullptr);
  SetMainWindowCaption(nullptr);
  SetCurrentMedia(nullptr);
  SetProjectFolderAsker(nullptr);
  SetSaveNameDialog(nullptr);
  SetNotePlayer(nullptr);
  SetDebugLog(nullptr);
  SetLinkNoteOptions(nullptr);
  SetConfirmSavePresenter(nullptr);
  // Player itself lives until the members are destroyed, so it is locked and cut from its host
  // before the windows built on it are reset.
  if (Player) {
    Player->SetLocked(true);
    Player->SetHost(nullptr);
  }
  // These three were constructed with references to the player, its hosts or the full-screen
  // window, all of which are still alive here.
  FmMPlayer_Dx.reset();
  EngineWindows.reset();
  FmSrtBar.reset();
  // The close flow refers to members declared after it, such as Player and FmOptions, which
  // implicit destruction would end first. The explicit reset ends it while they are still valid
  // members.
  m_closeFlow.reset();  // its guard watches the teardown too
}

void TFmSvPlayer_Main::FormCreate() {
  // Asked before any settings work in this method, so a file created later during the start cannot
  // change the answer.
  FirstRun = !QFile::exists(SetsUniIniFile);
  FormNotReady = true;
  // Handlers that run in this pump meet a half-made window: Player, m_transport, m_frame and
  // m_openFlow are still null. Code reachable from events needs to allow for that, as
  // TimerMainEnabled does.
  QCoreApplication::processEvents();
  // The window-state storage registers with the state storage work; the
  // study project reaches the window through the layout interface.
  SetStudyLayoutWindow(m_shellHosts.get());
  ::SetUiLanguage(m_shellHosts.get());
  SetMainWindowCaption(m_shellHosts.get());
  SetCurrentMedia(m_shellHosts.get());
  SetProjectFolderAsker(m_shellHosts.get());
  SetSaveNameDialog(m_shellHosts.get());
  SetDebugLog(m_shellHosts.get());
  // The presenter is registered as a raw pointer, so the member has to keep it alive until the
  // destructor clears the registration.
  m_confirmSave = std::make_unique<TConfirmSaveDialogPresenter>();
  SetConfirmSavePresenter(m_confirmSave.get());
  CreateOwnedObjects();
  m_state->SaveLoadInstallInfo(false);
  // A start count of 0 or below gives two actions their starting check marks.
  // SaveLoadMainFormState runs further down, so a mark it sets wins over these.
  if (m_store->StartCount() <= 0) {
    Action(QStringLiteral("ActShowWform_ctrl"))->setChecked(true);
    Action(QStringLiteral("ActNote_showCoolBar"))->setChecked(false);
  }
  HotkeysInfo = std::make_unique<THotkeysInfo>();
  HotkeysInfo->SetHost(m_shellHosts.get());
  LangOpinfo = std::make_unique<TQzLangOpinfo>(ProgramDir);
  LangOpinfo->BuildCodePageList(InstalledAnsiCodePages());
  Action(QStringLiteral("ActShowFreqDir"))->setProperty("tag", 1);
  m_language->LoadLanguageAndCodePage(*LangOpinfo);
  m_windowState->SaveLoadMainFormState(false);
  QCoreApplication::processEvents();
  MarkSpeedButtons();
  // Dropped files open through the open flow.
  setAcceptDrops(true);
  // The order of these three matters. CreateFrame copies the player pointer as it stands, so a
  // null would stay null, and CreateOpenFlow dereferences both Player and the transport that
  // CreatePlayer makes.
  CreatePlayer();
  CreateFrame();
  CreateOpenFlow();
  m_windowState->SaveLoadRecentFiles(false);
  m_openFlow->SetRecentListStore(&m_windowState->RecentFileStore());
  // SubtitleFilesOpening reports this same hold, so it answers false from here until the hold is
  // set again.
  m_shellHosts->SetTimerHold(false);
  m_transport->paraini();
  // Qt paints double-buffered; the caption buttons are made hidden.
}

// Ownership is split. The unique_ptr members go with the window's members, while the pool and the
// two managers are made with the window as parent and are left to Qt, which deletes children after
// the members have gone.
void TFmSvPlayer_Main::CreateOwnedObjects() {
  FMFOpts = std::make_unique<TMFOptsHandle>();
  FMFOpts->SetHandleName(QStringLiteral("FMFOpts"));
  FMFOpts_prog = std::make_unique<TMFOptsHandle_base>();
  FMFOpts_prog->SetHandleName(QStringLiteral("FMFOpts_prog"));
  FMFOpts_def = std::make_unique<TMFOptsHandle_base>();
  FMFOpts_def->SetHandleName(QStringLiteral("FMFOpts_def"));
  MediaFileManager = std::make_unique<TMediaFileManager>();
  // The pointer is not kept here; SubtitleHandles returns the pool through SubtitlePool.
  new TsrtH_Pool(this);  // the subtitles of the open media (SubtitlePool)
  SubManager = new TSubManager(*m_shellHosts, *m_shellHosts, this);
  SetSubtitleManager(SubManager);
  m_subtDialogs = std::make_unique<TSubtDialogs>();
  SubManager->SetDialogs(m_subtDialogs.get());
  VsFilterManager = new TVsFilterManager(this);
}

void TFmSvPlayer_Main::closeEvent(QCloseEvent *event) { m_closeFlow->CloseEvent(event); }

void TFmSvPlayer_Main::ApplyLangToForm(QWidget *form) { m_language->ApplyLangToForm(form); }

int TFmSvPlayer_Main::UiCharset() const { return m_language->UiCharset(); }

TsrtH_Pool *TFmSvPlayer_Main::SubtitleHandles() const { return SubtitlePool; }

bool TFmSvPlayer_Main::MainSubtitleLoaded() const { return SubManager && SubManager->MainLoaded(); }

bool TFmSvPlayer_Main::SubtitleFilesOpening() const { return m_shellHosts->TimerHold(); }

// The null test covers the time before the constructor makes the close flow and the time after the
// destructor resets it.
bool TFmSvPlayer_Main::Closing() const { return m_closeFlow && m_closeFlow->Closing(); }

void TFmSvPlayer_Main::CreatePlayer() {
  // The factory gives an empty pointer while EngineWindows does not exist, that is until
  // CreatePlayerWindow has run and again after the destructor resets it. A request for an engine
  // in those times yields no adapter instead of a null access.
  Player = std::make_unique<Tmp_base>([this](quint8 kind, Tmp_base &player) {
    return EngineWindows ? EngineWindows->CreateAdapter(kind, player)
                         : std::unique_ptr<Tmp_base_fun>();
  });
  // Before the player has a host: what the player asks of the main timer reaches it.
  CreateTransport();
  Player->SetHost(m_playbackHosts.get());
  Player->SetMainTimer(m_playbackHosts.get());
  // The check mark is read once here, after SaveLoadMainFormState has run in FormCreate; later
  // changes of the action have to reach the player another way.
  Player->SetAutoRewind(Action(QStringLiteral("actPlayback_AutoRewind"))->isChecked());
  m_notePlayer = std::make_unique<TNotePlayer>(*Player);
  SetNotePlayer(m_notePlayer.get());
  Player->OnWindowStep = [this](quint8 engine) {
    if (EngineWindows) EngineWindows->PlaceWindows(engine);
  };
  RepHandle = new TRepHandle(*Player, this);
  RepHandle->SetHost(m_playbackHosts.get());
  RepHandle->SetMainSubtitle(m_playbackHosts.get());
  RepHandle->SetMainTimer(m_playbackHosts.get());
  RepHandle->SetWaveView(m_playbackHosts.get());
  Player->SetRepeatHandler(RepHandle);
  // The player reports the loop state as a number and the handler takes a bool: 0 becomes false,
  // while 1 or 2 becomes true.
  Player->OnWaveLoopChanged = [this](QObject *sender, quint8 value) {
    RepHandle->WaveLoopChanged(sender, value != 0);
  };
  // Made last because it dereferences RepHandle. The menu and the pause box are passed as plain
  // pointers, so both must exist by now.
  m_repeat = std::make_unique<TRepeatCommands>(TRepeatCommands::TParts{
      *Player, *RepHandle, [this](const QString &name) { return Action(name); },
      Menu(QStringLiteral("MuActRepSent_Base")), cbRepPause,
      [this] { return m_shellHosts->CurrentProgType(); }, *SubManager});
}

// The transport drives the control panel's controls the window made.
void TFmSvPlayer_Main::CreateTransport() {
  // The struct copies the control pointers as they are, so a control made after this call would
  // stay unknown to the transport. The hide buttons are listed as main, first auxiliary, second
  // auxiliary. btnScreen appears twice, once in its own role and once among the study buttons.
  const TTransportWidgets controls{
      .position = slider1,
      .positionTime = LbCTime,
      .lengthTime = LabTTime,
      .play = btnPlay,
      .pause = btnPause_swap,
      .stop = btnStop,
      .back = btnRewd,
      .forward = btnford,
      .previousSentence = btnDlgPre,
      .sentenceHead = btnDlgCurHead,
      .nextSentence = btnDlgNext,
      .hideSubtitle = {BtnHideSubtM, btnHideSubtAux1, BtnHideSubtAux2},
      .repeatPause = cbRepPause,
      .note = btnNote,
      .noteHere = btnNote2,
      .screen = btnScreen,
      .speed = TkbarSpeed,
      .speedLabel = LbSpeed,
      .volume = tbarVolume,
      .studyButtons = {btnMeditation, btnOpenFoloRd, btnRepMode, Btn_dictation_comp_showEditor,
                       btnScreen, btn_Show_FmProgType}};
  m_transport = std::make_unique<TTransportControls>(
      TTransportControls::TParts{*Player, *m_study, *FMFOpts,
                                 [this](const QString &name) { return Action(name); }, controls,
                                 *SubManager},
      *m_playbackHosts);
}

// Answers false until CreatePlayer has made the transport, so it can be asked during early
// start-up.
bool TFmSvPlayer_Main::TimerMainEnabled() const {
  return m_transport && m_transport->TimerMainEnabled();
}

// Needs the transport to exist, unlike TimerMainEnabled above, because a reference cannot stand
// for "none".
TMainTick &TFmSvPlayer_Main::MainTick() { return m_transport->MainTick(); }

// The caption activation rule, the cursors and the frame's handlers; the
// layout panels have no captions of their own.
void TFmSvPlayer_Main::CreateFrame() {
  // Panels, buttons, the player and the subtitle manager exist already and are passed as plain
  // pointers. The subtitle bar, layout, options, video and full-screen window come later, so each
  // is fetched by a lambda when asked for and may still be null then.
  TMainFrameParts parts{
      .window = this,
      .Panels = Panels.get(),
      .pnlMenuBase = pnlMenuBase,
      .PnlMenuBaseUp = PnlMenuBaseUp,
      .PnlMenu = PnlMenu,
      .PnlSysBtn = PnlSysBtn,
      .PanelBotm = PanelBotm,
      .pnlCtrMain = pnlCtrMain,
      .PnlSlider = PnlSlider,
      .btnSysCmdMin = btnSysCmdMin,
      .btnSysCmdRestore = btnSysCmdRestore,
      .btnSysCmdMax = btnSysCmdMax,
      .btnSysCmdClose = btnSysCmdClose,
      .btnScreen = btnScreen,
      .btnMeditation = btnMeditation,
      .btnRewd = btnRewd,
      .btnPause_swap = btnPause_swap,
      .showPaneCaptions = Action(QStringLiteral("ActLoutO_opt_showFmCaption")),
      .topMenus = {},
      .study = m_study.get(),
      .player = Player.get(),
      .subtitles = SubManager,
      .bar = [this] { return FmSrtBar.get(); },
      .layout = [this] { return LayOut; },
      .options = [this] { return FmOptions.get(); },
      .video = [this]() -> QWidget * {
        return FmMPlayer_Dx ? FmMPlayer_Dx->DSVideoWindowEx21.data() : nullptr;
      },
      .fullscreen = [this] { return FmFullscreen.get(); },
      .starting = [this] { return FormNotReady; },
      .fitSubtitleBar = [this] { FitSubtitleBarWidth(); },
  };
  for (const TMainActionRow *top : TopMenuRows())
    parts.topMenus.append(Action(QLatin1String(top->name)));
  m_frame = std::make_unique<TMainFrame>(std::move(parts));
}

// btnRepMode is left out because its tag has another use: afterAllformCreate reads the repeat
// count from it. The mark 999 there would be cut by the quint8 cast to 231.
void TFmSvPlayer_Main::MarkSpeedButtons() {
  for (QToolButton *button :
       {btnDlgNext, btnDlgCurHead, btnDlgPre, btnNote, btnNote2, btnPause_swap, btnPlay, btnford,
        btnRewd, btnMeditation, btnScreen, btnFullScreen, BtnHideSubtM, btnHideSubtAux1,
        BtnHideSubtAux2, btnOpenFoloRd, Btn_dictation_comp_showEditor})
    button->setProperty("tag", kNoMenuStyleTag);
}

// Has to run before CreatePlayerWindow, which dereferences FmFullscreen.
void TFmSvPlayer_Main::CreateEarlyForms() {
  FmFullscreen = std::make_unique<TFmFullscreen>();
  FmVsFilter_cfgDlg = std::make_unique<TFmVsFilter_cfgDlg>();
  // The interface-mode chooser is made for each showing by the mode work.
}

// Apart from the repeat handler, the bar's links all lead to m_playbackHosts. The last two calls
// link back, so the player and the repeat handler can reach the bar; both must therefore exist,
// which FormCreate ensures.
void TFmSvPlayer_Main::CreateSubtitleBar() {
  FmSrtBar = std::make_unique<TFmSrtBar>(*Player);
  FmSrtBar->SetHost(m_playbackHosts.get());
  FmSrtBar->SetControls(m_playbackHosts.get());
  FmSrtBar->SetMainSubtitle(m_playbackHosts.get());
  FmSrtBar->SetViews(m_playbackHosts.get());
  FmSrtBar->SetNoteLinks(m_playbackHosts.get());
  FmSrtBar->SetRepHandle(RepHandle);
  FmSrtBar->SetGrip(m_playbackHosts.get());
  FmSrtBar->SetFonts(m_playbackHosts.get());
  FmSrtBar->SetCommands(m_playbackHosts.get());
  FmSrtBar->SetFullScreenSteps(m_playbackHosts.get());
  Player->SetSentenceNav(FmSrtBar.get());
  RepHandle->SetBar(FmSrtBar.get());
}

// The links copy the bar's pointer as it stands, so CreateSubtitleBar has to run first or the
// options window receives null.
void TFmSvPlayer_Main::CreateOptionsWindow() {
  TFmOptionsLinks links;
  links.Host = m_shellHosts.get();
  links.Player = Player.get();
  links.SrtBar = FmSrtBar.get();
  static TFileAssociations associations;  // holds nothing: one serves the whole run
  links.Associations = &associations;
  FmOptions = std::make_unique<TFmOptions>(links);
  // This registers the address of a member inside FmOptions, so it is valid only as long as that
  // window lives.
  SetLinkNoteOptions(&FmOptions->LinkNote);
}

void TFmSvPlayer_Main::CreateDebugLog() { FmDebug = std::make_unique<TFmDebug>(); }

// Once EngineWindows is set, the factory given to the player in CreatePlayer starts to deliver
// adapters.
void TFmSvPlayer_Main::CreatePlayerWindow() {
  FmMPlayer_Dx = std::make_unique<TFmMPlayer_Dx>(*Player);
  FmMPlayer_Dx->SetHost(m_playbackHosts.get());
  EngineWindows = std::make_unique<TEngineWindows>(*m_playbackHosts, *FmFullscreen, UserDir);
  // The graph is fetched at each call and not stored, so the manager gets whatever FilterGraph1
  // holds at that moment.
  VsFilterManager->SetGraphSource(
      [this]() -> IFilterGraph * { return FmMPlayer_Dx->FilterGraph1.get(); });
}

// The form-creating methods must all have run: the player window, the options window and the
// subtitle bar are used here without a null test. FormNotReady stays true until the layout and the
// maximised state are restored.
void TFmSvPlayer_Main::afterAllformCreate() {
  iniPlayers();
  // Live spelling follows the options window once the note window exists.
  if (TFmOptions *options = OptionsWindow()) options->ApplySpellSettings();
  FmSrtBar->iniAfterallFmCreate();
  m_openFlow->BuildRecentMenu();
  Menu(QStringLiteral("popSrtSelParent"))->setEnabled(false);
  // The waveform window docks into PnlWformMain (its link put it there).
  SetControlTop(Panels->PnlWformMain, 5);
  m_transport->ConnectTransportHandlers();
  m_openFlow->ConnectMenuHandlers();
  m_repeat->ConnectRepeatHandlers();
  // A missing tag reads as 0. The cast keeps the low eight bits, so 3 stays 3 and 256 would become
  // 0.
  m_repeat->RestoreRepeatCount(quint8(btnRepMode->property("tag").toUInt()));
  // The element type is spelled out because the list mixes QToolButton and QSlider pointers, from
  // which no single type can be deduced.
  for (QWidget *control :
       std::initializer_list<QWidget *>{btnNote, btnNote2, TkbarSpeed, btnFullScreen})
    control->setEnabled(false);
  m_frame->iniPnlsrtBar_create();
  Action(QStringLiteral("actNote_show_inFScreen"))->setVisible(false);
  m_openFlow->DisableUntilFileOpen();
  // The slider starts at the mixer's present volume, and its tag keeps that starting value as
  // well.
  tbarVolume->setValue(WaveOutMixer::Volume());
  tbarVolume->setProperty("tag", WaveOutMixer::Volume());
  BuildHotkeyTable();
  RefreshStudyCommands();
  CaptionHideButtons();
  // Runs after CaptionHideButtons, and the study windows hear of FormsCreated only after the
  // translation.
  m_language->TranslateAllForms();
  m_study->Send(&IStudyWindow::FormsCreated);
  SetFfdshowLanguage(m_language->UiLangId());
  ReplaceMainMenu();
  m_frame->WatchMenuBar(TntToolBar1);
  CreateLayout();
  RestoreProgramLayout();
  m_windowState->RestoreMaximized();
  // From here StillStarting answers false and the language callback refreshes the repeat caption
  // too. The offers, the sample and the choice of mode therefore run as in a started window.
  FormNotReady = false;
  RunStartupOffers();
  LoadSampleMedia();
  // Pending events, including paints, are handled before the start-up window goes. Deleting a null
  // pointer does nothing, so a run without such a window passes through as well.
  QCoreApplication::processEvents();
  delete m_startupWindow;
  m_startupWindow = nullptr;
  // Comes last, so the start-up window is gone before an interface mode is chosen.
  m_progTypes->ChooseAtStartup();
  // Qt draws the menus.
}

void TFmSvPlayer_Main::iniPlayers() {
  FmMPlayer_Dx->AttachVideo(Panels->PanelFilm);
  // The hooks refer to the player and the hosts; the destructor calls RemoveHooks before it takes
  // either away.
  InputHooks = std::make_unique<TPlayerInputHooks>(*Player, *m_playbackHosts);
  InputHooks->Install();
  SetNoBuiltinDecoders(FmOptions->ckb_dec_noBuildInFt->isChecked());
}

// The three texts are also set by the fixedTexts callback in the constructor, so a change to one
// place needs the other. The commands start disabled, as no subtitles are open yet.
void TFmSvPlayer_Main::CaptionHideButtons() {
  BtnHideSubtM->setText(cnts_MainSubt2);
  btnHideSubtAux1->setText(cnts_MainSubt3);
  BtnHideSubtAux2->setText(cnts_MainSubt4);
  for (const char *name : {"ActHideSubtM", "ActHideSubtAux1", "ActHideSubtAux2"})
    Action(QLatin1String(name))->setEnabled(false);
}

void TFmSvPlayer_Main::CreateLayout() {
  LayOut = new TpnlLayOut_H(this);
  LayOut->SetMainForm(m_shellHosts.get(), *Panels);
  NotePane = std::make_unique<TNotePaneStandIn>();
  IDockedPane *note = m_study->LayoutPane(LayoutMember::Note);
  if (!note) note = NotePane.get();
  LayOut->BindHalves(note, nullptr, nullptr, nullptr);
  LayOut->CollectLayoutActions(m_actionList);
  LayOut->SetStudyProject(FMFOpts.get());
  ConnectLayoutHandlers();
}

void TFmSvPlayer_Main::RestoreProgramLayout() {
  // Persist has to come before the next call, which reads the layout action and the note pane mode
  // from this handle.
  FMFOpts_prog->Persist(false, QString());
  // What is executed afterwards is CurrentLayoutAction and not the stored value, so any different
  // choice made during the restore is respected.
  LayOut->RestoreStartupLayout(FMFOpts_prog->Record.LayoutAction, FMFOpts_prog->NotePaneMode);
  // The program's layout is applied at once, so the window opens with its panes in place.
  LayOut->ExecuteLayoutAction(LayOut->CurrentLayoutAction);
}

// The leading `::` on the call below picks the free function; the bare name would find this member
// first.
void TFmSvPlayer_Main::RunStartupOffers() {
  TStartupOfferPaths paths;
  paths.ProgramFile = ProgramFile;
  paths.ProgramDir = ProgramDir;
  // Qt returns the folder without a closing slash, so one is added: "C:/Users/me/Desktop" becomes
  // "C:/Users/me/Desktop/".
  paths.DesktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) + '/';
  ::RunStartupOffers(*m_store, *m_shellHosts, paths);
}

void TFmSvPlayer_Main::LoadSampleMedia() {
  // The relative path is appended directly, so ProgramDir has to end in a separator: "C:/App/"
  // gives "C:/App/media samples/test.mp3". If the sample is missing, the media options stay
  // untouched.
  const QString sample = ProgramDir + QStringLiteral("media samples/test.mp3");
  if (!QFile::exists(sample)) return;
  FMFOpts->Record.MediaFile = sample;
  FMFOpts->Persist(false, sample);
}

void TFmSvPlayer_Main::CreateOpenFlow() {
  // The dereferenced parts must exist now, which is why FormCreate calls this after CreatePlayer.
  // The player window, bar, options and layout are made later, so the flow asks for them through
  // functions that can return null during start-up.
  m_openFlow = std::make_unique<TOpenFlow>(
      *this, TOpenFlowParts{.window = *this,
                            .player = *Player,
                            .tick = m_transport->MainTick(),
                            .study = *m_study,
                            .subtitles = *SubManager,
                            .mediaOptions = *FMFOpts,
                            .programOptions = *FMFOpts_prog,
                            .files = *MediaFileManager,
                            .fullScreen = btnFullScreen,
                            .nextSentence = btnDlgNext,
                            .previousSentence = btnDlgPre,
                            .sentenceHead = btnDlgCurHead,
                            .note = btnNote,
                            .noteHere = btnNote2,
                            .speed = TkbarSpeed,
                            .playerWindow = [this] { return FmMPlayer_Dx.get(); },
                            .bar = [this] { return FmSrtBar.get(); },
                            .options = [this] { return FmOptions.get(); },
                            .layout = [this] { return LayOut; },
                            .grip = [this]() -> QWidget * { return m_frame->SentenceGrip(); },
                            .enableTransport = [this](bool on) { m_transport->allBtnEnabled(on); },
                            .resetPauseControls = [this] { m_transport->ResetPauseControls(); },
                            .showLength = [this] { m_transport->filmLengthINI(); },
                            .applySpeed = [this] { m_transport->TkbarSpeedPosChange(); },
                            .restoreRepeatMode = [this] { m_repeat->RestoreRepeatModeAfterOpen(); },
                            .othersRun = [this] { return m_transport->OthersRun(); }});
}

void TFmSvPlayer_Main::OpenFavouriteFile(const QString &path) {
  m_openFlow->OpenFavouriteFile(path);
}

void TFmSvPlayer_Main::ReOpenAdd_srt() { m_openFlow->ReOpenAdd_srt(); }

void TFmSvPlayer_Main::StartReopenMedia() { m_openFlow->StartReopenMedia(); }

void TFmSvPlayer_Main::dragEnterEvent(QDragEnterEvent *event) {
  // Any drag with URLs is accepted, web links included; the sorting is left to dropEvent.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFmSvPlayer_Main::dropEvent(QDropEvent *event) {
  QStringList paths;
  // Only local files are kept, in the order of the drop: two files and one web link give two
  // paths. A drop of links alone passes on an empty list.
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  m_openFlow->OpenDroppedFiles(paths);
}

// Captions show the text as it is: Qt titles are Unicode, so no code-page
// round trip is needed.
void TFmSvPlayer_Main::ShowStatusCaption(const QString &text) { setWindowTitle(text); }

void TFmSvPlayer_Main::ShowStatusStep(const QString &text, bool pump) {
  ShowStatusCaption(text);
  // Pumping lets the new title show during a long step, but it also runs other waiting handlers.
  // Callers that pass true must be ready for state to change under them.
  if (pump) QCoreApplication::processEvents();
}

void TFmSvPlayer_Main::RefreshStudyCommands() { m_study->Refresh(); }

void TFmSvPlayer_Main::EnableCommand(const char *name, bool on) {
  const QString key = QLatin1String(name);
  // An unknown name is ignored. Switching off takes effect at once, while switching on succeeds
  // only if the command is not waiting for a study window; otherwise the action is set disabled.
  if (QAction *action = Action(key)) action->setEnabled(on && !m_study->CommandWaits(key));
}
