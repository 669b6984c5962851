/*
 * Sits between the subtitle editor window and the rest of the program and passes calls both ways.
 * Requests for the editor are forwarded once the window exists; what the editor asks is answered
 * from the player, the commands, the subtitle bar and the other study windows. Show is the central
 * path: on first use Create builds the window and hands this object to the subtitle manager, then
 * the layout gets the pane, and last the hot keys are registered again. Registration runs from
 * constructor to destructor, so the link can be found before it has a window.
 */
#include "shell/study/TSrtEditorLink.h"

#include "foundation/ProgType.h"
#include "foundation/QzMessageBox.h"
#include "foundation/TMediaFileOptions.h"
#include "notes/TRhNoteMgr.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/TFmSrtBar.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/ISubtitleToolServices.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubIOMgr.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/editor/TFmSrtEditor.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/timing/TFmSrtTimeAdject.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>

TSrtEditorLink::TSrtEditorLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                               IStudyControls &panel, IStudyFrame &frame)
    : m_run(run), m_layout(layout), m_commands(commands), m_panel(panel), m_frame(frame) {
  // Registered without a window yet, which is why the methods below test m_form first. Show
  // refuses to work for a link that isn't registered.
  m_run.StudyWindows().Register(*this);
}

TSrtEditorLink::~TSrtEditorLink() {
  // The destructor's body runs before m_form is destroyed, so the layout lets go of the pane while
  // it still exists.
  if (m_form && m_layout.PanelLayout()) m_layout.PanelLayout()->SetSubtitleEditor(nullptr);
  // The manager's editor is cleared only if it is this one; an editor set by someone else stays.
  if (m_run.Subtitles() && m_run.Subtitles()->Editor() == this)
    m_run.Subtitles()->SetEditor(nullptr);
  m_run.StudyWindows().Unregister(*this);
}

// The window, its settings, mode and the current subtitles, once.
void TSrtEditorLink::Create() {
  // A second call changes nothing, so the window keeps its mode and any line being typed.
  if (m_form) return;
  // m_form is set only after the window's constructor returns. If that constructor calls back into
  // this host, Exists() still answers false.
  m_form = std::make_unique<TFmSrtEditor>(*this);
  m_form->ApplyLanguage();
  if (m_run.Subtitles()) m_run.Subtitles()->SetEditor(this);
  ResetView();
  // Comes after ResetView, so that filling the editor with the current subtitles doesn't leave the
  // line marked as changed by the user.
  m_form->SetLineEditorModified(false);
  m_form->ApplyMode(CurrentProgType);
  m_form->ShowTipsAtStart();
}

void TSrtEditorLink::Refresh() {
  if (m_form) ShowStep();
}

// The window shows only with its content in it: a layout without the editor
// leaves the content hidden in the window, which would show an empty frame.
void TSrtEditorLink::ShowStep() {
  if (!m_form) return;
  const QWidget *content = m_form->ContentPanel();
  // The parent test tells whether the content still sits in its own window. isHidden is used
  // because it reports only the content's own hiding; isVisible would be false until the window is
  // shown, and the window would then never open.
  if (content->parentWidget() == m_form.get() && !content->isHidden()) {
    m_form->show();
    m_form->raise();
  }
}

IDockedPane *TSrtEditorLink::Pane() { return m_form.get(); }

QWidget *TSrtEditorLink::MainPanel() { return m_form ? m_form->ContentPanel() : nullptr; }

QAction *TSrtEditorLink::EditorAction(const char *name) {
  return m_form ? m_form->EditorAction(QLatin1String(name)) : nullptr;
}

// The typed line goes into the subtitle, which the main window then saves.
void TSrtEditorLink::SaveUnattended() {
  if (m_form) m_form->ApplyPendingLine();
}

bool TSrtEditorLink::ConfirmApplyFocusedLine() {
  // With no window there is no typed line to settle, so the answer is true and the caller may go
  // on.
  return !m_form || m_form->ConfirmApplyFocusedLine(-1);
}

void TSrtEditorLink::ClickAutoPauseButton() {
  if (m_form) m_form->ClickAutoPauseButton();
}

void TSrtEditorLink::StartRowAdjRepeat() {
  if (m_form) m_form->StartRowAdjRepeat();
}

void TSrtEditorLink::ToggleMultiRowMinus() {
  if (m_form) m_form->ToggleMultiRowMinus();
}

