#pragma once

#include "shell/main_window/TCloseFlow.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TMainWindowState.h"
#include "shell/main_window/TOpenFlow.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/study/IFollowReadServices.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/ISubtitleEditorServices.h"
#include "shell/study/IWaveformServices.h"
#include "shell/study/TFollowReadLink.h"
#include "shell/study/TNoteWindowLink.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/study/TWaveformWindowLink.h"

#include <QAction>
#include <QPointer>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

// The program folder of the build and the given settings folder for a
// headless main window; the interface-mode chooser answers Cancel while it
// lives, so the start-up never waits for a click.
class HeadlessProgram {
 public:
  explicit HeadlessProgram(const QString &userPath);
  ~HeadlessProgram();
};

// A headless main window after the program body's start-up, on fresh
// settings and program folders of the build.
class MainWindowRig {
 public:
  // The study windows the start-up made (waveform, generator, viewer, editor,
  // follow-read, tools) leave again unless kept, so a test sees the main
  // window without them and registers its fakes.
  std::unique_ptr<TFmSvPlayer_Main> Start(bool keepStudyWindows = false);

  QTemporaryDir userDir;
  HeadlessProgram program{userDir.path()};
  QPointer<QWidget> startupWindow;
};

// The window's private state as tests need it.
class MainWindowRigAccess {
 public:
  // Controls, forms and state the window keeps to itself (read only).
  static const auto &tmr_fileopen_saveOld(const TFmSvPlayer_Main &window) {
    return window.m_openFlow->tmr_fileopen_saveOld;
  }
  // Opens the lesson again a little after a subtitle was made for it.
  static QTimer *tmrReopenMedia(const TFmSvPlayer_Main &window) {
    return window.m_openFlow->tmrReopenMedia;
  }
  // Unlocks the input an open locked, a second after it ended.
  static QTimer *tmr_openfile_unLockKeyBdMouse(const TFmSvPlayer_Main &window) {
    return window.m_openFlow->tmr_openfile_unLockKeyBdMouse;
  }
  // Requests waiting for their turn.
  static qsizetype openRequests(const TFmSvPlayer_Main &window) {
    return window.m_openFlow->m_requests.size();
  }
  // No open runs (a request may wait for its turn).
  static bool openIdle(const TFmSvPlayer_Main &window) {
    return window.m_openFlow->m_step == TOpenFlow::TOpenStep::Idle;
  }
  // No open runs and none waits.
  static bool openSettled(const TFmSvPlayer_Main &window) {
    return window.m_openFlow->m_step == TOpenFlow::TOpenStep::Idle &&
           window.m_openFlow->m_requests.isEmpty();
  }
  static const auto &LabTTime(const TFmSvPlayer_Main &window) { return window.LabTTime; }
  static const auto &LbCTime(const TFmSvPlayer_Main &window) { return window.LbCTime; }
  static const auto &btnPlay(const TFmSvPlayer_Main &window) { return window.btnPlay; }
  static const auto &TkbarSpeed(const TFmSvPlayer_Main &window) { return window.TkbarSpeed; }
  static const auto &LbSpeed(const TFmSvPlayer_Main &window) { return window.LbSpeed; }
  static const auto &tbarVolume(const TFmSvPlayer_Main &window) { return window.tbarVolume; }
  static const auto &PnlSysBtn(const TFmSvPlayer_Main &window) { return window.PnlSysBtn; }
  static const auto &btnSysCmdMin(const TFmSvPlayer_Main &window) { return window.btnSysCmdMin; }
  static const auto &btnSysCmdRestore(const TFmSvPlayer_Main &window) {
    return window.btnSysCmdRestore;
  }
  static const auto &btnSysCmdClose(const TFmSvPlayer_Main &window) {
    return window.btnSysCmdClose;
  }
  static const auto &btnSysCmdMax(const TFmSvPlayer_Main &window) { return window.btnSysCmdMax; }
  static const auto &TntToolBar1(const TFmSvPlayer_Main &window) { return window.TntToolBar1; }
  static const auto &NormalBounds(const TFmSvPlayer_Main &window) {
    return window.Frame().m_normalBounds;
  }
  static const auto &btnMeditation(const TFmSvPlayer_Main &window) { return window.btnMeditation; }
  static const auto &btnRewd(const TFmSvPlayer_Main &window) { return window.btnRewd; }
  static const auto &CursorClip(const TFmSvPlayer_Main &window) {
    return window.Frame().CursorClip;
  }
  static const auto &LabelMouse(const TFmSvPlayer_Main &window) {
    return window.Frame().LabelMouse;
  }
  static const auto &FmSideBar(const TFmSvPlayer_Main &window) { return window.Frame().FmSideBar; }
  static const auto &PanelBotm(const TFmSvPlayer_Main &window) { return window.PanelBotm; }
  static const auto &FmFullscreen(const TFmSvPlayer_Main &window) { return window.FmFullscreen; }
  static const auto &FmMPlayer_Dx(const TFmSvPlayer_Main &window) { return window.FmMPlayer_Dx; }
};

// A fake study window joins the main window with the real window's command
// table (the main window it was given runs them).
template <class Fake>
void Join(TFmSvPlayer_Main &window, Fake &fake) {
  fake.main = &window;
  window.StudyWindows().Register(fake);
}

