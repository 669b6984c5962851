/*
 * Declares one object that stands behind thirteen interfaces, so the shell's parts can reach the
 * main window without including its class. Calls are passed on through six references, and the
 * only state kept here is the timer-hold flag. That flag is written through the subtitle manager's
 * interface and read back through a plain getter; nothing in this class acts on it. A few methods
 * are answered on the spot with an empty body or an empty result.
 */
#pragma once

#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "shell/hotkeys/IHotkeyHost.h"
#include "shell/layout/ILayoutMainWindow.h"
#include "shell/main_window/StartupOffers.h"
#include "shell/options/IOptionsHost.h"
#include "shell/subtitle_manager/ISubManagerHost.h"
#include "shell/subtitle_manager/ISubtPlayer.h"
#include "subtitles/IStudyLayoutWindow.h"

// References need no more than these names, which keeps the full headers of the main window's
// parts out of every file that includes this one.
class IMainShellParts;
class IStudyCommands;
class IStudyControls;
class IStudyFrame;
class IStudyLayout;
class IStudyRun;

// The main window as the shell's parts and the foundation see it: the options
// window, the hot-key tables, the docked layout, the subtitle manager, the
// study project, the translator, and the caption and media services. What
// belongs to a study window that is not registered answers as its absence
// would (no window, nothing checked, a cancelled question). Main thread only.
class TMainShellHosts : public IOptionsHost,
                        public IHotkeyHost,
                        public ILayoutMainWindow,
                        public ISubManagerHost,
                        public ISubtPlayer,
                        public IUiLanguage,
                        public IMainWindowCaption,
                        public ICurrentMedia,
                        public IProjectFolderAsker,
                        public ISaveNameDialog,
                        public IDebugLog,
                        public IStudyLayoutWindow,
                        public IStartupOfferUi {
 public:
  // Only stores the references and calls nothing, so the objects may still be under construction
  // at this point. They must outlive this one.
  TMainShellHosts(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                  IStudyControls &panel, IStudyFrame &frame, IMainShellParts &parts)
      : m_run(run),
        m_layout(layout),
        m_commands(commands),
        m_panel(panel),
        m_frame(frame),
        m_parts(parts) {}

  // IOptionsHost.
  bool FirstRun() override;
  bool MaximiseButtonDown() override;
  bool PaneCaptionsShown() override;
  void SetPaneCaptionsShown(bool on) override;
  bool RmEngineChecked() override;
  void SetRmEngine(bool on) override;
  bool UseAAText() override;
  void SetUseAAText(bool on) override;
  void SetSpellLive(bool on) override;
  void RunSpellCheckSetup() override;
  void SaveMainVariables() override;
  IOptionsViewerWindow *SubtitleViewer() override;

  // IHotkeyHost.
  qint64 EditorPanelTarget() override;

  // ILayoutMainWindow.
  bool HandlersOnHold() override;
  bool StartupDone() override;
  void RunShowCommand(LayoutMember member) override;
  void ReRegisterHotkeys() override;
  void FitSubtitleBarWidth() override;
  // The choice is part of the interface, but the implementation does not read it.
  void ApplyNotePaneChoice(int choice) override;

  // ISubManagerHost.
  void SetTimerHold(bool on) override { m_timerHold = on; }
  bool MainTimerInTick() override;
  TMediaFileOptions StudyRecord() override;
  quint8 CurrentProgType() override;
  quint16 CodePageChoice() override;
  // The answer is null every time, so a caller must test it before use.
  QObject *SubtitleSaveDialog() override { return nullptr; }
  void ApplySubtControls(const TSubtControlStates &states) override;
  void ApplyHideButtons(const TSubtHideButtons &buttons) override;
  void EnableSwapMainAux1(bool on) override;
  void EnableGraphicSubtImport(bool on) override;
  void RebindSubtitleBar() override;
  // Accepted and ignored: no alignment is changed from here.
  void RefreshAuxAlignment() override {}
  void StartReopenMedia() override;
  void RunSentenceSplitGenerator() override;
  void ShowGeneratedWaveform() override;
  void RefreshSubtitleViewer() override;

  // ISubtPlayer.
  bool IsPlaying() override;
  void PauseByUser() override;
  void ResumeWithRewind() override;
  // 64 bits wide, so storing it in a 32-bit variable can cut off a large value.
  qint64 GetDuration() override;
  quint8 RepeatMode() override;

  // IUiLanguage.
  int UiLangId() override;
  void ApplyLangToForm(QWidget *form) override;

  // IMainWindowCaption, ICurrentMedia, IProjectFolderAsker, ISaveNameDialog.
  void ShowCaptionText(const QString &text) override;
  QString CurrentMediaFile() override;
  QString CurrentProjectDir() override;
  bool MediaHasVideo() override;
  QString AskProjectFolder(const QString &mediaFile) override;
  // An empty result means that no file name was chosen, and the caller should then save nothing.
  QString AskFileName(const Request &request) override;
  QString UserName() override;
  void WriteDebugLine(const QString &line) override;

  // IStudyLayoutWindow.
  QString NoteFile() override;
  QString CurrentLayoutAction() override;
  // The count of six is part of the type. Changing it means changing the interface, SetPaneSizes
  // and the panel layout together, or the code will not compile.
  std::array<qint32, 6> PaneSizes() override;
  void SetPaneSizes(const std::array<qint32, 6> &sizes) override;
  // This and the methods below that take an action name accept one that matches nothing: they
  // answer false or an empty text, or do nothing.
  bool ActionChecked(const QString &action) override;
  void SetActionChecked(const QString &action, bool checked) override;
  void ExecuteAction(const QString &action) override;
  QString ActionCaption(const QString &action) override;
  bool ActionVisible(const QString &action) override;
  qint32 BottomPanelHeight() override;
  void SetBottomPanelHeight(qint32 height) override;
  void RunLayoutAction(const QString &action) override;
  void RefreshSlotWindows() override;
  QString CurrentDiscId() override { return {}; }

  // IStartupOfferUi.
  bool AskYesNo(const QString &question) override;
  void OpenDocument(const QString &file) override;
  void Tell(const QString &message) override;

  // Not part of an interface, so only code that knows this class can read the flag.
  bool TimerHold() const { return m_timerHold; }

 private:
  // The three helpers take plain char names. CheckAndRun and Checked read them as Latin-1, so keep
  // action names to ASCII. Both also need the action to exist.
  void CheckAndRun(const char *action, bool on);
  bool Checked(const char *action) const;
  void Enable(const char *action, bool on);

  // Borrowed, not owned: nothing here deletes them.
  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  IMainShellParts &m_parts;
  // Starts off, so nothing is held until someone asks. It is a plain flag and not a counter: after
  // two calls with true, a single false releases the hold. It has no lock, which is fine only
  // while it stays on the main thread.
  bool m_timerHold = false;
};
