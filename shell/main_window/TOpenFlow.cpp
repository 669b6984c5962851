#include "shell/main_window/TOpenFlow.h"

#include "foundation/CommandLine.h"
#include "foundation/FileUtils.h"
#include "foundation/LongOperation.h"
#include "foundation/MediaFileKinds.h"
#include "foundation/ProgramPaths.h"
#include "foundation/QzMessageBox.h"
#include "foundation/SharedUtils.h"
#include "foundation/TFOptsIO_Mgr.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "notes/TRhNoteMgr.h"
#include "platform/filters/SdlDevices.h"
#include "playback/engines/TFmMPlayer_Dx.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TFmSvPlayer_Main_openFailed.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/IOpenFlowHost.h"
#include "shell/main_window/IRecentListStore.h"
#include "shell/main_window/MainTransportRules.h"
#include "shell/main_window/MainWindowGlobals.h"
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
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QSlider>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int kOpenStepDelayMs = 500;
constexpr int kInputUnlockMs = 1000;
constexpr int kReopenMediaDelayMs = 500;
constexpr int kCommandLineOpenDelayMs = 500;
constexpr int kOpenNextRetryMs = 50;
constexpr int kTickFreeWaitMs = 5000;
constexpr int kSwitchMenuTag = -97;
constexpr int kAspectActions = 4;
constexpr int kAudioStreams = 5;
const char *const kChannelActions[] = {"Act_channel_Default", "Act_channel_Left",
                                       "Act_channel_Right"};

// The caption's words for the steps of an open, in the UI language; the step
// numbers and the media's name stay as they are.
QString captionWord(const char *key, const char *english) {
  return UiText("FmSvPlayer_Main", key, QLatin1String(english));
}

QString openStep(const char *number) {
  return captionWord("Text_StepOpen", "open... ") + QLatin1String(number);
}

QString preparingStep(const char *number) {
  return captionWord("Text_StepPreparing", "preparing... ") + QLatin1String(number);
}

QStringList OpenFlowExtensions(const TMediaExtList &list) {
  QStringList exts;
  for (const TMediaExt &ext : list) exts.append(ext.Ext);
  return exts;
}

// A link file (".lnk", or the desktop's ".desktop") leads to its target. Other
// paths stay as given, symbolic links too: the subtitles sit beside the name
// the learner opened.
QString ResolveShortcut(const QString &path) {
  const QString ext = LowerFileExt(path);
  if (ext != QLatin1String(".lnk") && ext != QLatin1String(".desktop")) return path;
  const QString target = ShellLinkTarget(path);
  return target.isEmpty() ? path : target;
}

QTimer *OpenFlowTimer(QObject *owner, const char *name, int ms) {
  auto *timer = new QTimer(owner);
  timer->setObjectName(QLatin1String(name));
  timer->setInterval(ms);
  timer->setSingleShot(true);
  return timer;
}

// Moves a menu entry under another menu or widget, at `index` when that is
// within its entries, else at the end.
void MenuItemChangeParent(QAction *item, QWidget *target, int index) {
  if (!item || !target || target->actions().contains(item)) return;
  for (QObject *holder : item->associatedObjects())
    if (auto *widget = qobject_cast<QWidget *>(holder)) widget->removeAction(item);
  const QList<QAction *> entries = target->actions();
  if (index >= 0 && index < entries.size())
    target->insertAction(entries.at(index), item);
  else
    target->addAction(item);
}

QString OpenFlowDiscId(TMediaFileManager &manager, const QString &media) {
  return IsDvdtFile(media) ? manager.DiscTitleId(media) : QString();
}

}  // namespace

TOpenFlow::TOpenFlow(IOpenFlowHost &host, TOpenFlowParts parts)
    : m_host(host),
      m_parts(std::move(parts)),
      m_player(m_parts.player),
      tmr_fileopen_saveOld(OpenFlowTimer(this, "tmr_fileopen_saveOld", kOpenStepDelayMs)),
      tmr_openfile_unLockKeyBdMouse(
          OpenFlowTimer(this, "tmr_openfile_unLockKeyBdMouse", kInputUnlockMs)),
      tmrReopenMedia(OpenFlowTimer(this, "tmrReopenMedia", kReopenMediaDelayMs)),
      tmr_afterAllfmCr_cmd_openMediaFF(
          OpenFlowTimer(this, "tmr_afterAllfmCr_cmd_openMediaFF", kCommandLineOpenDelayMs)),
      tmrOpenNext(OpenFlowTimer(this, "tmrOpenNext", kOpenNextRetryMs)) {
  connect(tmr_fileopen_saveOld, &QTimer::timeout, this, &TOpenFlow::tmr_fileopen_saveOldTimer);
  connect(tmr_openfile_unLockKeyBdMouse, &QTimer::timeout, this,
          &TOpenFlow::tmr_openfile_unLockKeyBdMouseTimer);
  connect(tmrReopenMedia, &QTimer::timeout, this, &TOpenFlow::tmrReopenMediaTimer);
  connect(tmr_afterAllfmCr_cmd_openMediaFF, &QTimer::timeout, this,
          &TOpenFlow::tmr_afterAllfmCr_cmd_openMediaFFTimer);
  connect(tmrOpenNext, &QTimer::timeout, this, &TOpenFlow::OpenNext);
}

