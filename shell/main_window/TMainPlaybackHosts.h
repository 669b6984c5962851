/*
 * Joins the narrow interfaces that playback code calls into one object, so a call made through one
 * of them ends in the same place as a call made through another. The object keeps no state of its
 * own: it holds six references handed over at construction and works through them. Interfaces with
 * related jobs meet here, such as the full-screen steps and the repeat buttons, without their
 * callers knowing of each other. Each interface is a separate base, so let the compiler convert to
 * it; a raw pointer cast would give the wrong address.
 */
#pragma once

#include "playback/engines/IDxWindowHost.h"
#include "playback/engines/IEngineHost.h"
#include "playback/player/IInputHookHost.h"
#include "playback/player/IMainTimer.h"
#include "playback/player/IPlayerHost.h"
#include "playback/study_bar/IFullScreenSteps.h"
#include "playback/study_bar/IMainSubtitle.h"
#include "playback/study_bar/INoteLinks.h"
#include "playback/study_bar/IRepeatHost.h"
#include "playback/study_bar/ISentenceViews.h"
#include "playback/study_bar/ISrtBarCommands.h"
#include "playback/study_bar/ISrtBarControls.h"
#include "playback/study_bar/ISrtBarFonts.h"
#include "playback/study_bar/ISrtBarGrip.h"
#include "playback/study_bar/ISrtBarHost.h"
#include "playback/study_bar/IWaveView.h"
#include "shell/main_window/ITransportHost.h"

// Forward declarations are enough because the class stores only references to these types. Code
// that calls their methods has to include the full headers.
class IMainPlaybackParts;
class IStudyCommands;
class IStudyControls;
class IStudyFrame;
class IStudyLayout;
class IStudyRun;

