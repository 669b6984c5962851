/*
 * Owns the note window and stands between it and the rest of the program. Calls from the main
 * window, the subtitle manager and the options window are passed to the window itself, its note
 * pane or its dictation pane, often down to the pane's editor or link engine. The note window gets
 * this object as its host and asks it for the project, the main actions and the options. The
 * constructor makes the window and registers the link; fonts and colours follow in
 * AfterAllFormsCreated, once the options window exists.
 */
#include "shell/study/TNoteWindowLink.h"

#include "foundation/QzMessageBox.h"
#include "foundation/RichEditFiles.h"
#include "notes/TFmNote.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "notes/TRhNoteMgr.h"
#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RichEditView.h"
#include "platform/widgets/TCoolBar.h"
#include "platform/win/CodePages.h"
#include "playback/player/Tmp_base.h"
#include "shell/options/TFmOptions.h"
#include "shell/study/IStudyCommands.h"
#include "shell/study/IStudyControls.h"
#include "shell/study/IStudyFrame.h"
#include "shell/study/IStudyRun.h"
#include "shell/study/StudyProjectKinds.h"
#include "shell/study/TStudyWindowRegistry.h"
#include "shell/subtitle_manager/TSubManager.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

TNoteWindowLink::TNoteWindowLink(IStudyRun &run, IStudyCommands &commands, IStudyControls &panel,
                                 IStudyFrame &frame)
    : m_run(run),
      m_commands(commands),
      m_panel(panel),
      m_frame(frame),
      m_note(std::make_unique<TFmNote>(*this)) {
  m_frame.ApplyLangToForm(m_note.get());
  // Note > Note tool bars shows and hides the note window's tool bars.
  if (QMenu *toolBars = m_commands.Menu(QStringLiteral("muNoteToolBars_Base")))
    toolBars->addActions(m_note->ToolBarActions());
  m_run.StudyWindows().Register(*this);
  // The sentence's note at the play position, placed at the cursor.
  m_noteHere = QObject::connect(m_panel.StudyButton("btnNote2"), &QToolButton::clicked, [this] {
    // Connected without a receiver object, so the handle is kept and the destructor disconnects
    // it. The click acts only while the link is registered.
    if (m_run.StudyWindows().Registered(*this)) InsertNoteAtTime(kNoteAtCursor, kAtPlayer);
  });
  if (m_run.Subtitles()) m_run.Subtitles()->SetNote(this);
}

TNoteWindowLink::~TNoteWindowLink() {
  // The pointers held by the options window and the subtitle manager are cleared first. The note
  // window is a member and is freed after this body, so neither can call into it once it is gone.
  if (m_run.OptionsWindow()) m_run.OptionsWindow()->SetNoteWindow(nullptr);
  if (m_run.Subtitles()) m_run.Subtitles()->SetNote(nullptr);
  QObject::disconnect(m_noteHere);
  m_run.StudyWindows().Unregister(*this);
}

IDockedPane *TNoteWindowLink::Pane() { return m_note.get(); }

// The options window exists now: the panes take its note samples and indents.
void TNoteWindowLink::AfterAllFormsCreated() {
  if (TFmOptions *options = m_run.OptionsWindow()) {
    options->SetNoteWindow(this);
    SetNoteFont(options->NoteFont(false));
    SetNoteTagFont(options->NoteFont(true));
    // Tag fonts are stored for both styles, line (false) and paragraph (true), so a later change
    // of style finds its font ready. The text font has one place only and is taken for the style
    // now in use.
    SetDictationTagFont(false, options->DictationFont(false, true));
    SetDictationTagFont(true, options->DictationFont(true, true));
    SetDictationFont(options->DictationFont(DictationParagraphMode(), false));
    SetNoteBackground(options->NoteBackground());
    options->ApplyIndentSettings();
  }
  // Runs with or without an options window, after the fonts and indents are in place.
  m_note->afterallFmCreate();
}

