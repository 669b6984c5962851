/*
 * Shifts a range of rows by the delta field, once or repeatedly from a timer. Press raises the
 * before-edit event and starts the timer, each tick shifts the rows, and Release raises the
 * after-edit event, so the shifts between them form one edit. A handle and then a range must be
 * set first, as SetHandle clears the range.
 */
#include "subtitle_views/editor/TSrtEditorRowAdjust.h"

#include "subtitles/TSrtHandle_base.h"

#include <limits>

namespace {

constexpr qint32 kDefaultDeltaMs = 20;
constexpr int kAdjustNoticeTimes = 1;

}  // namespace

TSrtEditorRowAdjust::TSrtEditorRowAdjust(QObject *owner) : QObject(owner) {
  Delta.SetTimeMs(kDefaultDeltaMs);
  Delta.Validate = [this](qint32 value, qint32 &low, qint32 &high) {
    const qint32 length = MediaLength ? MediaLength() : 0;
    low = 0;
    high = length > 0 ? length : std::numeric_limits<qint32>::max();
    return value >= low && value <= high;
  };
  m_timer.setSingleShot(false);
  connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void TSrtEditorRowAdjust::SetHandle(TSrtHandle_base *handle, QObject *source) {
  // Ends a press in progress, so no tick shifts rows of the new handle and a later Release does
  // nothing.
  m_timer.stop();
  m_pressed = false;
  m_handle = handle;
  m_source = source;
  m_first = m_last = -1;
}

void TSrtEditorRowAdjust::SetRange(int first, int last) {
  m_first = std::min(first, last);
  m_last = std::max(first, last);
}

void TSrtEditorRowAdjust::AdjustOnce(bool notify) {
  if (!m_handle || m_handle->GetCount() == 0 || m_first < 0) return;
  const qint32 delta = Minus ? -Delta.Value() : Delta.Value();
  m_handle->ShiftRange(m_first, m_last, delta, EdgeMode, notify);
  if (AfterAdjust) AfterAdjust(m_first, m_last);
  if (m_handle->OnChanged) m_handle->OnChanged(m_source, kAdjustNoticeTimes, -1, -1);
}

void TSrtEditorRowAdjust::raise(bool before) const {
  const auto &event = before ? m_handle->OnBeforeEdit : m_handle->OnAfterEdit;
  if (event) event(m_handle, kEditTimes, m_first, m_last);
}

void TSrtEditorRowAdjust::Press() {
  if (!m_handle || m_handle->GetCount() == 0 || m_first < 0 || m_pressed) return;
  m_pressed = true;
  raise(true);
  m_ticks = 0;
  m_timer.start(kFirstRepeatMs);
}

void TSrtEditorRowAdjust::tick() {
  ++m_ticks;
  // Passes false because Press and Release already raise the edit events around the whole press.
  AdjustOnce(false);
  // Shortens the wait after the first tick: a 750 ms hold shifts at about 500, 600 and 700 ms, so
  // a delta of 20 moves the rows 60 ms.
  m_timer.setInterval(kRepeatMs);
}

void TSrtEditorRowAdjust::Release() {
  if (!m_pressed) return;
  m_pressed = false;
  m_timer.stop();
  // Released before the first tick, the press counts as a click and shifts once.
  if (m_ticks == 0) AdjustOnce(false);
  raise(false);
}
