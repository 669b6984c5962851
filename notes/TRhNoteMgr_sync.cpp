/*
 * Keeps the highlight on the tags of the play time and inserts new time tags, two jobs that must
 * not overlap. SyncHighlight marks its pass with SyncMarker and SyncBusy and does nothing while
 * the host reports an insertion. InsertTimeMark takes its guard, waits for a running pass to end,
 * reads the sentence from the subtitles, and lets placeLink put the tag into the text. Tag
 * positions come from the engine's index, which is rebuilt before the place is chosen and again
 * after the text has changed.
 */
#include "notes/TRhNoteMgr.h"

#include "foundation/TMediaFileManager.h"
#include "notes/INotePlayer.h"
#include "notes/INoteWindowHost.h"
#include "notes/NoteTexts.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TTntRichEdit_Rx.h"
#include "subtitles/TsubTAux_manager.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

namespace {

// One value for all panes that don't override insertGuard(), so an insertion in one of them also
// blocks the others.
int g_insertGuard = TRhNoteMgr::kInsertDone;

std::function<qint64()> &tickSource() {
  // The default clock is monotonic, so a change of the system time doesn't upset the throttle.
  static std::function<qint64()> ticks = [] { return QDeadlineTimer::current().deadline(); };
  return ticks;
}

qint32 playerPosition() {
  INotePlayer *player = NotePlayer();
  return player ? player->GetPosition() : 0;
}

// Resets a marker and a flag on every way out.
template <typename Marker>
class ResetOnExit {
 public:
  ResetOnExit(Marker &marker, Marker idle) : m_marker(marker), m_idle(idle) {}
  // The reference is written back on early returns and exceptions too. Copying is deleted because
  // a copy's end would reset the marker too soon.
  ~ResetOnExit() { m_marker = m_idle; }
  ResetOnExit(const ResetOnExit &) = delete;
  ResetOnExit &operator=(const ResetOnExit &) = delete;

 private:
  Marker &m_marker;
  Marker m_idle;
};

}  // namespace

void TRhNoteMgr::SetTickSource(std::function<qint64()> ticks) {
  // An empty function brings the default clock back.
  tickSource() = ticks ? std::move(ticks) : [] { return QDeadlineTimer::current().deadline(); };
}

// --- highlight ---

void TRhNoteMgr::SyncHighlight(qint32 ms, bool) {
  if (inactiveDictation() || !FollowsPlayback(true)) return;
  if (m_host && (m_host->SubtitleLoading() || m_host->LayoutBusy() || m_host->InsertBusy() ||
                 m_host->WaveDragging()))
    return;
  if (m_view && (m_view->UserScrolling() || m_view->Loading())) return;
  if (m_engine->IsBusy()) return;
  m_engine->EnsureIndexed();
  const qint64 now = tickSource()();
  // With the last pass at 1000, a call at 1399 is dropped and one at 1400 runs. The tick is stored
  // before the link count is checked, so a pane without links is throttled as well.
  if (now - LastSyncTick < kSyncThrottleMs) return;
  LastSyncTick = now;
  // The marker stops a nested call from starting a second pass inside a running one.
  if (m_engine->GetLinkCount() == 0 || SyncMarker == kSyncRunning) return;
  SyncMarker = kSyncRunning;
  SyncBusy = true;
  const ResetOnExit<qint32> marker(SyncMarker, kSyncIdle);
  const ResetOnExit<bool> busy(SyncBusy, false);
  if (ms == -1) ms = playerPosition();
  // A true result from Apply ends the pass without recolouring.
  if (m_highlighter->Apply(ms)) return;
  m_highlighter->Recolour({m_tagColor, HighlightColor, AheadColor}, m_view);
}

// --- time tags ---

int &TRhNoteMgr::insertGuard() { return g_insertGuard; }

