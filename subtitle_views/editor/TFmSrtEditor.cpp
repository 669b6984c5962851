/*
 * Runs the subtitle editor window by passing control events to a TSrtEditorSession and then
 * showing the session's state again. A grid selection, key or action reaches the session or its
 * line; syncGrid() then puts the grid on the edited row and showLine() refills the fields. Because
 * refilling controls fires the same signals as a user's edit, m_showingLine and m_resetting tell
 * the handlers to ignore changes made by the code. Checkable actions hold the view and line
 * options, and the apply functions copy those options to the grid, columns and fields. The
 * ISrtEditorWindowHost supplies what concerns the player, saving and the main window.
 */
#include "subtitle_views/editor/TFmSrtEditor.h"

#include "foundation/QzMessageBox.h"
#include "foundation/TcoolBarPosIni.h"
#include "platform/widgets/TCoolBar.h"
#include "subtitle_views/editor/ISrtEditorWindowHost.h"
#include "subtitle_views/editor/TFmSrtEditor_tips.h"
#include "subtitle_views/editor/TSrtEditorActionStates.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorGridView.h"
#include "subtitle_views/editor/TSrtEditorScript.h"
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/search/TFmSearchDlg_base.h"
#include "subtitle_views/search/TReplaceTextMatch_SrtH.h"
#include "subtitle_views/timing/TSpinButton.h"
#include "subtitle_views/timing/TTimeEdSet.h"
#include "subtitles/TSrtHandle_base.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Compared with the host's RepeatMode(), so it must stay equal to the number the host reports for
// this mode.
constexpr int kRepeatPauseAtEnd = 4;

}  // namespace

// The order of the calls matters: the fields must exist before the time sets attach to them, and
// the actions before connectActions() looks them up by name. Settings are loaded once all of that
// is in place.
TFmSrtEditor::TFmSrtEditor(ISrtEditorWindowHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window),
      m_host(host),
      m_beginSet(std::make_unique<TTimeEdSet>()),
      m_endSet(std::make_unique<TTimeEdSet>()),
      m_deltaSet(std::make_unique<TTimeEdSet>()) {
  setObjectName(QStringLiteral("FmSrtEditor"));
  // The session is given the values of the begin and end sets, so both sets are created first, in
  // the initialiser list.
  m_session =
      std::make_unique<TSrtEditorSession>(m_host, m_beginSet->Value(), m_endSet->Value(), this);
  m_baseCaption = QString::fromUtf8("字幕編輯器");
  setWindowTitle(m_baseCaption);
  build();
  buildActions();
  buildBands();
  buildMenus();
  layoutBands();
  m_beginSet->Attach(MkTimeEdB, MkSpinB);
  m_endSet->Attach(MkTimeEdE, MkSpinE);
  m_deltaSet->Attach(MkTimeDelta, MkSpinDelta);
  m_deltaSet->SetTimeMs(20);
  // Accepts 0 up to the media length and reports those limits through low and high whether or not
  // the value passes. With a MediaLength() of 60000, 60000 passes and 60001 fails; with a length
  // of 0 there is no upper limit but that of the type. The length is asked for at each check, so a
  // newly opened medium counts at once.
  m_deltaSet->Value().Validate = [this](qint32 value, qint32 &low, qint32 &high) {
    low = 0;
    const qint32 length = m_host.MediaLength();
    high = length > 0 ? length : std::numeric_limits<qint32>::max();
    return value >= low && value <= high;
  };
  // Hooked up after build(), since showLine() writes into the controls.
  m_session->Line().Changed = [this] { showLine(); };
  connectActions();
  connectControls();
  showPnlScript(false);
  loadSettings();
  resize(760, 520);
}

TFmSrtEditor::~TFmSrtEditor() {
  // The fields' events call into the line and this form: no more of them,
  // and a focus held inside leaves while everything still lives. The filters
  // go first: destroying the panel sends events whose filter would read
  // controls already freed.
  for (QObject *watched : {static_cast<QObject *>(gdvw1), static_cast<QObject *>(Mocontent),
                           static_cast<QObject *>(rhScript), static_cast<QObject *>(MkTimeEdB),
                           static_cast<QObject *>(MkTimeEdE), static_cast<QObject *>(CoolBar1),
                           static_cast<QObject *>(Mocontent->viewport())})
    watched->removeEventFilter(this);
  // Set to null because the handler captures this form and would write into fields that are about
  // to go.
  m_session->Line().Changed = nullptr;
  for (TTimeEdSet *set : {m_beginSet.get(), m_endSet.get(), m_deltaSet.get()})
    set->Value().OnChange = nullptr;
  // Two tests are needed because pnlAll may be docked in another window, and then its controls are
  // no longer descendants of this one.
  if (QWidget *focus = QApplication::focusWidget();
      focus && (isAncestorOf(focus) || pnlAll->isAncestorOf(focus)))
    focus->clearFocus();
  // The dialog was handed both this form and m_search, so it goes while both still exist. m_search
  // itself is a child of this window and is deleted with it by Qt. Either pointer here may be
  // null, which delete accepts.
  delete m_searchDlg;
  delete m_tips;
  // A docked content panel goes now, before the fields' sets and the session.
  delete pnlAll;
  m_session.reset();
}

