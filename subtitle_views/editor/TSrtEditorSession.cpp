/*
 * Carries out the editor's actions by passing a row number between the line editor, the row
 * operations, the grid and the host. The edited row is kept in the main handle's CurrentRow, not
 * in the session. Navigation goes through SelectRow, which settles the pending edit before
 * SetCurrentRow moves on; rows inserted, deleted or merged end in ReloadAndFocus. ResetView hands
 * the same main handle to the parts, and until it binds one there are no rows to act on.
 */
#include "subtitle_views/editor/TSrtEditorSession.h"

#include "subtitle_views/editor/ISrtEditorHost.h"
#include "subtitles/TSrtHandle_base.h"

namespace {

// The host's RepeatMode() value at which RowNextPlayCont also calls SentenceRepeatNext; it has to
// match the host's numbering.
constexpr int kRepeatSentence = 3;

}  // namespace

TSrtEditorSession::TSrtEditorSession(ISrtEditorHost &host, TTimeEdValue &begin, TTimeEdValue &end,
                                     QObject *owner)
    : QObject(owner), m_host(host), m_line(begin, end) {
  m_line.MediaLength = [this] { return m_host.MediaLength(); };
  m_line.Ask = [this](const QString &question) {
    switch (m_host.AskYesNoCancel(question)) {
      case ISrtEditorHost::Answer::Yes:
        return TSrtEditorLine::Answer::Yes;
      case ISrtEditorHost::Answer::No:
        return TSrtEditorLine::Answer::No;
      default:
        return TSrtEditorLine::Answer::Cancel;
    }
  };
  m_line.RefillRow = [this](int row) { m_grid.RefreshRow(row, false); };
  m_rowOps.Ask = [this](const QString &question) { return m_host.AskYesCancel(question); };
  // Taken only after m_line.MediaLength is set above; both then ask the host for the length at
  // each call.
  m_rowAdjust.MediaLength = m_line.MediaLength;
  m_rowAdjust.AfterAdjust = [this](int first, int last) {
    for (int row = first; row <= last; ++row) m_grid.RefreshRow(row, true);
    m_line.Load(EditedRow());
  };
}

bool TSrtEditorSession::HasRows() const { return m_main && m_main->GetCount() > 0; }

int TSrtEditorSession::EditedRow() const { return m_main ? m_main->CurrentRow : -1; }

void TSrtEditorSession::ResetView(TSrtHandle_base *main, TSrtHandle_base *aux1,
                                  TSrtHandle_base *aux2) {
  setCompareOption(false);
  m_grid.SetPlayingRow(-1);
  m_compare.Clear();
  m_main = main;
  m_aux.SetHandles(main, aux1, aux2);
  m_line.SetHandle(main, this);
  m_rowOps.SetHandle(main, this, &m_aux);
  m_rowAdjust.SetHandle(main, this);
  m_editingAllowed = main && !m_host.LrcRtfSubtitleActive();
  m_grid.Bind(main, &m_aux, &m_compare);
  if (!main) return;
  // No row is edited yet: SetCurrentRow(0) then records -1 as PreviousRow, and EditedRow() gives
  // -1 if no row gets loaded.
  main->CurrentRow = -1;
  if (m_grid.rowCount() > 1) SetCurrentRow(0);
  m_line.SetModified(false);
}

void TSrtEditorSession::ClearLineEditor() {
  m_main = nullptr;
  m_aux.SetHandles(nullptr, nullptr, nullptr);
  m_editingAllowed = false;
  m_line.SetHandle(nullptr, this);
  m_rowOps.SetHandle(nullptr, this, nullptr);
  m_rowAdjust.SetHandle(nullptr, this);
  m_grid.Bind(nullptr, nullptr, nullptr);
}

void TSrtEditorSession::SetCurrentRow(int row) {
  m_line.Load(row);
  if (!m_main) return;
  const int old = m_main->CurrentRow;
  m_main->PreviousRow = old;
  m_main->CurrentRow = row;
  if (row >= 0 && row < m_main->GetCount()) m_host.SetPlayFromTime(m_main->GetStart(row));
  if (m_main->OnRowSelected) m_main->OnRowSelected(this);
  // With ShowLimitFocus a change of row refreshes the whole grid; otherwise going from row 4 to 5
  // refreshes just those two.
  if (m_grid.View().ShowLimitFocus) {
    m_grid.RefreshAll();
  } else {
    m_grid.RefreshRow(old, false);
    m_grid.RefreshRow(row, false);
  }
}

bool TSrtEditorSession::SelectRow(int row) {
  if (!m_line.ConfirmApplyFocusedLine(-1)) return true;
  SetCurrentRow(row);
  return false;
}

void TSrtEditorSession::ReloadAndFocus(int row) {
  // The alignment is refreshed before the grid, which is bound to it and would otherwise reload
  // with the old one.
  m_aux.Refresh();
  m_grid.Reload();
  SetCurrentRow(TSrtEditorRowOps::ClampRow(row, m_main ? m_main->GetCount() : 0));
}

