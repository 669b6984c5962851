// The mark layer's mouse: presses, moves and releases by zone and button.
#include "audio_analysis/waveview/MarkGeometry.h"
#include "audio_analysis/waveview/TLayerSrt.h"
#include "audio_analysis/waveview/TLayerWave.h"
#include "audio_analysis/waveview/TWFPManager.h"
#include "foundation/ConstStrings.h"
#include "platform/widgets/ScreenCursors.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle_base.h"

#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include <algorithm>

using namespace MarkGeometry;

namespace {

// How long the note of a right click's edit stays at the click.
constexpr int kEditNoteMs = 6000;

// The language files' texts come without their outer blanks: a note's parts
// join with one.
QString joinNoteParts(const QString &text, const QString &more) {
  return text.trimmed() + QLatin1Char(' ') + more.trimmed();
}

// Points cover the page and not the whole subtitle, so a row number is no index into them. Gives
// -1 for a row without a point.
int pointOfRow(const TWavSrtPt &points, int row) {
  for (int i = 0; i < int(points.Points.size()); ++i)
    if (points.Points[i].Row == row) return i;
  return -1;
}

}  // namespace

// Sorts the press into resizing the selection, starting a new one or grabbing a mark. It just
// prepares the state; MouseMove and MouseUp do the work.
void TLayerSrt::MouseDown(QMouseEvent *event) {
  if (event->button() == Qt::MiddleButton) return;
  Tmp_base &player = m_manager.Player();
  TLayerWave &wave = m_manager.Wave();
  const int x = int(event->position().x());
  const int y = int(event->position().y());
  player.SetUserAction(true);
  m_rememberedRow = handle() ? handle()->CurrentRow : -1;
  // The release is measured against this x to tell a selection from a click.
  m_pressX = x;
  m_drag = {};
  m_dragEstablished = false;
  const bool left = event->button() == Qt::LeftButton;
  const TRepeatState &repeat = player.Repeat();
  const int selA = m_manager.TimeToX(repeat.WaveLoopStart);
  const int selB = m_manager.TimeToX(repeat.WaveLoopEnd);
  // A press right of the page looks up the hit at the right bound.
  const TWavSrtPt::Hit hit = m_manager.Points().HitAt(std::min(x, wave.RightBound()));
  const Zone zone = ZoneAt(x, y, wave.width(), repeat.WaveLoop, selA, selB, hit);
  if (left && zone == kZoneSelectionEdge && repeat.WaveLoop) {
    // The edge away from the mouse stays.
    const bool nearA = std::abs(x - selA) <= std::abs(x - selB);
    // With edges at 100 and 300, a press at 290 keeps 100 fixed and moves 300. Returning here
    // leaves the present loop on, which the lines below would switch off.
    m_selection = {true, true, false, nearA ? selB : selA, nearA ? selA : selB};
    return;
  }
  player.SetWaveSelLoop(this, false, 1);
  player.SetClickMs(timeAtX(x));
  if (left && (zone == kZoneSelect || zone == kZoneTopStrip)) {
    // The selection starts with no width, even for a plain click; the release decides whether it
    // becomes a loop.
    m_selection = {true, false, false, x, x};
    wave.Repaint();
    return;
  }
  const quint8 mode = repeat.RepeatMode;
  // Marks can be dragged in these three repeat modes alone.
  if (mode != kRepeatNormal && mode != kRepeatSentence && mode != kRepeatPauseAtEnd) return;
  if (left && zone == kZoneMark) {
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    startDrag(hit, x, ctrl);
  }
}

// Needs a hit with a valid point, which the mark zone gives. The row becomes current and the
// player stops while the mark is held.
void TLayerSrt::startDrag(const TWavSrtPt::Hit &hit, int x, bool ctrl) {
  Tmp_base &player = m_manager.Player();
  const TWavSrtPoint &p = m_manager.Points().Points[hit.Point];
  const int markX = hit.End ? p.EndX : p.BeginX;
  // The offset keeps the mark from jumping to the mouse: a mark at 200 grabbed at 203 goes to 250
  // when the mouse is at 253. The paused state has to be read before Pause() below, as endDrag
  // uses it to decide about playing on.
  m_drag = {hit.Point, p.Row, hit.End, x - markX, 0, ctrl && !isLrcRtf(), player.IsPaused(), x};
  if (handle()) handle()->CurrentRow = p.Row;
  const qint32 t = hit.End ? p.EndMs : p.BeginMs;
  notify(kNoticeRowPicked, p.Row, t);
  player.Pause();
  player.SetClickMs(t);
}

