#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class IOpenFlowHost;
class QAction;
class IRecentListStore;
class QMenu;
class QSlider;
class QTimer;
class QToolButton;
class QWidget;
class TFOptsIO_Mgr;
class TFmMPlayer_Dx;
class TFmOptions;
class TFmSrtBar;
class TMFOptsHandle;
class TMFOptsHandle_base;
class TMainTick;
class TMediaFileManager;
class TStudyWindowRegistry;
class TSubManager;
class Tmp_base;
class TpnlLayOut_H;

// What an open reaches besides its host: the window (the dialogs' parent,
// raised for a later start's file), the objects of the run, the controls an
// open enables, the forms made after the open flow (asked for when used) and
// the transport's steps of an open.
struct TOpenFlowParts {
  QWidget &window;
  Tmp_base &player;
  TMainTick &tick;
  TStudyWindowRegistry &study;
  TSubManager &subtitles;
  TMFOptsHandle &mediaOptions;         // the open media's study record
  TMFOptsHandle_base &programOptions;  // the program's layout
  TMediaFileManager &files;
  QToolButton *fullScreen;
  QToolButton *nextSentence;
  QToolButton *previousSentence;
  QToolButton *sentenceHead;
  QToolButton *note;
  QToolButton *noteHere;
  QSlider *speed;
  std::function<TFmMPlayer_Dx *()> playerWindow;
  std::function<TFmSrtBar *()> bar;
  std::function<TFmOptions *()> options;
  std::function<TpnlLayOut_H *()> layout;
  std::function<QWidget *()> grip;  // the panel of the sentence label; null before it exists
  std::function<void(bool)> enableTransport;
  std::function<void()> resetPauseControls;
  std::function<void()> showLength;
  std::function<void()> applySpeed;
  std::function<void()> restoreRepeatMode;
  // Something else runs that an open must not pull the lesson from under: the
  // main tick, a step of the player, a busy window (their waits let events run).
  std::function<bool()> othersRun;
};

// The main window's open flow: an open request from any source (the open
// dialog, a drop, the command line, a later start, the recent list, the
// favourites, a reopen), its two steps (the old media's work saved, then the
// new media opened 500 ms later), the start of playing and the study's
// preparation, the open-failed report; the recent list and its menu, the
// subtitle and note switch menus, and the media menus (picture size, audio
// stream, channel). Every request joins one queue and opens in its turn, once
// nothing else runs (see shell/README.md). Main thread only.
class TOpenFlow : public QObject {
 public:
  // Where an open request comes from.
  enum MediaOpenSource : quint8 {
    kOpenFromFavourites = 0,
    kOpenDvd = 1,
    kOpenCommandLine = 2,
    kOpenSecondInstance = 3,
    kOpenDrop = 4,
    kOpenDialog = 5,
    kOpenReopen = 6,
    kOpenRecent = 7,
  };
  static constexpr int kRecentMax = 10;

  TOpenFlow(IOpenFlowHost &host, TOpenFlowParts parts);
  ~TOpenFlow() override;

  // The open commands and the media menus run their steps here (once the
  // action list exists).
  void ConnectMenuHandlers();
  // The commands that need an open medium wait for the first open (a study
  // window's commands wait by the rules of their rows).
  void DisableUntilFileOpen();
  // The media named on the command line opens 500 ms later, the window raised.
  void afterAllfmCr_cmd_openMediaFF();

  // Whether an open runs or a request waits for its turn.
  bool Busy() const { return m_step != TOpenStep::Idle || !m_requests.isEmpty(); }

  // The Flash and RealMedia hosts call it when their control plays (has loaded
  // its movie). The open that waits for that goes on, at once or, when the
  // control told while the file was still being opened, once that step is
  // through; at any other time it does nothing.
  void fileStartPlaying();
  // The caption of the open media, or of the media that failed to open, in
  // the UI language (after a switch of it); nothing before any open.
  void ShowMediaCaption();
  // Shows the open-failed dialog (modal); tests put a recorder in its place.
  void SetOpenFailedPresenter(std::function<void()> show) { m_showOpenFailed = std::move(show); }

  // The open sources.
  void ActFileOpen1Execute();
  // The open dialog's filters (";;"-joined), their words in the UI language.
  QString OpenDialogFilter() const;
  void OpenDroppedFiles(const QStringList &paths);
  // A later start's file.
  void OnWM_OpenMF_cmd(const QString &path);
  void ReopenCurMedia();
  void OpenRecentItem(int index);
  void OpenFavouriteFile(const QString &path);
  // Opens the open medium again on the engine the RealMedia switch now chooses.
  void Act_UseRmEngineExecute();
  // The media opens again 500 ms later and finds its new subtitle, unless another
  // open replaced it by then.
  void StartReopenMedia();