TOpenFlow::~TOpenFlow() = default;

// The open commands, picture size and audio choices of the menus.
void TOpenFlow::ConnectMenuHandlers() {
  const auto handle = [this](const QString &name, auto handler) {
    QAction *action = m_host.Action(name);
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, [action, handler] { handler(action); });
  };
  handle(QStringLiteral("ActFileOpen1"), [this](QAction *) { ActFileOpen1Execute(); });
  handle(QStringLiteral("ActreopenCurMedia"), [this](QAction *) { ReopenCurMedia(); });
  for (int i = 1; i <= kAspectActions; ++i)
    handle(QStringLiteral("ActAspectRatio_%1").arg(i),
           [this](QAction *action) { SetAspectRatioIndex(action->property("tag").toInt()); });
  for (int i = 0; i < kAudioStreams; ++i)
    handle(QStringLiteral("Act_AStream_%1").arg(i), [this](QAction *action) {
      SetAudioStream(action->property("tag").toInt(), true);
      m_parts.mediaOptions.Record.AudioStream = action->property("tag").toInt();
    });
  for (const char *name : kChannelActions)
    handle(QLatin1String(name), [this](QAction *action) {
      SetChannel(action->property("tag").toInt(), true);
      m_parts.mediaOptions.Record.AudioChannel = action->property("tag").toInt();
    });
}

void TOpenFlow::DisableUntilFileOpen() {
  for (const char *name :
       {"ActAspectRatio_Base", "ActFullScreen", "actPlay_speeddefault", "act_File_showOptions_prj",
        "ActSubt_appointed", "Act_dictation_addnew_bySubT"})
    m_host.Action(QLatin1String(name))->setEnabled(false);
  m_parts.speed->setEnabled(false);
  m_host.Menu(QStringLiteral("muNoteToolBars_Base"))->setEnabled(false);
}

// The command line's media comes first, before the files later starts handed
// over during the start-up; the queue waits for the timer.
void TOpenFlow::afterAllfmCr_cmd_openMediaFF() {
  if (!CmdLineMediaFile().isEmpty()) m_requests.prepend({CmdLineMediaFile(), kOpenCommandLine});
  tmr_afterAllfmCr_cmd_openMediaFF->start();
}

void TOpenFlow::tmr_afterAllfmCr_cmd_openMediaFFTimer() {
  tmr_afterAllfmCr_cmd_openMediaFF->stop();
  m_parts.window.raise();
  m_parts.window.activateWindow();
  OpenNext();
}

void TOpenFlow::Request(const QString &path, MediaOpenSource source, bool whileOpen) {
  m_requests.append({path, source, whileOpen});
  OpenNext();
}

// The one place that decides when an open may begin: the start-up is through
// (its mode question answered, the command line's timer run), no open runs,
// and nothing else runs that the open would pull the lesson from under (the
// main tick and the player's steps let events run, so a request may come from
// inside them). A window that holds the learner (a modal one: the generator,
// an export, a question) works on the lesson shown and lets a later start's
// file in while it waits: the request waits until it is closed.
bool TOpenFlow::MayBegin() {
  return StartupDone && !tmr_afterAllfmCr_cmd_openMediaFF->isActive() &&
         m_step == TOpenStep::Idle && !m_parts.othersRun() && m_parts.window.isEnabled() &&
         !QApplication::activeModalWidget();
}

void TOpenFlow::OpenNext() {
  if (m_requests.isEmpty()) return;
  if (MayBegin()) fileopen_saveOld();
  if (!m_requests.isEmpty() && m_step == TOpenStep::Idle) tmrOpenNext->start(kOpenNextRetryMs);
}

void TOpenFlow::OpenDone() {
  m_step = TOpenStep::Idle;
  if (!m_requests.isEmpty()) tmrOpenNext->start(0);
}