void TNoteWindowLink::SetupSpellChecker() { m_note->SetupSpellChecker(); }

void TNoteWindowLink::SetLiveSpelling(bool on) { m_note->SetLiveSpelling(on); }

void TNoteWindowLink::SpellCheck(QWidget *control) { m_note->SpellCheck(control); }

void TNoteWindowLink::ShowSpellSettings() { m_note->ShowSpellSettings(); }

void TNoteWindowLink::ApplyLayout() { m_note->ApplyLayout(); }

void TNoteWindowLink::ShowCaptionBar() { m_note->ShowCaptionBar(PaneCaptionsShown()); }

void TNoteWindowLink::ApplyProgType(bool changed) { m_note->ApplyProgType(changed); }

void TNoteWindowLink::SetToolBarVisible(bool on) { m_note->CoolBar1->setVisible(on); }

bool TNoteWindowLink::Busy() { return m_note->Busy(); }

// A new subtitle set: the dictation pane follows whether it is a dictation.
void TNoteWindowLink::UpdateSubtNames() {
  m_note->UpdateSubtNames();
  // Comes after the names are updated, so the pane judges the new subtitle set and not the last
  // one.
  m_note->DictationPane().UpdateReadOnly();
}

// A note that can't be read is reported; the open goes on with an empty pane.
void TNoteWindowLink::LoadNoteForMedia(bool) {
  // Filled by the load with the name of the file, which the message shows if the load fails.
  QString file;
  if (!m_note->LoadNoteForMedia(&file))
    QzMessageBox(QStringLiteral(" This note file may be broken! \r\n") + file);
  // Runs after a failed load too, so the actions match the pane as it now is.
  m_note->UpdateActions();
}

void TNoteWindowLink::SaveNoteIfModified() { m_note->SaveNoteIfModified(); }

void TNoteWindowLink::ClearPanes() { m_note->ClearPanes(); }

bool TNoteWindowLink::QueryClose() { return m_note->FormCloseQuery(); }

void TNoteWindowLink::SaveUnattended() {
  // The answer can stop nothing here, so a refusal is only logged; QueryClose hands the same
  // answer back to its caller.
  if (!m_note->FormCloseQuery()) qWarning().noquote() << "closing: the note was not saved";
}

void TNoteWindowLink::SwitchNote(const QString &path) { m_note->SwitchNote(path); }

void TNoteWindowLink::InsertNoteAtTime(int kind, qint32 t) {
  // A negative kind means the one now chosen in the note window: -1 becomes InsertKind(), while 0
  // and above are used as given.
  m_note->InsertNoteByKind(kind < 0 ? m_note->InsertKind() : kind, t);
}

// The active pane's editor takes the keys when the pane shows and can take them.
// Only while the note is where the learner works: the main window maximised,
// or the note window shown over full screen; and only when the keys were with
// the main window.
void TNoteWindowLink::FocusEditorIfDocked() {
  const bool fullScreen = m_run.MediaPlayer() && m_run.MediaPlayer()->Screen().FullScreen;
  const bool maximised = m_panel.ScreenButton() && m_panel.ScreenButton()->isChecked();
  // Full screen is judged by the note window being visible, the normal screen by the panel's
  // screen button being down; a missing button counts as not maximised.
  if (fullScreen ? !m_note->isVisible() : !maximised) return;
  const QWidget *active = QApplication::activeWindow();
  // activeWindow() is null when no window of the program is active. That case goes on, and only
  // another active window of the program, such as a dialog, stops the change of focus.
  if (active && active != m_frame.Window()) return;
  TRhNoteMgr *pane = m_note->ActivePane();
  // The view is reached through its own interface, so a cast is needed to get at the widget; no
  // pane or no widget leaves the focus where it is.
  auto *editor = pane ? dynamic_cast<QWidget *>(pane->View()) : nullptr;
  if (editor && editor->isVisible() && editor->isEnabled() && editor->window()->isEnabled())
    editor->setFocus();
}