  // The recent list (newest first) and the menus that follow the media.
  QStringList RecentFiles() const { return m_recentFiles; }
  void SetRecentListStore(IRecentListStore *store);
  void AddToRecentList();
  void BuildRecentMenu();
  void ReOpenAdd_srt();
  // The media's note files in the note menu; a choice switches the note pane.
  void BuildNoteSwitchMenu();
  // The subtitle bar's own popup entries, which travel with the switch menu.
  void SetSharedSubtitleMenu(const QList<QAction *> &entries);
  // The bar's shared entries (last first) go to the top of `entries`, and the
  // main-subtitle switch submenu to `index` of `submenu`; rebuilt.
  void ChangeParentMuSubTitleAll(QMenu *entries, QMenu *submenu, int index);
  // The note switch submenu goes to the top of `menu` (nothing without one), rebuilt.
  void AttachNoteSwitchMenu(QMenu *menu);

  // Services of the open and the media menus.
  void SetFileKindFlags();
  QString ResolveMediaPath(const QString &path) const;
  void iniNewFile_AspectRatio();
  void SetAspectRatioIndex(int index);
  void SetAudioStream(int index, bool apply);
  void SetChannel(int index, bool apply);
  void ShowAudioStreamMenu(int count, const QStringList &names);

 private:
  // Where the open flow stands; only the flow moves it.
  enum class TOpenStep : quint8 {
    Idle,      // no open runs
    Asking,    // the first step: the old media paused, its subtitles may be saved
    Waiting,   // for the second step (tmr_fileopen_saveOld)
    Opening,   // the second step: the old work saved, the new media opened; prepared at once
               // unless on Flash or RealMedia
    Starting,  // the media is open on Flash or RealMedia: its control is to tell it plays
  };
  struct TOpenRequest {
    QString path;  // empty: the medium open when the request's turn comes
    MediaOpenSource source;
    // For the lesson open when it was made (to take its new subtitle): none when
    // another lesson is open by its turn.
    bool whileOpen = false;
  };
  // Every source's request joins the queue, then the next may begin.
  void Request(const QString &path, MediaOpenSource source, bool whileOpen = false);
  bool MayBegin();
  void OpenNext();
  // Whether the open medium plays on the engine the RealMedia switch names now.
  bool EngineAsChosen() const;
  // The first step of the request at the queue's front: it leaves the queue
  // when its open begins, or when it is refused or called off.
  void fileopen_saveOld();
  void tmr_fileopen_saveOldTimer();
  void fileopen(const QString &path);
  // The media plays: its study is prepared, then the next request may begin.
  void StartPlaying();
  // The open ended, played or failed: the next request may begin.
  void OpenDone();
  void fileopen_fail_clear();
  void tmr_openfile_unLockKeyBdMouseTimer();
  void tmrReopenMediaTimer();
  void tmr_afterAllfmCr_cmd_openMediaFFTimer();
  void SaveOldMediaStudy();
  void SaveOldMediaOptions();
  void OpenFailed();
  // The system refused the sound device since this open began: the media is not at fault.
  bool SoundDeviceRefused() const;
  void TellSoundDeviceRefused() const;
  void PrepareStudy();
  void EnableStudyActions();
  void PlaceFilmPanel();
  void KeepFullScreenAcrossOpen();
  void ResumeLastPosition();
  // Entries of a switch menu (subtitles, notes): the current one checked; a
  // choice goes to `choose` with the entry's text.
  void BuildSwitchMenu(QMenu *menu, const QStringList &entries, const QString &prefix,
                       const QString &current, std::function<void(const QString &)> choose);
  // The media's name and folder, as the caption shows them.
  QString FileCaption() const;
  static QString FileCaptionOf(const QString &media);
  QString ReadyCaption() const;
  QString FailedCaption() const;

  IOpenFlowHost &m_host;
  TOpenFlowParts m_parts;
  Tmp_base &m_player;
  QList<TOpenRequest> m_requests;  // waiting, oldest first
  TOpenStep m_step = TOpenStep::Idle;
  QString m_opening;             // the media of the open that began
  QString m_reopenFor;           // the media that opens again for its new subtitle
  bool m_engineStarted = false;  // its control told it plays while the file was being opened
  bool m_replacesMedia = false;  // a medium was open when it began
  qint64 m_openTick = 0;
  // Output devices the system had refused when this open began (SdlOutputRefusals).
  quint64 m_deviceRefusalsAtOpen = 0;
  QStringList m_recentFiles;
  QList<QPointer<QAction>> m_sharedSubtitleEntries;
  IRecentListStore *m_recentStore = nullptr;
  std::unique_ptr<TFOptsIO_Mgr> FOptsIO;
  std::function<void()> m_showOpenFailed;
  QString m_failedMedia;  // the media of the last open, when it failed
  QTimer *tmr_fileopen_saveOld;
  QTimer *tmr_openfile_unLockKeyBdMouse;
  QTimer *tmrReopenMedia;
  QTimer *tmr_afterAllfmCr_cmd_openMediaFF;
  QTimer *tmrOpenNext;  // tries the queue's front again while something else runs
  // Tests wait for the queue and the open's second step.
  friend class MainWindowRigAccess;
};