void TOpenFlow::fileopen_saveOld() {
  TOpenRequest request = m_requests.first();
  m_step = TOpenStep::Asking;
  const auto leave = [this] {
    m_requests.removeFirst();
    m_step = TOpenStep::Idle;
  };
  // A request without a path is for the medium open when its turn comes, on the engine now chosen.
  if (request.path.isEmpty()) {
    if (!m_player.Open().Ready() || EngineAsChosen()) return leave();
    request.path = m_player.Open().FileName;
  }
  // Another lesson opened before its turn: that one came with its own subtitles.
  if (request.whileOpen && request.path != m_player.Open().FileName) return leave();
  if (!m_parts.playerWindow()->NeedsFilterManager(request.path)) return leave();
  const QString file = ResolveShortcut(request.path);
  if (IsCdaFile(file)) {  // no CD ripper here: audio CD tracks are no files on Linux
    QzMessageBox(UiText("FmSvPlayer_Main", "Text_NoAudioCd",
                        QStringLiteral("Audio CDs are not available on this system.")));
    return leave();
  }
  if (IsVobFile(file) || IsIfoFile(file)) {
    QzMessageBox(IsVobFile(file)
                     ? QStringLiteral(" Dvd file( *.Vob ) is not supported in this version! ")
                     : QStringLiteral(" Dvd file( *.Ifo ) is not supported in this version! "));
    return leave();
  }
  // A name that leads to no file is said to be missing, not damaged; the
  // lesson open stays.
  if (!QFileInfo(file).isFile()) {
    QzMessageBox(
        UiText("FmSvPlayer_Main", "Text_FileMissing", QStringLiteral("This file does not exist!")) +
        QStringLiteral("\r\n") + file);
    return leave();
  }
  // A later start's file brings the window up (restored when minimised).
  if (request.source == kOpenSecondInstance) {
    m_parts.window.setWindowState(m_parts.window.windowState() & ~Qt::WindowMinimized);
    m_parts.window.raise();
    m_parts.window.activateWindow();
  }
  // What this step turns off; a way out that keeps the lesson puts it back.
  const bool wasPlaying = m_player.Open().Ready() && m_player.IsPlaying();
  const bool tickWasOn = m_parts.tick.Enabled();
  const auto putBack = [&] {
    m_parts.tick.SetEnabled(tickWasOn);
    if (wasPlaying) m_player.PlayByUser(nullptr);
    ShowMediaCaption();
  };
  m_player.PauseByUser(nullptr);
  m_parts.tick.SetEnabled(false);
  m_host.ShowStatusStep(openStep("01 "), true);
  // A tick that runs on this long: the request stays first and is tried again.
  if (!m_parts.tick.WaitFree(kTickFreeWaitMs)) {
    putBack();
    m_step = TOpenStep::Idle;
    return;
  }
  m_parts.study.Send(&IStudyWindow::MediaRequested);
  m_host.ShowStatusStep(openStep("02   ") + captionWord("Text_SavingSubtitle", "saveing subtitle "),
                        true);
  const bool cancelled = m_player.Open().FileOpen() && TSubIOMgr::QueryCloseMainSubt();
  m_host.ShowStatusStep(openStep("03 "), true);
  if (cancelled) {
    putBack();
    return leave();
  }
  m_requests.removeFirst();
  m_step = TOpenStep::Waiting;
  m_opening = file;
  m_replacesMedia = m_player.Open().FileOpen();
  if (request.source != kOpenRecent) m_player.SetOpenSource(quint8(request.source));
  m_parts.study.Send(&IStudyWindow::MediaLeaving,
                     m_player.Open().OpenSource == kOpenFromFavourites);
  tmr_fileopen_saveOld->start();
}

// Not inside the main tick or a step of the player, which lie lower on the
// stack and could not end before this step: it comes again a little later.
void TOpenFlow::tmr_fileopen_saveOldTimer() {
  if (m_parts.othersRun()) {
    tmr_fileopen_saveOld->start(kOpenNextRetryMs);
    return;
  }
  m_step = TOpenStep::Opening;
  SaveOldMediaStudy();
  SaveOldMediaOptions();
  fileopen(m_opening);
}

void TOpenFlow::SaveOldMediaStudy() {
  m_player.SetOpenPhase(TOpenPhase::Requested);
  m_player.PauseByUser(nullptr);
  m_host.ShowStatusStep(openStep("07 "), true);
  if (m_replacesMedia) m_parts.study.Send(&IStudyWindow::SaveWork);
  m_host.ShowStatusStep(openStep("04   ") + captionWord("Text_SavingNote", "saving note "), true);
  if (m_replacesMedia && SubtitlePool) SubtitlePool->SaveAllIfModified();
}

void TOpenFlow::SaveOldMediaOptions() {
  m_player.SetFullScreenBeforeOpen(m_player.Screen().FullScreen);
  m_parts.mediaOptions.CollectFromUI();
  FOptsIO = std::make_unique<TFOptsIO_Mgr>();
  FOptsIO->SetDataDir(FileOptsDataFile);
  if (!m_replacesMedia) return;
  QString error;
  if (!FOptsIO->Save(m_parts.mediaOptions.Record, &error)) WriteDebugLine(error);
}

