/*
 * Keeps the sentence marks in a transparent image of their own and makes the edits that belong to
 * a column of the page. Recalc_paint turns the rows into points, builds the hit table from them
 * and calls Redraw, which draws the image; Paint merely copies it over the wave. The edit methods
 * change the bound handle and send a notice, but leave the recalculation to their caller. Two busy
 * flags keep the points from being rebuilt while they are drawn.
 */
#include "audio_analysis/waveview/TLayerSrt.h"

#include "audio_analysis/waveview/IWaveViewHost.h"
#include "audio_analysis/waveview/MarkGeometry.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "foundation/UpwardServices.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace {

constexpr quint8 kFormatLrcRtf = 1;

}  // namespace

TLayerSrt::TLayerSrt(TWFPManager &manager) : m_manager(manager) { setObjectName("LayerSrt"); }

void TLayerSrt::Bind(TSrtHandle_base *handle) { m_handle = handle; }

bool TLayerSrt::isLrcRtf() const { return handle() && handle()->FormatCode == kFormatLrcRtf; }

bool TLayerSrt::withEnds() const { return handle() && !handle()->IsLrc; }

bool TLayerSrt::abMode() const {
  const quint8 mode = m_manager.Player().Repeat().RepeatMode;
  return mode == kRepeatAbKey || mode == kRepeatAb3Key;
}

// Times before zero become 0. In the LRC RTF format the time is also rounded to the precision of
// its tags; in others it keeps its milliseconds.
qint32 TLayerSrt::roundTime(qint64 t) const {
  const qint32 ms = qint32(std::max<qint64>(t, 0));
  return isLrcRtf() ? TRxLrcLinkNoting::RoundToTagPrecision(ms) : ms;
}

qint32 TLayerSrt::timeAtX(int x) const { return roundTime(m_manager.XToTime(x)); }

void TLayerSrt::notify(int kind, int row, qint32 timeMs) {
  if (handle() && handle()->OnChanged) handle()->OnChanged(this, kind, row, timeMs);
}

// A new QImage holds undefined pixels, so it is cleared at once. The marks are gone until the next
// Redraw.
void TLayerSrt::Resize(const QSize &size) {
  m_image = QImage(size, QImage::Format_ARGB32);
  m_image.fill(Qt::transparent);
}

void TLayerSrt::Clear() {
  m_image.fill(Qt::transparent);
  m_manager.Points().Clear();
  m_selection = {};
  // The hover refers to a point by index, which means nothing once the points are cleared.
  m_hover = {};
}

void TLayerSrt::Paint(QPainter &painter) const { painter.drawImage(0, 0, m_image); }

// Gives the edges in left-to-right order whichever way the mouse went: fixed at 80 and moving at
// 30 gives 30 and 80. Without a selection the outputs stay untouched.
bool TLayerSrt::SelectionRange(qint64 &xA, qint64 &xB) const {
  if (!m_selection.Active) return false;
  xA = std::min(m_selection.Fixed, m_selection.Moving);
  xB = std::max(m_selection.Fixed, m_selection.Moving);
  return true;
}

void TLayerSrt::SelectCurrentSentence() { Redraw(); }

void TLayerSrt::paintMark(QPainter &painter, int x, bool end, int lineTop, quint32 color) {
  using namespace MarkGeometry;
  const QColor c = QColor::fromRgba(color);
  painter.setPen(c);
  painter.drawLine(x, lineTop, x, kMarkRowY);
  // The triangle points into the sentence: to the right from a begin mark, to the left from an end
  // mark.
  const int toward = end ? -kGlyphSize : kGlyphSize;
  const QPolygon glyph(
      {QPoint(x, kMarkRowY - kGlyphSize), QPoint(x, kMarkRowY), QPoint(x + toward, kMarkRowY)});
  painter.setBrush(c);
  painter.drawPolygon(glyph);
}

void TLayerSrt::Redraw() {
  // In the A-B modes the image stays as it is. Before the first Resize it is null and can't be
  // painted on.
  if (abMode() || m_image.isNull()) return;
  BusyGuard busy(m_redrawing);
  // A nested call gives up here instead of opening a second painter on the same image.
  if (!busy) return;
  m_image.fill(Qt::transparent);
  QPainter painter(&m_image);
  const int current = handle() ? handle()->CurrentRow : -1;
  const auto &points = m_manager.Points().Points;
  for (int i = 0; i < int(points.size()); ++i) {
    const TWavSrtPoint &p = points[i];
    const quint32 rowColor = p.Row == current ? kCurrentRowColor : kRowColor;
    // A smaller top makes a longer line: 1 for the mark being dragged, 15 under the mouse, 31
    // otherwise.
    const auto lineTop = [&](bool end) {
      if (m_drag.Point == i && m_drag.End == end && m_dragEstablished) return 1;
      return m_hover.Point == i && m_hover.End == end ? 15 : 31;
    };
    const auto color = [&](bool end) {
      return m_hover.Point == i && m_hover.End == end ? kHoverColor : rowColor;
    };
    if (withEnds()) {
      painter.setPen(QColor::fromRgba(rowColor));
      // The bar is cut to the page. With bounds 40 and 760, a sentence from -100 to 200 is drawn
      // from 40 to 200, and one wholly outside is skipped.
      const int from = std::max(p.BeginX, m_manager.Wave().LeftBound());
      const int to = std::min(p.EndX, m_manager.Wave().RightBound());
      if (from < to) painter.drawLine(from, MarkGeometry::kMarkRowY, to, MarkGeometry::kMarkRowY);
      if (p.EndInside) paintMark(painter, p.EndX, true, lineTop(true), color(true));
    }
    if (p.BeginInside) paintMark(painter, p.BeginX, false, lineTop(false), color(false));
  }
  const qint32 click = m_manager.Player().Marks().ClickMs;
  const int clickX = click >= 0 ? m_manager.TimeToX(click) : -1;
  // A negative click time means no click and becomes x -1. The check also keeps setPixel on the
  // page; every second pixel gives a dotted line.
  if (clickX >= m_manager.Wave().LeftBound() && clickX <= m_manager.Wave().RightBound()) {
    for (int y = 0; y < m_image.height(); y += 2) m_image.setPixel(clickX, y, kClickColor);
  }
  m_manager.Wave().update();
}

