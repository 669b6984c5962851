/*
 * Answers questions and carries out orders from the shell by passing them on, mostly in a step or
 * two, to named menu actions, the layout, the media player or a registered study window. Actions
 * are reached in two ways: the private helpers take names fixed in the code and expect the action
 * to exist, while the methods that take a caller's name accept an unknown one. Study windows are
 * looked up anew for each call, so a window may come and go between calls. The learner's name is
 * shared through a global, which the file-name question can change.
 */
#include "shell/main_window/TMainShellHosts.h"

#include "foundation/ProgType.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TQzLangOpinfo.h"
#include "notes/NoteTexts.h"
#include "notes/TFmNote_base_SaveDlg.h"
#include "platform/panels/ControlAlign.h"
#include "platform/panels/TAlignPanel.h"
#include "platform/win/CodePages.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/ScreenState.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/dialogs/TFmDebug.h"
#include "shell/dialogs/TjvPanel_GripEvent.h"
#include "shell/hotkeys/THotkeysInfo.h"
#include "shell/layout/TMainLayoutPanels.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/main_window/IMainShellParts.h"
#include "shell/main_window/MainWindowGlobals.h"
#include "shell/main_window/TMainFrame.h"
#include "shell/main_window/TMainTick.h"
#include "shell/main_window/TProgTypeSwitch.h"
#include "shell/main_window/TUiLanguage.h"
#include "shell/options/OptionGlobals.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/ISubtitleEditorServices.h"
#include "shell/study/ISubtitleViewerServices.h"
#include "shell/study/IWaveformServices.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitles/TFmSvMFPrj.h"
#include "subtitles/TMFOptsHandle_base.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QToolButton>
#include <QUrl>

int TMainShellHosts::UiLangId() { return m_parts.UiLanguage().UiLangId(); }

bool TMainShellHosts::FirstRun() { return m_parts.IsFirstRun(); }

bool TMainShellHosts::MaximiseButtonDown() { return m_panel.ScreenButton()->isChecked(); }

bool TMainShellHosts::PaneCaptionsShown() { return Checked("ActLoutO_opt_showFmCaption"); }

void TMainShellHosts::SetPaneCaptionsShown(bool on) {
  // Goes through CheckAndRun because setting the check mark alone does not emit triggered, and a
  // handler connected to that signal would not run.
  CheckAndRun("ActLoutO_opt_showFmCaption", on);
}

bool TMainShellHosts::RmEngineChecked() { return Checked("Act_UseRmEngine"); }

void TMainShellHosts::SetRmEngine(bool on) { CheckAndRun("Act_UseRmEngine", on); }

bool TMainShellHosts::UseAAText() { return Checked("ActUseAAText"); }

// Only the check mark changes. Unlike SetRmEngine, this emits no triggered signal, so handlers
// connected to triggered stay quiet.
void TMainShellHosts::SetUseAAText(bool on) { m_commands.Action("ActUseAAText")->setChecked(on); }

void TMainShellHosts::SetSpellLive(bool on) { CheckAndRun("ActSpellLive", on); }

void TMainShellHosts::RunSpellCheckSetup() {
  // Find gives null when no note window is registered, and the request is then dropped.
  if (auto *note = m_run.StudyWindows().Find<INoteWindowServices>()) note->ShowSpellSettings();
}

IOptionsViewerWindow *TMainShellHosts::SubtitleViewer() {
  auto *viewer = m_run.StudyWindows().Find<ISubtitleViewerServices>();
  // The caller gets null while no viewer is registered and has to test for it.
  return viewer ? viewer->Look() : nullptr;
}

bool TMainShellHosts::HandlersOnHold() {
  // True if either condition holds. While the program is still starting, the frame is not asked at
  // all, because the first test already settles the answer.
  return m_frame.StillStarting() || m_parts.Frame().Maximizing();
}

// The leading :: reaches the global flag. Without it the name would mean this method itself. The
// same goes for MediaHasVideo and CurrentProgType.
bool TMainShellHosts::StartupDone() { return ::StartupDone; }

bool TMainShellHosts::MediaHasVideo() { return ::MediaHasVideo; }