void TOpenFlow::fileopen(const QString &path) {
  m_openTick = QDateTime::currentMSecsSinceEpoch();
  m_deviceRefusalsAtOpen = SdlOutputRefusals();
  m_failedMedia.clear();
  m_player.Pause();
  // The last open's unlock falling due in this one would let keys in while the media changes.
  tmr_openfile_unLockKeyBdMouse->stop();
  m_player.SetInputLocked(true);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  m_host.ShowStatusStep(captionWord("Text_StepFileOpen", "fileopen... ") + QStringLiteral("01 "),
                        true);
  WriteDebugLine(QStringLiteral("fileopen0"));
  m_player.SetOpenPhase(TOpenPhase::Requested);
  // The one media path from here on: the player's, which the others read.
  const QString media = ResolveMediaPath(path);
  m_player.SetFileName(media);
  m_player.SetPendingStartMs(0);
  if (!FOptsIO) FOptsIO = std::make_unique<TFOptsIO_Mgr>();
  FOptsIO->SetDataDir(FileOptsDataFile);
  FOptsIO->Load(m_parts.mediaOptions.Record, media, OpenFlowDiscId(m_parts.files, media));
  m_parts.mediaOptions.Record.MediaFile = media;
  FOptsIO.reset();
  if (m_player.Open().NothingPlayedYet) m_parts.programOptions.RestoreLayout(true);
  m_player.Close();
  m_parts.resetPauseControls();
  SetFileKindFlags();
  m_player.ResetMediaInfo();
  m_player.SelectEngine(m_host.Action(QStringLiteral("Act_UseRmEngine"))->isChecked());
  m_host.ShowStatusStep(captionWord("Text_Loading", "Loading.......    ") + FileCaption(), false);
  m_engineStarted = false;
  if (m_player.OpenFile(media) < 0) {
    OpenFailed();
  } else {
    m_player.SetOpenPhase(TOpenPhase::Opening);
    if (m_player.IsDirectShow() && m_parts.playerWindow()->HasVideo) ::MediaHasVideo = true;
    if (m_player.Engine() == kEngineBass) ::MediaHasVideo = false;
    QCoreApplication::processEvents();
    m_player.Pause();
    QCoreApplication::processEvents();
    // A film whose sound found no device plays without it: the learner is told why.
    if (SoundDeviceRefused()) TellSoundDeviceRefused();
    m_host.ShowStatusStep(captionWord("Text_Loaded", "Loaded.....    ") + FileCaption(), false);
    WriteDebugLine(QStringLiteral("fileopen6"));
    // Flash and RealMedia controls tell when they play, maybe already while the file opened.
    if (!m_player.IsRealMedia() && !m_player.IsFlash()) {
      StartPlaying();
    } else {
      m_player.Play();
      if (m_engineStarted)
        StartPlaying();
      else
        m_step = TOpenStep::Starting;
    }
  }
  WriteDebugLine(QStringLiteral("fileopenEnd"));
}

// The open failed: the old media is closed already; the learner is told.
void TOpenFlow::OpenFailed() {
  if (m_player.Screen().FullScreenBeforeOpen) {
    m_player.SetFullScreenBeforeOpen(false);
    m_host.Action(QStringLiteral("ActFullScreen"))->setChecked(false);
    m_parts.fullScreen->setEnabled(false);
    if (m_player.Screen().FullScreen) m_parts.bar()->SwitchFullScreen(nullptr);
  }
  m_player.ResetAll();
  tmr_openfile_unLockKeyBdMouse->start();
  m_failedMedia = m_player.Open().FileName;
  m_host.ShowStatusCaption(FailedCaption());
  fileopen_fail_clear();
  m_parts.enableTransport(false);
  // Left opening, the main timer would idle.
  m_player.SetOpenPhase(TOpenPhase::Idle);
  QApplication::restoreOverrideCursor();
  OpenDone();
  // Advice on damaged or unreadable files would blame a lesson that is fine.
  if (SoundDeviceRefused())
    TellSoundDeviceRefused();
  else if (m_showOpenFailed)
    m_showOpenFailed();
  else
    ShowOpenFailedDlg();
}

bool TOpenFlow::SoundDeviceRefused() const { return SdlOutputRefusals() > m_deviceRefusalsAtOpen; }

void TOpenFlow::TellSoundDeviceRefused() const {
  QzMessageBox(UiText("FmSvPlayer_Main", "Text_NoSoundDevice",
                      QStringLiteral("The sound device can't be opened: another program may be "
                                     "using it, or none is connected.")));
}

// The study windows empty their views.
void TOpenFlow::fileopen_fail_clear() { m_parts.study.Send(&IStudyWindow::MediaClosed); }

void TOpenFlow::fileStartPlaying() {
  if (m_step == TOpenStep::Starting)
    StartPlaying();
  else if (m_step == TOpenStep::Opening)
    m_engineStarted = true;
}

void TOpenFlow::StartPlaying() {
  if (m_player.GetDuration() == 0) {
    // Nothing of it can play: it lets the sound device go for the next lesson.
    m_player.Close();
    QzMessageBox(UiText("FmSvPlayer_Main", "Text_BadMedia", QStringLiteral(" bad media file! ")));
    m_player.SetOpenPhase(TOpenPhase::Idle);
    m_parts.enableTransport(false);
    QApplication::restoreOverrideCursor();
    tmr_openfile_unLockKeyBdMouse->start();
    OpenDone();
    return;
  }
  m_host.ShowStatusStep(preparingStep("01    ") + FileCaption(), false);
  PrepareStudy();
  WriteDebugLine(QStringLiteral("fileStartPlayingEnd"));
  m_host.ShowStatusCaption(ReadyCaption());
  if (kDebugSwitch)
    m_host.ShowStatusCaption(
        QStringLiteral("%1 ms").arg(QDateTime::currentMSecsSinceEpoch() - m_openTick));
  QApplication::restoreOverrideCursor();
  if (m_player.Open().Ready()) m_player.PlayByUser(nullptr);
  tmr_openfile_unLockKeyBdMouse->start();
  OpenDone();
}