void TLayerSrt::showZoneCursor(int x, int y) {
  if (m_zoneCursors.size() < 8) return;
  TLayerWave &wave = m_manager.Wave();
  const TRepeatState &repeat = m_manager.Player().Repeat();
  // Zone number to its place in the cursor list.
  static constexpr int kCursorOfZone[] = {6, 7, 5, 1, 2, 4, 3};
  // Place 0 is the A-B pen, which is used for the whole view in the A-B modes.
  int index = 0;
  if (!abMode()) {
    const TWavSrtPt::Hit hit = m_manager.Points().HitAt(std::min(x, wave.RightBound()));
    const Zone zone =
        ZoneAt(x, y, wave.width(), repeat.WaveLoop, m_manager.TimeToX(repeat.WaveLoopStart),
               m_manager.TimeToX(repeat.WaveLoopEnd), hit);
    // The table relies on the numbering of Zone: zone 2 reads 5, the mark's place in the list. A
    // change to the enum needs the same change there.
    index = kCursorOfZone[zone];
  }
  wave.setCursor(ScreenCursor(m_zoneCursors[index]));
}

void TLayerSrt::MouseMove(QMouseEvent *event) {
  const int x = int(event->position().x());
  const bool held = event->buttons() & (Qt::LeftButton | Qt::RightButton);
  if (!held) showZoneCursor(x, int(event->position().y()));
  if (held && m_selection.Active) {
    // The first move merely records that the mouse moved; the edge follows from the second on.
    if (!m_selection.Moved) {
      m_selection.Moved = true;
      return;
    }
    // The edge stops at the page bounds while the mouse may go beyond them.
    m_selection.Moving = std::clamp(x, m_manager.Wave().LeftBound(), m_manager.Wave().RightBound());
    m_manager.Wave().Repaint();
    return;
  }
  if (abMode()) return;
  const TWavSrtPt::Hit hit = m_manager.Points().HitAt(std::min(x, m_manager.Wave().RightBound()));
  // The hover is frozen during a drag, and the marks are redrawn when it changes to another mark,
  // not at every mouse move.
  if (m_drag.Point < 0 && (hit.Point != m_hover.Point || hit.End != m_hover.End)) {
    m_hover = hit;
    Redraw();
  }
  if (held && m_drag.Point >= 0) dragTo(x);
}

// A drag goes through stages counted by Moves: the first call writes nothing, the second announces
// the edit and writes, and later ones just write. The points are rebuilt after each write.
void TLayerSrt::dragTo(int x) {
  m_drag.LastX = x;
  if (!m_dragEstablished) {
    // The first move only establishes the drag.
    m_dragEstablished = true;
    m_drag.Moves = 1;
    return;
  }
  TSrtHandle_base *h = handle();
  if (!h) return;
  // Moves is 1 on the second call alone, so a drag sends one before-event, ahead of its first
  // change. If the release comes earlier, endDrag sends it.
  if (m_drag.Moves == 1 && h->OnBeforeEdit)
    h->OnBeforeEdit(h, kEditDragStarted, m_drag.Row, m_drag.Row);
  ++m_drag.Moves;
  const qint32 t = writeDragged(x, false);
  notify(kNoticeDragStep, m_drag.Row, t);
  m_manager.Player().SetClickMs(t);
  Recalc_paint();
  // Rebuilding may have shifted the points, so the index is looked up again by row.
  m_drag.Point = pointOfRow(m_manager.Points(), m_drag.Row);
}