void TSrtEditorLink::ResetView() {
  if (!m_form) return;
  const TsrtH_Pool *subtitles = m_run.SubtitleHandles();
  // The main file name decides for all three. With an empty main name, three nulls go to the
  // editor even if an auxiliary name is set; with main and second auxiliary names but no first,
  // the editor gets main, null, aux2.
  const bool loaded = subtitles && !subtitles->GetMainFileName().isEmpty();
  TSrtHandle_base *main = loaded ? subtitles->GetMainHandle() : nullptr;
  TSrtHandle_base *aux1 =
      loaded && !subtitles->GetAux1FileName().isEmpty() ? subtitles->GetAux1Handle() : nullptr;
  TSrtHandle_base *aux2 =
      loaded && !subtitles->GetAux2FileName().isEmpty() ? subtitles->GetAux2Handle() : nullptr;
  m_form->ResetView(main, aux1, aux2);
}

void TSrtEditorLink::ClearLineEditor() {
  if (m_form) m_form->ClearLineEditor();
}

void TSrtEditorLink::SaveSettings() {
  if (!m_form) return;
  // The window is told of the closing before its settings are saved, and nothing in this class
  // takes that back, so this call belongs at the program's end.
  m_form->SetProgramClosing();
  m_form->SaveSettings();
}

// The argument is ignored: the mode comes from CurrentProgType. The pending flag is cleared only
// when a window took the mode; without one it stays set.
void TSrtEditorLink::ApplyMode(bool) {
  if (!m_form) return;
  m_form->ApplyMode(CurrentProgType);
  ProgTypeDefaultsPending.SubtitleEditor = false;
}

void TSrtEditorLink::UpdateToolbarCaptions() {
  if (m_form) m_form->ApplyLanguage();
}

bool TSrtEditorLink::ContentVisible() { return m_form && m_form->ContentPanel()->isVisible(); }

void TSrtEditorLink::SelectPlayingRow(int row) {
  if (m_form) m_form->SetPlayingLine(row);
}

void TSrtEditorLink::SetAutoPauseDown(bool down) {
  if (m_form) m_form->SetAutoPauseDown(down);
}

// --- what the editor asks ---

qint32 TSrtEditorLink::PlayerPosition() {
  return m_run.MediaPlayer() ? qint32(m_run.MediaPlayer()->GetPosition()) : 0;
}

qint32 TSrtEditorLink::MediaLength() {
  return m_run.MediaPlayer() ? qint32(m_run.MediaPlayer()->GetDuration()) : 0;
}

void TSrtEditorLink::GotoTime(qint32 ms) {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->GotoTime(true, nullptr, ms);
}

void TSrtEditorLink::SetPlayFromTime(qint32 ms) {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->SetPlayFrom(ms);
}

int TSrtEditorLink::RepeatMode() {
  return m_run.MediaPlayer() ? m_run.MediaPlayer()->Repeat().RepeatMode : 0;
}

void TSrtEditorLink::SentenceRepeatNext() {
  if (m_layout.SubtitleBar()) m_layout.SubtitleBar()->btnDlgNextClick(nullptr);
}

void TSrtEditorLink::PauseByUser() {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->PauseByUser(nullptr);
}

bool TSrtEditorLink::CompareSourceReady() {
  // Looked up afresh on each call and not kept, because the registry may hold no such window; that
  // case counts as not ready.
  auto *tools = m_run.StudyWindows().Find<ISubtitleToolServices>();
  return tools && tools->CompareSourceReady();
}

int TSrtEditorLink::CompareSourceKind() {
  return m_run.MediaFileOptions() ? m_run.MediaFileOptions()->Record.CompareSourceKind : 0;
}

QString TSrtEditorLink::CompareSourcePath() {
  return m_run.MediaFileOptions() ? m_run.MediaFileOptions()->Record.CompareFile : QString();
}

QString TSrtEditorLink::NoteMarkedBlock() {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  return note ? note->MarkedBlockText() : QString();
}

void TSrtEditorLink::ShowCompareSummary(const QString &text) {
  if (!m_layout.SubtitleBar()) return;
  m_layout.SubtitleBar()->SetBarText(text);
  // Remembered only once the bar has been given the text, so LanguageChanged can tell whether the
  // bar still shows it. The height is fitted last, when the new text is in place.
  m_shownSummary = text;
  m_layout.FitSubtitleBarHeight();
}

void TSrtEditorLink::LanguageChanged() {
  UpdateToolbarCaptions();
  const TFmSrtBar *bar = m_layout.SubtitleBar();
  // The summary is rebuilt only if the bar shows exactly the text last put there, so a newer text
  // from elsewhere isn't overwritten. The empty test matters: an empty bar would otherwise match
  // an empty m_shownSummary and get a summary nobody asked for.
  if (!m_form || !bar || m_shownSummary.isEmpty() || bar->ShownText() != m_shownSummary) return;
  ShowCompareSummary(m_form->Session().Compare().GetSummaryText());
}