// The new media's subtitles, note, controls, repeat mode, speed and position.
void TOpenFlow::PrepareStudy() {
  WriteDebugLine(QStringLiteral("fileStartPlaying00"));
  m_parts.study.Send(&IStudyWindow::MediaOpening);
  m_parts.enableTransport(true);
  m_parts.subtitles.LoadSubtsForMedia();
  m_parts.study.Send(&IStudyWindow::MediaOpened);
  BuildNoteSwitchMenu();
  m_host.ShowStatusStep(
      captionWord("Text_StepFileOpen", "fileopen... ") + QStringLiteral("07     ") + FileCaption(),
      true);
  EnableStudyActions();
  iniNewFile_AspectRatio();
  m_parts.showLength();
  AddToRecentList();
  ReOpenAdd_srt();
  m_host.ShowStatusStep(preparingStep("02"), true);
  m_parts.bar()->RebindSubtitle();
  m_parts.bar()->ResetForNewSubtitle();
  m_host.ShowStatusStep(preparingStep("04"), true);
  // The study windows' commands that depend on the media follow it.
  m_parts.study.ApplyRules();
  // Steps recorded on the last media's subtitle can't be undone on this one.
  if (ISubtUndoView *undo = m_parts.subtitles.Undo()) undo->ClearAll();
  m_host.ShowStatusStep(preparingStep("08"), true);
  PlaceFilmPanel();
  KeepFullScreenAcrossOpen();
  m_host.ShowStatusStep(preparingStep("09"), true);
  m_host.Action(QStringLiteral("ActSubT_ShowHideSub"))->setEnabled(m_parts.subtitles.MainLoaded());
  m_host.EnableCommand("actdict_profileArticle", m_parts.subtitles.MainLoaded());
  m_host.ShowStatusStep(preparingStep("11"), true);
  m_parts.study.Send(&IStudyWindow::MediaPlaced);
  m_parts.bar()->ReparentLabel();
  m_host.ShowStatusStep(preparingStep("10"), true);
  // The sentence shows in the grip panel while a main subtitle is loaded.
  if (QWidget *grip = m_parts.grip())
    grip->setVisible(m_parts.subtitles.MainLoaded() && MainScreenState < kScreenFull);
  m_host.ShowStatusStep(preparingStep("12"), true);
  m_player.SetOpenPhase(TOpenPhase::Ready);
  m_host.Action(QStringLiteral("ActRepMdSent"))->setEnabled(m_parts.subtitles.MainLoaded());
  m_host.Action(QStringLiteral("actRepMdAutoPause"))->setEnabled(m_parts.subtitles.MainLoaded());
  m_parts.restoreRepeatMode();
  m_parts.applySpeed();
  m_host.ShowStatusStep(preparingStep("13"), true);
  if (m_player.Open().NothingPlayedYet) m_parts.programOptions.RestoreLayout(false);
  m_player.SetNothingPlayedYet(false);
  m_host.ShowStatusStep(preparingStep("14"), true);
  ResumeLastPosition();
  SetAudioStream(m_parts.mediaOptions.Record.AudioStream, true);
  SetChannel(m_parts.mediaOptions.Record.AudioChannel, true);
  m_parts.study.Send(&IStudyWindow::MediaResumed);
  m_parts.tick.SetEnabled(true);
}

void TOpenFlow::EnableStudyActions() {
  const bool notFlash = !m_player.Kind().IsSwf;
  m_host.Action(QStringLiteral("actPlay_speeddefault"))->setEnabled(notFlash);
  m_parts.speed->setEnabled(notFlash);
  m_host.Menu(QStringLiteral("Act_Audio_lang_base"))->setEnabled(notFlash);
  m_host.Menu(QStringLiteral("muNoteToolBars_Base"))->setEnabled(true);
  for (const char *name :
       {"ActTopBaseLayOut", "actTopBaseVideo", "ActTopBaseNote", "actTopBaseSubtEdit",
        "actTopBaseSubtitle", "ActTopBaseDictation", "ActTopBaseSubtAdj", "ActSubt_appointed",
        "Act_dictation_addnew_byWform", "Act_dictation_addnew_bySubT", "act_File_showOptions_prj",
        "ActHideSubtM", "ActHideSubtAux1", "ActHideSubtAux2", "ActHideSubtAll"})
    m_host.EnableCommand(name, true);
  // The waveform under the picture would be hidden with it.
  for (const char *name :
       {"ActAspectRatio_Base", "ActFullScreen", "ActLoutO_Wform_srtBar_FilmBtm", "ActWFormPlace1"})
    if (QAction *action = m_host.Action(QLatin1String(name))) action->setEnabled(::MediaHasVideo);
  for (QAction *action : m_host.Menu(QStringLiteral("ActAspectRatio_Base"))->actions())
    action->setEnabled(::MediaHasVideo);
  m_parts.fullScreen->setVisible(::MediaHasVideo);
  m_parts.fullScreen->setEnabled(::MediaHasVideo);
  for (QToolButton *button : {m_parts.nextSentence, m_parts.previousSentence, m_parts.sentenceHead})
    button->setEnabled(m_parts.subtitles.MainLoaded());
  m_parts.note->setEnabled(true);
  m_parts.noteHere->setEnabled(true);
  m_parts.speed->setEnabled(true);
}

