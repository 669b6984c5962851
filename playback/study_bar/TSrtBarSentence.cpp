/*
 * Keeps the subtitle bar on the sentence being played and carries out the sentence commands.
 * Playback ticks enter through showdia, which looks up the row, moves m_cursor and draws the text;
 * button commands enter through Navigate and SentenceStep, which either set a new repeat section
 * or seek. The two paths share m_cursor, the row last drawn (m_shownIndex) and the mark of a
 * sentence shown by a command (m_showMarkMs), which holds back the tick's drawing for a while.
 * Rows are read through m_handle, so RebindSubtitle has to run when the pool's handles change.
 */
#include "playback/study_bar/TSrtBarSentence.h"

#include "foundation/BusyGuard.h"
#include "foundation/QzMessageBox.h"
#include "playback/player/TPlayerClock.h"
#include "playback/player/Tmp_base.h"
#include "playback/study_bar/IMainSubtitle.h"
#include "playback/study_bar/INoteLinks.h"
#include "playback/study_bar/ISentenceViews.h"
#include "playback/study_bar/ISrtBarControls.h"
#include "playback/study_bar/ISrtBarHost.h"
#include "playback/study_bar/TRepHandle.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"
#include "subtitles/TsubTAux_manager.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <limits>

namespace {

constexpr int kTicksPerViewSync = 20;
constexpr qint32 kShowMarkHoldMs = 800;    // a sentence shown by a command is not shown again
constexpr qint32 kResumeMarkHoldMs = 600;  // command marks are ignored right after a resume
constexpr qint32 kLastPartMs = 500;  // a sentence first reached this near its end stays hidden
constexpr qint32 kNearHeadMs = 300;
constexpr qint32 kHeadOffsetMs = 2;  // lands inside the sentence, not on the previous end
constexpr qint32 kLandedMs = 50;     // the player's checked seeks stop this near their target
constexpr const char *kBlank = "    ";

qint32 secondsToMs(double seconds) { return qRound(seconds * 1000); }

}  // namespace

TSrtBarSentence::TSrtBarSentence(Tmp_base &player)
    : m_player(player), m_aux(std::make_unique<TsubTAux_manager>()) {}

TSrtBarSentence::~TSrtBarSentence() = default;

bool TSrtBarSentence::MainSubtLoaded() {
  return m_mainSubtitle && m_mainSubtitle->MainSubtLoaded();
}

bool TSrtBarSentence::Loaded() { return m_handle && MainSubtLoaded(); }

int TSrtBarSentence::RowCount() const { return m_handle ? m_handle->GetCount() : 0; }

// A row outside the subtitle gives -1, so callers can pass on a failed lookup without checking it
// first.
qint32 TSrtBarSentence::StartOf(int row) const {
  return row >= 0 && row < RowCount() ? m_handle->GetStart(row) : -1;
}

qint32 TSrtBarSentence::EndOf(int row) const {
  return row >= 0 && row < RowCount() ? m_handle->GetEnd(row) : -1;
}

qint32 TSrtBarSentence::Duration() { return static_cast<qint32>(m_player.GetDuration()); }

qint32 TSrtBarSentence::Position() { return m_player.GetPosition(); }

void TSrtBarSentence::Pump() { m_player.Clock().PumpMessages(); }

// Callers take the result as the last row begun by t, which also covers the gap after that row,
// and compare EndOf with t to tell the two apart. They treat -1 as a time before the first row.
int TSrtBarSentence::IndexAtTime(qint32 t) const {
  return m_handle ? m_handle->IndexOfTime(t) : -1;
}

// Tick.

