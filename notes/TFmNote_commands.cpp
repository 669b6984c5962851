/*
 * Carries out the note window's commands on its two text panes, the note and the dictation, and
 * passes the panes' questions on to the main window. Find, refresh, fonts and colours act on
 * m_activePane and do nothing while it is null; saving, time marks and teacher marks go to the
 * note pane whatever is active. Settings live in one section of SetsIniFile: loading sets the tool
 * bar checks before the cool bar is laid out, and closing stores the settings first and then saves
 * the note, whose result decides whether the window may close. Spelling shares one checker,
 * configured on first use.
 */
#include "notes/TFmNote.h"

#include "foundation/FormPlace.h"
#include "foundation/ProgType.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TMediaFileManager.h"
#include "foundation/TUnicIniFile.h"
#include "foundation/UiLanguage.h"
#include "foundation/UpwardServices.h"
#include "notes/INoteMainWindow.h"
#include "notes/INotePlayer.h"
#include "notes/NoteWindowRules.h"
#include "notes/TFmNoteFontBar.h"
#include "notes/TFmNote_SearchDlg.h"
#include "notes/TReplaceTextMatch_Note.h"
#include "notes/TRhNotSubMgr_Note.h"
#include "platform/richedit/RichEditView.h"
#include "platform/spell/TSpellCheckDlg.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TSpellSetupDlg.h"
#include "platform/spell/TchiAddictSpell.h"
#include "platform/widgets/StayOnTop.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"
#include "subtitles/TMFOptsHandle_base.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsrtH_Pool.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFontComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Loading and saving both go through this section, so a changed name would leave the stored
// settings unread.
const char *const kSection = "FmNote";

}  // namespace

// --- called by the main window ---

void TFmNote::afterallFmCreate() {
  // The captions are kept as they read once the window is complete. Clearing the modified flags
  // keeps text set while the window was built from counting as an edit, which would make
  // ClearPanes pass the pane over.
  m_noteCaption = LbCaptionNote->text();
  m_dictationCaption = LbCaptionDcta->text();
  m_notePane->Editor()->setModified(false);
  m_dictationPane->Editor()->setModified(false);
}

// The note the media's record names, when one was stored for this media: a
// media seen for the first time has a record that still names the last
// media's note, which is not this one's.
bool TFmNote::LoadNoteForMedia(QString *file) {
  // A recorded name counts only while its file still exists; a moved or deleted note falls through
  // to the search by media file and project path. Without a project the search gets an empty
  // project path.
  const TMFOptsHandle_base *project = Project();
  const QString recorded = project && project->Record.Found ? project->Record.NoteFile : QString();
  const QString name =
      !recorded.isEmpty() && QFileInfo::exists(recorded)
          ? recorded
          : TMediaFileManager(QList<TMediaFileManager::CdDrive>{})
                .FindNoteFile(CurrentMediaFile(), project ? project->GetPrjPath() : QString());
  // The name is handed out before loading, so the caller learns which file was tried even when
  // LoadFile returns false.
  if (file) *file = name;
  return m_notePane->LoadFile(name);
}

// Drops everything remembered about the subtitles before the pool is looked at, so without a pool
// the names and handles stay empty instead of pointing at the previous subtitles.
void TFmNote::UpdateSubtNames() {
  m_auxTextCache.clear();
  m_subt = {};
  if (!SubtitlePool) return;
  m_subt = {SubtitlePool->GetMainFileName(), SubtitlePool->GetAux1FileName(),
            SubtitlePool->GetMainHandle(), SubtitlePool->GetAux1Handle()};
}

void TFmNote::UpdateActions() {
  for (const char *name : {"actFileNoteBase", "ActEditSynchronize", "ActInsertnoteBase",
                           "ActEditBase", "actRefresh", "ActTeacherBase", "ActToolsBase"})
    Action(name)->setEnabled(true);
}

