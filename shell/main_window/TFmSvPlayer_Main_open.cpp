/*
 * Opens media in the main window and sets up everything that depends on it. The sources (dialog,
 * drop, favourite, recent item, second instance) go through fileopen_saveOld, which puts one
 * request in m_pending and starts a timer. The timer step saves the old media's work and options,
 * then fileopen closes the old media and opens the new one. fileStartPlaying follows, either
 * directly or from a RealMedia or Flash host, and PrepareStudy loads subtitles, menus and the
 * stored position. The open phase, the wait cursor and the input lock are shared by these steps,
 * so each way out has to settle them.
 */
#include "foundation/LongOperation.h"
#include "notes/TRhNoteMgr.h"
#include "shell/main_window/TFmSvPlayer_Main.h"

#include "foundation/FileUtils.h"
#include "foundation/MediaFileKinds.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/SharedUtils.h"
#include "foundation/TFOptsIO_Mgr.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/panels/TRxSplitter.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TFmSvPlayer_Main_openFailed.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/IRecentListStore.h"
#include "shell/main_window/MainTransportRules.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/OpenFlowGlobals.h"
#include "shell/main_window/TMainTick.h"
#include "shell/options/MediaExtensions.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/ISubtUndoView.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

// Marks the entries that BuildSwitchMenu adds, so that the next rebuild deletes those and leaves a
// menu's fixed entries alone.
constexpr int kSwitchMenuTag = -97;
constexpr int kAspectActions = 4;
// The Act_AStream_ actions are numbered 0 to 4. SetAudioStream clamps to that range and
// ShowAudioStreamMenu walks it.
constexpr int kAudioStreams = 5;
// The position in this array is the channel index that SetChannel takes and hands to the engine,
// so the order matters.
const char *const kChannelActions[] = {"Act_channel_Default", "Act_channel_Left",
                                       "Act_channel_Right"};

// Reduces the options' entries to their bare extensions, the form that HasVideoByExt and the free
// ResolveMediaPath are given.
QStringList OpenFlowExtensions(const TMediaExtList &list) {
  QStringList exts;
  for (const TMediaExt &ext : list) exts.append(ext.Ext);
  return exts;
}

// A link file (".lnk", or the desktop's ".desktop") leads to its target. Other
// paths stay as given, symbolic links too: the subtitles sit beside the name
// the learner opened.
QString ResolveShortcut(const QString &path) {
  // When a link's target can't be read, the link's own path is returned, so the open goes on with
  // that name instead of an empty one.
  const QString ext = LowerFileExt(path);
  if (ext != QLatin1String(".lnk") && ext != QLatin1String(".desktop")) return path;
  const QString target = ShellLinkTarget(path);
  return target.isEmpty() ? path : target;
}

// Other kinds of media get an empty id, so their options are looked up by path alone.
QString OpenFlowDiscId(TMediaFileManager &manager, const QString &media) {
  return IsDvdtFile(media) ? manager.DiscTitleId(media) : QString();
}

}  // namespace

// The first step of every open: the old media's subtitles may be saved, then
// the open runs 500 ms later.
void TFmSvPlayer_Main::fileopen_saveOld(const QString &path, int source, bool deferred) {
  // The guard drops a request that arrives while this method is still running, for instance while
  // a message is up. Such a request isn't queued.
  BusyGuard request(m_openRequestBusy);
  if (!request) return;
  if (!FmMPlayer_Dx->NeedsFilterManager(path)) return;
  const QString file = ResolveShortcut(path);
  // The kinds that can't be played are refused before the pause below, so the current media plays
  // on behind the message. The test uses the resolved name, so a link to such a file is refused as
  // well.
  if (IsCdaFile(file)) {  // no CD ripper here: audio CD tracks are no files on Linux
    QzMessageBox(UiText("FmSvPlayer_Main", "Text_NoAudioCd",
                        QStringLiteral("Audio CDs are not available on this system.")));
    return;
  }
  if (IsVobFile(file) || IsIfoFile(file)) {
    QzMessageBox(IsVobFile(file)
                     ? QStringLiteral(" Dvd file( *.Vob ) is not supported in this version! ")
                     : QStringLiteral(" Dvd file( *.Ifo ) is not supported in this version! "));
    return;
  }
  Player->PauseByUser(nullptr);
  // The main timer stays off through the whole open. PrepareStudy switches it on again at its end,
  // and the cancel branch below does so at once.
  SetTimerMainEnabled(false);
  ShowStatusStep(QStringLiteral("open... 01 "), true);
  if (!m_tick->WaitFree(5000)) return;
  m_study->Send(&IStudyWindow::MediaRequested);
  ShowStatusStep(QStringLiteral("open... 02   saveing subtitle "), true);
  // The subtitle question is asked only when a media is open, because && stops at the first false.
  // A true answer means the learner cancelled. Nothing has been closed by then, so the old media
  // is still there to go on with.
  const bool cancelled = Player->Open().FileOpen() && TSubIOMgr::QueryCloseMainSubt();
  ShowStatusStep(QStringLiteral("open... 03 "), true);
  if (cancelled) {
    SetTimerMainEnabled(true);
    return;
  }
  // Whether a media was open is recorded now, because the later save steps use it to decide if
  // there is old work to write. There is one slot: a newer request made before the timer fires
  // replaces this one.
  m_pending = {file, true, deferred, Player->Open().FileOpen()};
  // An item from the recent list leaves the stored source as it was, so the flag sent with
  // MediaLeaving then reflects the open before it.
  if (source != kOpenRecent) Player->SetOpenSource(quint8(source));
  m_study->Send(&IStudyWindow::MediaLeaving, Player->Open().OpenSource == kOpenFromFavourites);
  tmr_fileopen_saveOld->start();
}