// The window of that member makes and shows itself.
void TMainShellHosts::RunShowCommand(LayoutMember member) {
  m_run.StudyWindows().Send(&IStudyWindow::LayoutAsksFor, member);
}

void TMainShellHosts::ReRegisterHotkeys() { m_commands.ReregisterHotkeys(); }

// The layout moved the grip panel: it takes its new host's width.
void TMainShellHosts::FitSubtitleBarWidth() { m_parts.Frame().FitGripPanelWidth(); }

// The editor's panel as a registration token: any non-negative value while
// the editor window exists.
qint64 TMainShellHosts::EditorPanelTarget() {
  ISubtitleEditorServices *editor = m_run.StudyWindows().Find<ISubtitleEditorServices>();
  // Exists is asked before MainPanel, since the editor's services can be registered while its
  // window has not been made.
  QWidget *panel = editor && editor->Exists() ? editor->MainPanel() : nullptr;
  // Clearing the top bit keeps the token non-negative, which leaves -1 free to mean "no panel". A
  // panel at address 0x1A2B40 gives 1715008. The token follows the address, so a panel made anew
  // may get another one; compare it, and do not turn it back into a pointer.
  return panel ? qint64(quintptr(panel) & 0x7fffffffffffffff) : -1;
}

// The choice number is not used: the note window, if there is one, is only told to apply its
// layout.
void TMainShellHosts::ApplyNotePaneChoice(int) {
  if (auto *note = m_run.StudyWindows().Find<INoteWindowServices>()) note->ApplyLayout();
}

bool TMainShellHosts::MainTimerInTick() { return m_parts.MainTick().Busy(); }

// The record is returned by value, so assigning to a field of the result does not change the
// project's own record.
TMediaFileOptions TMainShellHosts::StudyRecord() { return m_run.MediaFileOptions()->Record; }

quint8 TMainShellHosts::CurrentProgType() { return ::CurrentProgType; }

void TMainShellHosts::SaveMainVariables() { m_parts.UiLanguage().SaveCodePageAndMode(); }

// Narrowed to 16 bits, which holds 0 to 65535. Code page 65001 (UTF-8) fits; a number above the
// range would wrap, 65537 becoming 1.
quint16 TMainShellHosts::CodePageChoice() { return quint16(CodePages::chosenCodePage()); }

void TMainShellHosts::ApplySubtControls(const TSubtControlStates &states) {
  m_panel.StudyButton("Btn_dictation_comp_showEditor")->setEnabled(states.dictationEditorButton);
  // These two commands are hidden when they don't apply, while the buttons and the commands below
  // are disabled and stay in view.
  m_commands.Action("Act_File_SaveAsSrt")->setVisible(states.saveAsSrtVisible);
  m_commands.Action("ActRepIgnoreNoDlg")->setVisible(states.ignoreNoDlgVisible);
  for (QToolButton *button : {m_panel.NextSentenceButton(), m_panel.PreviousSentenceButton(),
                              m_panel.SentenceHeadButton()})
    button->setEnabled(states.sentenceButtons);
  // One flag drives both repeat modes, so they become available together.
  Enable("ActRepMdSent", states.sentenceRepeatModes);
  Enable("actRepMdAutoPause", states.sentenceRepeatModes);
  // These commands share one flag as well. A further command that follows it needs its name in
  // this list.
  for (const char *name :
       {"ActSubT_ShowHideSub", "actdict_profileArticle", "ActShowSrtEditor", "ActShowSrtViewer"})
    Enable(name, states.subtitleCommands);
}

void TMainShellHosts::ApplyHideButtons(const TSubtHideButtons &buttons) {
  m_parts.HideMainSubtitleButton()->setEnabled(buttons.main);
  m_parts.HideAux1SubtitleButton()->setEnabled(buttons.aux1);
  // This button is shown or hidden, whereas the other two stay in place and are only enabled or
  // disabled.
  m_parts.HideAux2SubtitleButton()->setVisible(buttons.aux2);
}

void TMainShellHosts::EnableSwapMainAux1(bool on) { Enable("actSubt_switch_MAux1", on); }

void TMainShellHosts::EnableGraphicSubtImport(bool on) { Enable("ActSubT_getIdxSub_axix", on); }

