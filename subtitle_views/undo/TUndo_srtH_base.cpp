/*
 * Keeps one edit of a subtitle's rows and plays it backwards or forwards. The step is made before
 * the edit, when the modified flag and the file time are read; the snapshot calls then add row
 * copies and their ranges. Undo and Redo choose by Kind which copies to write, insert or delete,
 * and finish through notifyChanged. A handle that is gone makes both return true without doing
 * anything.
 */
#include "subtitle_views/undo/TUndo_srtH_base.h"

#include <QFileInfo>

namespace {

// When the handle's file was last written; a save between the edit and its undo changes it.
QDateTime savedAt(const TSrtHandle_base *handle) {
  return handle ? QFileInfo(handle->FileName).lastModified() : QDateTime();
}

}  // namespace

TUndo_srtH_base::TUndo_srtH_base(TSrtHandle_base *handle, quint8 kind)
    : Kind(kind),
      OpenedKind(kind),
      m_handle(handle),
      m_wasModified(handle && handle->GetModified()),
      m_savedAt(savedAt(handle)) {}

// The range is recorded even when no row is copied, while copies are appended to those already
// there.
void TUndo_srtH_base::SnapshotBefore(int first, int last, bool withTexts) {
  BeforeFirst = first;
  BeforeLast = last;
  snapshot(Before, first, last, withTexts);
}

void TUndo_srtH_base::SnapshotAfter(int first, int last, bool withTexts) {
  AfterFirst = first;
  AfterLast = last;
  snapshot(After, first, last, withTexts);
}

void TUndo_srtH_base::UpdateAfter(int first, int last, bool withTexts) {
  AfterFirst = first;
  AfterLast = last;
  if (!m_handle || !keepsRowCopies()) return;
  for (int row = std::max(first, 0); row <= last && row < m_handle->GetCount(); ++row) {
    // Copy 0 belongs to row `first`: with first 4, row 5 is copy 1. A negative first skips the
    // rows below 0 but keeps this numbering.
    const auto entry = static_cast<size_t>(row - first);
    if (entry >= After.size()) break;
    TSrtHandle_base::AssignRowTo(*m_handle->Rows[row], *After[entry], withTexts);
  }
}

void TUndo_srtH_base::snapshot(RowList &into, int first, int last, bool withTexts) const {
  // One end outside the handle refuses the whole range, so a list never gets part of it.
  if (!m_handle || !keepsRowCopies() || first < 0 || last >= m_handle->GetCount()) return;
  into.reserve(into.size() + std::max(last - first + 1, 0));
  for (int row = first; row <= last; ++row) {
    const TsrtRec &source = *m_handle->Rows[row];
    auto copy = std::make_unique<TsrtRec>(source.Start, source.End, QString(), QString());
    if (withTexts) TSrtHandle_base::AssignRowTo(source, *copy, true);
    into.push_back(std::move(copy));
  }
}

bool TUndo_srtH_base::Undo() {
  if (!m_handle) return true;
  TSrtHandle_base &h = *m_handle;
  // Read before the rows are touched, since the answer depends on the modified flag as the edit
  // left it.
  const bool clean = backToSaved();
  const int beforeCount = static_cast<int>(Before.size());
  switch (Kind) {
    case kEditTimes:
      writeTimes(Before, BeforeFirst);
      break;
    case kEditInsert:
    case kEditAppend:
      h.DeleteRow(AfterFirst);
      break;
    case kEditDelete:
    case TUndo_srtH_base::kWaveRowDeleted:
      h.InsertRowsFrom(Before, BeforeFirst);
      break;
    case kEditMerge:
    case kEditEdgeMerged:
      // With rows 3 and 4 merged into 3, the two copies go in at 3 and 4, which pushes the merged
      // row to 5, the one row deleted.
      replaceRows(Before, BeforeFirst, BeforeFirst + beforeCount, BeforeFirst + beforeCount,
                  BeforeFirst);
      break;
    case kEditRowSet:
      if (!Before.empty() && BeforeFirst >= 0 && BeforeFirst < h.GetCount())
        h.AssignRowFrom(*Before.front(), BeforeFirst, true);
      break;
    case kEditEdgeMoved:
      writeTimes(Before, BeforeFirst);
      h.CurrentRow = h.PreviousRow = BeforeFirst;
      break;
    case kEditSplit:
      // For a split row 3 the copy goes back in at 3 and the two halves, now at 4 and 5, are
      // deleted.
      replaceRows(Before, BeforeFirst, BeforeFirst + 1, BeforeFirst + 2, BeforeFirst);
      break;
    default:  // 6: a drag that moved nothing
      return true;
  }
  notifyChanged(clean);
  return true;
}