// The second step of an open. The timer is stopped first so that it fires once for each request,
// and the guard keeps a tick that arrives during the saving from starting the step again.
void TFmSvPlayer_Main::tmr_fileopen_saveOldTimer() {
  BusyGuard step(m_openStepBusy);
  if (!step) return;
  tmr_fileopen_saveOld->stop();
  SaveOldMediaStudy();
  SaveOldMediaOptions();
  // A deferred request ends here: the old media's work is saved, but fileopen isn't called.
  if (!m_pending.deferred) fileopen(m_pending.path, m_pending.clearPending);
}

// Saves the study windows' work and the modified subtitles of the media being left. It first waits
// for a running main tick to finish while still handling events, so nothing is saved in the middle
// of a tick.
void TFmSvPlayer_Main::SaveOldMediaStudy() {
  Player->SetOpenPhase(TOpenPhase::Requested);
  Player->PauseByUser(nullptr);
  while (m_tick->Busy()) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  ShowStatusStep(QStringLiteral("open... 07 "), true);
  if (m_pending.replacesMedia) m_study->Send(&IStudyWindow::SaveWork);
  ShowStatusStep(QStringLiteral("open... 04   saving note "), true);
  // Without an old media there is nothing to write. The pool may also be absent, so it's tested
  // before use.
  if (m_pending.replacesMedia && SubtitlePool) SubtitlePool->SaveAllIfModified();
}

void TFmSvPlayer_Main::SaveOldMediaOptions() {
  // The full-screen state is noted before anything is closed. KeepFullScreenAcrossOpen or
  // OpenFailed uses the note later and clears it.
  Player->SetFullScreenBeforeOpen(Player->Screen().FullScreen);
  // The record is filled from the controls while they still show the old media. fileopen
  // overwrites that same record when it loads the new media's options, so this has to come first.
  FMFOpts->CollectFromUI();
  FOptsIO = std::make_unique<TFOptsIO_Mgr>();
  FOptsIO->SetDataDir(FileOptsDataFile);
  if (!m_pending.replacesMedia) return;
  QString error;
  // A failed save is only logged. The open goes on, and the old media's option changes are not
  // kept.
  if (!FOptsIO->Save(FMFOpts->Record, &error)) WriteDebugLine(error);
}

