/*
 * Runs the row commands of the editor against the subtitle handle. Each command checks its rows,
 * asks where a confirmation is switched on, changes the handle, sends a notice and returns the row
 * to focus. The notice comes last, so listeners see the finished change.
 */
#include "subtitle_views/editor/TSrtEditorRowOps.h"

#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsubTAux_manager.h"

namespace {

enum Notice { kInserted = 0, kDeleted = 2, kMerged = 3, kAppended = 6 };

}  // namespace

void TSrtEditorRowOps::SetHandle(TSrtHandle_base *handle, QObject *source, TsubTAux_manager *aux) {
  m_handle = handle;
  m_source = source;
  m_aux = aux;
}

int TSrtEditorRowOps::ClampRow(int row, int count) {
  // The empty case is handled first because std::clamp needs a lower bound that is not above the
  // upper one.
  return count <= 0 ? -1 : std::clamp(row, 0, count - 1);
}

bool TSrtEditorRowOps::hasRow(int row) const {
  return m_handle && row >= 0 && row < m_handle->GetCount();
}

bool TSrtEditorRowOps::confirmed(bool ask, const QString &question) const {
  // When a question is due but no Ask is set, the command is refused.
  return !ask || (Ask && Ask(question));
}

void TSrtEditorRowOps::sendNotice(int kind) const {
  if (m_handle->OnChanged) m_handle->OnChanged(m_source, kind, -1, -1);
}

std::optional<int> TSrtEditorRowOps::Insert(int editedRow) {
  if (!hasRow(editedRow)) return std::nullopt;
  m_handle->InsertRowNotify(editedRow);
  // Realigned before the notice, so listeners find the auxiliary data already in step with the
  // rows.
  if (m_aux) m_aux->Refresh();
  sendNotice(kInserted);
  return editedRow;
}

std::optional<int> TSrtEditorRowOps::Append() {
  // Unlike Insert, this needs no existing row, so it also works on an empty subtitle.
  if (!m_handle) return std::nullopt;
  m_handle->AppendRowNotify();
  if (m_aux) m_aux->Refresh();
  sendNotice(kAppended);
  return m_handle->GetCount() - 1;
}

std::optional<int> TSrtEditorRowOps::Delete(int first, int last) {
  if (first > last) std::swap(first, last);
  if (!hasRow(first) || !hasRow(last)) return std::nullopt;
  const int n = last - first + 1;
  if (!confirmed(DeleteConfirm, QStringLiteral("Are you sure to delete %1 record? ").arg(n)))
    return std::nullopt;
  m_handle->DeleteRowsNotify(first, last);
  sendNotice(kDeleted);
  // Focuses the row that moved up into the gap, or the new last row: deleting 7 to 9 of 10 rows
  // gives 6, and deleting them all gives -1.
  return ClampRow(first, m_handle->GetCount());
}

std::optional<int> TSrtEditorRowOps::Merge(int first, int last) {
  if (first > last) std::swap(first, last);
  // A single row has nothing to merge with, so it is turned down before any question is asked.
  if (!hasRow(first) || !hasRow(last) || first == last) return std::nullopt;
  const int n = last - first + 1;
  if (!confirmed(MergeConfirm, QStringLiteral("Are you sure to merge %1 record? ").arg(n)))
    return std::nullopt;
  m_handle->MergeRowsNotify(first, last);
  sendNotice(kMerged);
  return first;
}

std::optional<int> TSrtEditorRowOps::MergeNext(int editedRow) {
  // The last row has no next one, so the second check ends the command there.
  if (!hasRow(editedRow) || !hasRow(editedRow + 1)) return std::nullopt;
  if (!confirmed(MergeConfirm, QStringLiteral("Are you sure to merge with the next row? ")))
    return std::nullopt;
  m_handle->MergeRowsNotify(editedRow, editedRow + 1);
  sendNotice(kMerged);
  return editedRow;
}