// The kind packs two flags for InsertTimeMark: the first is true for 0 and 1, the second for the
// even kinds 0 and 2. Kind 2 thus passes false and true, kind 3 false twice. Kinds outside 0 to 3
// insert nothing.
void TFmNote::InsertNoteByKind(int kind, qint32 ms) {
  if (kind < 0 || kind > 3) return;
  // -30 is not a time but a request for the player's present position; the insert button passes
  // it. Without a player the mark gets time 0.
  if (ms == -30) {
    INotePlayer *player = NotePlayer();
    ms = player ? player->GetPosition() : 0;
  }
  m_notePane->InsertTimeMark(ms, kind < 2, kind % 2 == 0);
}

void TFmNote::SyncHighlight(qint32 ms) {
  m_notePane->SyncHighlight(ms);
  m_dictationPane->SyncHighlight(ms);
}

void TFmNote::SyncNotes(qint32 ms) {
  m_notePane->Engine()->SyncToTime(ms);
  m_dictationPane->Engine()->SyncToTime(ms);
}

// Moving the player can bring calls back into this window. The guard on m_skipping ends a call for
// which it tests false before the player is touched.
void TFmNote::SkipTo(qint32 ms) {
  const BusyGuard skipping(m_skipping);
  if (!skipping) return;
  if (INotePlayer *player = NotePlayer()) player->GotoTime(ms);
}

// Empties the panes for new media, but a pane with unsaved changes keeps its text, file name and
// marks.
void TFmNote::ClearPanes() {
  for (TRhNoteMgr *pane : {static_cast<TRhNoteMgr *>(m_notePane.get()),
                           static_cast<TRhNoteMgr *>(m_dictationPane.get())}) {
    if (pane->Editor()->isModified()) continue;
    pane->Editor()->clear();
    // The flag is reset after the clearing, which is itself a change to the text; in the other
    // order an emptied pane could pass for an edited one.
    pane->Editor()->setModified(false);
    pane->FileName.clear();
    pane->Highlighter().ClearMarks();
    pane->Highlighter().ClearOldMarks();
  }
  // Runs for the dictation pane even when its text was kept, since its read-only state is worked
  // out anew from what it now holds.
  m_dictationPane->UpdateReadOnly();
}

// Nothing is tested here; whether there is anything to write is left to SaveFile, whose result is
// passed on.
bool TFmNote::SaveNoteIfModified() { return m_notePane->SaveFile(); }

// Loads only when the path differs from the loaded note's, ignoring case, so choosing the current
// note again does not read it anew.
void TFmNote::SwitchNote(const QString &path) {
  if (path.compare(m_notePane->FileName, Qt::CaseInsensitive) != 0) m_notePane->LoadFile(path);
}