void TFmSvPlayer_Main::fileopen(const QString &path, bool clearPending) {
  m_openTick = QDateTime::currentMSecsSinceEpoch();
  Player->Pause();
  // Input stays locked until tmr_openfile_unLockKeyBdMouse fires. Both ends of fileStartPlaying
  // and OpenFailed start that timer.
  Player->SetInputLocked(true);
  // Qt stacks override cursors, so each call needs one matching restore. OpenFailed, the bad media
  // branch and the normal end of fileStartPlaying each make it once.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ShowStatusStep(QStringLiteral("fileopen... 01 "), true);
  WriteDebugLine(QStringLiteral("fileopen0"));
  Player->SetOpenPhase(TOpenPhase::Requested);
  // The one media path from here on: the player's, which the others read.
  const QString media = ResolveMediaPath(path);
  // The name is set before SetFileKindFlags and FileCaption run, since both read it back from the
  // player.
  Player->SetFileName(media);
  if (clearPending) Player->SetPendingStartMs(0);
  // The timer step normally leaves an options object behind. One is made here for a call that
  // didn't come through that step.
  if (!FOptsIO) FOptsIO = std::make_unique<TFOptsIO_Mgr>();
  FOptsIO->SetDataDir(FileOptsDataFile);
  FOptsIO->Load(FMFOpts->Record, media, OpenFlowDiscId(*MediaFileManager, media));
  // Set after the load, so the record names the media being opened whatever the load put there.
  FMFOpts->Record.MediaFile = media;
  FOptsIO.reset();
  // The first open of a run restores the layout in two halves: this one before the media is
  // opened, the other in PrepareStudy once the panels are placed.
  if (Player->Open().NothingPlayedYet) FMFOpts_prog->RestoreLayout(true);
  Player->Close();
  ResetPauseControls();
  // The flags go by the file name and come before SelectEngine and OpenFile. For video this is a
  // first guess, which the checks after the open can correct.
  SetFileKindFlags();
  Player->ResetMediaInfo();
  Player->SelectEngine(Action(QStringLiteral("Act_UseRmEngine"))->isChecked());
  ShowStatusStep(QStringLiteral("Loading.......    ") + FileCaption(), false);
  // A negative result means failure. Zero and above count as opened.
  if (Player->OpenFile(media) < 0) {
    OpenFailed();
  } else {
    Player->SetOpenPhase(TOpenPhase::Opening);
    // The engine now knows better than the extension. A DirectShow file named like audio but
    // carrying a picture becomes video, and a file played by Bass loses the flag. In other cases
    // the guess stands.
    if (Player->IsDirectShow() && FmMPlayer_Dx->HasVideo) ::MediaHasVideo = true;
    if (Player->Engine() == kEngineBass) ::MediaHasVideo = false;
    // Waiting events are handled before and after the pause, so other handlers can run here. They
    // see the phase Opening, not Ready.
    QCoreApplication::processEvents();
    Player->Pause();
    QCoreApplication::processEvents();
    ShowStatusStep(QStringLiteral("Loaded.....    ") + FileCaption(), false);
    WriteDebugLine(QStringLiteral("fileopen6"));
    // Flash and RealMedia hosts call fileStartPlaying once their control is ready.
    if (Player->IsRealMedia() || Player->IsFlash())
      Player->Play();
    else
      fileStartPlaying();
  }
  WriteDebugLine(QStringLiteral("fileopenEnd"));
}

// The open failed: the old media is closed already; the learner is told.
void TFmSvPlayer_Main::OpenFailed() {
  // A failed open leaves full screen: the note is cleared, the action unticked, and the view
  // switched back only if the player is still in that state.
  if (Player->Screen().FullScreenBeforeOpen) {
    Player->SetFullScreenBeforeOpen(false);
    Action(QStringLiteral("ActFullScreen"))->setChecked(false);
    btnFullScreen->setEnabled(false);
    if (Player->Screen().FullScreen) FmSrtBar->SwitchFullScreen(nullptr);
  }
  Player->ResetAll();
  tmr_openfile_unLockKeyBdMouse->start();
  ShowStatusCaption(
      UiText("FmSvPlayer_Main", "Text_OpenFailed", QStringLiteral(" failed in opening file: ")) +
      FileCaption());
  fileopen_fail_clear();
  allBtnEnabled(false);
  // Left opening, the main timer would idle and later requests be ignored.
  Player->SetOpenPhase(TOpenPhase::Idle);
  QApplication::restoreOverrideCursor();
  // A handler set in m_showOpenFailed replaces the dialog. The message comes last, when the phase
  // is idle and the cursor restored, so the state is settled while it is up.
  if (m_showOpenFailed)
    m_showOpenFailed();
  else
    ShowOpenFailedDlg();
}

// The study windows empty their views.
void TFmSvPlayer_Main::fileopen_fail_clear() { m_study->Send(&IStudyWindow::MediaClosed); }