// Gives the time it wrote, or -1 without a handle or when the row has no point on the page. The
// limits come from the current points, so these must be up to date.
qint32 TLayerSrt::writeDragged(int x, bool merge) {
  TWavSrtPt &points = m_manager.Points();
  const int index = pointOfRow(points, m_drag.Row);
  TSrtHandle_base *h = handle();
  if (index < 0 || !h) return -1;
  const TWavSrtPoint &p = points.Points[index];
  const bool lrc = h->IsLrc;
  DragBounds bounds{m_manager.Wave().LeftBound(),
                    m_manager.Wave().RightBound(),
                    m_drag.Along,
                    lrc,
                    nullptr,
                    nullptr};
  // The point before need not be the row before, hence the check. Formats without ends are limited
  // by the previous begin, others by the previous end, and in both cases just when that mark is on
  // the page.
  if (index > 0 && points.Points[index - 1].Row == p.Row - 1) {
    const TWavSrtPoint &previous = points.Points[index - 1];
    if (lrc ? previous.BeginInside : previous.EndInside) bounds.Previous = &previous;
  }
  if (index + 1 < int(points.Points.size()) && points.Points[index + 1].BeginInside)
    bounds.Next = &points.Points[index + 1];
  // The offset is taken off first, so the limits apply to the mark and not to the mouse.
  const int limited = LimitDragX(x - m_drag.Offset, p, m_drag.End, bounds);
  qint32 t = timeAtX(limited);
  // A begin mark may not land after the end of the page; an end mark has no such limit here.
  if (!m_drag.End) t = qint32(std::min<qint64>(t, m_manager.PageEndTime()));
  h->MoveBoundary(m_drag.Row, !m_drag.End, t, merge, true);
  return t;
}

// The order of the tests decides what a release means: page margins, play strip, selection, A-B
// click, drag or right click, and last the plain click.
void TLayerSrt::MouseUp(QMouseEvent *event) {
  TLayerWave &wave = m_manager.Wave();
  const int x = int(event->position().x());
  const int y = int(event->position().y());
  const bool left = event->button() == Qt::LeftButton;
  const bool right = event->button() == Qt::RightButton;
  if (!left && !right) return;
  // Taken now because endDrag clears m_drag.
  const bool dragging = m_drag.Point >= 0;
  // -1 means the release was on the page.
  const int zone = x < wave.LeftBound()    ? kZonePageBack
                   : x > wave.RightBound() ? kZonePageForward
                                           : -1;
  const auto finish = [this] {
    m_drag = {};
    m_dragEstablished = false;
    UpdateSelectionActions();
  };
  // A drag or a selection that ends in a margin doesn't turn the page; it is finished by the
  // branches below.
  if (left && !dragging && !m_selection.Active && zone >= 0) {
    m_manager.HandleCommand(zone == kZonePageBack ? 6 : 5, 0, 0);
    return finish();
  }
  // A release in the strip toggles pause unless it ends a newly dragged selection. An edge being
  // resized and let go up there also toggles pause.
  if (left && y < kTopStripY && !dragging &&
      !(m_selection.Active && !m_selection.Resizing && m_selection.Moved)) {
    m_manager.Player().TogglePause(this);
    m_selection = {};
    wave.Repaint();
    return finish();
  }
  // A selection that is too small gives false and goes on as a click.
  if (m_selection.Active && endSelection(x, y)) return finish();
  if (abMode()) {
    abClick(left, x);
    return finish();
  }
  if (dragging || right) {
    // The drag is ended before any right edit, since rightEdit may put its own row into m_drag.
    if (dragging) endDrag(x, y);
    const QString note = right && handle() ? rightEdit(x, event->modifiers()) : QString();
    Recalc_paint();
    showEditNote(x, y, note);
    return finish();
  }
  plainClick(x, y);
  finish();
}