// Interface modes: advanced 2, 4, 6; full 7.
// Advanced modes are 2, 4 and 6; full mode is 7; 5 is the plain player.
void TFmNote::ApplyProgType(bool reset) {
  // The mode is read once and every choice below follows from it. Modes that are neither advanced
  // nor full hide the note commands. With reset the optional tool bars also go back to their
  // starting checks; without it a visible bar keeps the learner's choice.
  const quint8 mode = ::CurrentProgType;
  const bool advanced = mode == 2 || mode == 4 || mode == 6;
  const bool full = mode == 7;
  // Headings.
  Action("ActEditBase")->setVisible(false);
  Action("actFileNoteBase")->setVisible(advanced || full);
  // Advanced modes show this heading but leave it unchecked; only full mode keeps its check.
  if (!full) Action("actFileNoteBase")->setChecked(false);
  Action("ActTbar_Base")->setVisible(advanced || full);
  Action("ActEditSetFont")->setVisible(advanced);
  // Tool bars.
  if (!advanced && !full)
    for (const char *name : {"ActTbar_Bold", "ActTbar_copy", "ActTbar_Edit"})
      Action(name)->setChecked(true);
  for (const char *name : {"ActTbar_Teacher", "ActTbar_copy", "ActTbar_FuncWin", "ActTbar_file"}) {
    Action(name)->setVisible(full);
    // Outside full mode these bars are unchecked as well as hidden, because the bar's visibility
    // follows the check. In full mode only a reset unchecks them.
    if (!full || reset) Action(name)->setChecked(false);
  }
  Action("ActTbar_ClBtn")->setVisible(advanced || full);
  if ((!advanced && !full) || reset) Action("ActTbar_ClBtn")->setChecked(false);
  Action("ActTbar_EditEx")->setVisible(false);
  for (const char *name : {"ActTherSkipon", "ActTherskipoff", "ActTherSkipStop", "ActTherpause",
                           "ActTherAutopause", "ActTherShowInfomation", "ActTeacherBase"})
    Action(name)->setVisible(full);
  btnArInsertTeacher->setVisible(full);
  // setChecked does not emit triggered, the signal the tool bar actions are connected to, so the
  // checks set above reach the bars only through this call. It has to stay after the last of them.
  ApplyToolBarVisibility();
  // Inserting.
  Action("ActEditWordWrap")->setVisible(false);
  for (const char *name : {"ActIncludeEng", "ActIncludeChi", "ActInsertnoteBase", "ActInsertNote2",
                           "ActInsertNote3", "ActInsertNote4"})
    Action(name)->setVisible(advanced || full);
  if ((advanced || full) && reset) {
    Action("ActIncludeEng")->setChecked(true);
    Action("ActIncludeChi")->setChecked(true);
  }
  // The plain player hides the note tool bar.
  if (reset && mode == 5)
    if (QAction *bar = m_main.MainAction("ActNote_showCoolBar"); bar && bar->isChecked())
      bar->trigger();
}

// --- commands ---

// A command reaches a pane from an action, a button or a box: the note pane
// when its editor has the focus, else the dictation pane.
TRhNoteMgr *TFmNote::ManagerFor(QObject *sender) {
  // A pane that sends the command itself is taken as it is, whatever has the focus. Senders other
  // than panes, actions, buttons and combo boxes give null, so callers must test the result.
  if (auto *manager = dynamic_cast<TRhNoteMgr *>(sender)) return manager;
  if (!qobject_cast<QAction *>(sender) && !qobject_cast<QAbstractButton *>(sender) &&
      !qobject_cast<QComboBox *>(sender))
    return nullptr;
  // The focused widget is matched to the note editor by object name, not by pointer, so the two
  // names have to stay equal. With no focus at all the dictation pane is chosen.
  QWidget *focus = QApplication::focusWidget();
  const bool noteFocused = focus && focus->objectName() == m_notePane->Editor()->objectName();
  return noteFocused ? static_cast<TRhNoteMgr *>(m_notePane.get()) : m_dictationPane.get();
}

void TFmNote::ActFileNoteSaveExecute() { m_notePane->SaveFile(); }

// While the note follows playback it is read-only; unchecking gives editing back at once, without
// the further condition the dictation pane has.
void TFmNote::ActEditSynchronizeExecute() {
  const bool on = Action("ActEditSynchronize")->isChecked();
  m_notePane->Engine()->FollowPlayback = on;
  m_notePane->Engine()->LinkedMode = on;
  m_notePane->Editor()->SetReadOnly(on);
}

// The dictation pane follows playback read-only; unchecked it is editable
// again only while its dictation is the main subtitle.
void TFmNote::ActEditSynchronize_LrcRtfExecute() {
  const bool on = Action("ActEditSynchronize_LrcRtf")->isChecked();
  m_dictationPane->Engine()->FollowPlayback = on;
  m_dictationPane->Engine()->LinkedMode = on;
  m_dictationPane->Editor()->SetReadOnly(on || !IsLrcRtfSubtitleActive());
}