// Events are handled in slices of up to 20 ms while the flag is set. The limit keeps the command
// from hanging if the flag doesn't clear; the insertion is then dropped before the text is
// touched.
bool TRhNoteMgr::waitForHighlight() {
  QElapsedTimer waited;
  waited.start();
  while (SyncBusy) {
    if (waited.elapsed() > kSyncWaitMs) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

// The sentence texts and times of the subtitle rows holding `ms`; false when
// no subtitle is present (the tag then stands alone at `ms`).
bool TRhNoteMgr::readSentence(qint32 ms, qint32 *startMs, qint32 *endMs, QString *first,
                              QString *second) {
  const TNoteSubtSnapshot subt = m_host ? m_host->SubtSnapshot() : TNoteSubtSnapshot{};
  const bool mainThere = !subt.MainFile.isEmpty() && subt.Main;
  const bool auxThere = !subt.Aux1File.isEmpty() && subt.Aux1;
  const bool includeMain = m_host && m_host->ActionChecked("ActIncludeEng");
  const bool includeAux = m_host && m_host->ActionChecked("ActIncludeChi");
  // The outputs aren't touched here, so the caller's defaults stay: the start at `ms` and no end.
  if (!mainThere && !auxThere) return false;
  // With both subtitles present, the times and the row come from the main one.
  const TSrtHandle_base *handle = mainThere ? subt.Main : subt.Aux1;
  *startMs = handle->SnapToRowStart(ms);
  *endMs = handle->SnapToRowEnd(ms);
  int row = -1;
  const QString text = handle->TextAndIndexAtTime(ms, row);
  if (mainThere && auxThere) {
    // The cache holds one auxiliary text per main row and is filled only while empty. The row is
    // checked against its size because `row` starts at -1 and the cache may be shorter.
    QStringList &cache = m_host->AuxTextCache();
    if (cache.isEmpty())
      MergeTextsByNearestStart(subt.Aux1, QStringLiteral("\r"), subt.Main, cache);
    if (includeMain) *first = text;
    if (includeAux && row >= 0 && row < cache.size()) *second = cache[row];
  } else if (mainThere ? includeMain : includeAux) {
    *first = text;
  }
  return true;
}

void TRhNoteMgr::InsertTimeMark(qint32 ms, bool snapToSentence, bool autoPosition) {
  int &guard = insertGuard();
  // Returns before Final exists, so a nested call can't release the guard of the outer one.
  if (guard == kInsertRunning) return;
  guard = kInsertRunning;
  if (m_host) m_host->SetInsertBusy(true);
  // Runs on each way out below. The busy flag must be cleared before SyncHighlight, which
  // otherwise returns at once. Following playback then goes back to the state of the host's
  // action, not to its earlier value.
  struct Final {
    TRhNoteMgr &manager;
    int &guard;
    ~Final() {
      guard = kInsertDone;
      INoteWindowHost *host = manager.m_host;
      if (host) host->SetInsertBusy(false);
      manager.SyncHighlight(-1);
      manager.m_engine->FollowPlayback = host && host->ActionChecked("ActEditSynchronize");
    }
  } final{*this, guard};
  if (!waitForHighlight()) return;
  m_engine->FollowPlayback = false;
  try {
    qint32 startMs = ms, endMs = 0;
    QString first, second;
    readSentence(ms, &startMs, &endMs, &first, &second);
    m_highlighter->MarkAllDone();
    m_engine->IndexDirty = m_engine->PlainTextDirty = true;
    m_engine->BuildIndex();
    if (IsNumberPlaceholder(first.trimmed().toUtf8())) first.clear();
    if (!second.isEmpty() && m_host) second = m_host->SecondLineIndent() + second;
    if (startMs < 1) startMs = ms;
    trimInsertTexts(first, second);
    const QString text = JoinSentenceTexts(first, second, false);
    // At 7300 within a row of 6000 to 9000, snapping stores 6000 and 9000, while no snapping
    // stores 7300 and 0, where 0 means no stored end. The sentence text is the same in both cases.
    if (!snapToSentence) {
      startMs = ms;
      endMs = 0;
    } else {
      int found = -1;
      // A snapped tag whose start already has a link isn't inserted again.
      if (m_engine->FindLinkTime(startMs, &found)) return;
    }
    placeLink(startMs, endMs, text, autoPosition);
    afterInsert();
    QCoreApplication::processEvents();
    m_engine->SyncToTime(playerPosition());
  } catch (...) {
    // An insertion never takes the pane down; the final step still runs.
  }
}

void TRhNoteMgr::afterInsert() {
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
  m_engine->BuildIndex();
}

void TRhNoteMgr::insertRaw(const QString &text) {
  // The new text is selected to give it the default font, so it doesn't take on the look of a
  // neighbouring tag. The caret ends behind it, which the stepCaret calls in placeLink count on.
  TFontSpec font;
  m_editor->DefAttributes().AssignTo(font);
  const int at = m_editor->selStart();
  m_editor->replaceSelection(text);
  m_editor->setSelection(at, at + int(text.size()));
  m_editor->SelAttributes().AssignFont(font);
  m_editor->setSelection(at + int(text.size()), at + int(text.size()));
}

void TRhNoteMgr::stepCaret(int delta) {
  const int caret = qBound(0, m_editor->selStart() + delta, m_editor->length());
  m_editor->setSelection(caret, caret);
}

// Start of the link after sorted link `sortedIndex` in time order.
int TRhNoteMgr::linkStartAfter(int sortedIndex) const {
  // Needs sortedIndex + 1 to be below the link count; placeLink handles the last link separately.
  // An index of -1 gives the earliest link.
  return m_engine->TagRanges[m_engine->SortedToText[sortedIndex + 1]].first;
}

void TRhNoteMgr::insertAtCaret(qint32 startMs, qint32 endMs, const QString &text) {
  m_engine->EnsureSpacesBeforeCaret();
  m_engine->InsertLink(startMs, endMs, m_host ? m_host->TagIndent() : QString(), text);
}

void TRhNoteMgr::placeLink(qint32 startMs, qint32 endMs, const QString &text, bool autoPosition) {
  if (!autoPosition) {
    insertAtCaret(startMs, endMs, text);
    return;
  }
  const QString gap = m_host ? m_host->TagIndent() : QString();
  const int count = m_engine->GetLinkCount();
  const int k = m_engine->IndexOfTime(startMs);
  if (count == 0) {
    m_editor->setSelection(0, 0);
    // An empty pane becomes " " and then " \r ", so the tag goes into a line of its own with text
    // behind it.
    if (m_editor->paragraphLength(0) == 0) insertRaw(QStringLiteral(" "));
    m_editor->setSelection(0, 0);
    insertRaw(QStringLiteral(" \r"));
    m_editor->setSelection(0, 0);
    m_engine->EnsureLineBreakAfterCaret();
  } else if (k == count - 1) {
    const int behind = m_engine->TagRanges[m_engine->SortedToText[k]].second + 1;
    m_editor->setSelection(behind, behind);
    m_engine->MoveCaretToNextBlankLine();
    // Stepping back one puts the caret at the start of the new line, in front of its space.
    insertRaw(QStringLiteral("\r "));
    stepCaret(-1);
    m_engine->EnsureLineBreakAfterCaret();
  } else {
    const int at = linkStartAfter(k);
    m_editor->setSelection(at, at);
    // Both strings end in " \r \r", and four steps back put the caret right before that part.
    // After a blank line this is `at` itself; otherwise it is at + 3, behind the added "\r \r"
    // that sets the new link off from the text above.
    insertRaw(m_engine->IsPrevLineBlank(at) ? QStringLiteral(" \r \r")
                                            : QStringLiteral("\r \r \r \r"));
    stepCaret(-4);
  }
  m_engine->InsertLink(startMs, endMs, gap, text);
  stepCaret(2);
}
