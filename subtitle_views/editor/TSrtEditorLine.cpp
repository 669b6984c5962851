/*
 * Holds a working copy of one subtitle row and writes it back to the handle when it is applied.
 * Load fills the two time fields, the text and the duration and clears the modified marks. Typed
 * or stepped times are checked against the neighbouring rows, then adjust the duration or the
 * other time, and are stored at once when AutoApply is on. Before the row is left,
 * ConfirmApplyFocusedLine decides whether a pending edit is stored, dropped or keeps the user on
 * the row.
 */
#include "subtitle_views/editor/TSrtEditorLine.h"

#include "foundation/BusyGuard.h"
#include "subtitle_views/timing/TTimeEdValue.h"
#include "subtitles/TSrtHandle_base.h"

#include <QtMath>

#include <limits>

namespace {

constexpr int kNoticeTimes = 1;
constexpr int kNoticeApplied = 7;
constexpr qint32 kNudgeMs = 50;

}  // namespace

TSrtEditorLine::TSrtEditorLine(TTimeEdValue &begin, TTimeEdValue &end)
    : m_begin(begin), m_end(end) {
  // The fields keep callbacks that capture this object, so it must stay in place for as long as
  // they can fire.
  m_begin.Validate = [this](qint32 value, qint32 &low, qint32 &high) {
    return ValidateLineTime(true, value, low, high);
  };
  m_end.Validate = [this](qint32 value, qint32 &low, qint32 &high) {
    return ValidateLineTime(false, value, low, high);
  };
  m_begin.OnChange = [this] { OnLineTimeChanged(true); };
  m_end.OnChange = [this] { OnLineTimeChanged(false); };
  m_begin.StepMs = m_end.StepMs = kNudgeMs;
}

void TSrtEditorLine::SetHandle(TSrtHandle_base *handle, QObject *source) {
  m_handle = handle;
  m_source = source;
  // Drops any pending edit, so the old subtitle's line cannot be stored into the new handle.
  Load(-1);
}

bool TSrtEditorLine::hasRows() const { return m_handle && m_handle->GetCount() > 0; }

void TSrtEditorLine::Load(int row) {
  const bool valid = hasRows() && row >= 0 && row < m_handle->GetCount();
  m_row = valid ? row : -1;
  m_begin.SetTimeMs(valid ? m_handle->SavedStart(row) : 0);
  m_end.SetTimeMs(valid ? m_handle->SavedEnd(row) : 0);
  m_text = valid ? m_handle->GetRawText(row) : QString();
  m_duration = (m_end.Value() - m_begin.Value()) / 1000.0;
  // Cleared after the fields are filled, so a freshly loaded row counts as unmodified.
  SetModified(false);
  changed();
}

qint32 TSrtEditorLine::Begin() const { return m_begin.Value(); }

qint32 TSrtEditorLine::End() const { return m_end.Value(); }

qint32 TSrtEditorLine::BeginToStore(int row) const {
  // Compares with the saved time, since that is what Load showed. With a saved start of 1000 and a
  // handle start of 1200, an untouched field stores 1200, while a typed 1500 stores 1500.
  return Begin() == m_handle->SavedStart(row) ? m_handle->GetStart(row) : Begin();
}

qint32 TSrtEditorLine::EndToStore(int row) const {
  return End() == m_handle->SavedEnd(row) ? m_handle->GetEnd(row) : End();
}

bool TSrtEditorLine::IsModified() const {
  return m_begin.Modified || m_end.Modified || m_textModified;
}

void TSrtEditorLine::SetModified(bool modified) {
  m_begin.Modified = m_end.Modified = m_textModified = modified;
}

void TSrtEditorLine::SetText(const QString &text) {
  m_text = text;
  m_textModified = true;
}

void TSrtEditorLine::SetDuration(double seconds) {
  m_duration = seconds;
  // With begin at 1000, 2.5 seconds puts the end at 3500.
  m_end.SetTimeMs(m_begin.Value() + qRound(seconds * 1000));
  m_end.Modified = true;
  changed();
}