class FakeWaveform : public IWaveformServices {
 public:
  QList<TStudyCommand> Commands() override {
    return main ? TWaveformWindowLink::CommandsOf(*main, *main, *this) : QList<TStudyCommand>();
  }
  void AttachTo(QWidget *) override {}
  void InitLayers() override {}
  void ApplyMode() override {}
  bool LoadWaveForm() override { return loaded; }
  bool IsLoaded() override { return loaded; }
  void Reload() override {}
  void ResetLayers() override {}
  void ClearSentenceLayer() override { ++sentenceLayerClears; }
  void BindSubtitleHandle() override {}
  void SelectCurrentSentence() override {}
  void DrawAtPos(qint32) override {}
  void DrawAtMediaPos() override {}
  void ShowGeneratedWaveform() override {}
  qint32 Gain() override { return 32; }
  void SetGainListener(IWaveGainListener *) override {}
  qint32 PageLengthMs() override { return pageMs; }
  void SetPageLengthMs(qint32 ms) override { pageMs = ms; }
  void PageMove(bool forward) override { (forward ? pagesForward : pagesBack)++; }
  void StepOverlap(bool) override {}
  void SetLogAmplitude(bool) override {}
  void SetToolPanelVisible(bool) override {}
  void ToggleOptionsPanel() override {}
  void UpdatePageHints() override {}
  void UpdateOverlapLabel() override {}
  void CtrlKeyUp() override {}

  bool loaded = true;
  qint32 pageMs = 8192;
  int pagesForward = 0;
  int pagesBack = 0;
  int sentenceLayerClears = 0;
  TFmSvPlayer_Main *main = nullptr;
};

class FakeFollowRead : public IFollowReadServices {
 public:
  QList<TStudyCommand> Commands() override {
    return main ? TFollowReadLink::CommandsOf(*main, *this) : QList<TStudyCommand>();
  }
  void Open() override {}
  void Close() override {}
  void Free() override {}
  bool IsUIShowing() override { return showing; }
  void StopRecAndPlayback() override {}
  void StopPlayOriSnd() override {}
  void SetOriSndRange(qint32, qint32) override {}
  void SetPlayPos(qint32) override {}
  void SetPlayButton(QObject *, bool) override {}
  void ClickAutoMode() override {}
  void ClickRecord() override {}
  void ClickPlayMyVoice() override {}

  bool showing = false;
  TFmSvPlayer_Main *main = nullptr;
};

// The subtitle editor's panel is a widget of the main window, as when docked.
class FakeEditor : public ISubtitleEditorServices {
 public:
  explicit FakeEditor(QWidget *dock);
  bool Exists() override { return true; }
  void Create() override {}
  void Refresh() override {}
  void ShowStep() override {}
  IDockedPane *Pane() override { return nullptr; }
  QWidget *MainPanel() override { return panel; }
  QAction *EditorAction(const char *name) override;
  bool ConfirmApplyFocusedLine() override { return true; }
  void ClickAutoPauseButton() override {}
  void StartRowAdjRepeat() override {}
  void ToggleMultiRowMinus() override {}

  QWidget *panel;
  QWidget *field;  // a control inside the panel
  QAction timeBInc;
  int timeBIncRuns = 0;
  TFmSvPlayer_Main *main = nullptr;
};

class FakeNoteWindow : public INoteWindowServices {
 public:
  QList<TStudyCommand> Commands() override {
    return main ? TNoteWindowLink::CommandsOf(*main, *main, *this) : QList<TStudyCommand>();
  }
  IDockedPane *Pane() override { return nullptr; }
  void AfterAllFormsCreated() override {}
  void SetupSpellChecker() override {}
  void ApplyLayout() override {}
  void ShowCaptionBar() override {}
  void ApplyProgType(bool) override {}
  void SetToolBarVisible(bool) override {}
  bool Busy() override { return false; }
  void UpdateSubtNames() override {}
  void LoadNoteForMedia(bool) override {}
  void SaveNoteIfModified() override {}
  void ClearPanes() override {}
  bool QueryClose() override { return true; }
  void SwitchNote(const QString &) override {}
  void InsertNoteAtTime(int, qint32) override {}
  void FocusEditorIfDocked() override {}
  void FocusDictation() override {}
  void SyncHighlight(qint32) override {}
  void SyncNotes(qint32) override {}
  int BlockAtTime(qint32, qint32 &) override { return 0; }
  bool HasCommandBetween(qint32, qint32) override { return false; }
  void SkipTo(qint32) override {}
  qint32 NoteLinkAtOrBefore(qint32) override { return -1; }
  void SetMarkedBlockText(const QString &) override {}
  void InsertAtNoteStart(const RichDocument &) override {}
  void SaveDictation() override { ++dictationSaves; }
  void SaveDictationAs() override {}
  void ExportDictationTimeMarks() override {}
  int LinkCount() override { return 0; }
  int CurLinkIndex() override { return -1; }
  void GotoNextLink(bool) override {}
  void GotoPrevLink(bool) override {}
  void GotoCurLink() override {}
  void SyncToMediaPos() override {}
  void ReformatAllTags() override {}
  QString MarkedBlockText() override { return {}; }
  TDocCompareLook DictationLook() override { return {}; }
  void SpellCheck(QWidget *) override {}
  void SetLiveSpelling(bool) override {}
  void ShowSpellSettings() override {}
  QAction *NoteAction(const char *) override { return nullptr; }
  void RunTeacherMark(const char *) override {}
  void ShowInFullScreen() override {}
  void DockBack() override {}

  int dictationSaves = 0;
  TFmSvPlayer_Main *main = nullptr;
};