void TSrtBarSentence::showdia(qint32 t) {
  BusyGuard busy(m_tickBusy);
  // A tick that arrives while another is still running, or in the middle of a reset or rebind, is
  // dropped.
  if (!busy || m_resetting || m_rebinding) return;
  const bool loaded = Loaded();
  const int r = loaded && RowCount() > 0 ? IndexAtTime(t) : -1;
  // Every 20th tick the linked views follow the position, even without a subtitle and even when
  // the row has not changed.
  if (++m_tickCounter >= kTicksPerViewSync) {
    m_tickCounter = 0;
    SyncLinkedViews(t, r);
    if (loaded) BlankAfterEnd(t, r);
  }
  if (NoteMarksEndTick(t)) return;
  m_lastTickMs = t;
  if (!loaded || r == m_cursor.Index()) return;
  // The cursor moves before the display checks, so its observer hears of the new row even when the
  // text stays hidden.
  MoveCursor(r);
  const bool nearBoundary = NearNextBoundary(t, r, kLastPartMs);
  // While a follow-read plan runs, the tick neither draws the sentence nor reports its start to
  // the views.
  const bool show = !(m_player.Repeat().FollowReadActive && m_rep && m_rep->PlanCycleRunning());
  if (r < 0) return;
  // With a mark at 10000, a tick at 10500 does not draw, while one at 10900 clears the mark and
  // draws. Only the bar's text is held back; the views are synced below in both cases.
  if (t - m_showMarkMs > kShowMarkHoldMs) {
    m_showMarkMs = kNoShowMark;
    if (show && !nearBoundary) ShowSentence(r, false);
  }
  if (show && !nearBoundary) SyncViewsToSentence(t, r);
}

// The bar keeps a sentence for the prolong time after its end, then blanks.
// The shown index is forgotten with the text, so showing that sentence again
// (after a seek back into it) draws it instead of leaving the bar blank.
void TSrtBarSentence::BlankAfterEnd(qint32 t, int row) {
  const qint32 prolongMs = m_controls ? secondsToMs(m_controls->ShowTimeProlongSec()) : 0;
  // With a row ending at 3000 and a prolong time of 1 s, the text stays up to 4000. As this is
  // checked every 20th tick only, the blank can come a little later.
  if (RowCount() > 0 && row >= 0 && t - EndOf(row) <= prolongMs) return;
  m_shownIndex = -1;
  ShowText(kBlank);
}

// Returns true when a note took over and the rest of the tick must be skipped.
bool TSrtBarSentence::NoteMarksEndTick(qint32 t) {
  if (!m_notes) return false;
  qint32 blockEnd = 0;
  const int block = m_notes->NoteBlockAtTime(t, blockEnd);
  if (block > 0) {
    m_notes->NoteOnLinkClicked(block, blockEnd);
    return true;
  }
  const qint32 sinceResume = t - m_player.Marks().ResumeMarkMs;
  // With a resume mark at 10000, commands are ignored from 10000 to 10600, so playback that has
  // just resumed is not paused again at once.
  if (sinceResume >= 0 && sinceResume <= kResumeMarkHoldMs) return false;
  m_player.SetResumeMark(0);
  // The whole stretch since the last tick is searched, so a command lying between two ticks is
  // still found.
  if (!m_notes->NoteHasCommandBetween(m_lastTickMs, t)) return false;
  // Stored here because showdia returns before its own update; the next search then begins where
  // this one ended.
  m_lastTickMs = t;
  m_player.PauseByUser(nullptr);
  return true;
}

bool TSrtBarSentence::NearNextBoundary(qint32 t, int row, qint32 margin) {
  if (t < 0) t = Position();
  if (row == kRowAtTime) row = IndexAtTime(t);
  // Inside a sentence the boundary is its end; before the first row or in a gap it is the next
  // row's start. With a margin of 500, a row ending at 3000 is near its boundary from 2501 on, and
  // a gap before a row at 5000 from 4501 on. After the last row there is no boundary.
  const bool past = row == -1 || EndOf(row) < t;
  if (past) ++row;
  if (row >= RowCount()) return false;
  return (past ? StartOf(row) : EndOf(row)) - margin < t;
}

// Display.

// The learner moved the position: its sentence shows at once, whatever a
// command showed before.
void TSrtBarSentence::ShowSentenceAt(qint32 t) {
  m_showMarkMs = kNoShowMark;
  if (!Loaded() || RowCount() == 0) return;
  MoveCursor(IndexAtTime(t));
  if (m_cursor.Index() >= 0) ShowSentence(m_cursor.Index(), false);
}

void TSrtBarSentence::ShowSentence(int row, bool force) {
  if (!Loaded()) return;
  // Prepared before the early return, so m_displayText is up to date for ToggleHideSentence even
  // when nothing is drawn.
  PrepareSentenceText(row);
  if (!force && row == m_shownIndex) return;
  m_shownIndex = row;
  SetBarText(m_displayText);
  if (m_host) m_host->FitSubtitleBarHeight();
}