// Line or paragraph layout of the dictation: its fonts and tag colour from the
// options' samples of that style, its line breaks tidied.
void TFmNote::ApplyDictationStyle() {
  TRxLinkNoting *engine = m_dictationPane->Engine();
  // The layout flag is set first, so that the steps after it work with the new style. Refresh
  // comes last because fonts and line breaks have changed by then.
  engine->ParagraphLayout = Action("ActEdit_paStyle_Para")->isChecked();
  m_main.ApplyDictationStyleFonts();
  engine->TidyLineBreaks();
  engine->Refresh();
}

// One check drives blocks, pauses and automatic pauses together. TeacherMarks is switched on in
// both cases, so leaving the mode does not turn it off.
void TFmNote::ApplyOpenControlMode() {
  const bool on = Action("ActTherOpenControlMode")->isChecked();
  TRxLinkNoting *engine = m_notePane->Engine();
  engine->BlocksEnabled = engine->PausesEnabled = engine->AutoPausesEnabled = on;
  engine->TeacherMarks = true;
}

void TFmNote::actRefreshExecute() {
  if (!m_activePane) return;
  TRxLinkNoting *engine = m_activePane->Engine();
  // Both flags are raised so that the refresh starts from the text as it is now and not from an
  // index built earlier.
  engine->IndexDirty = engine->PlainTextDirty = true;
  engine->Refresh();
  QCoreApplication::processEvents();
  // The dictation doubles as subtitle text, so the main window is told when that pane was the one
  // refreshed.
  if (m_activePane == m_dictationPane.get()) m_main.DictationChanged();
}

// Sets what the split button will insert without inserting it. The kind indexes kInsertActions
// unchecked and must be 0 to 3, as the drop-down passes it. The button shows the first two
// characters of the action's text: "Note" would give "No" between two spaces on each side.
void TFmNote::ChooseInsertKind(int kind) {
  m_insertKind = kind;
  btnArInsertNote->setText("  " + Action(kInsertActions[kind])->text().trimmed().left(2) + "  ");
}

// The captions stand in the order of the kinds, which the drop-down takes from kMarkActions; both
// lists must change together. The kind is not checked here and must be 0 to 4.
void TFmNote::ChooseTeacherMark(int kind) {
  static const char *const kCaptions[] = {" SkipOn ", " SkipOff ", " skipOnstop ", " Pause ",
                                          " autoPause "};
  m_teacherKind = kind;
  btnArInsertTeacher->setText(QString::fromLatin1(kCaptions[kind]));
}

// Kinds outside 0 to 4 are ignored, and the refresh runs only when InsertTeacherMark returns true.
void TFmNote::RunTeacherMark(int kind) {
  if (kind < 0 || kind > 4) return;
  if (InsertTeacherMark(*m_notePane, kind)) actRefreshExecute();
}

// Forces the index to be rebuilt before Blocks is read, so the figures match text typed since the
// last refresh. Without a player the duration is given as 0.
QString TFmNote::SkipStatistics() {
  TRxLinkNoting *engine = m_notePane->Engine();
  engine->IndexDirty = engine->PlainTextDirty = true;
  engine->BuildIndex();
  QCoreApplication::processEvents();
  INotePlayer *player = NotePlayer();
  return SkipStatisticsText(engine->Blocks, player ? qint32(player->GetDuration()) : 0);
}

void TFmNote::ActTherShowInfomationExecute() {
  const QString text = SkipStatistics();
  // The window is built on first use and kept; later calls only replace its text. The language is
  // therefore applied once, at creation.
  if (!m_statistics) {
    auto *dialog = new QWidget(nullptr, Qt::Dialog);
    dialog->setObjectName("FmDlg_ShowInfo");
    dialog->setWindowTitle(QString::fromUtf8("show statistics   顯示統計資訊"));
    auto *layout = new QVBoxLayout(dialog);
    m_statisticsMemo = new QPlainTextEdit(dialog);
    m_statisticsMemo->setObjectName("Memo1");
    m_statisticsMemo->setReadOnly(true);
    layout->addWidget(m_statisticsMemo);
    dialog->resize(520, 320);
    ApplyLangToForm(dialog);
    m_statistics = dialog;
  }
  m_statisticsMemo->setPlainText(text);
  m_statistics->show();
  ::SetStayOnTop(m_statistics, true);
}

