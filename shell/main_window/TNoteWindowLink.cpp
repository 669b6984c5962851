/*
 * Joins the note form and the main window in both directions. Calls from the main window are
 * passed on to TFmNote, or to its note or dictation pane, while questions about subtitle loading,
 * the project, the code page and captions are answered from the main window and global options.
 * The form belongs to this object, which registers itself as the note services when built and
 * withdraws when destroyed.
 */
#include "shell/main_window/TNoteWindowLink.h"

#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "shell/main_window/TFmSvPlayer_Main.h"
#include "shell/options/OptionGlobals.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLrcLinkNoting.h"

#include <QAction>
#include <QToolBar>

TNoteWindowLink::TNoteWindowLink(TFmSvPlayer_Main &main)
    : m_main(main), m_note(std::make_unique<TFmNote>(*this)) {
  m_main.ApplyLangToForm(m_note.get());
  // Registration comes last because from here on the main window may call in, and those calls need
  // a finished m_note.
  m_main.RegisterStudyWindow(static_cast<INoteWindowServices &>(*this));
}

TNoteWindowLink::~TNoteWindowLink() {
  // Runs before the members are destroyed, so the main window drops the services while the note
  // form still exists.
  m_main.UnregisterStudyWindow(static_cast<INoteWindowServices &>(*this));
}

IDockedPane *TNoteWindowLink::Pane() { return m_note.get(); }

void TNoteWindowLink::AfterAllFormsCreated() { m_note->afterallFmCreate(); }

void TNoteWindowLink::SetupSpellChecker() { m_note->SetupSpellChecker(); }

void TNoteWindowLink::SetLiveSpelling(bool on) { m_note->SetLiveSpelling(on); }

void TNoteWindowLink::ApplyLayout() { m_note->ApplyLayout(); }

// The caption option is read afresh on each call, so this has to be called again after the option
// changes.
void TNoteWindowLink::ShowCaptionBar() { m_note->ShowCaptionBar(PaneCaptionsShown()); }

void TNoteWindowLink::ApplyProgType(bool changed) { m_note->ApplyProgType(changed); }

void TNoteWindowLink::SetToolBarVisible(bool on) { m_note->CoolBar1->setVisible(on); }

bool TNoteWindowLink::Busy() { return m_note->Busy(); }

// A new subtitle set: the dictation pane follows whether it is a dictation.
void TNoteWindowLink::UpdateSubtNames() {
  m_note->UpdateSubtNames();
  m_note->DictationPane().UpdateReadOnly();
}

// The argument is ignored. The actions are refreshed after the load so that they reflect the new
// note.
void TNoteWindowLink::LoadNoteForMedia(bool) {
  m_note->LoadNoteForMedia();
  m_note->UpdateActions();
}

void TNoteWindowLink::SaveNoteIfModified() { m_note->SaveNoteIfModified(); }

bool TNoteWindowLink::QueryClose() { return m_note->FormCloseQuery(); }

void TNoteWindowLink::SwitchNote(const QString &path) { m_note->SwitchNote(path); }

void TNoteWindowLink::InsertNoteAtTime(int kind, qint32 t) {
  // A negative kind stands for the form's own current choice: -1 uses InsertKind(), while 2 is
  // passed on as 2.
  m_note->InsertNoteByKind(kind < 0 ? m_note->InsertKind() : kind, t);
}

// The active pane's editor takes the keys when the pane shows and can take them.
void TNoteWindowLink::FocusEditorIfDocked() {
  TRhNoteMgr *pane = m_note->ActivePane();
  // The view is reached through an interface, so the cast finds out whether it is a widget at all.
  // With no active pane or no widget the focus stays where it is.
  auto *editor = pane ? dynamic_cast<QWidget *>(pane->View()) : nullptr;
  if (editor && editor->isVisible() && editor->isEnabled()) editor->setFocus();
}

void TNoteWindowLink::SyncHighlight(qint32 t) { m_note->SyncHighlight(t); }

void TNoteWindowLink::SyncNotes(qint32 t) { m_note->SyncNotes(t); }