void TNoteWindowLink::FocusDictation() {
  auto *editor = dynamic_cast<QWidget *>(m_note->DictationPane().View());
  if (editor && editor->isVisible() && editor->isEnabled()) editor->setFocus();
}

void TNoteWindowLink::SyncHighlight(qint32 t) { m_note->SyncHighlight(t); }

void TNoteWindowLink::SyncNotes(qint32 t) { m_note->SyncNotes(t); }

int TNoteWindowLink::BlockAtTime(qint32 t, qint32 &endMs) {
  TRxLinkNoting *engine = m_note->NotePane().Engine();
  engine->EnsureIndexed();
  const int block = engine->BlockAtTime(t, &endMs);
  // The engine counts blocks from 0 and gives a negative number for none. Callers get 0 for none
  // and otherwise a number from 1, so block 0 becomes 1 and block 4 becomes 5. The end time comes
  // from the engine through endMs.
  return block < 0 ? 0 : block + 1;
}

bool TNoteWindowLink::HasCommandBetween(qint32 a, qint32 b) {
  return m_note->NotePane().Engine()->HasCommandBetween(a, b);
}

void TNoteWindowLink::SkipTo(qint32 ms) { m_note->SkipTo(ms); }

qint32 TNoteWindowLink::NoteLinkAtOrBefore(qint32 ms) {
  TRxLinkNoting *engine = m_note->NotePane().Engine();
  // Without an engine the answer is -1. The index is brought up to date before the search, since
  // the lookup works on the indexed links.
  if (!engine) return -1;
  engine->EnsureIndexed();
  return engine->NeighbourLinkTime(ms, 0);
}

void TNoteWindowLink::SetMarkedBlockText(const QString &text) {
  // The engine's paste takes a document, so the plain text is first put into a temporary one.
  RichDocument pasted;
  pasted.replaceSelection(text);
  m_note->NotePane().Engine()->PasteAsMarkedBlock(pasted);
}

void TNoteWindowLink::InsertAtNoteStart(const RichDocument &text) {
  TTntRichEdit_Rx *editor = m_note->NotePane().Editor();
  // The empty selection at 0 puts the insertion point before the first character, and nothing of
  // the old note is selected when the text is copied in.
  editor->setSelection(0, 0);
  CopyRichEditSelection(text, *editor);
  auto *view = dynamic_cast<QWidget *>(m_note->NotePane().View());
  if (view && view->isVisible() && view->isEnabled()) view->setFocus();
}

void TNoteWindowLink::SaveDictation() { m_note->DictationPane().SaveFile(); }

void TNoteWindowLink::SaveDictationAs() { m_note->DictationPane().SaveFileAs(); }

void TNoteWindowLink::ExportDictationTimeMarks() {
  m_note->DictationPane().ExportTimeMarks(QString());
}

int TNoteWindowLink::LinkCount() { return m_note->DictationPane().LinkCount(); }

int TNoteWindowLink::CurLinkIndex() { return m_note->DictationPane().CurLinkIndex(); }

void TNoteWindowLink::GotoNextLink(bool play) {
  // With play the pane goes to the link; without it only the caret moves. GotoPrevLink makes the
  // same choice.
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
  return m_note->NotePane().Engine()->GetMarkedBlockText();
}

TDocCompareLook TNoteWindowLink::DictationLook() {
  TDocCompareLook look;
  // When the view is no widget, the font and background keep the defaults of the look; the
  // paragraph style is filled in either way.
  if (auto *view = dynamic_cast<QWidget *>(m_note->DictationPane().View())) {
    look.Font = view->font();
    look.Background = view->palette().color(QPalette::Base);
  }
  look.ParagraphStyle = DictationParagraphMode();
  return look;
}

QAction *TNoteWindowLink::NoteAction(const char *name) {
  return m_note->Action(QString::fromLatin1(name));
}