void TSrtBarSentence::PrepareSentenceText(int row) {
  if (!Loaded()) return;
  m_displayText = row < 0 ? QStringLiteral(" ") : BuildDisplayText(row);
}

QString TSrtBarSentence::BuildDisplayText(int row) const {
  const TSrtHandle_base *main = m_aux->MainHandle;
  if (!main || row < 0 || row >= main->GetCount()) return {};
  QStringList lines;
  if (!m_controls || !m_controls->LineHidden(0)) lines << main->GetText(row);
  if (!m_controls || !m_controls->LineHidden(1)) lines << m_aux->GetAux1TextForRow(row);
  if (!m_controls || !m_controls->LineHidden(2)) lines << m_aux->GetAux2TextForRow(row);
  // A row without a translation then leaves no empty line in the bar.
  lines.removeAll(QString());
  return lines.join("\r\n");
}

void TSrtBarSentence::RefreshSentence() {
  BusyGuard busy(m_refreshBusy);
  if (busy) ShowSentence(m_cursor.Index(), true);
}

void TSrtBarSentence::ToggleHideSentence() {
  BusyGuard busy(m_toggleBusy);
  if (!busy || !m_controls) return;
  Pump();
  // Hiding only replaces what the bar shows; m_displayText is kept, so showing it again needs no
  // lookup.
  SetBarText(m_controls->ToggleHideSub() ? " " : m_displayText);
  Pump();
}

void TSrtBarSentence::GetSentenceTextAt(QString &text) {
  text.clear();
  if (RowCount() == 0) return;
  // Before the first sentence the lookup gives -1, and the first sentence's text is returned.
  text = m_handle->GetText(std::max(IndexAtTime(Position()), 0));
}

void TSrtBarSentence::SetBarText(const QString &text) {
  // BlankAfterEnd and SetTextWithHint call ShowText directly, so the dictionary does not follow
  // their blanks and hints.
  ShowText(text);
  if (m_host) m_host->DictionaryFollow(text);
}

void TSrtBarSentence::SetTextWithHint(const QString &t, bool speak, const QString &s,
                                      bool showSecond) {
  QString hint = t;
  QString sentence = s;
  if (IsAAMode()) {
    sentence.prepend("<curfont>");
    if (!hint.isEmpty()) hint.prepend(speak ? "<RdHint_Speak>" : "<RdHint>");
  }
  QString text = hint;
  // The line break is added only after a hint, so a sentence alone does not start with an empty
  // line.
  if (showSecond) text += (hint.isEmpty() ? QString() : QString("\r")) + sentence;
  ShowText(text);
  if (m_host) m_host->FitSubtitleBarHeight();
}

// Views.

void TSrtBarSentence::HighlightTimeTag(qint32 t) {
  if (m_views) m_views->TimeTagsAt(t);
}

void TSrtBarSentence::SyncLinkedViews(qint32 t, int row) {
  if (!m_player.Open().Ready()) return;
  if (!m_views) return;
  // Stays empty without a subtitle, which the views can tell from -1, a loaded subtitle with no
  // row at this time.
  std::optional<int> shown;
  if (Loaded()) shown = row == kEditorRowAtTime ? IndexAtTime(t) : row;
  m_views->PositionFollowed(t, shown);
}

void TSrtBarSentence::SyncViewsToSentence(qint32 t, int row) {
  MoveCursor(row);
  SyncLinkedViews(t, row);
  if (m_views) m_views->SentenceStarted(t, m_cursor, Loaded());
}

void TSrtBarSentence::RebindSubtitle() {
  // Keeps the tick out while the helper and m_handle could still point to different subtitles.
  m_rebinding = true;
  TSrtHandle_base *main = SubtitlePool ? SubtitlePool->GetMainHandle() : nullptr;
  m_aux->SetHandles(main, SubtitlePool ? SubtitlePool->GetAux1Handle() : nullptr,
                    SubtitlePool ? SubtitlePool->GetAux2Handle() : nullptr);
  m_handle = main;
  // An edit may have changed the current row's text or times.
  MoveCursor(m_cursor.Index());
  m_rebinding = false;
}

void TSrtBarSentence::MoveCursor(int row) {
  if (row < 0 || row >= RowCount()) {
    m_cursor.Clear();
    return;
  }
  m_cursor.MoveTo(row, m_handle->GetText(row), StartOf(row), EndOf(row));
}