void TSrtEditorSession::RowNext() {
  if (!HasRows()) return;
  const int row = EditedRow();
  // On the last row there is nowhere to go, yet the pending edit is still settled. With no edited
  // row, -1, the step leads to row 0.
  if (row >= m_main->GetCount() - 1)
    m_line.ConfirmApplyFocusedLine(-1);
  else
    SelectRow(row + 1);
}

void TSrtEditorSession::RowPre() {
  if (!HasRows()) return;
  const int row = EditedRow();
  if (row <= 0)
    m_line.ConfirmApplyFocusedLine(-1);
  else
    SelectRow(row - 1);
}

void TSrtEditorSession::RowToCurPlay() {
  if (!HasRows()) return;
  const int row = m_main->IndexOfTime(m_host.PlayerPosition());
  SelectRow(TSrtEditorRowOps::ClampRow(row, m_main->GetCount()));
}

void TSrtEditorSession::RowPlay() {
  const int row = EditedRow();
  if (!HasRows() || row < 0) return;
  m_grid.SetPlayingRow(row);
  m_host.GotoTime(m_main->GetStart(row));
}

void TSrtEditorSession::RowNextPlayCont() {
  const int row = EditedRow();
  if (!HasRows() || row < 0) return;
  // Read before RowNext moves on: play continues from the end of the row just left, so a gap
  // before the next row is played too. If that row ends at 5000 and the next starts at 5600, the
  // jump goes to 5000.
  const qint32 end = m_main->GetEnd(row);
  RowNext();
  m_grid.SetPlayingRow(EditedRow());
  m_host.GotoTime(end);
  if (m_host.RepeatMode() == kRepeatSentence) m_host.SentenceRepeatNext();
}

// RowNext gives no result to check: on the last row, or after a cancel, RowPlay plays the same row
// again.
void TSrtEditorSession::RowNextPlayNext() {
  RowNext();
  RowPlay();
}

void TSrtEditorSession::RowPrePlayPre() {
  RowPre();
  RowPlay();
}

void TSrtEditorSession::SetPlayingLine(int row) { m_grid.SetPlayingRow(row); }

void TSrtEditorSession::InsertRow() {
  // The edit is settled while the row numbers still hold; a cancel there stops the insertion too.
  if (!m_editingAllowed || !m_line.ConfirmApplyFocusedLine(-1)) return;
  if (const auto row = m_rowOps.Insert(EditedRow())) ReloadAndFocus(*row);
}

void TSrtEditorSession::AppendRow() {
  if (!m_editingAllowed || !m_line.ConfirmApplyFocusedLine(-1)) return;
  if (const auto row = m_rowOps.Append()) ReloadAndFocus(*row);
}

void TSrtEditorSession::DeleteRows(int first, int last) {
  if (!m_editingAllowed) return;
  m_rowOps.DeleteConfirm = m_host.DeleteConfirm();
  if (const auto row = m_rowOps.Delete(first, last)) ReloadAndFocus(*row);
}

void TSrtEditorSession::MergeRows(int first, int last) {
  if (!m_editingAllowed) return;
  m_rowOps.MergeConfirm = m_host.MergeConfirm();
  if (const auto row = m_rowOps.Merge(first, last)) ReloadAndFocus(*row);
}

void TSrtEditorSession::MergeNextRow() {
  if (!m_editingAllowed) return;
  m_rowOps.MergeConfirm = m_host.MergeConfirm();
  if (const auto row = m_rowOps.MergeNext(EditedRow())) ReloadAndFocus(*row);
}

bool TSrtEditorSession::PasteIntoRow(int row, int column, const QString &text) {
  if (!m_editingAllowed || CompareView() || column != TSrtEditorGridModel::col_content_htm ||
      !HasRows() || row < 0 || row >= m_main->GetCount())
    return false;
  // The row open in the line editor is stored with the times held there, so pasting a text does
  // not undo them.
  const qint32 begin = row == m_line.Row() ? m_line.BeginToStore(row) : m_main->GetStart(row);
  const qint32 end = row == m_line.Row() ? m_line.EndToStore(row) : m_main->GetEnd(row);
  m_main->SetRowTimesAndText(row, begin, end, text);
  if (row == m_line.Row()) m_line.SetText(text);
  m_grid.RefreshRow(row, false);
  return true;
}

void TSrtEditorSession::setCompareOption(bool on) {
  TSrtEditorGridModel::ViewOptions view = m_grid.View();
  view.CompareView = on;
  m_grid.SetViewOptions(view);
}

bool TSrtEditorSession::SetCompareView(bool on) {
  if (on && !m_host.CompareSourceReady()) return false;
  // Done once per session object, so a learner who hides the column later does not get it back at
  // the next comparison.
  if (on && !m_errorColumnShown) {
    m_errorColumnShown = true;
    TSrtEditorGridModel::ViewOptions view = m_grid.View();
    view.ErrorCount = true;
    m_grid.SetViewOptions(view);
  }
  if (on && m_main) {
    m_host.PauseByUser();
    const bool ran = m_compare.RunCompare(m_host.CompareSourceKind(), m_host.CompareSourcePath(),
                                          m_main, [this] { return m_host.NoteMarkedBlock(); });
    if (ran) m_host.ShowCompareSummary(m_compare.GetSummaryText());
  }
  setCompareOption(on);
  return true;
}
