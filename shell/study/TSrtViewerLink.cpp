/*
 * Holds the subtitle viewer window for the main window and carries requests both ways between
 * them. The window does not exist until the command or the layout leads to Show, which creates it,
 * hands its pane to the layout and then brings it up; before that, calls aimed at the viewer do
 * nothing or answer null or false. Questions from the viewer are passed on to the player, the
 * options window, the frame or the note window, with a neutral answer when the player, options or
 * note window is absent. Around a change of medium, ClearAndHide must come before LoadForMedia,
 * which reloads only a viewer marked by it.
 */
#include "shell/study/TSrtViewerLink.h"

#include "playback/player/Tmp_base.h"
#include "shell/layout/TpnlLayOut_H.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/INoteWindowServices.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyLayout.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/viewer/TFmSrtViewer.h"
#include "subtitle_views/viewer/TSrtViewerText.h"
#include "subtitles/TSrtViewer.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolButton>

TSrtViewerLink::TSrtViewerLink(IStudyRun &run, IStudyLayout &layout, IStudyCommands &commands,
                               IStudyControls &panel, IStudyFrame &frame)
    : m_run(run), m_layout(layout), m_commands(commands), m_panel(panel), m_frame(frame) {
  // Register calls back into Commands() and the command's rule before it returns, so the members
  // must be bound by now and m_run must already be able to answer MainSubtitleLoaded().
  m_run.StudyWindows().Register(*this);
}

// Leaving the registry comes before m_form is destroyed, so the command handlers, which capture
// this link, are disconnected while the link is whole.
TSrtViewerLink::~TSrtViewerLink() { m_run.StudyWindows().Unregister(*this); }

// The window, its options and the current subtitles, once.
void TSrtViewerLink::Create() {
  if (m_form) return;
  m_form = std::make_unique<TFmSrtViewer>(*this);
  m_frame.ApplyLangToForm(m_form.get());
  m_form->AfterSelfCreate();
  // m_form is already set here, so Look() answers this link and settings sent through it reach the
  // new window.
  if (m_run.OptionsWindow()) {
    m_run.OptionsWindow()->ApplyIndentSettings();
    m_run.OptionsWindow()->clBx_rhSrtVwrChange();
  }
  // Either handle may be null, when no subtitle of that kind is loaded.
  m_form->IniNewFile(MainSubtitle(), AuxSubtitle());
}

void TSrtViewerLink::ShowStep() {
  if (!m_form) return;
  // The form is shown only while it still holds its own content panel. Once the panel has another
  // parent, as when docked, showing the form would bring up a window without its content.
  if (m_form->ContentPanel()->parentWidget() == m_form.get()) {
    m_form->show();
    m_form->raise();
  }
  m_form->Fmshow_prepare_FmFilter();
}

IDockedPane *TSrtViewerLink::Pane() { return m_form.get(); }

void TSrtViewerLink::TakeUiLanguage() {
  if (m_form) m_form->TakeUiLanguage();
}

const TSrtHandle_base *TSrtViewerLink::MainSubtitle() {
  const TsrtH_Pool *subtitles = m_run.SubtitleHandles();
  // The file name decides: with an empty name the answer is null even if the pool would return a
  // handle.
  if (!subtitles || subtitles->GetMainFileName().isEmpty()) return nullptr;
  return subtitles->GetMainHandle();
}

const TSrtHandle_base *TSrtViewerLink::AuxSubtitle() {
  const TsrtH_Pool *subtitles = m_run.SubtitleHandles();
  if (!subtitles || subtitles->GetAux1FileName().isEmpty()) return nullptr;
  return subtitles->GetAux1Handle();
}

void TSrtViewerLink::StopFollowing() {
  if (m_form) m_form->SetSynchronize(false);
}

void TSrtViewerLink::ClearAndHide() {
  // The mark remembers that a window existed when the old medium was cleared. A viewer created
  // between this call and LoadForMedia has loaded its subtitles in Create and stays unmarked, so
  // LoadForMedia does not load them again.
  m_marked = m_form != nullptr;
  if (m_form) m_form->IniNewFile_ClearAndHide();
}

void TSrtViewerLink::LoadForMedia() {
  if (!m_form || !m_marked) return;
  m_marked = false;
  m_form->IniNewFile(MainSubtitle(), AuxSubtitle());
}

void TSrtViewerLink::ClearText() {
  if (m_form) m_form->Text().Clear();
}

bool TSrtViewerLink::ContentVisible() { return m_form && m_form->PanelVisible(); }

void TSrtViewerLink::SyncTo(qint32 t) {
  // A viewer that is not following the player keeps its place, and the time is dropped rather than
  // kept for later.
  if (!m_form || !m_form->Synchronized()) return;
  TSrtViewer *engine = m_form->Text().Engine();
  if (engine->Ready && !m_form->Text().Synthesizing()) engine->SyncToTime(t);
}