// The current sentence is an index into the old subtitle: forgetting it lets
// the first tick show the new subtitle's sentence even at the same index.
void TSrtBarSentence::ResetForNewSubtitle() {
  m_resetting = true;
  m_shownIndex = -1;
  m_showMarkMs = kNoShowMark;
  m_cursor.Clear();
  ResetLabel();
  if (m_controls) m_controls->ResetHideSub();
  if (m_host) m_host->EnableSubtitleActions(Loaded());
  m_resetting = false;
}

// Geometry.

int TSrtBarSentence::GetCurrentSentenceBounds(qint32 &start, qint32 &end) {
  // In the gap after a sentence this still gives that sentence; before the first one the result
  // and both bounds are -1.
  const int r = IndexAtTime(Position());
  start = StartOf(r);
  end = EndOf(r);
  return r;
}

int TSrtBarSentence::GetNextSentenceBounds(qint32 &start, qint32 &end) {
  start = end = -1;
  if (RowCount() == 0) return -1;
  const qint32 p = Position();
  int r = IndexAtTime(p);
  // A sentence that has not ended counts as the next one. With rows 1000-2000 and 3000-4000,
  // position 1500 gives row 0, 2500 gives row 1, and 4500 wraps to row 0.
  if (r == -1 || EndOf(r) < p) ++r;
  if (r >= RowCount()) r = 0;
  start = StartOf(r);
  end = EndOf(r);
  return r;
}

int TSrtBarSentence::NextSentenceIndex() {
  qint32 start = 0, end = 0;
  return GetNextSentenceBounds(start, end);
}

void TSrtBarSentence::PlaySentence(int row) {
  if (row < 0 || row >= RowCount()) return;
  m_player.SetRepeatSection(StartOf(row), EndOf(row), m_player.Repeat().RepeatCount, 0);
}

void TSrtBarSentence::RepeatFromPosition(qint32 t) {
  const qint32 p = t == kNoSeek ? Position() : t;
  Pump();
  const int r = IndexAtTime(p);
  // In a gap the repeat range is set on the coming sentence and the stop time on its end. After
  // the last row the range is a 1 ms stretch just before the end, played once: 59997 to 59998 for
  // 60000 ms.
  if (r == -1 || EndOf(r) < p) {
    if (r + 1 < RowCount())
      m_player.SetRepeatRange(StartOf(r + 1), EndOf(r + 1), m_player.Repeat().RepeatCount);
    else
      m_player.SetRepeatRange(Duration() - 3, Duration() - 2, 1);
    m_player.SetStopTime(m_player.Repeat().SectionB);
    if (t != kNoSeek) m_player.SeekTo(p);
  } else {
    m_player.SetRepeatSection(StartOf(r), EndOf(r), m_player.Repeat().RepeatCount,
                              m_player.Repeat().PauseMs);
  }
  // Recalculated after the section has changed, since the chosen pause can be a share of its
  // length.
  if (m_rep) m_rep->CalcPauseMs();
}

void TSrtBarSentence::JumpSentence(qint32 t, qint32 n, bool keepGap, qint32 extraRepeats) {
  const qint32 p = t == kCurrentPosition ? Position() : t;
  Pump();
  const int r = IndexAtTime(p);
  if (r == -1) {
    // Before the first sentence only a step of one forward does anything. It starts 100 ms ahead
    // of the first row, or at 5 when that would be negative, and never moves the player back.
    if (n != 1 || RowCount() == 0) return;
    qint32 s = StartOf(0) - 100;
    if (s < 0) s = 5;
    if (p < s) {
      m_player.SetPlayFrom(s);
      m_player.GotoTime(true, nullptr, s);
    }
    return;
  }
  const int h = std::max(r + n, 0);
  qint32 count = m_player.Repeat().RepeatCount;
  qint32 a = 0, b = 0, gapStart = 0;
  if (h >= RowCount()) {
    // Past the last sentence the rest of the media becomes the section, and the repeat count falls
    // to one before the extra plays are added.
    count = 1;
    a = p + 1;
    b = Duration();
    gapStart = p + 1;
  } else {
    a = StartOf(h);
    b = EndOf(h);
    gapStart = EndOf(r) + 1;
  }
  // The endless count plus extra plays must not wrap around to a negative count.
  m_player.SetRepeatRange(a, b,
                          static_cast<qint32>(std::min<qint64>(
                              qint64(count) + extraRepeats, std::numeric_limits<qint32>::max())));
  if (m_rep) m_rep->CalcPauseMs();
  // The gap before the target is played too, unless that would start past it.
  if (!m_player.Repeat().SkipNoDialog && !keepGap && gapStart < b) a = gapStart;
  m_player.Pause();
  // The section can start earlier than the repeat range set above. Stepping from a row ending at
  // 2000 to one at 3000-4000 gives the range 3000-4000, but a section from 2001 when the gap is
  // played. With keepGap true it starts at 3000.
  m_player.SetSection(a, b);
  m_player.PlayByUser(nullptr);
}