bool TUndo_srtH_base::backToSaved() const {
  // A save followed by another edit leaves the flag set again, but the file time then differs, so
  // the handle stays modified.
  return !m_wasModified && m_handle && m_handle->GetModified() && savedAt(m_handle) == m_savedAt;
}

bool TUndo_srtH_base::Redo() {
  if (!m_handle) return true;
  TSrtHandle_base &h = *m_handle;
  switch (Kind) {
    case kEditTimes:
      writeTimes(After, AfterFirst);
      break;
    case kEditInsert:
      h.InsertRowsFrom(After, AfterFirst);
      break;
    case kEditAppend:
      // Checked before AppendRow, or a row would be added with nothing to fill it.
      if (After.empty()) return true;
      h.AppendRow();
      h.AssignRowFrom(*After.front(), h.GetCount() - 1, true);
      break;
    case kEditDelete:
    case TUndo_srtH_base::kWaveRowDeleted:
      h.DeleteRows(BeforeFirst, BeforeLast);
      break;
    case kEditMerge:
    case kEditEdgeMerged:
      // The merged row goes in at 3, the originals 3 and 4 move to 4 and 5, and those are deleted.
      replaceRows(After, AfterFirst, BeforeFirst + 1, BeforeLast + 1, AfterFirst);
      break;
    case kEditRowSet:
      if (!After.empty() && AfterFirst >= 0 && AfterFirst < h.GetCount())
        h.AssignRowFrom(*After.front(), AfterFirst, true);
      break;
    case kEditEdgeMoved:
      writeTimes(After, BeforeFirst);
      h.CurrentRow = h.PreviousRow = BeforeFirst;
      break;
    case kEditSplit:
      // The two halves take rows 3 and 4, and the unsplit row, pushed to 5, is deleted.
      replaceRows(After, AfterFirst, AfterFirst + 2, AfterFirst + 2, AfterFirst);
      break;
    default:
      return true;
  }
  notifyChanged(false);
  return true;
}

void TUndo_srtH_base::writeTimes(const RowList &rows, int first) {
  TSrtHandle_base &h = *m_handle;
  for (size_t i = 0; i < rows.size(); ++i) {
    const int row = first + static_cast<int>(i);
    // A row that no longer exists is passed over, and the others still get their times.
    if (row < 0 || row >= h.GetCount()) continue;
    h.SetRowCore(row, rows[i]->Start, rows[i]->End, QString(), false);
  }
}

// Both ends of the deleted range are included and count the rows as they lie after the insertion.
// `at` may equal the row count, which puts the rows at the end.
void TUndo_srtH_base::replaceRows(const RowList &rows, int at, int deleteFrom, int deleteTo,
                                  int current) {
  TSrtHandle_base &h = *m_handle;
  if (at < 0 || at > h.GetCount()) return;
  h.InsertRowsFrom(rows, at);
  h.DeleteRows(deleteFrom, std::min(deleteTo, h.GetCount() - 1));
  h.CurrentRow = h.PreviousRow = std::min(current, h.GetCount() - 1);
}

// The caller must have checked the handle. The flag is set before the notice, so a listener that
// reads it finds the new state.
void TUndo_srtH_base::notifyChanged(bool clean) {
  // Undoing the first edit since the file was saved leaves the rows as the file holds them.
  m_handle->SetModified(!clean);
  if (m_handle->OnChanged) m_handle->OnChanged(this, 2, -1, -1);
}