void TOpenFlow::PlaceFilmPanel() {
  m_parts.layout()->ShowFilmPanel(::MediaHasVideo);
  WriteDebugLine(QStringLiteral("fileStartPlaying06"));
}

void TOpenFlow::KeepFullScreenAcrossOpen() {
  if (!m_player.Screen().FullScreenBeforeOpen) return;
  m_player.SetFullScreenBeforeOpen(false);
  QAction *fullScreen = m_host.Action(QStringLiteral("ActFullScreen"));
  if (::MediaHasVideo) {
    m_player.SetFullScreen(true);
    fullScreen->setChecked(true);
  } else {
    fullScreen->setChecked(false);
    if (m_player.Screen().FullScreen) m_parts.bar()->SwitchFullScreen(nullptr);
  }
}

void TOpenFlow::ResumeLastPosition() {
  const qint32 last = m_parts.mediaOptions.Record.LastPositionMs;
  if (last > 0) m_player.GotoTime(false, nullptr, last);
  WriteDebugLine(QStringLiteral("fileStartPlaying13"));
}

void TOpenFlow::tmr_openfile_unLockKeyBdMouseTimer() {
  tmr_openfile_unLockKeyBdMouse->stop();
  m_player.SetInputLocked(false);
}

QString TOpenFlow::FileCaption() const { return FileCaptionOf(m_player.Open().FileName); }

QString TOpenFlow::FileCaptionOf(const QString &media) {
  const QFileInfo info(media);
  return info.fileName() + UiText("FmSvPlayer_Main", "Text_Path", QStringLiteral("        path=")) +
         info.path() + QLatin1Char('/');
}

QString TOpenFlow::ReadyCaption() const {
  return captionWord("Text_Ready", "ok!    ") + FileCaption();
}

QString TOpenFlow::FailedCaption() const {
  return captionWord("Text_OpenFailed", " failed in opening file: ") + FileCaptionOf(m_failedMedia);
}

void TOpenFlow::ShowMediaCaption() {
  if (m_player.Open().Ready())
    m_host.ShowStatusCaption(ReadyCaption());
  else if (!m_failedMedia.isEmpty())
    m_host.ShowStatusCaption(FailedCaption());
}

// Sources.

void TOpenFlow::ActFileOpen1Execute() {
  const QString file = QFileDialog::getOpenFileName(
      &m_parts.window, QString(), QFileInfo(m_player.Open().FileName).path(), OpenDialogFilter());
  if (!file.isEmpty()) Request(file, kOpenDialog);
}

QString TOpenFlow::OpenDialogFilter() const {
  const QByteArray section = m_parts.window.objectName().toLatin1();
  const auto translate = [&section](const QString &words) {
    const char *key = words == QLatin1String("all media")   ? "OpenDialog1_AllMedia"
                      : words == QLatin1String("all files") ? "OpenDialog1_AllFiles"
                                                            : nullptr;
    return key ? UiText(section.constData(), key, words) : words;
  };
  return DialogFilters(m_parts.options()->BuildMediaFilter(), translate).join(QStringLiteral(";;"));
}

void TOpenFlow::OpenFavouriteFile(const QString &path) { Request(path, kOpenFromFavourites); }

// The first dropped file, with its whole path.
void TOpenFlow::OpenDroppedFiles(const QStringList &paths) {
  if (!paths.isEmpty()) Request(paths.first(), kOpenDrop);
}

void TOpenFlow::OnWM_OpenMF_cmd(const QString &path) {
  if (!path.isEmpty()) Request(path, kOpenSecondInstance);
}

void TOpenFlow::ReopenCurMedia() {
  if (!m_recentFiles.isEmpty()) Request(m_recentFiles.first(), kOpenReopen);
}

// The engine is chosen when a file opens, so an open medium opens again. While an open is under
// way or waits its turn the medium it opens is not yet the current one, and may have chosen its
// engine already: the medium open when the request's turn comes opens again, if its engine is not
// the one chosen now. Without an open medium the next open takes the switch as it stands.
void TOpenFlow::Act_UseRmEngineExecute() {
  if (Busy())
    Request(QString(), kOpenReopen);
  else if (m_player.Open().Ready())
    ReopenCurMedia();
}