// --- host answers from the main window ---

bool TFmNote::SubtitleLoading() { return m_main.SubtitleLoading(); }

bool TFmNote::WaveDragging() { return m_main.WaveDragging(); }

TMFOptsHandle_base *TFmNote::Project() { return m_main.Project(); }

quint16 TFmNote::CodePageOption() { return m_main.CodePageOption(); }

// An unknown action reads as unchecked, so a pane may ask for a name this window lacks;
// SetActionChecked likewise ignores such a name.
bool TFmNote::ActionChecked(const char *name) {
  const QAction *action = Action(QString::fromLatin1(name));
  return action && action->isChecked();
}

void TFmNote::SetActionChecked(const char *name, bool checked) {
  if (QAction *action = Action(QString::fromLatin1(name))) action->setChecked(checked);
}

void TFmNote::DictationChanged(TRhNoteMgr &) { m_main.DictationChanged(); }

void TFmNote::SetDictationSaveEnabled(bool on) { m_main.SetDictationSaveEnabled(on); }

// --- settings and closing ---

namespace {

// The actions "SlActTbarChecked" stores, in its order (the copy tool bar is not stored).
constexpr const char *kCheckedInSettings[] = {
    "ActTbar_Bold", "ActTbar_ClBtn",   "ActTbar_Edit",    "ActTbar_EditEx",
    "ActTbar_file", "ActTbar_FuncWin", "ActTbar_Teacher", "ActEditWordWrap"};

}  // namespace

// "SlActTbarChecked": the tool bars' checked states and word wrap; "slmisc":
// the colours of the three colour buttons; both joined by "!". A damaged item
// keeps its default.
void TFmNote::loadSettings() {
  if (SetsIniFile.isEmpty()) return;
  TIniFile ini(SetsIniFile);
  const QStringList checks = ini.ReadString(kSection, "SlActTbarChecked", QString()).split('!');
  // Items are matched to actions by position. A shorter list leaves the remaining actions as they
  // are, and "1!0!x" checks the first, unchecks the second and passes over the third.
  for (int i = 0; i < 8 && i < checks.size(); ++i) {
    bool number = false;
    const int value = checks[i].trimmed().toInt(&number);
    if (number) Action(kCheckedInSettings[i])->setChecked(value != 0);
  }
  const QStringList colors = ini.ReadString(kSection, "slmisc", QString()).split('!');
  // The same order as in saveSettings; the stored colours carry no names, only positions.
  QToolButton *const buttons[] = {cbx_FontColor1, cbx_FontColor2, cbx_bkcolor};
  for (int i = 0; i < 3 && i < colors.size(); ++i) {
    bool number = false;
    const quint32 value = colors[i].trimmed().toUInt(&number);
    if (number) SetButtonColor(buttons[i], value);
  }
  // Must follow the checks above: LoadCoolBar ends by applying the visibility that goes with them.
  LoadCoolBar();
  SaveLoadFormPlace(this, false);
}

void TFmNote::saveSettings() {
  if (SetsIniFile.isEmpty()) return;
  // A settings file that cannot be written is only logged, so closing still goes on to save the
  // note.
  try {
    TIniFile ini(SetsIniFile);
    QStringList checks;
    for (const char *name : kCheckedInSettings) checks << (Action(name)->isChecked() ? "1" : "0");
    ini.WriteString(kSection, "SlActTbarChecked", checks.join('!'));
    // Colours are stored as decimal numbers. With the colours the buttons are created with, the
    // item reads "255!16711680!65535".
    QStringList colors;
    for (QToolButton *button : {cbx_FontColor1, cbx_FontColor2, cbx_bkcolor})
      colors << QString::number(button->property("color").toUInt());
    ini.WriteString(kSection, "slmisc", colors.join('!'));
    SaveCoolBar();
    SaveLoadFormPlace(this, true);
  } catch (const EIniFileException &e) {
    qWarning("note window settings not saved: %s", e.what());
  }
}