void TSrtBarSentence::StopAtSentenceEnd(bool play) {
  if (!m_handle) m_player.WaitMs(100);
  m_player.SetStopTime(SentenceEndForSeek(Position()));
  Pump();
  if (play) m_player.Play();
}

qint32 TSrtBarSentence::SentenceEndForSeek(qint32 t) {
  if (RowCount() == 0) return Duration();
  int r = std::max(IndexAtTime(t), 0);
  // Too close to the end, the next row's end is taken. With RewindMs 200 and a row ending at 3000,
  // t = 2600 gives 2999, while t = 2800 moves on to the next row. The result lies 1 ms before the
  // end, so the stop still falls within the sentence.
  if (EndOf(r) - t < m_player.Repeat().RewindMs + 100) ++r;
  return r < RowCount() ? EndOf(r) - 1 : Duration();
}

bool TSrtBarSentence::NextRangeIfNearEnd(qint32 t, qint32 &a, qint32 &b) {
  if (RowCount() == 0) return false;
  const int r = std::max(IndexAtTime(t), 0);
  // Uses the same threshold as SentenceEndForSeek. On false, a and b are left untouched.
  if (EndOf(r) - t >= m_player.Repeat().RewindMs + 100) return false;
  if (r + 1 < RowCount()) {
    a = StartOf(r + 1) - 1;
    b = EndOf(r + 1) - 1;
  } else {
    a = Duration() - 3;
    b = t + 1;
  }
  return true;
}

// Sentence commands.

void TSrtBarSentence::btnDlgNextClick(QObject *sender) { Navigate(Nav::Next, m_nextBusy, sender); }

void TSrtBarSentence::btnDlgPreClick(QObject *sender) { Navigate(Nav::Prev, m_prevBusy, sender); }

void TSrtBarSentence::btnDlgPreClick_exact(QObject *sender) {
  Navigate(Nav::PrevExact, m_prevExactBusy, sender);
}

void TSrtBarSentence::btnDlgPreClick_exact_curHead(QObject *sender) {
  Navigate(Nav::CurHead, m_curHeadBusy, sender);
}

void TSrtBarSentence::Navigate(Nav kind, BusyFlag &marker, QObject *sender) {
  BusyGuard busy(marker);
  // Each command has its own marker, so a second click on the same button is dropped while the
  // first is still at work, for instance while messages are pumped.
  if (!busy) return;
  m_player.SetWaveSelLoop(sender, false, 0);
  if (m_rep) m_rep->StopFollowRead();
  if (Loaded()) {
    switch (kind) {
      case Nav::Next:
        GotoNextSentence(sender);
        break;
      case Nav::Prev:
        GotoPrevSentence(true, sender);
        break;
      case Nav::PrevExact:
        GotoPrevSentence(false, sender);
        break;
      case Nav::CurHead:
        GotoCurrentHead(sender);
        break;
    }
  } else {
    m_player.StepBy(kind == Nav::Next, true);
  }
  Pump();
  // The row is looked up again from the position, because the seek may have landed elsewhere than
  // the step intended.
  SyncLinkedViews(Position(), kEditorRowAtTime);
  if (m_host) m_host->FocusNoteAfterNavigation(sender, kind == Nav::Next);
}

bool TSrtBarSentence::NearHeadWhilePaused() {
  return m_player.IsPaused() && m_cursor.Index() >= 0 &&
         Position() - StartOf(m_cursor.Index()) < kNearHeadMs;
}