void TSrtViewerLink::HighlightTag(qint32 t) {
  if (m_form) m_form->HighLightTimeTag(t);
}

// --- what the viewer asks ---

void TSrtViewerLink::GotoTime(qint32 ms) {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->GotoTime(true, nullptr, ms);
}

void TSrtViewerLink::PauseByUser() {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->PauseByUser(nullptr);
}

void TSrtViewerLink::ResumeWithRewind() {
  if (m_run.MediaPlayer()) m_run.MediaPlayer()->ResumeWithRewind(nullptr);
}

qint32 TSrtViewerLink::PlayerPosition() {
  return m_run.MediaPlayer() ? m_run.MediaPlayer()->GetPosition() : 0;
}

bool TSrtViewerLink::PaneCaptionsShown() {
  const QAction *option = m_commands.Action(QStringLiteral("ActLoutO_opt_showFmCaption"));
  return option && option->isChecked();
}

bool TSrtViewerLink::MainMaximisedOrFullScreen() {
  // Either sign is enough: the checked screen button stands for maximised, the player's flag for
  // full screen.
  const bool maximised = m_panel.ScreenButton() && m_panel.ScreenButton()->isChecked();
  return maximised || (m_run.MediaPlayer() && m_run.MediaPlayer()->Screen().FullScreen);
}

void TSrtViewerLink::SetMainCaption(const QString &text) { m_frame.ShowStatusCaption(text); }

void TSrtViewerLink::ShowViewerFontOptions() {
  if (!m_run.OptionsWindow()) return;
  m_run.OptionsWindow()->SelectViewerFontPage();
  m_frame.actOptions1Execute();
}

// Takes the same path as the ActShowSrtViewer command.
void TSrtViewerLink::ToggleViewer() { Show(false); }

void TSrtViewerLink::ApplyLanguage(QWidget *form) { m_frame.ApplyLangToForm(form); }

TFontSpec TSrtViewerLink::TextFont() {
  return m_run.OptionsWindow() ? m_run.OptionsWindow()->ViewerFont(false) : TFontSpec{};
}

TFontSpec TSrtViewerLink::TagFont() {
  return m_run.OptionsWindow() ? m_run.OptionsWindow()->ViewerFont(true) : TFontSpec{};
}

qint32 TSrtViewerLink::NoteLinkAtOrBefore(qint32 ms) {
  INoteWindowServices *note = m_run.StudyWindows().Find<INoteWindowServices>();
  // Without a note window the answer is -1, since 0 would be a valid time.
  return note ? note->NoteLinkAtOrBefore(ms) : -1;
}

// --- the subtitle manager and the options window ---

void TSrtViewerLink::SubtitlesSwitched() {
  // While the content is hidden no switch is marked as pending. A true answer also proves that
  // m_form is set, so the calls below need no check.
  if (!ContentVisible()) return;
  m_form->SetSwitchPending();
  m_form->SwitchIfPending();
}

IOptionsViewerWindow *TSrtViewerLink::Look() { return m_form ? this : nullptr; }

void TSrtViewerLink::SetViewerFonts(const TFontSpec &text, const TFontSpec &timeTag) {
  if (m_form) m_form->SetFonts(text, timeTag);
}

void TSrtViewerLink::SetViewerBackground(quint32 color) {
  if (m_form) m_form->SetBackground(color);
}

// The first number, the tag spacing, is ignored.
void TSrtViewerLink::SetViewerIndents(int, int secondLineIndent) {
  if (m_form) m_form->SetIndent(secondLineIndent);
}

QList<TStudyCommand> TSrtViewerLink::Commands() {
  return {
      {"ActShowSrtViewer", [this] { Show(false); }, [this] { return m_run.MainSubtitleLoaded(); }}};
}

// The window is made on first use; the layout that asks for it places it itself.
void TSrtViewerLink::Show(bool fromLayout) {
  if (!m_run.StudyWindows().Registered(*this)) return;
  TpnlLayOut_H *layout = m_layout.PanelLayout();
  // Create must come first because Pane() is null until then. If ShowMember asks back through
  // LayoutAsksFor, Exists() is already true, so no second window is made.
  if (!Exists()) {
    Create();
    if (layout) layout->SetSubtitleViewer(Pane());
    if (layout && !fromLayout) layout->ShowMember(LayoutMember::SubtitleViewer);
  }
  ShowStep();
  if (layout) layout->RefreshSlotWindows();
}

void TSrtViewerLink::LayoutAsksFor(LayoutMember member) {
  if (member == LayoutMember::SubtitleViewer) Show(true);
}

// A new sentence: the viewer scrolls to the note of the play position.
void TSrtViewerLink::SentenceStarted(qint32, const TSentenceCursor &, bool subtitleLoaded) {
  // The sentence's own time is ignored and the player's current position is used.
  if (subtitleLoaded && ContentVisible()) SyncTo(m_run.MediaPlayer()->GetPosition());
}