// Turns the selection into a wave loop and starts it, or gives false when no loop is on, so that
// MouseUp handles the release as a click.
bool TLayerSrt::endSelection(int x, int y) {
  Tmp_base &player = m_manager.Player();
  TLayerWave &wave = m_manager.Wave();
  const bool started = !m_selection.Resizing;
  if (m_selection.Moved) m_selection.Moving = std::clamp(x, wave.LeftBound(), wave.RightBound());
  // The distance from press to release must exceed the grip: a release nearer than that switches
  // the loop off, also after a resize.
  player.SetWaveSelLoop(this, std::abs(x - m_pressX) > kSelectionGrip, 1);
  const bool on = player.Repeat().WaveLoop;
  // Both times are read before the selection is cleared. The smaller column comes first, so
  // dragging to the left works too.
  const qint32 a = timeAtX(std::min(m_selection.Fixed, m_selection.Moving));
  const qint32 b = timeAtX(std::max(m_selection.Fixed, m_selection.Moving));
  m_selection = {};
  if (x != m_pressX || on) {
    if (on) player.SetWaveLoopRange(a, b);
    wave.Repaint();
  }
  if (!on) return false;
  player.SetSection(a, b);
  player.GotoTime(true, this, a, false, false);
  player.SetClickMs(a);
  Recalc_paint();
  // A new selection ended in the play strip is set up but paused at its start.
  if (started && y < kTopStripY) player.PauseByUser(this);
  return true;
}

// The state is copied into locals, changed there and written back at the end, so an ignored click
// leaves the player untouched.
void TLayerSrt::abClick(bool left, int x) {
  Tmp_base &player = m_manager.Player();
  const TRepeatState &repeat = player.Repeat();
  const qint32 duration = qint32(player.Open().DurationMs);
  qint32 t = qint32(std::max<qint64>(m_manager.XToTime(x), 0));
  qint32 a = repeat.SectionA;
  qint32 b = repeat.SectionB;
  qint32 abKey = repeat.AbKeyState;
  qint32 ab3Key = repeat.Ab3KeyState;
  bool looping = false;
  if (repeat.RepeatMode == kRepeatAbKey) {
    if (left) {
      // A left click opens a new section from the click to the end of the media, without looping.
      a = t;
      b = duration;
      abKey = 0;
    } else {
      // A right click loops between the click and the play position, in either order: a click at
      // 8000 with the player at 12000 gives 8000 to 12000.
      a = t;
      b = player.GetPosition();
      if (b < a) std::swap(a, b);
      abKey = 1;
      looping = true;
    }
  } else {
    t = roundTime(t);
    const qint32 s = std::max(ab3Key, 0);
    if (!left) {
      // In state 2 a right click is ignored.
      if (s == 2) return;
      // B must lie after A. With A at 5000, a right click at 9000 sets B to 9000, while one at
      // 3000 leaves B as it was.
      if (t > a) b = t;
      ab3Key = 1;
      looping = true;
    } else {
      a = t;
      // In state 1 a left click moves A and keeps B and the loop: after 5000 to 9000, a click at
      // 7000 loops 7000 to 9000. In other states B goes to the end of the media.
      if (s != 1) b = duration;
      looping = s == 1;
      ab3Key = 0;
    }
  }
  player.SetAbKeyStates(abKey, ab3Key);
  player.SetRepeatRange(a, b, looping ? kEndlessRepeats : 1);
  // Playback goes to the clicked time, held between A and B, and not back to A. With A at 5000, a
  // right click at 3000 goes to 5000.
  player.SetSection(std::clamp(t, a, b), b);
  // The marker sender keeps the player in its A-B mode as the view set it.
  player.GotoTime(true, Tmp_base::WaveMarkerSender(), std::clamp(t, a, b));
  m_manager.Wave().Repaint();
}

