#include "subtitle_views/undo/TFmNote_base_undo.h"

#include "subtitle_views/undo/TUndoManager.h"
#include "subtitle_views/undo/TUndo_lrcRtf.h"
#include "subtitle_views/undo/TUndo_srtH_base.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TSrtHandle_base.h"

TFmNote_base_undo::TFmNote_base_undo(QObject *owner)
    : QObject(owner), m_manager(new TUndoManager(this)) {
  setObjectName("FmNote_base_undo");
}

TFmNote_base_undo::~TFmNote_base_undo() = default;

bool TFmNote_base_undo::IsUndoStep(const QObject *source) {
  return dynamic_cast<const TUndo_srtH_base *>(source) != nullptr;
}

void TFmNote_base_undo::ClearAll() { m_manager->ClearAll(); }

TUndo_srtH_base *TFmNote_base_undo::openNewest(TSrtHandle_base *handle) const {
  // An open step that was undone sits in the redo list: an edit continuing it
  // would stay outside the undo list, so it counts as closed.
  if (!m_open || m_open->Handle() != handle || m_manager->NewestUndo() != m_open) return nullptr;
  return m_open;
}

TUndo_srtH_base *TFmNote_base_undo::openStep(TSrtHandle_base *handle, quint8 kind) {
  if (m_open) m_open->Close();
  auto *dictation = dynamic_cast<TLrcRtfHandle *>(handle);
  TUndo_srtH_base *step = dictation && dictation->GetEditor() ? new TUndo_lrcRtf(dictation, kind)
                                                              : new TUndo_srtH_base(handle, kind);
  m_open = step;
  m_manager->Add(step);
  return step;
}

void TFmNote_base_undo::BeforeSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) {
  if (!handle) return;
  if (kind == kEditEdgeMerged) {
    rebuildForMerge(handle, first, last);
    return;
  }
  TUndo_srtH_base *step = openNewest(handle);
  // A run of time edits of the same rows (nudges, a held button) is one step.
  const bool continues = step && kind == kEditTimes && step->Kind == kEditTimes &&
                         step->BeforeFirst == first && step->BeforeLast == last;
  if (!continues) step = openStep(handle, kind);
  switch (kind) {
    case kEditTimes:
      if (++step->RunCount == 1) step->SnapshotBefore(first, last, false);
      break;
    case kEditDelete:
    case kEditMerge:
    case kEditRowSet:
    case TUndo_srtH_base::kEdgeDragStarted:
    case kEditSplit:
      step->SnapshotBefore(first, last, true);
      break;
    default:
      break;
  }
}

void TFmNote_base_undo::rebuildForMerge(TSrtHandle_base *handle, int first, int last) {
  // The open step must hold the dragged row as it was when its drag began;
  // otherwise the merge gets a step of its own from the rows as they are.
  TUndo_srtH_base *step = openNewest(handle);
  const bool fromDrag = step && step->OpenedKind == TUndo_srtH_base::kEdgeDragStarted &&
                        !step->Before.empty() &&
                        (step->BeforeFirst == first || step->BeforeFirst == last);
  if (!fromDrag) {
    step = openStep(handle, kEditEdgeMerged);
    step->SnapshotBefore(first, last, true);
    return;
  }
  std::unique_ptr<TsrtRec> dragged = std::move(step->Before.front());
  const int draggedRow = step->BeforeFirst;
  step->Before.clear();
  if (last == draggedRow) {
    // The start was dragged back over earlier rows.
    step->SnapshotBefore(first, last - 1, true);
    step->Before.push_back(std::move(dragged));
  } else {
    step->SnapshotBefore(first + 1, last, true);
    step->Before.insert(step->Before.begin(), std::move(dragged));
  }
  step->Kind = kEditEdgeMerged;
  step->BeforeFirst = first;
  step->BeforeLast = last;
}

void TFmNote_base_undo::AfterSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) {
  TUndo_srtH_base *step = openNewest(handle);
  if (!step) return;
  switch (kind) {
    case kEditTimes:
      if (step->RunCount <= 1)
        step->SnapshotAfter(first, last, false);
      else
        step->UpdateAfter(first, last, false);
      break;
    case kEditInsert:
    case kEditAppend:
    case kEditRowSet:
    case kEditSplit:
      step->SnapshotAfter(first, last, true);
      break;
    case kEditMerge:
    case kEditEdgeMerged:
      step->SnapshotAfter(first, first, true);
      break;
    case kEditEdgeMoved:
      // Only the drag of this row; later moves of the same drag overwrite the
      // first after-copy, so redo gives where the drag ended.
      if (step->OpenedKind != TUndo_srtH_base::kEdgeDragStarted || step->BeforeFirst != first)
        return;
      step->Kind = kEditEdgeMoved;
      if (step->After.empty())
        step->SnapshotAfter(first, last, false);
      else
        step->UpdateAfter(first, last, false);
      break;
    case TUndo_srtH_base::kWaveRowDeleted:
      if (step->OpenedKind == TUndo_srtH_base::kEdgeDragStarted)
        step->Kind = TUndo_srtH_base::kWaveRowDeleted;
      break;
    default:
      break;
  }
  step->AfterEdit();
}