bool TSrtEditorLink::LrcRtfSubtitleActive() { return ::IsLrcRtfSubtitleActive(); }

bool TSrtEditorLink::checked(const char *name) {
  // An unknown name counts as unchecked, so a confirmation whose action is missing reads as
  // switched off.
  const QAction *action = m_commands.Action(QLatin1String(name));
  return action && action->isChecked();
}

bool TSrtEditorLink::DeleteConfirm() { return checked("actSubTEdit_DeleteConfirm"); }

bool TSrtEditorLink::MergeConfirm() { return checked("actSubTEdit_MergeConfirm"); }

ISrtEditorHost::Answer TSrtEditorLink::AskYesNoCancel(const QString &question) {
  const int answer = QzMessageBoxEx(question, kMbYes | kMbNo | kMbCancel, kDefCancel);
  // Whatever is neither yes nor no becomes Cancel, so an unexpected result never counts as
  // consent.
  return answer == kIdYes ? Answer::Yes : answer == kIdNo ? Answer::No : Answer::Cancel;
}

bool TSrtEditorLink::AskYesCancel(const QString &question) {
  return QzMessageBoxEx(question, kMbYes | kMbCancel, kDefCancel) == kIdYes;
}

QAction *TSrtEditorLink::MainAction(const char *name) {
  // The main commands win over an action of the same name in the subtitle bar. findChild matches
  // the object name and searches nested children too.
  if (QAction *action = m_commands.Action(QLatin1String(name))) return action;
  if (m_layout.SubtitleBar())
    return m_layout.SubtitleBar()->findChild<QAction *>(QLatin1String(name));
  return nullptr;
}

bool TSrtEditorLink::PlayerPaused() {
  return m_run.MediaPlayer() && m_run.MediaPlayer()->IsPaused();
}

void TSrtEditorLink::TogglePause() {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->TogglePause(nullptr);
}

void TSrtEditorLink::PlayByUser() {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->PlayByUser(nullptr);
}

bool TSrtEditorLink::PlayerReady() {
  return m_run.MediaPlayer() && m_run.MediaPlayer()->Open().Ready();
}

// The main window's own repeat-mode action runs, as its menu would.
void TSrtEditorLink::SetAutoPauseMode(bool on) {
  QAction *mode =
      m_commands.Action(on ? QStringLiteral("actRepMdAutoPause") : QStringLiteral("ActRepMdNone"));
  if (!mode || !mode->isEnabled()) return;
  // The mode is already running, so it isn't triggered again. Switching off has no such test.
  if (on && RepeatMode() == kRepeatPauseAtEnd) return;
  mode->trigger();
  // Triggering a checkable action can flip its check, so one that was already checked may come out
  // unchecked. setChecked puts it back without sending the triggered signal, so the command
  // doesn't run twice.
  if (!mode->isChecked()) mode->setChecked(true);
}

void TSrtEditorLink::SaveSubtitle(bool askName) {
  if (TSrtHandle_base *main = MainHandleOf(m_run.SubtitleHandles()))
    TSubIOMgr::SaveHandle(main, askName);
}

void TSrtEditorLink::ApplyLanguage(QWidget *form) { m_frame.ApplyLangToForm(form); }

int TSrtEditorLink::ProgramType() { return CurrentProgType; }

bool TSrtEditorLink::PaneCaptionsShown() { return checked("ActLoutO_opt_showFmCaption"); }

bool TSrtEditorLink::MainMaximisedOrFullScreen() {
  const bool maximised = m_panel.ScreenButton() && m_panel.ScreenButton()->isChecked();
  return maximised || (m_run.MediaPlayer() && m_run.MediaPlayer()->Screen().FullScreen);
}

void TSrtEditorLink::SetMainCaption(const QString &text) { m_frame.ShowStatusCaption(text); }

// The setting isn't counted: after two locks, a single unlock turns painting on again. Each lock
// needs its unlock, or the main window stops repainting.
void TSrtEditorLink::LockMainUpdates(bool locked) { m_frame.Window()->setUpdatesEnabled(!locked); }

void TSrtEditorLink::ReapplySpellLive() {
  const QAction *spell = m_commands.Action(QStringLiteral("ActSpellLive"));
  auto *note = m_run.StudyWindows().Find<INoteWindowServices>();
  // Hands the action's present check to the note window without triggering the action, so the
  // user's choice stays as it was.
  if (spell && spell->isEnabled() && note) note->SetLiveSpelling(spell->isChecked());
}

void TSrtEditorLink::RebuildSubtitleMenus() { m_commands.ReOpenAdd_srt(); }