// Ends a drag in one of three ways: dropped below the band the row is deleted, elsewhere the
// boundary is written a last time, and a press without a move just seeks to the mark.
void TLayerSrt::endDrag(int x, int y) {
  Tmp_base &player = m_manager.Player();
  TSrtHandle_base *h = handle();
  // Copied because DeleteSentence clears m_drag.
  const bool wasPaused = m_drag.WasPaused;
  qint64 t = -1;
  if (m_dragEstablished && h) {
    if (y > kBandBottom && !m_drag.Along) {
      DeleteSentence();
      t = m_manager.XToTime(x);
    } else {
      const int row = m_drag.Row;
      if (m_drag.Along && !m_drag.End) h->SetStart(row, h->GetEnd(row) - 1);
      // After a single move dragTo hasn't sent the before-event yet, so it goes out ahead of the
      // final write.
      if (m_drag.Moves < 2 && h->OnBeforeEdit) h->OnBeforeEdit(h, kEditDragStarted, row, row);
      // The steps of the drag pass false for merge; this last write passes true except in the LRC
      // RTF format.
      t = writeDragged(x, !isLrcRtf());
      notify(m_drag.Along ? kNoticeMovedAlong : kNoticeEdgeSet, row, qint32(t));
    }
  } else if (m_drag.Point >= 0) {
    const TWavSrtPoint &p = m_manager.Points().Points[m_drag.Point];
    // Uses the mark's own time, which is exact, where the mouse column would give a time rounded
    // to a pixel.
    t = m_drag.End ? p.EndMs : p.BeginMs;
  }
  m_drag = {};
  m_dragEstablished = false;
  Recalc_paint();
  // startDrag paused the player, so it plays on only if it was playing at the press. A t of -1
  // means there is nothing to seek to.
  if (t >= 0) player.GotoTime(!wasPaused, this, t);
}

// Shift and Alt together delete the row whose mark is hit, Shift sets a start, Alt sets an end,
// and anything else adds a row. The pair must be tested first, or Shift alone would catch it. In a
// format without ends, Alt adds a row.
QString TLayerSrt::rightEdit(int x, Qt::KeyboardModifiers modifiers) {
  const bool shift = modifiers.testFlag(Qt::ShiftModifier);
  const bool alt = modifiers.testFlag(Qt::AltModifier);
  // Reads the time back from the handle after the edit, so the note names what was stored and not
  // the clicked time.
  const auto at = [this](int row, bool end) {
    TSrtHandle_base *h = handle();
    if (!h || row < 0 || row >= h->GetCount()) return QString();
    return FormatTimeTenths(end ? h->GetEnd(row) : h->GetStart(row));
  };
  if (shift && alt) {
    const TWavSrtPt::Hit hit = m_manager.Points().HitAt(std::min(x, m_manager.Wave().RightBound()));
    if (hit.Point < 0) return {};
    // DeleteSentence takes its row from the drag state, so the hit row is put there although
    // nothing is dragged.
    m_drag.Row = m_manager.Points().Points[hit.Point].Row;
    return DeleteSentence() < 0 ? QString() : cnts_WaveEdit_Deleted;
  }
  if (shift || (alt && withEnds())) {
    const int row = SetEdgeAtX(x, !shift);
    return row < 0 ? QString()
                   : joinNoteParts(shift ? cnts_WaveEdit_StartSet : cnts_WaveEdit_EndSet,
                                   at(row, !shift));
  }
  const int row = AddSentenceAt(x);
  return row < 0 ? QString() : joinNoteParts(cnts_WaveEdit_Added, at(row, false));
}

// A right click edits the subtitle in every mode but the A-B ones; the note at the click says
// what it did and that Undo takes it back.
void TLayerSrt::showEditNote(int x, int y, const QString &note) {
  if (note.isEmpty()) return;
  TLayerWave &wave = m_manager.Wave();
  // Tooltips take screen coordinates. The wave is also the timer's context, so the call is dropped
  // if the wave is destroyed first.
  const QPoint at = wave.mapToGlobal(QPoint(x, y));
  const QString text = joinNoteParts(note, cnts_WaveEdit_Undo);
  // After the release has run its course: a tip shown during it is hidden by that very release.
  QTimer::singleShot(0, &wave,
                     [at, text, &wave] { QToolTip::showText(at, text, &wave, {}, kEditNoteMs); });
}

void TLayerSrt::plainClick(int x, int y) {
  const qint64 pageStart = std::max<qint64>(m_manager.Wave().PageStart, 0);
  // Rounding could put the time just before the page, so it is held at the rounded page start.
  const qint32 t = std::max(timeAtX(x), roundTime(pageStart));
  // Set before the recalculation, which draws the click line from it.
  m_manager.Player().SetClickMs(t);
  Recalc_paint();
  // The last value is 0 just for a short selection drag that ends in the play strip; other left
  // clicks there have already toggled pause.
  m_manager.HandleCommand(7, t, y < kTopStripY ? 0 : 1);
}