// A loaded main subtitle shows the grip panel with its sentence while windowed.
void TMainShellHosts::RebindSubtitleBar() {
  // The bar may not exist yet, so it is tested first. Rebinding comes before the grip is shown, so
  // the panel does not appear with the old sentence.
  if (m_layout.SubtitleBar()) m_layout.SubtitleBar()->RebindSubtitle();
  QWidget *grip = m_parts.Frame().SentenceGrip();
  // This only ever shows the grip. With no main subtitle, or at kScreenFull and above, its
  // visibility is left as it was, so hiding it is up to other code.
  if (grip && m_run.MainSubtitleLoaded() && MainScreenState < kScreenFull) grip->show();
}

bool TMainShellHosts::IsPlaying() { return m_run.MediaPlayer()->IsPlaying(); }

void TMainShellHosts::PauseByUser() { m_run.MediaPlayer()->PauseByUser(nullptr); }

void TMainShellHosts::ResumeWithRewind() { m_run.MediaPlayer()->ResumeWithRewind(nullptr); }

qint64 TMainShellHosts::GetDuration() { return m_run.MediaPlayer()->GetDuration(); }

quint8 TMainShellHosts::RepeatMode() { return m_run.MediaPlayer()->Repeat().RepeatMode; }

void TMainShellHosts::ApplyLangToForm(QWidget *form) { m_frame.ApplyLangToForm(form); }

void TMainShellHosts::ShowCaptionText(const QString &text) { m_parts.ShowStatusStep(text, true); }

QString TMainShellHosts::CurrentMediaFile() { return m_run.MediaPlayer()->Open().FileName; }

QString TMainShellHosts::CurrentProjectDir() { return m_run.MediaFileOptions()->GetPrjPath(); }

QString TMainShellHosts::UserName() { return DefaultSaveName; }

// The study-project window on its folder page; the media is the open one.
QString TMainShellHosts::AskProjectFolder(const QString &) {
  return ShowPrjFolderDlg(*m_run.MediaFileOptions());
}

// A name typed over the proposed learner's name is the learner's name from
// then on: the next note or dictation is proposed under it.
QString TMainShellHosts::AskFileName(const Request &request) {
  const QString path = AskNoteSaveName(request);
  // An empty path means there is no file to save, so nothing is learnt from it. A middle part
  // other than the learner's name means that some other text was proposed, and what was typed over
  // it must not become the learner's name.
  if (path.isEmpty() || request.middle != DefaultSaveName) return path;
  // Reads the name back from the dialog's edit field after the question is answered. This relies
  // on CreateNoteSaveDlg giving the same dialog that AskNoteSaveName used.
  const QString name = SafeNamePart(CreateNoteSaveDlg()->EdMyName->text());
  // The options window takes the name if it exists; otherwise the global is set directly. With
  // "Pupil" proposed and "Class5" typed and no options window, DefaultSaveName becomes "Class5",
  // and UserName returns that from then on.
  if (TFmOptions *options = m_run.OptionsWindow())
    options->KeepSaveName(name);
  else
    DefaultSaveName = name;
  return path;
}

// The note pane records its file in the project when it loads or saves it.
QString TMainShellHosts::NoteFile() { return m_run.MediaFileOptions()->Record.NoteFile; }

QString TMainShellHosts::CurrentLayoutAction() {
  return m_layout.PanelLayout()->CurrentLayoutName();
}

// The array has the form that SetPaneSizes takes, so sizes read here can be kept and handed back
// unchanged.
std::array<qint32, 6> TMainShellHosts::PaneSizes() { return m_layout.PanelLayout()->PaneSizes(); }

void TMainShellHosts::SetPaneSizes(const std::array<qint32, 6> &sizes) {
  m_layout.PanelLayout()->SetPaneSizes(sizes);
}

bool TMainShellHosts::ActionChecked(const QString &action) {
  const QAction *found = m_commands.Action(action);
  // An unknown name counts as unchecked, so the caller cannot tell a missing action from one that
  // is off.
  return found && found->isChecked();
}

void TMainShellHosts::SetActionChecked(const QString &action, bool checked) {
  // Sets the state without running the command; ExecuteAction is the one that runs it.
  if (QAction *found = m_commands.Action(action)) found->setChecked(checked);
}