void TNoteWindowLink::RunTeacherMark(const char *senderName) {
  // The position in this table is the number passed to the note window, so the order must not
  // change: ActTherpause is 3. The comparison is case-sensitive, and a null or unknown name runs
  // nothing.
  static const char *const kMarks[] = {"ActTherSkipon", "ActTherskipoff", "ActTherSkipStop",
                                       "ActTherpause", "ActTherAutopause"};
  for (int kind = 0; kind < 5; ++kind)
    if (qstrcmp(senderName, kMarks[kind]) == 0) m_note->RunTeacherMark(kind);
}

void TNoteWindowLink::ShowInFullScreen() {
  m_note->Dock(m_note.get());
  m_note->show();
  m_note->SetStayOnTop(true);
}

void TNoteWindowLink::DockBack() { m_note->DockBack(); }

bool TNoteWindowLink::SubtitleLoading() { return m_frame.SubtitleFilesOpening(); }

TMFOptsHandle_base *TNoteWindowLink::Project() { return m_run.MediaFileOptions(); }

quint16 TNoteWindowLink::CodePageOption() { return quint16(CodePages::chosenCodePage()); }

void TNoteWindowLink::DictationChanged() {
  // The pane's address goes along as the source of the change, and IsDictationManager recognises
  // the dictation by the same address.
  if (m_run.Subtitles()) m_run.Subtitles()->OnSubtChanged(&m_note->DictationPane(), 10, -1, -1);
}

void TNoteWindowLink::SetDictationSaveEnabled(bool on) {
  m_commands.EnableCommand("Act_dictation_Save", on);
}

bool TNoteWindowLink::PaneCaptionsShown() {
  const QAction *action = m_commands.Action(QStringLiteral("ActLoutO_opt_showFmCaption"));
  // A missing action counts as captions hidden.
  return action && action->isChecked();
}

QAction *TNoteWindowLink::MainAction(const char *name) {
  return m_commands.Action(QLatin1String(name));
}

void TNoteWindowLink::NotePopupShowing(QMenu *popup) { m_commands.AttachNoteSwitchMenu(popup); }

void TNoteWindowLink::ApplyDictationStyleFonts() {
  TFmOptions *options = m_run.OptionsWindow();
  if (!options) return;
  // Read once, so that the text font and the tag font are taken for the same style.
  const bool paragraph = DictationParagraphMode();
  SetDictationFont(options->DictationFont(paragraph, false));
  SetDictationTagFont(paragraph, options->DictationFont(paragraph, true));
}

void TNoteWindowLink::ShowNoteFontOptions() {
  if (!m_run.OptionsWindow()) return;
  // The page is chosen before the options command runs, so the window can come up on the note
  // fonts.
  m_run.OptionsWindow()->SelectNoteFontPage();
  m_frame.actOptions1Execute();
}

// --- ISubtNoteView ---

bool TNoteWindowLink::IsDictationManager(const QObject *source) {
  return source == &m_note->DictationPane();
}

void TNoteWindowLink::UpdateReadOnly() { m_note->DictationPane().UpdateReadOnly(); }

void TNoteWindowLink::SetTagTime(int tag, qint32 ms) {
  m_note->DictationPane().LrcEngine()->SetTagTime(tag, ms);
}

void TNoteWindowLink::LoadDictation(const QString &fileName) {
  m_note->DictationPane().LoadFile(fileName);
}

TRxLrcLinkNoting *TNoteWindowLink::DictationEngine() { return m_note->DictationPane().LrcEngine(); }

TTntCustomRichEdit_Rx *TNoteWindowLink::DictationEditor() {
  return m_note->DictationPane().Editor();
}

// --- IOptionsNoteWindow ---

bool TNoteWindowLink::NoteWindowShowing() { return m_note->isVisible(); }