// Runs once the engine has the media. It checks the length, prepares the study windows and starts
// to play.
void TFmSvPlayer_Main::fileStartPlaying() {
  // A length of zero means the engine accepted the file but found nothing to play. This way out
  // sets the phase, buttons, cursor and input lock itself, since PrepareStudy is skipped.
  if (Player->GetDuration() == 0) {
    QzMessageBox(UiText("FmSvPlayer_Main", "Text_BadMedia", QStringLiteral(" bad media file! ")));
    Player->SetOpenPhase(TOpenPhase::Idle);
    allBtnEnabled(false);
    QApplication::restoreOverrideCursor();
    tmr_openfile_unLockKeyBdMouse->start();
    return;
  }
  ShowStatusStep(QStringLiteral("preparing... 01    ") + FileCaption(), false);
  PrepareStudy();
  WriteDebugLine(QStringLiteral("fileStartPlayingEnd"));
  ShowStatusCaption(QStringLiteral("ok!    ") + FileCaption());
  // The time counts from the start of fileopen, so the saving and the timer's wait before it are
  // left out.
  if (kDebugSwitch)
    ShowStatusCaption(
        QStringLiteral("%1 ms").arg(QDateTime::currentMSecsSinceEpoch() - m_openTick));
  QApplication::restoreOverrideCursor();
  // PrepareStudy sets the phase to Ready near its end. The test keeps play from starting if the
  // phase has moved on since.
  if (Player->Open().Ready()) Player->PlayByUser(nullptr);
  tmr_openfile_unLockKeyBdMouse->start();
}

// The new media's subtitles, note, controls, repeat mode, speed and position.
void TFmSvPlayer_Main::PrepareStudy() {
  WriteDebugLine(QStringLiteral("fileStartPlaying00"));
  m_study->Send(&IStudyWindow::MediaOpening);
  allBtnEnabled(true);
  // Many of the steps below read MainSubtLoaded or the pool's file names, so the subtitles are
  // loaded before them.
  SubManager->LoadSubtsForMedia();
  m_study->Send(&IStudyWindow::MediaOpened);
  BuildNoteSwitchMenu();
  ShowStatusStep(QStringLiteral("fileopen... 07     ") + FileCaption(), true);
  EnableStudyActions();
  iniNewFile_AspectRatio();
  filmLengthINI();
  // Comes after the open and the length check, so an open that fails either of them doesn't add
  // its file to the list.
  AddToRecentList();
  ReOpenAdd_srt();
  ShowStatusStep(QStringLiteral("preparing... 02"), true);
  FmSrtBar->RebindSubtitle();
  FmSrtBar->ResetForNewSubtitle();
  ShowStatusStep(QStringLiteral("preparing... 04"), true);
  EnableCommand("ActShowSrtEditor", ::MainSubtLoaded);
  // Steps recorded on the last media's subtitle can't be undone on this one.
  if (ISubtUndoView *undo = SubManager->Undo()) undo->ClearAll();
  ShowStatusStep(QStringLiteral("preparing... 08"), true);
  PlaceFilmPanel();
  KeepFullScreenAcrossOpen();
  ShowStatusStep(QStringLiteral("preparing... 09"), true);
  Action(QStringLiteral("ActSubT_ShowHideSub"))->setEnabled(::MainSubtLoaded);
  EnableCommand("actdict_profileArticle", ::MainSubtLoaded);
  ShowStatusStep(QStringLiteral("preparing... 11"), true);
  EnableCommand("ActWForm_generator", true);
  m_study->Send(&IStudyWindow::MediaPlaced);
  FmSrtBar->ReparentLabel();
  ShowStatusStep(QStringLiteral("preparing... 10"), true);
  // The sentence shows in the grip panel while a main subtitle is loaded.
  if (PnlsrtBar) PnlsrtBar->setVisible(::MainSubtLoaded && MainScreenState < kScreenFull);
  ShowStatusStep(QStringLiteral("preparing... 12"), true);
  Player->SetOpenPhase(TOpenPhase::Ready);
  Action(QStringLiteral("ActRepMdSent"))->setEnabled(::MainSubtLoaded);
  Action(QStringLiteral("actRepMdAutoPause"))->setEnabled(::MainSubtLoaded);
  // Reads NothingPlayedYet to tell the first open from later ones, so it has to run before that
  // flag is cleared below.
  RestoreRepeatModeAfterOpen();
  TkbarSpeedPosChange();
  ShowStatusStep(QStringLiteral("preparing... 13"), true);
  if (Player->Open().NothingPlayedYet) FMFOpts_prog->RestoreLayout(false);
  Player->SetNothingPlayedYet(false);
  ShowStatusStep(QStringLiteral("preparing... 14"), true);
  // The jump comes after the repeat mode and layout are restored, and before MediaResumed tells
  // the study windows.
  ResumeLastPosition();
  SetAudioStream(FMFOpts->Record.AudioStream, true);
  SetChannel(FMFOpts->Record.AudioChannel, true);
  m_study->Send(&IStudyWindow::MediaResumed);
  SetTimerMainEnabled(true);
}