// Looks among direct children only, so an action must have this window as its parent to be found.
// Callers in this file use the result without testing it: renaming an action's object name means
// changing every string that refers to it.
QAction *TFmSrtEditor::EditorAction(const QString &name) const {
  return findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

// --- binding and reloading ---

void TFmSrtEditor::ResetView(TSrtHandle_base *main, TSrtHandle_base *aux1, TSrtHandle_base *aux2) {
  // Until the flag is cleared, row changes, text changes and selection moves from the controls are
  // ignored. Without it, the clear() below would fire textChanged and write an empty text into the
  // line still being edited.
  m_resetting = true;
  // setChecked() does not emit triggered, so the handlers of these two actions do not run here.
  for (const char *name : {"Act_Compare_showresult", "ActSyncScroll"})
    EditorAction(name)->setChecked(false);
  Mocontent->clear();
  // Everything below that asks the session, such as EditingAllowed(), relies on the new subtitles
  // being bound by this call.
  m_session->ResetView(main, aux1, aux2);
  if (m_search) m_search->SetSubtitle(main);
  for (const char *name : {"ActShowSearch", "ActShowReplace", "ActSearchNext"})
    EditorAction(name)->setEnabled(main != nullptr);
  pnlAll->setEnabled(main != nullptr);
  const bool editing = m_session->EditingAllowed();
  for (QWidget *w : {pnlTop, PnlEd1, pnlEdMore, static_cast<QWidget *>(Mocontent)})
    w->setEnabled(editing);
  // These two calls just mirror the player's state on the buttons. No command goes back to the
  // player, as the handlers listen to triggered.
  EditorAction("btnRepMdAutoPause_act")->setChecked(m_host.RepeatMode() == kRepeatPauseAtEnd);
  EditorAction("btnPause_swap_act")->setChecked(m_host.PlayerPaused());
  // With no main subtitle this is false, so the end time and duration controls are left shown and
  // enabled as for an ordinary subtitle.
  const bool lrc = main && main->IsLrc;
  for (const char *name : {"ActViewfdDuration", "ActViewfdEndTime"})
    EditorAction(name)->setEnabled(!lrc);
  EdDuration->setEnabled(!lrc);
  cbxfixedDur->setEnabled(!lrc);
  MkTimeEdE->setVisible(!lrc);
  MkSpinE->setVisible(!lrc);
  // The auxiliary columns follow what is bound and override the earlier choice. This must come
  // before applyViewOptions() and applyColumns(), which read these actions.
  EditorAction("ActViewfdAux1")->setChecked(aux1 != nullptr);
  EditorAction("ActViewfdAux2")->setChecked(aux2 != nullptr);
  applyViewOptions();
  applyColumns();
  // Must follow applyColumns(), which goes by the action alone and would show the end time column
  // for an LRC subtitle whenever the action is checked.
  gdvw1->setColumnHidden(TSrtEditorGridModel::col_Et,
                         lrc || !EditorAction("ActViewfdEndTime")->isChecked());
  applyContentWidthAndHeader();
  gdvw1->scrollToTop();
  syncGrid();
  // Cleared after syncGrid(), so that moving the grid to the new row is not taken for a user's
  // selection. showLine() needs no help from this flag, having its own.
  m_resetting = false;
  showLine();
  refreshActionStates();
}

// Leaves the whole content panel disabled; ResetView() with a main subtitle enables it again. The
// flag keeps the cleared text from being stored as an edit.
void TFmSrtEditor::ClearLineEditor() {
  m_resetting = true;
  m_session->ClearLineEditor();
  Mocontent->clear();
  pnlAll->setEnabled(false);
  m_resetting = false;
}

// The grid is reloaded before the row is set, so that a newly inserted row already exists when it
// becomes current. The row comes from the subtitle handle, or is -1 when none is bound.
void TFmSrtEditor::RefreshAfterInsert() {
  m_session->Grid().Reload();
  TSrtHandle_base *main = m_session->Line().Handle();
  m_session->SetCurrentRow(main ? main->CurrentRow : -1);
  syncGrid();
}

void TFmSrtEditor::RefreshRow() {
  m_session->Grid().Reload();
  TSrtHandle_base *main = m_session->Line().Handle();
  m_session->SetCurrentRow(main ? main->CurrentRow : -1);
  syncGrid();
}

// By now the handle has moved to its new row, so the question about unsaved changes names
// PreviousRow. If the user cancels, the editor and the grid stay where they were.
void TFmSrtEditor::FollowCurrentRow() {
  TSrtHandle_base *main = m_session->Line().Handle();
  if (!main || !m_session->Line().ConfirmApplyFocusedLine(main->PreviousRow)) return;
  m_session->SetCurrentRow(main->CurrentRow);
  syncGrid();
}

// A row outside the grid is ignored. For the row already being edited, SetCurrentRow() is skipped
// and just the grid is brought back to it.
void TFmSrtEditor::FocusRow(int row) {
  if (row < 0 || row >= m_session->Grid().rowCount()) return;
  if (row != m_session->EditedRow()) m_session->SetCurrentRow(row);
  syncGrid();
}

bool TFmSrtEditor::ConfirmApplyFocusedLine(int row) {
  return m_session->Line().ConfirmApplyFocusedLine(row);
}

void TFmSrtEditor::ApplyPendingLine() {
  if (m_session->Line().IsModified()) m_session->Line().ActApply();
}

// Repeated calls for the same row end here, so with synchronous scrolling on, a user who has
// scrolled away is not pulled back until the playing row changes.
void TFmSrtEditor::SetPlayingLine(int row) {
  if (row == m_session->Grid().PlayingRow()) return;
  m_session->SetPlayingLine(row);
  if (EditorAction("ActSyncScroll")->isChecked()) gdvw1->ScrollToRow(row);
}

// The session's line and the text document each keep a modified flag; both are set here so that
// they agree.
void TFmSrtEditor::SetLineEditorModified(bool modified) {
  m_session->Line().SetModified(modified);
  Mocontent->document()->setModified(modified);
}

// The grid's current row follows the edited row, without asking.
void TFmSrtEditor::syncGrid() {
  // If GoToRow() reports the new cell through CellSelected, onCellSelected() finds that row
  // already edited and does not set it again, so the two do not chase each other.
  const int row = m_session->EditedRow();
  if (row >= 0 && (!gdvw1->currentIndex().isValid() || gdvw1->currentIndex().row() != row))
    gdvw1->GoToRow(row);
  gdvw1->viewport()->update();
}

// The session's line shown in the fields.
void TFmSrtEditor::showLine() {
  TSrtEditorLine &line = m_session->Line();
  // Filling the fields fires their change signals. The flag stops the handlers in
  // connectControls() from writing the shown text and duration back as edits; the spin box may
  // round its value, so even an untouched line could change.
  m_showingLine = true;
  m_beginSet->SetTimeMs(line.Begin());
  m_endSet->SetTimeMs(line.End());
  EdDuration->setValue(line.Duration());
  LbNo->setText(line.RowNumberText());
  // setPlainText() resets the caret and the undo history. When the refresh stems from typing, the
  // texts already match and the user's caret stays in place.
  if (Mocontent->toPlainText() != line.Text()) {
    Mocontent->setPlainText(line.Text());
    Mocontent->moveCursor(QTextCursor::End);
  }
  m_showingLine = false;
}

// --- options the actions hold ---

void TFmSrtEditor::applyViewOptions() {
  // Starts from the grid's present options, so any field not set below keeps its value.
  TSrtEditorGridModel::ViewOptions view = m_session->Grid().View();
  view.EndTime = EditorAction("ActViewfdEndTime")->isChecked();
  view.Duration = EditorAction("ActViewfdDuration")->isChecked();
  view.ErrorCount = EditorAction("ActViewfdErrC")->isChecked();
  view.Aux1 = EditorAction("ActViewfdAux1")->isChecked();
  view.Aux2 = EditorAction("ActViewfdAux2")->isChecked();
  view.ShowLimitFocus = EditorAction("actShowLimit_focus")->isChecked();
  view.SimpleTimeFormat = EditorAction("actTimeFormatSimple")->isChecked();
  m_session->Grid().SetViewOptions(view);
}

void TFmSrtEditor::applyColumns() {
  const struct {
    int column;
    const char *action;
  } columns[] = {{TSrtEditorGridModel::col_No, "ActViewfdLineNo"},
                 {TSrtEditorGridModel::col_Et, "ActViewfdEndTime"},
                 {TSrtEditorGridModel::col_TLen, "ActViewfdDuration"},
                 {TSrtEditorGridModel::col_aux1, "ActViewfdAux1"},
                 {TSrtEditorGridModel::col_aux2, "ActViewfdAux2"}};
  for (const auto &c : columns)
    gdvw1->setColumnHidden(c.column, !EditorAction(c.action)->isChecked());
  // The error column needs both its action and the compare view, so it is handled apart from the
  // table above.
  gdvw1->setColumnHidden(TSrtEditorGridModel::col_errC,
                         !EditorAction("ActViewfdErrC")->isChecked() || !m_session->CompareView());
}

// The actions are the source for automatic applying and confirmation, and their check boxes are
// mirrors. Setting the boxes here starts no loop, because their handlers listen to clicked, which
// setChecked() does not emit. For the fixed duration the check box itself is the source.
void TFmSrtEditor::applyLineOptions() {
  TSrtEditorLine &line = m_session->Line();
  line.AutoApply = EditorAction("ActAutoApply")->isChecked();
  line.ModifyConfirm = EditorAction("ActModifyConfirm")->isChecked();
  line.FixedDuration = cbxfixedDur->isChecked();
  const bool lrc = line.Handle() && line.Handle()->IsLrc;
  // With a fixed duration, the end time and the duration are closed to input. An LRC subtitle
  // keeps the duration field disabled in either case.
  m_endSet->SetEnabled(!line.FixedDuration);
  EdDuration->setEnabled(!line.FixedDuration && !lrc);
  ckbAutoApply->setChecked(line.AutoApply);
  ckbModifyConfirm->setChecked(line.ModifyConfirm);
}

// Derives the states from the number of selected rows, the compare view and whether the content
// column has the focus. Call it again after a change to one of these or to the editing permission.
void TFmSrtEditor::refreshActionStates() {
  const auto states =
      TSrtEditorActionStates::For(gdvw1->SelCount(), m_session->CompareView(),
                                  m_focusedColumn == TSrtEditorGridModel::col_content_htm);
  const bool editing = m_session->EditingAllowed();
  EditorAction("ActRecDelete")->setEnabled(editing && states.Delete);
  EditorAction("ActEdit_MultiRowAdjShow")->setEnabled(editing && states.MultiRowAdjShow);
  EditorAction("ActRecMerge")->setEnabled(editing && states.Merge);
  // An empty subtitle has no row to select, so adding is allowed there too; otherwise the first
  // row could not be made.
  EditorAction("ActRecAdd")->setEnabled(editing && (states.Add || !m_session->HasRows()));
  EditorAction("ActRecInsert")->setEnabled(editing && states.Insert);
  // Selecting all and copying change nothing in the subtitle, so they do not depend on the editing
  // permission.
  EditorAction("ActRecSelall")->setEnabled(states.SelectAll);
  EditorAction("Act_Gdvw_Paste")->setEnabled(editing && states.Paste);
  EditorAction("Act_Gdvw_copy")->setEnabled(states.Copy);
}

// --- the grid ---

void TFmSrtEditor::onCellSelected(int row, int column, bool leftHeld) {
  if (m_resetting) return;
  // Kept for refreshActionStates(), which needs to know whether the content column has the focus.
  m_focusedColumn = column;
  if (row != m_session->EditedRow()) m_session->SetCurrentRow(row);
  // Marks the playing row when a time cell is chosen with the left button held. Moving there by
  // keyboard changes the edited row but not the playing one.
  if (leftHeld && gdvw1->IsTimeColumn(column)) m_session->SetPlayingLine(row);
}

// Marks the row as playing and then sends the player to its start time. The range is checked
// against the subtitle itself rather than the grid.
void TFmSrtEditor::playRow(int row) {
  TSrtHandle_base *main = m_session->Line().Handle();
  if (!main || row < 0 || row >= main->GetCount()) return;
  m_session->SetPlayingLine(row);
  m_host.GotoTime(main->GetStart(row));
}

// The navigation and row actions; every one ends with the grid on the edited row.
void TFmSrtEditor::runRowAction(const QString &name) {
  // The names are the actions' object names. At most one test matches, and an unknown name merely
  // refreshes the grid and the action states.
  TSrtEditorSession &s = *m_session;
  if (name == "actRowNext") s.RowNext();
  if (name == "actRowPre") s.RowPre();
  if (name == "ActRow_toCurPlay") s.RowToCurPlay();
  if (name == "ActRowPlay") s.RowPlay();
  if (name == "ActRowNext_PlayCont") s.RowNextPlayCont();
  if (name == "ActRowNext_PlayNext") s.RowNextPlayNext();
  if (name == "ActRowPre_PlayPre") s.RowPrePlayPre();
  if (name == "ActRecInsert") s.InsertRow();
  if (name == "ActRecAdd") s.AppendRow();
  // Deleting needs at least one selected row and merging at least two. Both pass the first and
  // last selected row: a selection of rows 3 to 5 gives DeleteRows(3, 5).
  if (name == "ActRecDelete" && gdvw1->SelCount() > 0)
    s.DeleteRows(gdvw1->SelFirst(), gdvw1->SelLast());
  if (name == "ActRecMerge" && gdvw1->SelCount() > 1)
    s.MergeRows(gdvw1->SelFirst(), gdvw1->SelLast());
  if (name == "actRecMergeNextRow") s.MergeNextRow();
  syncGrid();
  refreshActionStates();
}

// The action's object name tells the line which time to move and in which direction.
void TFmSrtEditor::nudge(QAction *action) {
  m_session->Line().Nudge(action->objectName());
  showLine();
}

void TFmSrtEditor::setCompareView(bool on) {
  QAction *action = EditorAction("Act_Compare_showresult");
  const bool was = m_session->CompareView();
  // The click has already flipped the action by now, so when the session refuses, the check is put
  // back to the state that still holds.
  if (!m_session->SetCompareView(on)) {
    const QSignalBlocker block(action);
    action->setChecked(was);
    return;
  }
  // The grid's error option is copied back to its action first, since applyColumns() reads the
  // action to decide whether the column is shown.
  EditorAction("ActViewfdErrC")->setChecked(m_session->Grid().View().ErrorCount);
  applyColumns();
  m_session->Grid().RefreshAll();
  refreshActionStates();
}

void TFmSrtEditor::copyCell() {
  const QModelIndex cell = gdvw1->currentIndex();
  if (!cell.isValid() || !m_session->HasRows()) return;
  // Copies the text as the grid displays it, so a time cell yields its formatted form.
  QApplication::clipboard()->setText(cell.data(Qt::DisplayRole).toString());
}

void TFmSrtEditor::pasteCell() {
  const QModelIndex cell = gdvw1->currentIndex();
  if (!cell.isValid()) return;
  const QString text = QApplication::clipboard()->text();
  if (m_session->PasteIntoRow(cell.row(), cell.column(), text)) showLine();
}

// --- script pane ---

void TFmSrtEditor::showPnlScript(bool shown) {
  EditorAction("ActScriptToMoSub")->setVisible(shown);
  btnScriptToMoSub->setVisible(shown);
  pnlscript->setVisible(shown);
  if (!shown) return;
  const int total = splitter->height();
  // Shares the height in two halves, the odd pixel going to the second: 401 gives 200 and 201.
  splitter->setSizes({qMax(0, total / 2), qMax(0, total - total / 2)});
  // With the old script selected, typing or pasting replaces it at once.
  rhScript->selectAll();
  rhScript->setFocus();
}

void TFmSrtEditor::scriptToMoSub() {
  if (!pnlscript->isVisible()) return;
  QString script = rhScript->toPlainText();
  // The helper returns the text to move and leaves the rest in `script`, which is then put back
  // into the pane. The caret is therefore read before setPlainText() resets it.
  const QString cut = TSrtEditorScript::TakeBeforeCaret(script, rhScript->textCursor().position());
  rhScript->setPlainText(script);
  rhScript->moveCursor(QTextCursor::Start);
  // Neither guard flag is set here on purpose of the text handler: the change reaches the
  // session's line just as typed text would.
  Mocontent->setPlainText(TSrtEditorScript::AddToLine(Mocontent->toPlainText(), cut));
}

void TFmSrtEditor::scriptToMoSubAndPlayCont() {
  // Tested here as well as in scriptToMoSub(), because that function's early return would not stop
  // the row action below from moving on.
  if (!pnlscript->isVisible()) return;
  // The text must be moved before the row action, so that it goes into the row being dictated and
  // not into the next one.
  scriptToMoSub();
  runRowAction(QStringLiteral("ActRowNext_PlayCont"));
  if (rhScript->isEnabled()) rhScript->setFocus();
}

// --- multi-row adjustment ---

void TFmSrtEditor::showMultiRowAdj() {
  // The panel keeps its last place unless that is out of reach. In a grid 400 wide, x = 390 goes
  // back to 0 while 380 stays; in a grid panel 300 high, y = 295 becomes 40.
  QPoint place = PnlMultiRowAdj->pos();
  if (place.x() < 0 || place.x() > gdvw1->width() - 20) place.setX(0);
  if (place.y() > pnlGrid->height() - 10) place.setY(40);
  PnlMultiRowAdj->move(place);
  PnlMultiRowAdj->adjustSize();
  PnlMultiRowAdj->show();
  PnlMultiRowAdj->raise();
}

// Copies the panel's inputs into the session's adjuster. It runs before each press or hot key, so
// a changed step, sign or edge choice takes effect the next time.
void TFmSrtEditor::prepareRowAdjust() {
  TSrtEditorRowAdjust &adjust = m_session->RowAdjust();
  adjust.Delta.SetTimeMs(m_deltaSet->TimeMs());
  adjust.Minus = ckbMinus->isChecked();
  // When neither the second nor the third radio button is checked, both start and end are shifted.
  adjust.EdgeMode = rdo_MultiRowAdj[1]->isChecked()   ? TSrtEditorRowAdjust::kStartOnly
                    : rdo_MultiRowAdj[2]->isChecked() ? TSrtEditorRowAdjust::kEndOnly
                                                      : TSrtEditorRowAdjust::kStartAndEnd;
  // Without a selection, the edited row alone forms the range.
  const int first = gdvw1->SelCount() > 0 ? gdvw1->SelFirst() : m_session->EditedRow();
  const int last = gdvw1->SelCount() > 0 ? gdvw1->SelLast() : m_session->EditedRow();
  adjust.SetRange(first, last);
}

void TFmSrtEditor::rowAdjPress() {
  if (!m_session->EditingAllowed()) return;
  prepareRowAdjust();
  m_session->RowAdjust().Press();
}

// Ends what rowAdjPress() began; the line is shown afterwards because its own times may be among
// those shifted.
void TFmSrtEditor::rowAdjRelease() {
  if (!m_session->EditingAllowed()) return;
  m_session->RowAdjust().Release();
  showLine();
}

void TFmSrtEditor::StartRowAdjRepeat() {
  // Asks pnlAll and not this window, since the content may be docked elsewhere while the window
  // itself is hidden.
  if (!m_session->EditingAllowed() || !pnlAll->isVisible()) return;
  prepareRowAdjust();
  m_session->RowAdjust().AdjustOnce(true);
  showLine();
}

void TFmSrtEditor::ToggleMultiRowMinus() {
  if (PnlMultiRowAdj->isVisible() && isVisible()) ckbMinus->setChecked(!ckbMinus->isChecked());
}

// --- the player's buttons ---

void TFmSrtEditor::autoPauseClicked(bool down) {
  // Nothing to do if the host is already in this mode, which also avoids setting it twice.
  if (down && m_host.RepeatMode() == kRepeatPauseAtEnd) return;
  m_host.SetAutoPauseMode(down);
  // Leaving the mode while the player is paused resumes play. The mode is switched first, so play
  // continues under the new one.
  if (!down && m_host.PlayerPaused()) m_host.PlayByUser();
}

// setChecked() emits no triggered, so the host that reports its state here does not get the same
// command back.
void TFmSrtEditor::SetAutoPauseDown(bool down) {
  EditorAction("btnRepMdAutoPause_act")->setChecked(down);
}

// Does by hand what a click would do: flips the check, then runs the click handler with the new
// state.
void TFmSrtEditor::ClickAutoPauseButton() {
  QAction *button = EditorAction("btnRepMdAutoPause_act");
  button->setChecked(!button->isChecked());
  autoPauseClicked(button->isChecked());
}

// --- find and replace ---

void TFmSrtEditor::showSearch(bool replace) {
  // Opening the find page first settles unsaved changes in the line, and cancelling that keeps the
  // dialog from opening. The replace page opens without asking.
  if (!replace && !ConfirmApplyFocusedLine(-1)) return;
  // Created on first use. SearchFirst() and FindNext() take a null m_search to mean that no search
  // has been set up and open the dialog instead. ResetView() later hands it each new main
  // subtitle.
  if (!m_search) {
    m_search = new TReplaceTextMatch_SrtH(this);
    m_search->SetSubtitle(m_session->Line().Handle());
  }
  m_search->Mode = replace ? 1 : 0;
  // m_searchDlg turns null by itself if the dialog is destroyed, while m_search lives on; a new
  // dialog then takes its state from there.
  const bool fresh = !m_searchDlg;
  if (fresh) {
    m_searchDlg = new TFmSrtEditor_SearchDlg(*this, this);
    if (!replace) m_host.ApplyLanguage(m_searchDlg);
    m_searchDlg->LoadState(m_search);
  }
  m_searchDlg->SetStayOnTop(true);
  if (replace) m_search->SearchChanged = true;
  m_searchDlg->PageControl->setCurrentIndex(replace ? 1 : 0);
  m_searchDlg->ShowForTyping();
}

void TFmSrtEditor::searchFound(int row) {
  // A negative row means nothing was found, and the edited row stays.
  if (row < 0) return;
  m_session->SetCurrentRow(row);
  syncGrid();
}

void TFmSrtEditor::SearchFirst() {
  if (!m_search) {
    showSearch(false);
    return;
  }
  if (!ConfirmApplyFocusedLine(-1)) return;
  // Starts at the edited row itself, whereas FindNext() starts one below so as not to find the
  // same row again: from row 7 they begin at 7 and 8. With no edited row (-1), both begin at 0.
  m_search->Position = qMax(0, m_session->EditedRow());
  searchFound(m_search->FindFrom(false));
}

void TFmSrtEditor::FindNext() {
  if (!m_search) {
    showSearch(false);
    return;
  }
  if (!ConfirmApplyFocusedLine(-1)) return;
  m_search->Position = m_session->EditedRow() + 1;
  searchFound(m_search->FindFrom(true));
}

void TFmSrtEditor::ReplaceNext() {
  if (!m_search) return;
  m_search->Position = qMax(0, m_session->EditedRow());
  const int row = m_search->ReplaceOne();
  // Must run before searchFound() moves on: the line editor still holds the text from before the
  // replacement, and reloading it keeps that text from being taken for the row's content.
  afterReplace();
  searchFound(row);
}

void TFmSrtEditor::ReplaceAll() {
  if (!m_search) return;
  m_search->Position = qMax(0, m_session->EditedRow());
  const int rows = m_search->ReplaceAll();
  afterReplace();
  QzMessageBox(QString::number(rows) + " lines have been replaced. ");
}

// Replacing bypasses the notices: the grid and the line are shown anew.
void TFmSrtEditor::afterReplace() {
  m_session->Grid().RefreshAll();
  m_session->Line().Load(m_session->EditedRow());
}

// --- saving ---

void TFmSrtEditor::save(bool askName) {
  // Comes before saving so that changes still in the line editor can go into their row and be part
  // of what is saved.
  ConfirmApplyFocusedLine(-1);
  m_host.SaveSubtitle(askName);
}

// --- keys ---

bool TFmSrtEditor::editorKey(QObject *watched, QKeyEvent *key) {
  const bool ctrl = key->modifiers() & Qt::ControlModifier;
  // Other modifiers are not looked at, so Ctrl+Shift+S matches as well. Ctrl+A is taken over in
  // the grid alone; the text fields keep their own select-all.
  if (ctrl) {
    const char *action = key->key() == Qt::Key_F                       ? "ActShowSearch"
                         : key->key() == Qt::Key_R                     ? "ActShowReplace"
                         : key->key() == Qt::Key_S                     ? "actSave"
                         : key->key() == Qt::Key_A && watched == gdvw1 ? "ActRecSelall"
                                                                       : nullptr;
    if (action) {
      // A disabled action ignores trigger(), but the key still counts as handled and does not
      // reach the control.
      EditorAction(QLatin1String(action))->trigger();
      return true;
    }
  }
  if (watched == rhScript && ctrl) {
    // No paragraph or font formatting in the script.
    static const int swallowed[] = {Qt::Key_E,          Qt::Key_J,         Qt::Key_R,
                                    Qt::Key_L,          Qt::Key_Equal,     Qt::Key_1,
                                    Qt::Key_2,          Qt::Key_5,         Qt::Key_Semicolon,
                                    Qt::Key_Apostrophe, Qt::Key_QuoteLeft, Qt::Key_Comma};
    for (const int k : swallowed)
      if (key->key() == k) return true;
  }
  // Shift+Enter would put a soft line break into the text; a plain Enter passes through.
  if (watched == Mocontent && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
      (key->modifiers() & Qt::ShiftModifier))
    return true;
  return false;
}

bool TFmSrtEditor::eventFilter(QObject *watched, QEvent *event) {
  // The bands flow again in the width the pane has now.
  if (watched == CoolBar1 && event->type() == QEvent::Resize) CoolBar1->ApplyLayout();
  if (event->type() == QEvent::KeyPress && editorKey(watched, static_cast<QKeyEvent *>(event)))
    return true;
  // The wheel over the line's text scrolls the grid by one step per event, however large the
  // delta. Wheel events of a text edit arrive at its viewport, hence the filter there.
  if (watched == Mocontent->viewport() && event->type() == QEvent::Wheel) {
    const auto *wheel = static_cast<QWheelEvent *>(event);
    QScrollBar *bar = gdvw1->verticalScrollBar();
    bar->setValue(bar->value() + (wheel->angleDelta().y() > 0 ? -1 : 1));
    return true;
  }
  // Both events can change the selection, so the edit actions are brought up to date here. The
  // event itself is passed on.
  if (watched == Mocontent &&
      (event->type() == QEvent::KeyRelease || event->type() == QEvent::MouseButtonRelease)) {
    const bool selected = Mocontent->textCursor().hasSelection();
    EditorAction("ActEditCut")->setEnabled(selected);
    EditorAction("ActEditCopy")->setEnabled(selected);
    EditorAction("ActEditPaste")->setEnabled(!QApplication::clipboard()->text().isEmpty());
  }
  return QWidget::eventFilter(watched, event);
}

// --- wiring ---

void TFmSrtEditor::connectActions() {
  for (const char *name :
       {"actRowNext", "actRowPre", "ActRow_toCurPlay", "ActRowPlay", "ActRowNext_PlayCont",
        "ActRowNext_PlayNext", "ActRowPre_PlayPre", "ActRecInsert", "ActRecAdd", "ActRecDelete",
        "ActRecMerge", "actRecMergeNextRow"}) {
    const QString action = QLatin1String(name);
    // `action` is captured by value, as the loop's variable is gone when the action fires.
    connect(EditorAction(action), &QAction::triggered, this,
            [this, action] { runRowAction(action); });
  }
  for (const char *name : {"ActTimeB_Inc", "ActTimeB_Dec", "ActTimeE_Inc", "ActTimeE_Dec"}) {
    QAction *action = EditorAction(QLatin1String(name));
    connect(action, &QAction::triggered, this, [this, action] { nudge(action); });
  }
  const auto on = [this](const char *name, auto handler) {
    // triggered comes from a click, a shortcut or trigger(), not from setChecked(). Other
    // functions here rely on this when they set a check without wanting its handler to run.
    connect(EditorAction(QLatin1String(name)), &QAction::triggered, this, handler);
  };
  on("ActApply", [this] {
    m_session->Line().ActApply();
    showLine();
  });
  on("ActRecSelall", [this] { gdvw1->SelectRange(0, m_session->Grid().rowCount() - 1); });
  on("ActEdit_MultiRowAdjShow", [this] { showMultiRowAdj(); });
  on("ActScriptToMoSub", [this] { scriptToMoSub(); });
  on("ActScriptToMoSub_andPlayCont", [this] { scriptToMoSubAndPlayCont(); });
  on("ActView_showPnlScript", [this](bool shown) { showPnlScript(shown); });
  on("ActShowSearch", [this] { showSearch(false); });
  on("ActShowReplace", [this] { showSearch(true); });
  on("ActSearchNext", [this] { FindNext(); });
  on("actSave", [this] { save(false); });
  on("actSaveAs", [this] { save(true); });
  on("Act_Compare_showresult", [this](bool shown) { setCompareView(shown); });
  on("Act_Gdvw_copy", [this] { copyCell(); });
  on("Act_Gdvw_Paste", [this] { pasteCell(); });
  on("ActEditCut", [this] { Mocontent->cut(); });
  on("ActEditCopy", [this] { Mocontent->copy(); });
  on("ActEditPaste", [this] { Mocontent->paste(); });
  on("ActEditDelete", [this] { Mocontent->textCursor().removeSelectedText(); });
  on("ActAutoApply", [this] { applyLineOptions(); });
  on("ActModifyConfirm", [this] { applyLineOptions(); });
  on("btnRepMdAutoPause_act", [this](bool down) { autoPauseClicked(down); });
  // The pause goes through a timer, whose timeout calls TogglePause(). Another click while it is
  // running starts the wait again.
  on("btnPause_swap_act", [this] { tmrBtnPause->start(); });
  on("ActMoSubT_wordwrap", [this](bool wrap) {
    Mocontent->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  on("ActRhScript_wordwrap", [this](bool wrap) {
    rhScript->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  });
  // Column toggles: a column coming into sight is filled anew.
  for (const char *name : {"ActViewfdEndTime", "ActViewfdDuration", "ActViewfdErrC",
                           "ActViewfdAux1", "ActViewfdAux2", "ActViewfdLineNo"})
    on(name, [this] {
      applyViewOptions();
      applyColumns();
      applyContentWidthAndHeader();
    });
  on("actTimeFormatSimple", [this] {
    applyTimeFormat();
    applyViewOptions();
  });
  on("actShowLimit_focus", [this] { applyViewOptions(); });
  on("ActFontMocontent", [this] { chooseFont(Mocontent, m_textFont); });
  on("ActFontScript", [this] { chooseFont(rhScript, m_scriptFont); });
  on("ActFontGrid", [this] { chooseGridFont(); });
  on("ActtopBase", [this] { actTopBase(); });
  for (const char *name : {"Act_mainMenu", "Act_mainMove", "Act_pgscrol_Edit", "Act_pgscrol_misc1",
                           "Act_pgscrol_copy"})
    on(name, [this, name] {
      // The band keeper is tested when the action fires, since it may not exist yet when the
      // connection is made. The captured name points to a string literal and so stays valid.
      if (m_bandKeeper) m_bandKeeper->ApplyVisibility(EditorAction(QLatin1String(name)));
    });
}

void TFmSrtEditor::connectControls() {
  gdvw1->RowLeaving = [this](int row) {
    if (!m_resetting) m_session->Line().ConfirmApplyFocusedLine(row);
  };
  gdvw1->CellSelected = [this](int row, int column, bool leftHeld) {
    onCellSelected(row, column, leftHeld);
  };
  gdvw1->SelectionMoved = [this] {
    refreshActionStates();
    // The focus jumps to the text when one row is chosen with the mouse. Keyboard moves stay in
    // the grid, so the arrow keys can go on from row to row.
    if (!m_resetting && gdvw1->SelCount() == 1 && Mocontent->isEnabled() &&
        QApplication::mouseButtons() != Qt::NoButton)
      Mocontent->setFocus();
  };
  gdvw1->PlayRow = [this](int row) { playRow(row); };
  gdvw1->PopUp = [this](const QPoint &at) {
    if (!m_session->EditingAllowed()) return;
    refreshActionStates();
    PopGrid->exec(at);
  };
  Mocontent->setContextMenuPolicy(Qt::CustomContextMenu);
  rhScript->setContextMenuPolicy(Qt::CustomContextMenu);
  // The signal gives a position within the widget, while a menu needs a screen position, hence the
  // mapping.
  for (QPlainTextEdit *edit : {Mocontent, rhScript})
    connect(edit, &QWidget::customContextMenuRequested, this,
            [this, edit](const QPoint &at) { PopText->exec(edit->mapToGlobal(at)); });
  // Passes on the user's typing and ignores text set while a line is being shown or the view is
  // being reset.
  connect(Mocontent, &QPlainTextEdit::textChanged, this, [this] {
    if (!m_showingLine && !m_resetting) m_session->Line().SetText(Mocontent->toPlainText());
  });
  connect(EdDuration, &QDoubleSpinBox::valueChanged, this, [this](double seconds) {
    if (!m_showingLine) m_session->Line().SetDuration(seconds);
  });
  // Listens to toggled, so a check set by code applies the option too. The two boxes below use
  // clicked, because applyLineOptions() sets them itself.
  connect(cbxfixedDur, &QCheckBox::toggled, this, [this] { applyLineOptions(); });
  connect(ckbAutoApply, &QCheckBox::clicked, this, [this](bool on) {
    EditorAction("ActAutoApply")->setChecked(on);
    applyLineOptions();
  });
  connect(ckbModifyConfirm, &QCheckBox::clicked, this, [this](bool on) {
    EditorAction("ActModifyConfirm")->setChecked(on);
    applyLineOptions();
  });
  connect(btnEdMore, &QToolButton::toggled, pnlEdMore, &QWidget::setVisible);
  connect(btnMultiRowAdj_apply, &QToolButton::pressed, this, [this] { rowAdjPress(); });
  connect(btnMultiRowAdj_apply, &QToolButton::released, this, [this] { rowAdjRelease(); });
  connect(btnMultiRowAdj_more, &QToolButton::clicked, this, [this] {
    // Switches between two heights with 100 as the dividing line: at 161 the radio buttons are
    // hidden and the height becomes 62; at 62 they are shown and it goes back to 161.
    const bool tall = PnlMultiRowAdj->height() >= 100;
    for (QRadioButton *r : rdo_MultiRowAdj) r->setVisible(!tall);
    PnlMultiRowAdj->setFixedHeight(tall ? 62 : 161);
  });
  connect(btnMultiRowAdj_close, &QToolButton::clicked, PnlMultiRowAdj, &QWidget::hide);
  connect(tmrBtnPause, &QTimer::timeout, this, [this] { m_host.TogglePause(); });
  // Each filter installed here and just below must also be in the destructor's list, which removes
  // them before the controls are destroyed.
  for (QObject *watched : {static_cast<QObject *>(gdvw1), static_cast<QObject *>(Mocontent),
                           static_cast<QObject *>(rhScript), static_cast<QObject *>(MkTimeEdB),
                           static_cast<QObject *>(MkTimeEdE)})
    watched->installEventFilter(this);
  Mocontent->viewport()->installEventFilter(this);
  CoolBar1->installEventFilter(this);
  connect(gdvw1->horizontalHeader(), &QHeaderView::sectionResized, this,
          [this] { gdvw1->horizontalScrollBar()->update(); });
}

void TFmSrtEditor::closeEvent(QCloseEvent *event) {
  // The main window's show command is unchecked when the user closes the editor, but not while the
  // program is ending or before the player is ready.
  if (!m_programClosing && m_host.PlayerReady()) m_host.EditorClosed();
  QWidget::closeEvent(event);
}

void TFmSrtEditor::changeEvent(QEvent *event) {
  if (event->type() == QEvent::ActivationChange) {
    SetActiveLook(isActiveWindow());
    // Activating this window could cover an open tips window, so that one is brought back to the
    // front.
    if (isActiveWindow() && m_tips && m_tips->isVisible()) m_tips->raise();
  }
  QWidget::changeEvent(event);
}