bool TOpenFlow::EngineAsChosen() const {
  const bool realMedia =
      m_host.Action(QStringLiteral("Act_UseRmEngine"))->isChecked() && m_player.Kind().IsRealFamily;
  return realMedia == (m_player.Engine() == kEngineRealMedia);
}

void TOpenFlow::StartReopenMedia() {
  m_reopenFor = m_player.Open().FileName;
  tmrReopenMedia->start();
}

// An open asked for meanwhile (one under way may be past its first step) leaves the lesson
// before it alone: it does not come back after the lesson asked for.
void TOpenFlow::tmrReopenMediaTimer() {
  tmrReopenMedia->stop();
  if (!m_parts.subtitles.MainLoaded() && m_player.Open().FileOpen() &&
      m_player.Open().FileName == m_reopenFor)
    Request(m_reopenFor, kOpenReopen, true);
}

void TOpenFlow::OpenRecentItem(int index) {
  if (index < 0 || index >= m_recentFiles.size()) return;
  const QString path = m_recentFiles.at(index);
  if (!QFileInfo::exists(path)) {
    QzMessageBox(QStringLiteral("The file does not exist !"));
    return;
  }
  Request(path, kOpenRecent);
}

// The recent list and the switch menus.

void TOpenFlow::SetRecentListStore(IRecentListStore *store) {
  m_recentStore = store;
  m_recentFiles = store ? store->LoadRecentList().mid(0, kRecentMax) : QStringList();
  BuildRecentMenu();
}

void TOpenFlow::AddToRecentList() {
  for (qsizetype i = 0; i < m_recentFiles.size(); ++i)
    if (m_recentFiles.at(i).compare(m_player.Open().FileName, Qt::CaseInsensitive) == 0) {
      m_recentFiles.removeAt(i);
      break;
    }
  m_recentFiles.prepend(m_player.Open().FileName);
  while (m_recentFiles.size() > kRecentMax) m_recentFiles.removeLast();
  BuildRecentMenu();
  if (m_recentStore) m_recentStore->SaveRecentList(m_recentFiles);
}

void TOpenFlow::BuildRecentMenu() {
  QMenu *menu = m_host.Menu(QStringLiteral("MuReopenBase"));
  menu->clear();
  const QString prefix = m_parts.window.objectName().left(5) + QStringLiteral("ReopenSub");
  for (int i = 0; i < m_recentFiles.size(); ++i) {
    QAction *item = menu->addAction(m_recentFiles.at(i));
    item->setObjectName(prefix + QString::number(i));
    connect(item, &QAction::triggered, this, [this, i] { OpenRecentItem(i); });
  }
}

void TOpenFlow::ReOpenAdd_srt() {
  // Without a medium there is no folder to list (an empty name lists the current one).
  if (m_player.Open().FileName.isEmpty()) return;
  QStringList files;
  const QString mainFile = SubtitlePool ? SubtitlePool->GetMainFileName() : QString();
  m_parts.files.ListRelatedSubtitleFiles(
      m_player.Open().FileName, m_parts.mediaOptions.GetPrjPath(), true, files, mainFile,
      SubtitlePool ? SubtitlePool->GetAux1FileName() : QString(),
      SubtitlePool ? SubtitlePool->GetAux2FileName() : QString());
  files.sort();
  QMenu *menu = m_host.Menu(QStringLiteral("popSrtSelParent"));
  BuildSwitchMenu(
      menu, files, QStringLiteral("srtSwh"),
      mainFile.isEmpty()
          ? QString()
          : GetRelatedSuffix(m_player.Open().FileName, m_parts.mediaOptions.GetPrjPath(), mainFile),
      [this](const QString &text) {
        m_parts.subtitles.OpenFromMenuItem(QStringLiteral("popSrtSelParent"), text);
      });
  menu->setEnabled(!files.isEmpty());
}

void TOpenFlow::BuildNoteSwitchMenu() {
  QMenu *menu = m_host.Menu(QStringLiteral("popNoteSelBase"));
  if (!menu) return;
  const QString project = m_parts.mediaOptions.GetPrjPath();
  const QString current = m_parts.mediaOptions.Record.NoteFile;
  QStringList files;
  m_parts.files.ListRelatedNoteFiles(m_player.Open().FileName, project, true, files, current);
  files.sort();
  BuildSwitchMenu(
      menu, files, QStringLiteral("NoteSwh"),
      current.isEmpty() ? QString() : GetRelatedSuffix(m_player.Open().FileName, project, current),
      [this, project](const QString &text) {
        m_parts.study.Send(&IStudyWindow::NoteFileChosen,
                           ExpandRelatedPath(m_player.Open().FileName, project, text));
      });
  menu->setEnabled(!files.isEmpty());
  menu->menuAction()->setVisible(files.size() > 1);
}