void TSrtBarSentence::GotoNextSentence(QObject *sender) {
  // Paused within 300 ms of the head, the learner has not heard this sentence yet, so it is played
  // instead of being skipped. Without a current row the cursor is -1, and the step leads to row 0.
  const qint32 n = NearHeadWhilePaused() ? 0 : 1;
  if (m_cursor.Index() < RowCount() - 1) SentenceStep(n, 0, false, sender);
}

void TSrtBarSentence::GotoPrevSentence(bool exact, QObject *sender) {
  // With exact false, a player paused near the head of row 5 goes to row 3. With exact true the
  // step is -1, which SentenceStep may turn into a return to the head.
  const qint32 n = !exact && NearHeadWhilePaused() ? -2 : -1;
  if (m_cursor.Index() >= 0) SentenceStep(n, 0, exact, sender);
}

void TSrtBarSentence::GotoCurrentHead(QObject *sender) {
  // Already paused at the head, the command goes to the sentence before.
  const qint32 n = NearHeadWhilePaused() ? -1 : 0;
  if (m_cursor.Index() >= 0) SentenceStep(n, 0, false, sender);
}

void TSrtBarSentence::SentenceStep(qint32 n, qint32 shiftMs, bool exact, QObject *sender) {
  const quint8 mode = m_player.Repeat().RepeatMode;
  // In the A-B modes the sentence commands do nothing.
  if (mode != kRepeatNormal && mode != kRepeatSentence && mode != kRepeatPauseAtEnd) return;
  BusyGuard busy(m_player.SentenceNavBusy);
  if (!busy) return;  // the running step clears the busy flag
  try {
    // With a gap of 2 s, a position 3 s into the sentence returns to its head, and one 1 s into it
    // goes to the previous sentence.
    if (exact && n == -1 && m_cursor.Index() >= 0 && m_controls &&
        Position() - StartOf(m_cursor.Index()) > secondsToMs(m_controls->PrevJumpGapSec()))
      n = 0;
    if (mode == kRepeatSentence) {
      JumpSentence(kCurrentPosition, n, true, 0);
      // Called after the jump, so that a restarted plan begins with the new sentence.
      if (m_rep) m_rep->OnSentenceChanged(sender);
    } else {
      StepInRow(n, shiftMs);
    }
  } catch (const std::exception &) {
    QzMessageBox("Move_sent" + QString::number(n));
  }
}

// The new sentence becomes current, and its text shows, once the player stands
// in it: drawn before, the text would run ahead of the sound it belongs to.
// When the seek falls short, the tick shows whatever sentence it reached.
void TSrtBarSentence::StepInRow(qint32 n, qint32 shiftMs) {
  // Steps beyond either end stay on the first or last row: from row 4 of 5, a step of 1 gives row
  // 4 again.
  const int row = std::clamp(m_cursor.Index() + n, 0, std::max(RowCount() - 1, 0));
  const qint32 target = StartOf(row) - shiftMs + kHeadOffsetMs;
  m_player.GotoTime(true, nullptr, target);
  m_player.Play();
  if (StandsIn(row, target)) SetCurrentSentence(row, shiftMs, false);
}

// The player's seeks are checked: it reports the position once the seek
// landed near the target, and playing on from there keeps it within the row.
bool TSrtBarSentence::StandsIn(int row, qint32 targetMs) {
  const qint32 p = Position();
  // For a row at 3000-3020 the target is 3002, and positions from 2952 up to 3051 are accepted.
  // The second limit keeps a very short sentence from being rejected when playback has already run
  // past its end.
  return p >= targetMs - kLandedMs && p < std::max(EndOf(row), targetMs + kLandedMs);
}

void TSrtBarSentence::SetCurrentSentence(int row, qint32 shiftMs, bool force) {
  MoveCursor(row);
  const qint32 a = StartOf(row);
  if (!m_controls || !m_controls->HideSubChecked()) ShowSentence(row, force);
  m_showMarkMs = a - shiftMs;
  // With a shifted start, NoteMarksEndTick ignores note commands for the first 600 ms from there.
  if (shiftMs != 0) m_player.SetResumeMark(a - shiftMs);
}

void TSrtBarSentence::btnNoteClick(QObject *sender) {
  if (m_notes) m_notes->InsertNoteAtTime(Position(), sender);
}