// Sets the controls that depend on the kind of media: Flash has no speed or audio language choice,
// the picture actions need video, and the sentence buttons need a main subtitle.
void TFmSvPlayer_Main::EnableStudyActions() {
  const bool notFlash = !Player->Kind().IsSwf;
  Action(QStringLiteral("actPlay_speeddefault"))->setEnabled(notFlash);
  TkbarSpeed->setEnabled(notFlash);
  Menu(QStringLiteral("Act_Audio_lang_base"))->setEnabled(notFlash);
  Menu(QStringLiteral("muNoteToolBars_Base"))->setEnabled(true);
  for (const char *name :
       {"ActTopBaseLayOut", "actTopBaseVideo", "ActTopBaseNote", "actTopBaseSubtEdit",
        "actTopBaseSubtitle", "ActTopBaseDictation", "ActTopBaseSubtAdj", "ActSubt_appointed",
        "Act_dictation_addnew_byWform", "Act_dictation_addnew_bySubT", "act_File_showOptions_prj",
        "ActHideSubtM", "ActHideSubtAux1", "ActHideSubtAux2", "ActHideSubtAll"})
    EnableCommand(name, true);
  for (const char *name : {"ActAspectRatio_Base", "ActFullScreen", "ActLoutO_Wform_srtBar_FilmBtm"})
    if (QAction *action = Action(QLatin1String(name))) action->setEnabled(::MediaHasVideo);
  // The entries are disabled one by one as well as their base action, so none of them can be run
  // by itself without a picture.
  for (QAction *action : Menu(QStringLiteral("ActAspectRatio_Base"))->actions())
    action->setEnabled(::MediaHasVideo);
  btnFullScreen->setVisible(::MediaHasVideo);
  btnFullScreen->setEnabled(::MediaHasVideo);
  EnableCommand("ActShowSrtViewer", ::MainSubtLoaded);
  for (QToolButton *button : {btnDlgNext, btnDlgPre, btnDlgCurHead})
    button->setEnabled(::MainSubtLoaded);
  btnNote->setEnabled(true);
  btnNote2->setEnabled(true);
  TkbarSpeed->setEnabled(true);
}

void TFmSvPlayer_Main::PlaceFilmPanel() {
  LayOut->ShowFilmPanel(::MediaHasVideo);
  WriteDebugLine(QStringLiteral("fileStartPlaying06"));
}

// Carries full screen over from the old media to the new. With video it is entered again; a media
// without picture unticks the action and leaves full screen if the player is still in it.
void TFmSvPlayer_Main::KeepFullScreenAcrossOpen() {
  if (!Player->Screen().FullScreenBeforeOpen) return;
  // Cleared at once, so that the note serves this open only.
  Player->SetFullScreenBeforeOpen(false);
  QAction *fullScreen = Action(QStringLiteral("ActFullScreen"));
  if (::MediaHasVideo) {
    Player->SetFullScreen(true);
    fullScreen->setChecked(true);
  } else {
    fullScreen->setChecked(false);
    if (Player->Screen().FullScreen) FmSrtBar->SwitchFullScreen(nullptr);
  }
}

void TFmSvPlayer_Main::ResumeLastPosition() {
  const qint32 last = FMFOpts->Record.LastPositionMs;
  // A stored position of 0 or less means there is nothing to resume, and the media starts where
  // the engine put it.
  if (last > 0) Player->GotoTime(false, nullptr, last);
  WriteDebugLine(QStringLiteral("fileStartPlaying13"));
}

// Stops itself, so each start gives one unlock. The delay keeps keys and clicks made during the
// open from reaching the new media at once.
void TFmSvPlayer_Main::tmr_openfile_unLockKeyBdMouseTimer() {
  tmr_openfile_unLockKeyBdMouse->stop();
  Player->SetInputLocked(false);
}