// The main window as the player, its windows, the subtitle bar, the repeat
// handler and the transport see it. What belongs to a study window goes to that window while it
// is registered and answers "not there" otherwise. Main thread only.
class TMainPlaybackHosts : public IPlayerHost,
                           public IMainTimer,
                           public IInputHookHost,
                           public IDxWindowHost,
                           public IEngineHost,
                           public ISrtBarHost,
                           public ISrtBarControls,
                           public IMainSubtitle,
                           public ISrtBarGrip,
                           public ISrtBarFonts,
                           public ISrtBarCommands,
                           public IFullScreenSteps,
                           public IRepeatHost,
                           public IWaveView,
                           public ISentenceViews,
                           public INoteLinks,
                           public ITransportHost {
 public:
  // Binds the six references and calls nothing on them. None can be null or be exchanged later, so
  // the objects behind them must live longer than this one.
  TMainPlaybackHosts(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                     IStudyControls &panel, IStudyFrame &frame, IMainPlaybackParts &parts)
      : m_run(run),
        m_layout(layout),
        m_commands(commands),
        m_panel(panel),
        m_frame(frame),
        m_parts(parts) {}

  // IPlayerHost.
  void SetPauseButton(QObject *sender, bool paused) override;
  void enterRepMode(quint8 mode, bool reset) override;
  void iniAfterSlideUp() override;
  // A whole number, and a signed one, so the type alone does not rule out zero or negative steps.
  qint32 GetStepMs() override;
  bool FreqFoldersBusy() override;
  void SetRmEngineEnabled(bool on) override;

  // IMainTimer.
  void SetTimerMainEnabled(bool on) override;
  void WaitMainTimerIdle(qint32 ms) override;
  void TimerMainTimer() override;

  // IInputHookHost.
  QWidget *MainForm() override;
  QWidget *WaveformPanel() override;
  qint32 IdOfShortcut(QKeyCombination key, quint32 nativeScanCode) override;
  qint32 HotKeyPress(qint32 id) override;
  bool TakesKeyPress(qint32 id) override;

  // IDxWindowHost.
  void FlipFullScreen() override {}
  // This call and FlipFullScreen have empty bodies: a caller using IDxWindowHost may make them,
  // and nothing happens here.
  void RefreshAfterSentenceClick() override {}
  void ShowAudioStreamMenu(qint32 count, const QStringList &names) override;
  QString ResolveMediaPath(const QString &path) override;

  // IEngineHost.
  QWidget *FilmPanel() override;
  void fileStartPlaying() override;
  void SwitchSentence(qint32 button) override;

  // ISrtBarHost.
  void EnableSubtitleActions(bool on) override;
  void FitSubtitleBarHeight() override;
  void FocusNoteAfterNavigation(QObject *sender, bool next) override;
  void DictionaryFollow(const QString &text) override;

  // ISrtBarControls.
  double ShowTimeProlongSec() override;
  // A fractional value, where GetStepMs is a whole number. Going by the suffixes, a Sec value
  // needs multiplying by 1000 before it is compared with an Ms value: 0.25 becomes 250.
  double PrevJumpGapSec() override;
  bool LineHidden(int line) override;
  bool UseAAText() override;
  bool HideSubChecked() override;
  bool ToggleHideSub() override;
  void ResetHideSub() override;

  // IMainSubtitle.
  bool MainSubtLoaded() override;
  bool MainSubtitleHidden() override;
  void SetHideMainSubtitle(bool hidden) override;

  // ISrtBarGrip: the main window's grip panel.
  QWidget *GripPanel() override;
  void GripMousePress(const QPoint &pos) override;
  void GripMouseMove(const QPoint &pos) override;

  // ISrtBarFonts: the options window's subtitle fonts.
  TSnvAATntLabel *SampleLabel(bool fullScreen) override;
  // Returned by reference, so the effect must outlive the call; an implementation cannot build one
  // on the spot and hand it back.
  const TAAEffect &SampleEffect(bool fullScreen) override;
  void EditSubtitleFont(bool fullScreen) override;
  void SaveOptions() override;

  // ISrtBarCommands.
  void PreparePopup(QMenu *menu) override;
  // The list holds plain pointers. Copying it does not copy the actions, so a kept list is good
  // only while the actions themselves exist.
  void SetSharedSubtitleMenu(const QList<QAction *> &entries) override;
  void RunUseAAText() override;
  void RunShowHideSub() override;
  void RunScriptExport() override;
  void RunWaveformDictation() override;
  void RunLrcTrimmer() override;
  void DropFiles(const QStringList &files) override;
  void CommitEditorEdits() override;

  // IFullScreenSteps.
  bool FullScreenChecked() override;
  bool ShowWformChecked() override;
  void SetShowWformChecked(bool on) override;
  void CloseCompareWindow() override;
  bool FilmBottomLayoutChecked() override;
  void RunFilmBottomLayout() override;
  void RunNormalLayout() override;
  void ReapplyLayout() override;
  void SetFullScreenButton(QObject *sender, bool down) override;
  void SetTopBaseLayoutEnabled(bool on) override;
  void SetNoteInFullScreenVisible(bool on) override;
  void DockNoteWindowBack() override;
  void MoveControlPanel(bool fullScreen) override;
  void SetMainWindowVisible(bool on) override;

  // IRepeatHost.
  void CheckModeAction(quint8 mode) override;
  // The mode is an unsigned 8-bit number from 0 to 255. There is no negative "no mode" value: -1
  // would arrive as 255.
  quint8 CheckedModeAction() override;
  QString ModeActionCaption(quint8 mode) override;
  void SetModeButtonTag(quint8 tag) override;
  void SetModeButtonCaption(const QString &caption, bool aqua) override;
  bool IgnoreNoDialogChecked() override;
  bool SentAutoPauseChecked() override;
  void SetRepeatCountTag(qint32 count) override;
  int PauseItemIndex() override;
  QString PauseItemText() override;
  void SetPauseBoxVisible(bool on) override;
  void SetSentenceButtonsEnabled(bool on) override;
  void SetEditorAutoPauseDown(bool down) override;

  // IWaveView: the waveform window while it is registered.
  void RepaintWaveLayer() override;
  void ResetWaveView() override;

  // ISentenceViews: passed on to the study windows.
  void TimeTagsAt(qint32 t) override;
  // An empty row is not the same as row 0. Test whether the optional holds a value, since row 0 is
  // a value like any other.
  void PositionFollowed(qint32 t, std::optional<int> row) override;
  void SentenceStarted(qint32 t, const TSentenceCursor &sentence, bool subtitleLoaded) override;

  // INoteLinks: the note window's link engines while it is registered.
  int NoteBlockAtTime(qint32 t, qint32 &endMs) override;
  // Takes a block index with an end time, the same two types that NoteBlockAtTime gives through
  // its result and its endMs reference.
  void NoteOnLinkClicked(int index, qint32 endMs) override;
  bool NoteHasCommandBetween(qint32 a, qint32 b) override;
  void InsertNoteAtTime(qint32 t, QObject *sender) override;

  // ITransportHost.
  TFmSrtBar &SentenceBar() override;
  // A reference has no way to say "not there", so callers cannot test for a missing bar as they
  // can with the methods that return pointers.
  void LogLine(const QString &line) override;
  bool WindowHoldsTick() override;

 private:
  // Const here covers only this object. The reference to the commands stays fixed, but the action
  // that comes back can still be changed or triggered.
  QAction *NamedAction(const char *name) const;

  // None of these is owned or deleted here. The members are initialised in this order, whatever
  // the order in the constructor's list, so keep the two alike. Reference members also rule out
  // assigning one such object to another.
  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  IMainPlaybackParts &m_parts;
};