void TNoteWindowLink::SetNoteFont(const TFontSpec &font) {
  // Changes the editor's default attributes, not the look of a selection.
  m_note->NotePane().Editor()->DefAttributes().AssignFont(font);
}

// The note engine's tag font is its own; the tags are drawn again in it.
void TNoteWindowLink::SetNoteTagFont(const TFontSpec &font) {
  TRhNotSubMgr_Note &note = m_note->NotePane();
  // The qualified name calls the base class's version directly and passes by any override. The
  // refresh comes last, so that the tags are drawn with both the new font and the new colour.
  note.Engine()->TRxLinkNote_base::SetTagFont(font);
  note.SetTagColor(font.color);
  note.Engine()->Refresh();
}

bool TNoteWindowLink::DictationParagraphMode() {
  return m_note->DictationPane().Engine()->ParagraphLayout;
}

void TNoteWindowLink::SetDictationFont(const TFontSpec &font) {
  m_note->DictationPane().Editor()->DefAttributes().AssignFont(font);
}

void TNoteWindowLink::SetDictationTagFont(bool paragraph, const TFontSpec &font) {
  TRhNotSubMgr &dictation = m_note->DictationPane();
  (paragraph ? dictation.LrcEngine()->TagFontPara : dictation.LrcEngine()->TagFontLine) = font;
  // The font is stored for its style in any case, but only the style in use is redrawn. In line
  // style, a call with paragraph true fills TagFontPara and stops here, so the visible tags keep
  // their colour.
  if (paragraph != DictationParagraphMode()) return;
  dictation.SetTagColor(font.color);
  dictation.Engine()->Refresh();
}

void TNoteWindowLink::SetNoteBackground(quint32 color) {
  auto *view = dynamic_cast<QWidget *>(m_note->NotePane().View());
  if (!view) return;
  const quint32 rgb = ColorToRGB(color);
  QPalette palette = view->palette();
  // fromRgb ignores the alpha byte, so the background is opaque. The rest of the view's palette is
  // kept, since only the base colour is replaced in a copy of it.
  palette.setColor(QPalette::Base, QColor::fromRgb(rgb));
  view->setPalette(palette);
  // A scroll area paints its content on the viewport, a widget of its own, so that needs the
  // palette as well.
  if (auto *area = dynamic_cast<QAbstractScrollArea *>(view)) area->viewport()->setPalette(palette);
}

void TNoteWindowLink::SetNoteIndents(int tagSpacing, int secondLineIndent) {
  // The widths are turned into strings of spaces: 3 gives three spaces, and 0 or a negative number
  // gives an empty string.
  m_note->SetIndents(QString(qMax(0, tagSpacing), u' '), QString(qMax(0, secondLineIndent), u' '));
}

void TNoteWindowLink::RedrawTeacherMarks() { m_note->NotePane().Engine()->ColourMarks(true); }

void TNoteWindowLink::SetCodePage(int codePage) {
  // Both editors are cast to their common base so that one list can hold them. Code page 0
  // switches the insert code page off; 1252 switches it on and stores 1252.
  for (TTntCustomRichEdit_Rx *editor :
       {static_cast<TTntCustomRichEdit_Rx *>(m_note->NotePane().Editor()),
        static_cast<TTntCustomRichEdit_Rx *>(m_note->DictationPane().Editor())}) {
    editor->UseInsertCodePage = codePage != 0;
    editor->InsertCodePage = quint16(codePage);
  }
}