void TSrtEditorLink::ToggleEditor() { Show(false); }

void TSrtEditorLink::EditorClosed() {
  if (QAction *show = m_commands.Action(QStringLiteral("ActShowSrtEditor"))) {
    // setChecked sends no triggered signal. The window object is kept, so Exists() stays true and
    // the next Show takes its short branch.
    show->setChecked(false);
    show->setProperty("imageIndex", 64);
  }
}

// --- the subtitle manager's editor ---

bool TSrtEditorLink::IsEditor(const QObject *source) {
  // Both the window and its session count as the editor, since either can be the source of a
  // change. A null source never matches.
  return m_form && source && (source == m_form.get() || source == &m_form->Session());
}

bool TSrtEditorLink::IsTimeDialog(const QObject *source) {
  return dynamic_cast<const TFmSrtTimeAdject *>(source) != nullptr;
}

void TSrtEditorLink::ResetGrid() {
  // Empties only the line editor. Reload is the call that hands the subtitle handles over again.
  if (m_form) m_form->ClearLineEditor();
}

void TSrtEditorLink::Reload() { ResetView(); }

void TSrtEditorLink::RefreshRow() {
  if (m_form) m_form->RefreshRow();
}

void TSrtEditorLink::RefreshAfterInsert() {
  if (m_form) m_form->RefreshAfterInsert();
}

void TSrtEditorLink::FollowCurrentRow() {
  if (m_form) m_form->FollowCurrentRow();
}

void TSrtEditorLink::FocusRow(int row) {
  if (m_form) m_form->FocusRow(row);
}

bool TSrtEditorLink::PanelVisible() { return ContentVisible(); }

int TSrtEditorLink::GridRowCount() { return m_form ? m_form->Session().Grid().rowCount() : 0; }

void TSrtEditorLink::ConfirmApplyFocusedLine(int answer) {
  if (m_form) m_form->ConfirmApplyFocusedLine(answer);
}

QList<TStudyCommand> TSrtEditorLink::Commands() {
  // Both functions capture this object, so the list must not be used after the link is destroyed.
  return {
      {"ActShowSrtEditor", [this] { Show(false); }, [this] { return m_run.MainSubtitleLoaded(); }}};
}

// The show command stays out of the menus (its hot key shows the editor); its
// image follows the check kept from the last run.
void TSrtEditorLink::FormsCreated() {
  // The command's action must have been made by now, as it is used without a test.
  QAction *action = m_commands.Action(QStringLiteral("ActShowSrtEditor"));
  action->setVisible(false);
  action->setProperty("imageIndex", action->isChecked() ? kImageShown : kImageHidden);
}

// The window is made on first show; the layout that asks for it places it itself.
void TSrtEditorLink::Show(bool fromLayout) {
  if (!m_run.StudyWindows().Registered(*this)) return;
  TpnlLayOut_H *layout = m_layout.PanelLayout();
  if (Exists()) {
    Refresh();
    QCoreApplication::processEvents();
  } else {
    Create();
    // Pending events run here and may lead back into Show. Create has already set m_form, so a
    // nested call takes the first branch and can't build a second window.
    QCoreApplication::processEvents();
    // The layout needs the pane before it is told to show that member. When the layout itself
    // asked, ShowMember is left out so that the request doesn't run back into it.
    if (layout) layout->SetSubtitleEditor(Pane());
    if (layout && !fromLayout) layout->ShowMember(LayoutMember::SubtitleEditor);
    // Comes after the layout's turn, because only then does the content's parent tell whether it
    // was docked or stayed in its own window.
    ShowStep();
    QCoreApplication::processEvents();
    m_commands.ReregisterHotkeys();  // the editor's keys register now that its panel exists
  }
  QAction *action = m_commands.Action(QStringLiteral("ActShowSrtEditor"));
  action->setChecked(true);
  action->setProperty("imageIndex", action->isChecked() ? kImageShown : kImageHidden);
  if (layout && !fromLayout) layout->RefreshSlotWindows();
  const TSrtHandle_base *main = MainHandleOf(m_run.SubtitleHandles());
  // The window exists by this point on either branch, so the button ends up enabled even without a
  // main subtitle: with a FormatCode of 2 the first part is false, but Exists() is true.
  m_panel.StudyButton("Btn_dictation_comp_showEditor")
      ->setEnabled((main && main->FormatCode == 1) || Exists());
}

void TSrtEditorLink::LayoutAsksFor(LayoutMember member) {
  // Requests for other members are ignored. Passing true keeps Show from calling ShowMember and
  // RefreshSlotWindows while the layout is still at work.
  if (member == LayoutMember::SubtitleEditor) Show(true);
}
