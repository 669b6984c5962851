#pragma once

#include "shell/study/ISubtitleEditorServices.h"
#include "shell/subtitle_manager/ISubtEditorView.h"
#include "subtitle_views/editor/ISrtEditorWindowHost.h"

#include <memory>

class TFmSrtEditor;
class IStudyRun;
class IStudyLayout;
class IStudyCommands;
class IStudyControls;
class IStudyFrame;

// The subtitle editor as the main window keeps it: registered as the editor
// services at start-up, its window made on the first show command; answers
// what the editor asks of the program (player, comparison source, note
// window's marked block, subtitle bar, confirmations) and is the editor the
// subtitle manager talks to while the window exists. Main thread only.
class TSrtEditorLink : public ISubtitleEditorServices,
                       public ISrtEditorWindowHost,
                       public ISubtEditorView {
 public:
  TSrtEditorLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                 IStudyControls &panel, IStudyFrame &frame);
  ~TSrtEditorLink() override;

  TFmSrtEditor *Window() const { return m_form.get(); }

  // IStudyWindow.
  QList<TStudyCommand> Commands() override;
  void FormsCreated() override;
  void LayoutAsksFor(LayoutMember member) override;
  void SaveUnattended() override;
  // The captions in the new language, and a check's summary that the subtitle bar
  // still shows.
  void LanguageChanged() override;

  // ISubtitleEditorServices.
  bool Exists() override { return m_form != nullptr; }
  void Create() override;
  void Refresh() override;
  void ShowStep() override;
  IDockedPane *Pane() override;
  QWidget *MainPanel() override;
  QAction *EditorAction(const char *name) override;
  bool ConfirmApplyFocusedLine() override;
  void ClickAutoPauseButton() override;
  void StartRowAdjRepeat() override;
  void ToggleMultiRowMinus() override;
  void ResetView() override;
  void ClearLineEditor() override;
  void SaveSettings() override;
  void ApplyMode(bool changed) override;
  void UpdateToolbarCaptions() override;
  bool ContentVisible() override;
  void SelectPlayingRow(int row) override;
  void SetAutoPauseDown(bool down) override;

  // ISrtEditorHost.
  qint32 PlayerPosition() override;
  qint32 MediaLength() override;
  void GotoTime(qint32 ms) override;
  void SetPlayFromTime(qint32 ms) override;
  int RepeatMode() override;
  void SentenceRepeatNext() override;
  void PauseByUser() override;
  bool CompareSourceReady() override;
  int CompareSourceKind() override;
  QString CompareSourcePath() override;
  QString NoteMarkedBlock() override;
  void ShowCompareSummary(const QString &text) override;
  bool LrcRtfSubtitleActive() override;
  bool DeleteConfirm() override;
  bool MergeConfirm() override;
  Answer AskYesNoCancel(const QString &question) override;
  bool AskYesCancel(const QString &question) override;

  // ISrtEditorWindowHost.
  QAction *MainAction(const char *name) override;
  bool PlayerPaused() override;
  void TogglePause() override;
  void PlayByUser() override;
  bool PlayerReady() override;
  void SetAutoPauseMode(bool on) override;
  void SaveSubtitle(bool askName) override;
  void ApplyLanguage(QWidget *form) override;
  int ProgramType() override;
  bool RebuildingLanguage() override { return false; }
  bool PaneCaptionsShown() override;
  bool MainMaximisedOrFullScreen() override;
  void SetMainCaption(const QString &text) override;
  void LockMainUpdates(bool locked) override;
  void ReapplySpellLive() override;
  void RebuildSubtitleMenus() override;
  void ToggleEditor() override;
  void EditorClosed() override;

  // ISubtEditorView.
  bool IsEditor(const QObject *source) override;
  bool IsTimeDialog(const QObject *source) override;
  void ResetGrid() override;
  void Reload() override;
  void RefreshRow() override;
  void RefreshAfterInsert() override;
  void FollowCurrentRow() override;
  void FocusRow(int row) override;
  bool PanelVisible() override;
  int GridRowCount() override;
  void ConfirmApplyFocusedLine(int answer) override;

 private:
  // The show command's image while the editor shows and while it doesn't.
  static constexpr int kImageShown = 65;
  static constexpr int kImageHidden = 64;
  // Shows the window (made on first show); `fromLayout`: the layout asked for it.
  void Show(bool fromLayout);

  bool checked(const char *name);

  IStudyRun &m_run;
  IStudyLayout &m_layout;
  IStudyCommands &m_commands;
  IStudyControls &m_panel;
  IStudyFrame &m_frame;
  std::unique_ptr<TFmSrtEditor> m_form;
  QString m_shownSummary;  // the check's summary the bar was last given
};