// Settings are stored even if the window then stays open. The result is that of saving the note
// alone; false makes closeEvent refuse to close.
bool TFmNote::FormCloseQuery() {
  saveSettings();
  m_fontBar->FormCloseQuery();
  return m_notePane->SaveFile();
}

void TFmNote::closeEvent(QCloseEvent *event) {
  if (!FormCloseQuery()) {
    event->ignore();
    return;
  }
  event->accept();
}

// --- find ---

TReplaceTextMatch_Note &TFmNote::SearchState() {
  // The state belongs to this window and not to the search dialog, which is deleted when it
  // closes, so the search text and options are still there for the next dialog.
  if (!m_searchState) m_searchState = new TReplaceTextMatch_Note(this);
  return *m_searchState;
}

void TFmNote::btnFindClick() {
  TReplaceTextMatch_Note &state = SearchState();
  state.SearchChanged = false;
  if (!m_searchDlg) {
    m_searchDlg = new TFmNote_SearchDlg(*this, this);
    m_searchDlg->setAttribute(Qt::WA_DeleteOnClose);
    ApplyLangToForm(m_searchDlg);
    m_searchDlg->Bind(&state);
  }
  m_searchDlg->SetStayOnTop(true);
  m_searchDlg->PageControl->setCurrentIndex(0);
  m_searchDlg->ShowForTyping();
}

// Searches the active pane and selects the hit. Returns false when nothing is found or no pane is
// active.
bool TFmNote::FindText(bool continueSearch) {
  if (!m_activePane) return false;
  const TReplaceTextMatch_Note &state = SearchState();
  TTntRichEdit_Rx *editor = m_activePane->Editor();
  // Starting one past the selection's start keeps the search from finding the current hit again:
  // after a hit at 10 it goes on from 11. Only a new search with FromStart begins at 0.
  int start = editor->GetSelStartW() + 1;
  if (!continueSearch && state.FromStart) start = 0;
  // Bit 1 asks for whole words and bit 2 for matching case; both together add 3 to the select
  // flag. Only WholeWordMode 1 sets the whole-word bit.
  const int options =
      RichDocument::kFindSelect | (state.MatchCase ? 2 : 0) | (state.WholeWordMode == 1 ? 1 : 0);
  const int hit = RichEditFindTextW(editor, state.FindText, start, options, 0x3fffffff);
  // Called after a hit too, which takes an earlier message away. An empty search text never counts
  // as not found.
  if (m_searchDlg) m_searchDlg->ShowNotFound(hit < 0 && !state.FindText.isEmpty());
  if (auto *view = dynamic_cast<QWidget *>(m_activePane->View())) view->setFocus();
  return hit >= 0;
}

void TFmNote::ShowFind(TRhNoteMgr &manager) {
  // Set before the dialog opens, since FindText searches whatever pane is active at that time.
  m_activePane = &manager;
  btnFindClick();
}

// --- spelling ---

void TFmNote::SetupSpellChecker() {
  if (m_speller->Configured()) return;
  m_speller->Configure({ProgramDir + "dict/addict/", QStringLiteral("/usr/share/hunspell/")},
                       SetsAddictIniFile, SugLearnFile);
}

// Calling this with the present value is not idle: the markers are dropped and made again, which
// is how SpellCheck and ShowSpellSettings bring them up to date. The wish is remembered even when
// the checker is not ready and no marker is made.
void TFmNote::SetLiveSpelling(bool on) {
  m_liveSpelling = on;
  m_liveMarkers.clear();
  if (!on) return;
  SetupSpellChecker();
  if (!m_speller->Ready()) return;
  for (TRhNoteMgr *pane : {static_cast<TRhNoteMgr *>(m_notePane.get()),
                           static_cast<TRhNoteMgr *>(m_dictationPane.get())})
    if (auto *view = dynamic_cast<TTntRich_Rx_Scroll *>(pane->View()))
      m_liveMarkers.push_back(std::make_unique<TSpellLiveMarker>(*m_speller, *view));
}