void TMainShellHosts::ExecuteAction(const QString &action) {
  // trigger does nothing on a disabled action, and it flips a checkable one before the handler
  // runs. Outside an exclusive group, SetActionChecked with true followed by this call therefore
  // leaves the action unchecked.
  if (QAction *found = m_commands.Action(action)) found->trigger();
}

QString TMainShellHosts::ActionCaption(const QString &action) {
  const QAction *found = m_commands.Action(action);
  // The text is the action's own, including an & that marks a shortcut letter, as in "&Open".
  return found ? found->text() : QString();
}

bool TMainShellHosts::ActionVisible(const QString &action) {
  const QAction *found = m_commands.Action(action);
  return found && found->isVisible();
}

qint32 TMainShellHosts::BottomPanelHeight() {
  return m_layout.LayoutPanels()->panelBotmBase->height();
}

void TMainShellHosts::SetBottomPanelHeight(qint32 height) {
  SetControlHeight(m_layout.LayoutPanels()->panelBotmBase, height);
}

void TMainShellHosts::RunLayoutAction(const QString &action) {
  // The order matters: EnsureLayout checks the layout now in place, so it has to come after the
  // requested one has run.
  m_layout.PanelLayout()->RunLayoutAction(action);
  // A stored layout the mode does not offer gives way to the mode's own.
  m_parts.ProgTypes().EnsureLayout();
}

void TMainShellHosts::RefreshSlotWindows() { m_layout.PanelLayout()->RefreshSlotWindows(); }

void TMainShellHosts::WriteDebugLine(const QString &line) {
  // Without a debug log the line is dropped, so callers need not ask first.
  if (m_parts.DebugLog()) m_parts.DebugLog()->Log(line);
}

bool TMainShellHosts::AskYesNo(const QString &question) {
  // Yes is the default button. Any result other than kIdYes counts as no, including a box closed
  // without an answer.
  return QzMessageBoxEx(question, kMbYes | kMbNo, kDefYes) == kIdYes;
}

void TMainShellHosts::OpenDocument(const QString &file) {
  // fromLocalFile makes a proper file URL. Parsed as a plain URL, a path such as C:/docs/a.pdf
  // would have its drive letter taken for the scheme.
  QDesktopServices::openUrl(QUrl::fromLocalFile(file));
}

void TMainShellHosts::Tell(const QString &message) { QzMessageBox(message); }

// Checks the action and runs it the way its own trigger would; an action
// whose handler isn't built yet is only checked.
void TMainShellHosts::CheckAndRun(const char *action, bool on) {
  // The name must belong to an existing action, because the result is used without a test.
  QAction *found = m_commands.Action(QLatin1String(action));
  found->setChecked(on);
  // setChecked does not emit triggered, so it is emitted by hand, even when the state was already
  // right. Calling trigger instead would flip the state: with the action just set to true, the
  // handler would receive false.
  if (found->isEnabled()) emit found->triggered(on);
}

bool TMainShellHosts::Checked(const char *action) const {
  return m_commands.Action(QLatin1String(action))->isChecked();
}

void TMainShellHosts::Enable(const char *action, bool on) { m_commands.EnableCommand(action, on); }

void TMainShellHosts::StartReopenMedia() { m_frame.StartReopenMedia(); }

void TMainShellHosts::RunSentenceSplitGenerator() {
  // Does nothing when the action has not been made; a disabled one ignores the trigger as well.
  if (QAction *generator = m_commands.Action(QStringLiteral("ActWForm_generator")))
    generator->trigger();
}

void TMainShellHosts::ShowGeneratedWaveform() {
  // The waveform window, if registered, shows the new waveform before the other windows hear of
  // it. The notice after it goes out even when there is no waveform window.
  if (auto *waveform = m_run.StudyWindows().Find<IWaveformServices>())
    waveform->ShowGeneratedWaveform();
  m_run.StudyWindows().Send(&IStudyWindow::WaveformMade);
}

void TMainShellHosts::RefreshSubtitleViewer() {
  // With no viewer registered there is nothing to refresh.
  if (auto *viewer = m_run.StudyWindows().Find<ISubtitleViewerServices>())
    viewer->SubtitlesSwitched();
}