QString TFmSvPlayer_Main::FileCaption() const {
  // For "/music/a.mp3" the untranslated caption is "a.mp3", then the path label, then "/music/".
  const QFileInfo info(Player->Open().FileName);
  return info.fileName() + UiText("FmSvPlayer_Main", "Text_Path", QStringLiteral("        path=")) +
         info.path() + QLatin1Char('/');
}

// Sources.

void TFmSvPlayer_Main::ActFileOpen1Execute() {
  // The dialog starts in the current media's folder. A cancelled dialog returns an empty name and
  // nothing is opened.
  const QString file = QFileDialog::getOpenFileName(
      this, QString(), QFileInfo(Player->Open().FileName).path(), OpenDialogFilter());
  if (!file.isEmpty()) fileopen_saveOld(file, kOpenDialog, false);
}

QString TFmSvPlayer_Main::OpenDialogFilter() const {
  TUnicIniFile lang(ProgramDir + LangFile());
  // Only the two general captions are looked up in the language file; others pass through
  // unchanged. The lambda holds lang by reference, so it must not be kept beyond this call.
  const auto translate = [this, &lang](const QString &words) {
    const QString key = words == QLatin1String("all media") ? QStringLiteral("OpenDialog1_AllMedia")
                        : words == QLatin1String("all files")
                            ? QStringLiteral("OpenDialog1_AllFiles")
                            : QString();
    return key.isEmpty() ? words : lang.ReadString(objectName(), key, words);
  };
  // Qt's file dialog expects its filters in one string, separated by two semicolons.
  return DialogFilters(FmOptions->BuildMediaFilter(), translate).join(QStringLiteral(";;"));
}

void TFmSvPlayer_Main::OpenFavouriteFile(const QString &path) {
  fileopen_saveOld(path, kOpenFromFavourites, false);
}

// The first dropped file, with its whole path.
void TFmSvPlayer_Main::OpenDroppedFiles(const QStringList &paths) {
  if (!paths.isEmpty()) fileopen_saveOld(paths.first(), kOpenDrop, false);
}