void TOpenFlow::SetSharedSubtitleMenu(const QList<QAction *> &entries) {
  m_sharedSubtitleEntries.clear();
  for (QAction *entry : entries) m_sharedSubtitleEntries.append(entry);
}

void TOpenFlow::ChangeParentMuSubTitleAll(QMenu *entries, QMenu *submenu, int index) {
  if (!entries) return;
  QMenu *switchMenu = m_host.Menu(QStringLiteral("popSrtSelParent"));
  for (auto it = m_sharedSubtitleEntries.crbegin(); it != m_sharedSubtitleEntries.crend(); ++it)
    MenuItemChangeParent(*it, entries, 0);
  if (submenu && switchMenu) MenuItemChangeParent(switchMenu->menuAction(), submenu, index);
  ReOpenAdd_srt();
}

void TOpenFlow::AttachNoteSwitchMenu(QMenu *menu) {
  QMenu *switchMenu = m_host.Menu(QStringLiteral("popNoteSelBase"));
  if (!menu || !switchMenu) return;
  MenuItemChangeParent(switchMenu->menuAction(), menu, 0);
  BuildNoteSwitchMenu();
}

void TOpenFlow::BuildSwitchMenu(QMenu *menu, const QStringList &entries, const QString &prefix,
                                const QString &current,
                                std::function<void(const QString &)> choose) {
  for (QAction *item : menu->actions())
    if (item->property("tag").toInt() == kSwitchMenuTag) delete item;
  auto *group = new QActionGroup(menu);
  QAction *before = menu->actions().value(0);
  for (int i = 0; i < entries.size(); ++i) {
    auto *item = new QAction(entries.at(i), menu);
    item->setObjectName(prefix + QString::number(i));
    item->setProperty("tag", kSwitchMenuTag);
    item->setCheckable(true);
    item->setChecked(entries.at(i).compare(current, Qt::CaseInsensitive) == 0);
    group->addAction(item);
    menu->insertAction(before, item);
    connect(item, &QAction::triggered, this, [choose, item] { choose(item->text()); });
  }
}

// Services.

void TOpenFlow::SetFileKindFlags() {
  const QString file = m_player.Open().FileName;
  ::MediaHasVideo = HasVideoByExt(file, OpenFlowExtensions(m_parts.options()->VideoExts()));
  m_player.SetMediaKind({.IsRmvb = IsRmvbFile(file),
                         .IsRealFamily = IsRealMediaFile(file),
                         .IsRm = IsRmFile(file),
                         .IsSwf = IsSwfFile(file),
                         .IsDvd = IsDvdtFile(file),
                         .IsVob = IsVobFile(file),
                         .IsIfo = IsIfoFile(file),
                         .IsMp3 = IsMp3File(file)});
}

QString TOpenFlow::ResolveMediaPath(const QString &path) const {
  return ::ResolveMediaPath(path, OpenFlowExtensions(m_parts.options()->VideoExts()),
                            OpenFlowExtensions(m_parts.options()->AudioExts()));
}

void TOpenFlow::iniNewFile_AspectRatio() {
  m_player.SetAspectRatio(
      m_host.Action(QStringLiteral("ActAspectRatio_Base"))->property("tag").toInt());
  m_host.Action(QStringLiteral("ActAspectRatio_4"))->setVisible(m_player.Kind().IsSwf);
}

void TOpenFlow::SetAspectRatioIndex(int index) {
  if (index < 0 || index >= kAspectActions) return;
  m_player.SetAspectRatio(index);
  m_host.Action(QStringLiteral("ActAspectRatio_Base"))->setProperty("tag", index);
}

void TOpenFlow::SetAudioStream(int index, bool apply) {
  index = qBound(0, index, kAudioStreams - 1);
  m_host.Action(QStringLiteral("Act_AStream_%1").arg(index))->setChecked(true);
  if (apply && m_player.IsDirectShow()) m_parts.playerWindow()->SelectAudioStream(index);
}

void TOpenFlow::SetChannel(int index, bool apply) {
  if (index < 0 || index > 2) return;
  m_host.Action(QLatin1String(kChannelActions[index]))->setChecked(true);
  if (apply && m_player.IsDirectShow()) m_parts.playerWindow()->SetChannelMode(index);
}

void TOpenFlow::ShowAudioStreamMenu(int count, const QStringList &names) {
  const bool several = count > 1;
  m_host.Action(QStringLiteral("Act_AStream_Base"))->setVisible(several);
  m_host.Action(QStringLiteral("Mu_AStream_Base_BreakLine"))->setVisible(several);
  m_host.Action(QStringLiteral("Mu_AStream_Base_Breakbar"))->setVisible(several);
  for (int n = 0; n < kAudioStreams; ++n) {
    QAction *stream = m_host.Action(QStringLiteral("Act_AStream_%1").arg(n));
    stream->setVisible(several && n < count);
    const QString name = names.value(n);
    stream->setText(name.isEmpty() ? QString::number(n + 1) : name);
  }
}