int TNoteWindowLink::BlockAtTime(qint32 t, qint32 &endMs) {
  TRxLinkNoting *engine = m_note->NotePane().Engine();
  engine->EnsureIndexed();
  const int block = engine->BlockAtTime(t, &endMs);
  // Turns the engine's index from 0, negative for none, into a number from 1 with 0 for none: -1
  // gives 0, 0 gives 1 and 4 gives 5. The engine receives the address of endMs to report the end.
  return block < 0 ? 0 : block + 1;
}

bool TNoteWindowLink::HasCommandBetween(qint32 a, qint32 b) {
  return m_note->NotePane().Engine()->HasCommandBetween(a, b);
}

void TNoteWindowLink::SkipTo(qint32 ms) { m_note->SkipTo(ms); }

void TNoteWindowLink::SaveDictation() { m_note->DictationPane().SaveFile(); }

void TNoteWindowLink::SaveDictationAs() { m_note->DictationPane().SaveFileAs(); }

void TNoteWindowLink::ExportDictationTimeMarks() {
  m_note->DictationPane().ExportTimeMarks(QString());
}

int TNoteWindowLink::LinkCount() { return m_note->DictationPane().LinkCount(); }

int TNoteWindowLink::CurLinkIndex() { return m_note->DictationPane().CurLinkIndex(); }

// `play` chooses which of the pane's two calls is made; false takes the one that moves the caret.
// GotoPrevLink() is split the same way.
void TNoteWindowLink::GotoNextLink(bool play) {
  if (play)
    m_note->DictationPane().GotoNextLink();
  else
    m_note->DictationPane().CaretToNextLink();
}

void TNoteWindowLink::GotoPrevLink(bool play) {
  if (play)
    m_note->DictationPane().GotoPrevLink();
  else
    m_note->DictationPane().CaretToPrevLink();
}

void TNoteWindowLink::GotoCurLink() { m_note->DictationPane().GotoCurLink(); }

void TNoteWindowLink::SyncToMediaPos() { m_note->DictationPane().SyncToMediaPos(); }

void TNoteWindowLink::ReformatAllTags() { m_note->DictationPane().LrcEngine()->ReformatAllTags(); }

QString TNoteWindowLink::MarkedBlockText() {
  // Asks the note pane's engine, whereas the link methods above work on the dictation pane.
  return m_note->NotePane().Engine()->GetMarkedBlockText();
}

QAction *TNoteWindowLink::NoteAction(const char *name) {
  return m_note->Action(QString::fromLatin1(name));
}

// The place of a name in kMarks is the kind handed to the form, so the order matters:
// "ActTherskipoff" runs kind 1. The comparison respects case, and an unknown name does nothing.
// The loop bound has to match the number of names.
void TNoteWindowLink::RunTeacherMark(const char *senderName) {
  static const char *const kMarks[] = {"ActTherSkipon", "ActTherskipoff", "ActTherSkipStop",
                                       "ActTherpause", "ActTherAutopause"};
  for (int kind = 0; kind < 5; ++kind)
    if (qstrcmp(senderName, kMarks[kind]) == 0) m_note->RunTeacherMark(kind);
}

void TNoteWindowLink::ShowInFullScreen() {
  // The form is passed as its own dock parent; TNotePaneStandIn::Dock() shows the same use, where
  // it returns the content to the pane's own window. This comes before show() so that the form
  // appears with its content.
  m_note->Dock(m_note.get());
  m_note->show();
  m_note->SetStayOnTop(true);
}

bool TNoteWindowLink::SubtitleLoading() { return m_main.SubtitleFilesOpening(); }

// The main window keeps ownership; the caller only borrows the pointer.
TMFOptsHandle_base *TNoteWindowLink::Project() { return m_main.FMFOpts.get(); }

quint16 TNoteWindowLink::CodePageOption() { return quint16(SubtitleCodePage); }

void TNoteWindowLink::DictationChanged() {
  // The dictation pane is named as the source of the change. Without a subtitle manager nothing is
  // reported.
  if (m_main.SubManager) m_main.SubManager->OnSubtChanged(&m_note->DictationPane(), 10, -1, -1);
}

void TNoteWindowLink::SetDictationSaveEnabled(bool on) {
  m_main.EnableCommand("Act_dictation_Save", on);
}

bool TNoteWindowLink::PaneCaptionsShown() {
  const QAction *action = m_main.Action(QStringLiteral("ActLoutO_opt_showFmCaption"));
  // A missing action counts as captions off.
  return action && action->isChecked();
}