void TFmSvPlayer_Main::dragEnterEvent(QDragEnterEvent *event) {
  // Any URL is accepted at this point. dropEvent then keeps the local files only, so a dropped web
  // link leaves an empty list and opens nothing.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void TFmSvPlayer_Main::dropEvent(QDropEvent *event) {
  QStringList paths;
  for (const QUrl &url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.append(url.toLocalFile());
  OpenDroppedFiles(paths);
}

// A later start handed its file over. Taken only while no open runs, and only
// when it names an existing regular file: a failing open would close the
// current media first.
void TFmSvPlayer_Main::OnWM_OpenMF_cmd(const QString &path) {
  // Until a first media has been prepared, the Opening test is skipped and the request goes on to
  // the guards in fileopen_saveOld.
  if (!Player->Open().NothingPlayedYet && Player->Open().Opening()) return;
  if (path.isEmpty()) return;
  // The learner started a second program for this file: say why nothing opens.
  if (!QFileInfo(path).isFile()) {
    QzMessageBox(QStringLiteral("This file does not exist!\r\n") + path);
    return;
  }
  // The window is brought to the front before the open, so that a question about unsaved subtitles
  // is seen. A disabled window only beeps.
  showNormal();
  raise();
  activateWindow();
  if (isEnabled())
    fileopen_saveOld(path, kOpenSecondInstance, false);
  else
    QApplication::beep();
}

void TFmSvPlayer_Main::ReopenCurMedia() {
  if (m_recentFiles.isEmpty()) return;
  // AddToRecentList puts the latest media in front, so the first entry is the one to open again.
  const QString newest = m_recentFiles.first();
  if (!QFileInfo::exists(newest)) {
    QzMessageBox(QStringLiteral("This file does not exist!\r\n") + newest);
    return;
  }
  fileopen_saveOld(newest, kOpenReopen, false);
}

void TFmSvPlayer_Main::OpenRecentItem(int index) {
  // The index was fixed when the menu was built, so it's checked against the list as it is now.
  if (index < 0 || index >= m_recentFiles.size()) return;
  const QString path = m_recentFiles.at(index);
  if (!QFileInfo::exists(path)) {
    QzMessageBox(QStringLiteral("The file does not exist !"));
    return;
  }
  fileopen_saveOld(path, kOpenRecent, false);
}

// The recent list and the switch menus.

void TFmSvPlayer_Main::SetRecentListStore(IRecentListStore *store) {
  // The pointer is kept and used again at each save of the list, so the store must outlive this
  // window or be replaced by another call. Null gives an empty list that isn't saved.
  m_recentStore = store;
  m_recentFiles = store ? store->LoadRecentList().mid(0, kRecentMax) : QStringList();
  BuildRecentMenu();
}

void TFmSvPlayer_Main::AddToRecentList() {
  // An entry that differs only in case counts as the same file. It is removed before the name goes
  // in front, so reopening B in A, B, C gives B, A, C.
  for (qsizetype i = 0; i < m_recentFiles.size(); ++i)
    if (m_recentFiles.at(i).compare(Player->Open().FileName, Qt::CaseInsensitive) == 0) {
      m_recentFiles.removeAt(i);
      break;
    }
  m_recentFiles.prepend(Player->Open().FileName);
  while (m_recentFiles.size() > kRecentMax) m_recentFiles.removeLast();
  BuildRecentMenu();
  if (m_recentStore) m_recentStore->SaveRecentList(m_recentFiles);
}

void TFmSvPlayer_Main::BuildRecentMenu() {
  QMenu *menu = Menu(QStringLiteral("MuReopenBase"));
  // Clearing also deletes the old items, which the menu owns, and their connections go with them.
  menu->clear();
  const QString prefix = objectName().left(5) + QStringLiteral("ReopenSub");
  for (int i = 0; i < m_recentFiles.size(); ++i) {
    QAction *item = menu->addAction(m_recentFiles.at(i));
    item->setObjectName(prefix + QString::number(i));
    connect(item, &QAction::triggered, this, [this, i] { OpenRecentItem(i); });
  }
}

// Fills the subtitle switch menu with the files related to the current media. The pool's three
// file names go into the search too, and are empty when there is no pool.
void TFmSvPlayer_Main::ReOpenAdd_srt() {
  QStringList files;
  const QString mainFile = SubtitlePool ? SubtitlePool->GetMainFileName() : QString();
  MediaFileManager->ListRelatedSubtitleFiles(
      Player->Open().FileName, FMFOpts->GetPrjPath(), true, files, mainFile,
      SubtitlePool ? SubtitlePool->GetAux1FileName() : QString(),
      SubtitlePool ? SubtitlePool->GetAux2FileName() : QString());
  files.sort();
  QMenu *menu = Menu(QStringLiteral("popSrtSelParent"));
  // The entries are suffixes relative to the media, not whole paths, so the loaded file is turned
  // into its suffix before it is compared for the tick.
  BuildSwitchMenu(menu, files, QStringLiteral("srtSwh"),
                  mainFile.isEmpty()
                      ? QString()
                      : GetRelatedSuffix(Player->Open().FileName, FMFOpts->GetPrjPath(), mainFile),
                  [this](const QString &text) {
                    SubManager->OpenFromMenuItem(QStringLiteral("popSrtSelParent"), text);
                  });
  menu->setEnabled(!files.isEmpty());
}

void TFmSvPlayer_Main::BuildNoteSwitchMenu() {
  QMenu *menu = Menu(QStringLiteral("popNoteSelBase"));
  if (!menu) return;
  const QString project = FMFOpts->GetPrjPath();
  const QString current = FMFOpts->Record.NoteFile;
  QStringList files;
  MediaFileManager->ListRelatedNoteFiles(Player->Open().FileName, project, true, files, current);
  files.sort();
  BuildSwitchMenu(
      menu, files, QStringLiteral("NoteSwh"),
      current.isEmpty() ? QString() : GetRelatedSuffix(Player->Open().FileName, project, current),
      [this, project](const QString &text) {
        // The chosen suffix is expanded to a path when the item is clicked. The project path is
        // the one from the time the menu was built.
        m_study->Send(&IStudyWindow::NoteFileChosen,
                      ExpandRelatedPath(Player->Open().FileName, project, text));
      });
  menu->setEnabled(!files.isEmpty());
  // With a single note there is nothing to switch to, so the menu is hidden though still enabled.
  menu->menuAction()->setVisible(files.size() > 1);
}

void TFmSvPlayer_Main::BuildSwitchMenu(QMenu *menu, const QStringList &entries,
                                       const QString &prefix, const QString &current,
                                       std::function<void(const QString &)> choose) {
  // Deleting an action also takes it out of the menu. actions() returns a list of its own, so the
  // loop isn't disturbed by that.
  for (QAction *item : menu->actions())
    if (item->property("tag").toInt() == kSwitchMenuTag) delete item;
  auto *group = new QActionGroup(menu);
  // Taken after the deletion, so it is a fixed entry or null. Inserting before it each time keeps
  // the new items sorted at the top; with null they are appended.
  QAction *before = menu->actions().value(0);
  for (int i = 0; i < entries.size(); ++i) {
    auto *item = new QAction(entries.at(i), menu);
    item->setObjectName(prefix + QString::number(i));
    item->setProperty("tag", kSwitchMenuTag);
    item->setCheckable(true);
    // The group is exclusive, so one item at most is ticked. With an empty current name none
    // matches.
    item->setChecked(entries.at(i).compare(current, Qt::CaseInsensitive) == 0);
    group->addAction(item);
    menu->insertAction(before, item);
    connect(item, &QAction::triggered, this, [choose, item] { choose(item->text()); });
  }
}

// Services.

void TFmSvPlayer_Main::SetFileKindFlags() {
  const QString file = Player->Open().FileName;
  ::MediaHasVideo = HasVideoByExt(file, OpenFlowExtensions(FmOptions->VideoExts()));
  Player->SetMediaKind({.IsRmvb = IsRmvbFile(file),
                        .IsRealFamily = IsRealMediaFile(file),
                        .IsRm = IsRmFile(file),
                        .IsSwf = IsSwfFile(file),
                        .IsDvd = IsDvdtFile(file),
                        .IsVob = IsVobFile(file),
                        .IsIfo = IsIfoFile(file),
                        .IsMp3 = IsMp3File(file)});
}

QString TFmSvPlayer_Main::ResolveMediaPath(const QString &path) const {
  // The leading :: is needed: without it the name would mean this method, which hides the free
  // function of the same name.
  return ::ResolveMediaPath(path, OpenFlowExtensions(FmOptions->VideoExts()),
                            OpenFlowExtensions(FmOptions->AudioExts()));
}

void TFmSvPlayer_Main::iniNewFile_AspectRatio() {
  // The ratio last chosen is kept in the base action's tag by SetAspectRatioIndex, so it carries
  // over from one media to the next.
  Player->SetAspectRatio(Action(QStringLiteral("ActAspectRatio_Base"))->property("tag").toInt());
  Action(QStringLiteral("ActAspectRatio_4"))->setVisible(Player->Kind().IsSwf);
}

void TFmSvPlayer_Main::SetAspectRatioIndex(int index) {
  if (index < 0 || index >= kAspectActions) return;
  Player->SetAspectRatio(index);
  Action(QStringLiteral("ActAspectRatio_Base"))->setProperty("tag", index);
}

void TFmSvPlayer_Main::SetAudioStream(int index, bool apply) {
  // Out of range values are moved to the nearest stream: -1 becomes 0 and 7 becomes 4. A stored
  // number from another file therefore still ticks an action.
  index = qBound(0, index, kAudioStreams - 1);
  Action(QStringLiteral("Act_AStream_%1").arg(index))->setChecked(true);
  if (apply && Player->IsDirectShow()) FmMPlayer_Dx->SelectAudioStream(index);
}

void TFmSvPlayer_Main::SetChannel(int index, bool apply) {
  // Unlike the audio stream, a bad channel is ignored and the present one stays.
  if (index < 0 || index > 2) return;
  Action(QLatin1String(kChannelActions[index]))->setChecked(true);
  if (apply && Player->IsDirectShow()) FmMPlayer_Dx->SetChannelMode(index);
}

// Shows one action for each stream, but only when there is a choice. With three streams, actions 0
// to 2 are visible, and an unnamed second one is shown as "2". Beyond five streams the rest have
// no action.
void TFmSvPlayer_Main::ShowAudioStreamMenu(int count, const QStringList &names) {
  const bool several = count > 1;
  Action(QStringLiteral("Act_AStream_Base"))->setVisible(several);
  Action(QStringLiteral("Mu_AStream_Base_BreakLine"))->setVisible(several);
  Action(QStringLiteral("Mu_AStream_Base_Breakbar"))->setVisible(several);
  for (int n = 0; n < kAudioStreams; ++n) {
    QAction *stream = Action(QStringLiteral("Act_AStream_%1").arg(n));
    stream->setVisible(several && n < count);
    const QString name = names.value(n);
    stream->setText(name.isEmpty() ? QString::number(n + 1) : name);
  }
}