void TLayerSrt::Recalc_paint() {
  if (!m_manager.MediaOpen() || m_manager.Player().IsLocked()) return;
  WriteDebugLine("TLayerSrt.Recalc_paint1");
  // If the other run doesn't end within the wait, this one is dropped without drawing.
  if (!WaitUntilIdle(m_recalculating, TWFPManager::kWaitMs)) return;
  BusyGuard busy(m_recalculating);
  WriteDebugLine("TLayerSrt.Recalc_paint2");
  // Redraw walks the point list by reference, so the list must not be replaced under it.
  if (!WaitUntilIdle(m_redrawing, TWFPManager::kWaitMs)) return;
  WriteDebugLine("TLayerSrt.Recalc_paint3");
  m_manager.CalcSentencePoints();
  m_manager.Points().BuildHitTable(m_manager.Wave().width(), withEnds());
  Redraw();
  WriteDebugLine("TLayerSrt.Recalc_paint_end");
}

int TLayerSrt::SetEdgeAtX(int x, bool end) {
  if (!handle()) return -1;
  const qint32 t = timeAtX(x);
  const int row = handle()->SetEdgeAtTime(!end, t);
  notify(kNoticeEdgeSet, row, t);
  return row;
}

// One column's time, t1 - t0, sets the scale, and ten columns' worth goes along with the start.
// Near the page end the start moves back: t0 19980, t1 20030 and page end 20000 give 19980 - 30 -
// 500 = 19450.
int TLayerSrt::AddSentenceAt(int x) {
  if (!handle()) return -1;
  const qint64 t0 = m_manager.XToTime(x);
  const qint64 t1 = m_manager.XToTime(x + 1);
  const qint64 pageEnd = m_manager.PageEndTime();
  const qint64 start = t1 > pageEnd ? t0 - (t1 - pageEnd) - 500 : t0;
  const int row = handle()->AddRowAtTime(roundTime(start), qint32(10 * (t1 - t0)));
  notify(kNoticeAdded, row, roundTime(start));
  return row;
}

// Works on m_drag.Row, which the caller must set first, and clears the drag afterwards because its
// row is gone.
int TLayerSrt::DeleteSentence() {
  TSrtHandle_base *h = handle();
  const int row = m_drag.Row;
  if (!h || row < 0 || row >= h->GetCount()) return -1;
  // A drag sent the before-event at its second move; a right click didn't.
  if (m_drag.Moves < 2 && h->OnBeforeEdit) h->OnBeforeEdit(h, kEditDragStarted, row, row);
  h->DeleteRow(row);
  if (h->OnAfterEdit) h->OnAfterEdit(h, kEditWaveRowDeleted, row, row);
  notify(kNoticeDeleted, row, -1);
  // Rows after the deleted one move up by one: with row 3 deleted, a remembered 5 becomes 4.
  if (m_rememberedRow > row) --m_rememberedRow;
  m_drag = {};
  return row;
}

void TLayerSrt::CtrlKeyUp(int key, Qt::KeyboardModifiers modifiers) {
  if (key != Qt::Key_Control || modifiers != Qt::NoModifier || !m_dragEstablished) return;
  m_drag.Along = false;
  // Repeats the step at the last x, so the new limits apply without waiting for another mouse
  // move.
  dragTo(m_drag.LastX);
}

void TLayerSrt::UpdateSelectionActions() {
  TSrtHandle_base *h = handle();
  if (!h || h->FormatCode != kFormatLrcRtf || h->GetCount() < 1) {
    // The flags stand for merge, insert and delete. Insert is offered while no wave loop is on;
    // the other two need a loop that the handle accepts for them.
    m_manager.Host().SetSelectionActions(false, false, false);
    return;
  }
  const TRepeatState &repeat = m_manager.Player().Repeat();
  const qint32 a = repeat.WaveLoopStart;
  const qint32 b = repeat.WaveLoopEnd;
  const bool active = repeat.WaveLoop;
  m_manager.Host().SetSelectionActions(active && h->CanMergeRange(a, b), !active,
                                       active && h->CanDeleteRange(a, b));
}