bool TSrtEditorLine::ValidateLineTime(bool beginField, qint32 value, qint32 &minimum,
                                      qint32 &maximum) const {
  if (!hasRows() || m_row < 0 || m_row >= m_handle->GetCount()) return false;
  if (beginField) {
    // If the previous row ends at 2000 and this line's end is 5000, begin may be 2001 to 4999.
    // With IsLrc the limit is the previous row's start instead, because OnLineTimeChanged moves
    // that row's end along with this begin.
    minimum = m_row == 0        ? 0
              : m_handle->IsLrc ? m_handle->GetStart(m_row - 1) + 1
                                : m_handle->GetEnd(m_row - 1) + 1;
    maximum = m_end.Value() - 1;
  } else {
    minimum = m_begin.Value() + 1;
    if (m_row + 1 < m_handle->GetCount()) {
      maximum = m_handle->GetStart(m_row + 1) - 1;
    } else {
      // While the media length is unknown the last row's end has no upper bound.
      const qint32 length = MediaLength ? MediaLength() : 0;
      maximum = length > 0 ? length : std::numeric_limits<qint32>::max();
    }
  }
  return value >= minimum && value <= maximum;
}

void TSrtEditorLine::OnLineTimeChanged(bool beginField) {
  if (!hasRows() || m_row < 0) return;
  if (m_handle->IsLrc && beginField && m_row > 0) {
    // Goes straight into the handle rather than waiting for the line to be applied: a begin of
    // 5000 ends the previous row at 4999.
    m_handle->SetEnd(m_row - 1, m_begin.Value() - 1);
  } else if (FixedDuration && beginField) {
    // Moves the end to keep the length: with 2.5 seconds, a begin of 4000 gives an end of 6500.
    m_end.SetTimeMs(m_begin.Value() + qRound(m_duration * 1000));
    m_end.Modified = true;
  } else if (!FixedDuration) {
    m_duration = (m_end.Value() - m_begin.Value()) / 1000.0;
  }
  changed();
  // Leaving a field fires this too; a line nobody changed is no edit, so it
  // neither lands on the undo list nor touches the subtitle.
  if (AutoApply && IsModified()) ActApply();
  sendNotice(kNoticeTimes);
}

void TSrtEditorLine::Nudge(const QString &actionName) {
  const QString name = actionName.toLower();
  // Any name without "timeb" steps the end, and any without "dec" steps up; case does not matter.
  TTimeEdValue &field = name.contains(QLatin1String("timeb")) ? m_begin : m_end;
  field.Step(name.contains(QLatin1String("dec")));
  sendNotice(kNoticeTimes);
}

void TSrtEditorLine::ApplyLine(int row) {
  if (!hasRows() || row < 0 || row >= m_handle->GetCount()) return;
  // Both times are worked out before the write, while the handle still holds the values they are
  // compared with.
  const qint32 begin = BeginToStore(row);
  const qint32 end = EndToStore(row);
  if (m_text != m_handle->GetRawText(row))
    m_handle->SetRowTimesAndText(row, begin, end, m_text);
  else
    m_handle->SetRowTimes(row, begin, end);
  SetModified(false);
}

void TSrtEditorLine::ActApply() {
  if (!hasRows() || m_row < 0) return;
  ApplyLine(m_row);
  if (RefillRow) RefillRow(m_row);
  SetModified(false);
  sendNotice(kNoticeApplied);
}

bool TSrtEditorLine::ConfirmApplyFocusedLine(int row) {
  const BusyGuard guard(m_confirming);
  if (!hasRows() || !guard) return true;  // a nested call answers without asking
  if (row == -1) row = m_handle->CurrentRow;
  if (row < 0) return true;
  bool refill = true;
  if (IsModified()) {
    if (AutoApply) {
      ApplyLine(row);
    } else if (ModifyConfirm) {
      // With no Ask set the answer is Cancel, so a modified line is not left unasked.
      const Answer answer = Ask ? Ask(QStringLiteral("Focused line %1 has been Modified. \r\n"
                                                     "Do you want to apply the changes? ")
                                          .arg(row + 1))
                                : Answer::Cancel;
      if (answer == Answer::Cancel) return false;
      if (answer == Answer::Yes) ApplyLine(row);
      if (answer == Answer::No) {
        // The row itself was never changed, so it needs no refill. The fields keep the typed
        // values until the next Load.
        SetModified(false);
        refill = false;
      }
    }
  }
  if (refill && RefillRow) RefillRow(row);
  return true;
}

void TSrtEditorLine::sendNotice(int kind) const {
  if (m_handle && m_handle->OnChanged) m_handle->OnChanged(m_source, kind, -1, -1);
}