// The note window's commands in the main window; a fake note window in a
// test brings the same table.
QList<TStudyCommand> TNoteWindowLink::CommandsOf(IStudyRun &run, IStudyCommands &commands,
                                                 INoteWindowServices &note) {
  // The entries keep these pointers and run long after this function has returned, so the run, the
  // commands and the note services must outlive the table.
  INoteWindowServices *n = &note;
  IStudyRun *r = &run;
  // Dictation commands act only on a dictation main subtitle; time marks only
  // while a rich edit has the focus too.
  const auto dictation = [n, r](void (INoteWindowServices::*step)()) {
    // The kind of subtitle is tested at each run, so the same table stays right when another
    // subtitle is opened.
    return [n, r, step] {
      if (MainIsLrcRtf(r->SubtitleHandles())) (n->*step)();
    };
  };
  const auto mark = [n, r](auto step) {
    // The focus is looked up when the command runs. qobject_cast gives null both for no focus and
    // for another kind of widget, so the step is skipped in either case.
    return [n, r, step] {
      if (MainIsLrcRtf(r->SubtitleHandles()) &&
          qobject_cast<RichEditView *>(QApplication::focusWidget()))
        step(*n);
    };
  };
  // Reads the action's state at the time of the call; the name must be that of an existing action.
  const auto checked = [&commands](const char *name) {
    return commands.Action(QLatin1String(name))->isChecked();
  };
  return {
      {"Act_dictation_Save", dictation(&INoteWindowServices::SaveDictation)},
      {"Act_dictation_SaveAs", dictation(&INoteWindowServices::SaveDictationAs)},
      {"Act_dictation_SaveAsSrt", dictation(&INoteWindowServices::ExportDictationTimeMarks)},
      {"Act_dictation_goMark_Next", mark([](INoteWindowServices &w) { w.GotoNextLink(false); })},
      {"Act_dictation_goMark_Prev", mark([](INoteWindowServices &w) { w.GotoPrevLink(false); })},
      {"Act_dictation_goMark_NextPlay", mark([](INoteWindowServices &w) { w.GotoNextLink(true); })},
      {"Act_dictation_goMark_PrevPlay", mark([](INoteWindowServices &w) { w.GotoPrevLink(true); })},
      {"Act_dictation_goMark_CurPlay", mark([](INoteWindowServices &w) { w.GotoCurLink(); })},
      {"Act_dictation_goto_curTimeMark", mark([](INoteWindowServices &w) { w.SyncToMediaPos(); })},
      {"Act_dictation_decimal_united", dictation(&INoteWindowServices::ReformatAllTags)},
      // The check runs on the rich edit that has the focus.
      {"ActSpellCheck", [n] { n->SpellCheck(QApplication::focusWidget()); }},
      {"ActSpellLive",
       [&run, n, checked] {
         // Qt flips a checkable action before it reports the trigger, so this reads the new state.
         // Spelling is switched first, and the choice is then stored if there is an options
         // window.
         n->SetLiveSpelling(checked("ActSpellLive"));
         if (TFmOptions *options = run.OptionsWindow())
           options->KeepSpellLive(checked("ActSpellLive"));
       }},
      {"actSpellSetUp", [n] { n->ShowSpellSettings(); }},
      {"ActNote_showCoolBar",
       [n, checked] { n->SetToolBarVisible(checked("ActNote_showCoolBar")); }},
      {"actNote_show_inFScreen",
       [&run, n] {
         // Outside full screen the command does nothing.
         if (run.MediaPlayer()->Screen().FullScreen) n->ShowInFullScreen();
       }},
  };
}

QList<TStudyCommand> TNoteWindowLink::Commands() { return CommandsOf(m_run, m_commands, *this); }

// The dictation's caret goes to the link of the position, and the dictation
// pane takes the keys when the layout shows it.
void TNoteWindowLink::MediaResumed() {
  // The leading colons pick the global function; with no dictation active, neither the caret nor
  // the focus moves.
  if (!::IsLrcRtfSubtitleActive()) return;
  SyncToMediaPos();
  // The caret has moved by now in any layout; only the focus depends on the layout showing the
  // dictation, alone or beside the note.
  if (m_commands.Action(QStringLiteral("ActLoutO_NotePnl_Both"))->isChecked() ||
      m_commands.Action(QStringLiteral("ActLoutO_NotePnl_Dcta"))->isChecked())
    FocusDictation();
}