void TFmNote::SpellCheck(QWidget *control) {
  auto *view = dynamic_cast<RichEditView *>(control);
  if (!view) return;
  SetupSpellChecker();
  if (!m_speller->Ready()) return;
  // The dialog works on the view's own document and its result is not looked at, so comparing the
  // text before and after is what tells whether a word was changed.
  const QString before = view->document()->text();
  TSpellCheckDlg dialog(*m_speller, *view, view->window());
  ApplyLangToForm(&dialog);
  dialog.Start();
  dialog.exec();
  // Words changed in the dictation change the main subtitle, as typing does.
  if (view == dynamic_cast<RichEditView *>(m_dictationPane->View()) &&
      view->document()->text() != before)
    DictationChanged(*m_dictationPane);
  // Added and ignored words lose their marks everywhere.
  SetLiveSpelling(m_liveSpelling);
  if (view->isVisible()) view->setFocus();
}

void TFmNote::ShowSpellSettings() {
  SetupSpellChecker();
  // The parent is the window that holds pnlall at the moment, which keeps the dialog in front of
  // the window the learner is using.
  TSpellSetupDlg dialog(*m_speller, pnlall->window());
  ApplyLangToForm(&dialog);
  // A cancelled dialog leaves the markers alone.
  if (dialog.exec() == QDialog::Accepted) SetLiveSpelling(m_liveSpelling);
}

// Gives the keyboard back to the text after a tool was used, so typing goes on with the new
// format. A hidden view is not focused.
void TFmNote::focusActiveEditor() {
  if (!m_activePane) return;
  if (auto *view = dynamic_cast<QWidget *>(m_activePane->View()); view && view->isVisible())
    view->setFocus();
}

void TFmNote::SetSelectionColor(quint32 color) {
  if (!m_activePane) return;
  m_activePane->Editor()->SelAttributes().SetColor(color);
  focusActiveEditor();
}

void TFmNote::cbx_bkcolorChange(quint32 color) {
  if (!m_activePane) return;
  m_activePane->Editor()->SelAttributes().SetBackColor(color);
  focusActiveEditor();
}

// Runs on each change of the font box's current font, by program as well as by hand, which is why
// ShowFontState blocks the box's signals.
void TFmNote::cbx_FontNameChange() {
  if (!m_activePane) return;
  m_activePane->Editor()->SelAttributes().SetName(cbx_FontName->currentFont().family());
  focusActiveEditor();
}

// The size box's trimmed text; 8 when it is not a number.
void TFmNote::cbx_sizeChange() {
  if (!m_activePane) return;
  bool number = false;
  // Zero and negative sizes also become 8, as does "12.5", which is not a whole number.
  const int size = cbx_size->currentText().trimmed().toInt(&number);
  m_activePane->Editor()->SelAttributes().SetSize(number && size > 0 ? size : 8);
  focusActiveEditor();
}

// The size box shows the size: on its entry, else on the entry one smaller,
// else on the first entry.
void TFmNote::ShowFontState(const TNoteFontState &state) {
  // Without the blockers, showing the caret's font would emit currentFontChanged and write that
  // font back into the text.
  const QSignalBlocker blockFont(cbx_FontName), blockSize(cbx_size);
  cbx_FontName->setCurrentFont(QFont(state.Face));
  // For size 13 there is no entry, so 12 is selected; for 30 neither 30 nor 29 exists and the
  // first entry is taken.
  int entry = cbx_size->findText(QString::number(state.Size));
  if (entry < 0) entry = cbx_size->findText(QString::number(state.Size - 1));
  cbx_size->setCurrentIndex(qMax(0, entry));
  // Must come after setCurrentIndex, which puts the entry's own text in the box: size 13 would
  // otherwise show as 12.
  cbx_size->setEditText(QString::number(state.Size));
}
