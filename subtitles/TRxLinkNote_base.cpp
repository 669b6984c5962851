/*
 * Finds the time links in a rich-text note, keeps tables of them, and uses those tables to look up
 * times, follow playback and format the links. RefreshPlainText caches the editor's text,
 * BuildIndex scans that cache, and the lookups and formatters work on the result. Offsets in the
 * cache serve directly as editor positions, so after an edit both dirty flags must be set before
 * the tables are used again; markChanged does this and rebuilds. Links are numbered in two ways,
 * by place in the text and by time, and SortedToText and TextToSorted translate between them.
 */
#include "subtitles/TRxLinkNote_base.h"

#include "foundation/RichEditFiles.h"
#include "subtitles/ILinkNoteOptions.h"
#include "subtitles/ILinkNoteView.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QCoreApplication>

#include <algorithm>
#include <numeric>

namespace {

constexpr QChar kCR = u'\r';
constexpr QChar kLF = u'\n';
constexpr int kMarkReach = 20;  // characters behind a link that may hold a mark
constexpr int kPauseLookAheadMs = 5000;
constexpr TColor kLinkColor = 0x000000FEu;  // RGB(254, 0, 0)

bool isBreak(QChar c) { return c == kCR || c == kLF; }
bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Holds the editor's text document frozen for the lifetime of the guard.
class FreezeGuard {
 public:
  explicit FreezeGuard(TTntCustomRichEdit_Rx *editor) : editor_(editor) { editor_->freeze(); }
  ~FreezeGuard() { editor_->unfreeze(); }
  // A copy would unfreeze the editor a second time.
  FreezeGuard(const FreezeGuard &) = delete;
  FreezeGuard &operator=(const FreezeGuard &) = delete;

 private:
  TTntCustomRichEdit_Rx *editor_;
};

}  // namespace

// The place in this list is the mark's kind: recordCommandMark switches on it and MarkColor is
// asked with it, so the order must not change. Searches trim the blanks, but the length with
// blanks sets the coloured range.
const QStringList &TRxLinkNote_base::CommandMarks() {
  static const QStringList marks{" [SkipOn] ", " [SkipOff] ", " [skipOnstop] ", " [Pause] ",
                                 " [autoPause] "};
  return marks;
}

// The editor is used without a null test throughout, so one must be given.
TRxLinkNote_base::TRxLinkNote_base(QObject *owner, TTntCustomRichEdit_Rx *editor)
    : QObject(owner), m_editor(editor) {
  m_tagFont = LinkNoteOptions().DictationTagFont();
  iniparam();
}

// Marks text and index as out of date, so the next use reads the editor anew. Blocks and pauses
// start switched off, and until they are enabled BlockAtTime and HasCommandBetween find nothing.
void TRxLinkNote_base::iniparam() {
  TeacherMarks = Refreshing = Indexing = Formatting = false;
  IndexDirty = PlainTextDirty = true;
  ProgrammaticChange = BlocksEnabled = PausesEnabled = AutoPausesEnabled = false;
  ReformatDirty = true;
  HideRange = true;
  LinkedMode = FollowPlayback = false;
}

// --- cache ---

void TRxLinkNote_base::RefreshPlainText() {
  if (!PlainTextDirty) return;
  PlainText = RichEditGetTextRange(m_editor, 0, -1);
  PlainTextDirty = false;
}

// With a count, the whole hit must lie within that many characters from `from`; -1 and 2147483647
// mean no limit. Searching for "-->" from 100 with a count of 30 accepts a hit at 127 but not at
// 128.
int TRxLinkNote_base::FindText(const QString &text, int from, int count) const {
  if (from < 0) from = 0;
  const qsizetype hit = PlainText.indexOf(text, from);
  if (hit < 0) return -1;
  if (count >= 0 && count != 2147483647 && hit + text.size() > qint64(from) + count) return -1;
  return int(hit);
}

// The mirror of FindText: the hit must end at or before `from` and, with a count, start no more
// than that many characters before it.
int TRxLinkNote_base::FindTextBack(const QString &text, int from, int count) const {
  const int endLimit = qMin(from, int(PlainText.size()));
  const qsizetype start = endLimit - text.size();
  if (start < 0) return -1;
  const qsizetype hit = PlainText.lastIndexOf(text, start);
  if (hit < 0) return -1;
  if (count >= 0 && count != 2147483647 && hit < endLimit - count) return -1;
  return int(hit);
}

QString TRxLinkNote_base::CopyPlainText(int from, int to) const {
  from = qBound(0, from, int(PlainText.size()));
  to = qBound(from, to, int(PlainText.size()));
  // Never split a CR LF pair.
  if (to > from && to < PlainText.size() && PlainText[to - 1] == kCR && PlainText[to] == kLF) --to;
  // In "ab\r\ncd" the range 0 to 3 gives "ab", as its end would cut the pair, while 3 to 6 takes
  // in the CR and gives "\r\ncd".
  if (from > 0 && from < to && PlainText[from] == kLF && PlainText[from - 1] == kCR) --from;
  return PlainText.mid(from, to - from);
}

// --- tag and link recognition ---

qint32 TRxLinkNote_base::ParseTagText(const QString &text, int pos, int *closePos) {
  if (pos < 0 || pos >= text.size() || text[pos] != u'[') return -1;
  qint64 whole = 0;
  int groups = 0, colons = 0;
  int group = 0, groupDigits = 0;
  int fraction = 0, fractionDigits = 0;
  bool inFraction = false;
  auto closeGroup = [&]() -> bool {
    // Minutes and seconds behind the first group stay below 60.
    if (groups > 0 && group >= 60) return false;
    whole = whole * 60 + group;
    ++groups;
    group = groupDigits = 0;
    return true;
  };
  for (int i = pos + 1; i < text.size(); ++i) {
    const QChar c = text[i];
    if (isBreak(c)) continue;
    if (isDigit(c)) {
      if (inFraction) {
        if (++fractionDigits > 3) return -1;
        fraction = fraction * 10 + c.digitValue();
      } else {
        if (++groupDigits > 2) return -1;
        group = group * 10 + c.digitValue();
      }
    } else if (c == u':') {
      if (inFraction || groupDigits == 0 || ++colons > 2 || !closeGroup()) return -1;
    } else if (c == u'.') {
      if (inFraction || groupDigits == 0 || !closeGroup()) return -1;
      inFraction = true;
    } else if (c == u']') {
      if (inFraction ? fractionDigits == 0 : groupDigits == 0) return -1;
      if (!inFraction && !closeGroup()) return -1;
      if (closePos) *closePos = i;
      static constexpr int kScale[] = {0, 100, 10, 1};
      return qint32(whole * 1000 + fraction * kScale[fractionDigits]);
    } else {
      return -1;  // also a second "["
    }
  }
  return -1;
}

// Accepts a position within a tag, not only its start. The character at pos and both neighbours
// must be able to belong to a tag, with the ends of the text counting as such; then the "[" is
// sought up to 15 characters back. Meeting a "]" first, even at pos itself, means no tag.
qint32 TRxLinkNote_base::TimeTagAtPos(int pos, int *closePos) const {
  auto tagChar = [&](int i) {
    if (i < 0 || i >= PlainText.size()) return true;
    const QChar c = PlainText[i];
    return isDigit(c) || c == u':' || c == u'.' || c == u'[' || c == u']' || isBreak(c);
  };
  if (pos < 0 || pos >= PlainText.size()) return -1;
  if (!tagChar(pos - 1) || !tagChar(pos) || !tagChar(pos + 1)) return -1;
  // Directly behind a "]" that ends a line lies the next line, not a tag.
  if (pos > 0 && PlainText[pos - 1] == u']' && isBreak(PlainText[pos])) return -1;
  for (int i = pos; i >= qMax(0, pos - 15); --i) {
    if (PlainText[i] == u']') return -1;
    if (PlainText[i] == u'[') return ParseTagText(PlainText, i, closePos);
  }
  return -1;
}

bool TRxLinkNote_base::IsTimeTagAt(int pos) const {
  if (pos < 0 || pos + 6 >= PlainText.size()) return false;
  const QString &t = PlainText;
  return t[pos] == u'[' && t[pos + 6] == u']' && isDigit(t[pos + 1]) && isDigit(t[pos + 2]) &&
         t[pos + 3] == u':' && isDigit(t[pos + 4]) && isDigit(t[pos + 5]);
}

// The same test as IsTimeTagAt, but on the editor's live text, so it holds even while the cached
// text is out of date.
bool TRxLinkNote_base::IsTagAt(int pos) const {
  const QString text = m_editor->textRange(pos, pos + 7);
  if (pos < 0 || text.size() < 7) return false;
  return text[0] == u'[' && text[6] == u']' && isDigit(text[1]) && isDigit(text[2]) &&
         text[3] == u':' && isDigit(text[4]) && isDigit(text[5]);
}

// pos is the "[<" behind the seven characters of "[mm:ss]". In the full form the arrow stands 15
// behind pos and the ">" 16 behind the arrow; with a start time only, the ">" stands 14 behind
// pos. The limits allow some four characters either way. hidden runs from "<" to ">", both
// included.
bool TRxLinkNote_base::FindLinkAt(int pos, PosRange *hidden) const {
  if (pos <= 6 || !IsTimeTagAt(pos - 7) || PlainText.mid(pos, 2) != LinkMarker()) return false;
  const int arrow = FindText("-->", pos, 30);
  int close;
  if (arrow >= 0 && arrow - pos >= 11 && arrow - pos <= 19) {
    // Starts behind the arrow, whose own ">" would otherwise be taken for the end.
    close = FindText(">", arrow + 3, 30);
    if (close < 0 || close - arrow < 12 || close - arrow > 20) return false;
  } else {
    close = FindText(">", pos + 2, 31);
    if (close < 0 || close - pos < 11 || close - pos > 19) return false;
  }
  if (hidden) *hidden = {pos + 1, close};
  return true;
}

void TRxLinkNote_base::ParseLinkRange(const PosRange &hidden, qint32 *startMs,
                                      qint32 *endMs) const {
  qint32 start = -1, end = -1;
  ParseSrtTimeRange(PlainText.mid(hidden.first + 1, hidden.second - hidden.first - 1), start, end);
  // Without a start time the link counts as unreadable, so a lone end time is dropped too.
  if (start < 0) start = end = -1;
  *startMs = start;
  *endMs = end < 0 ? -1 : end;
}

// True when pos touches a link from outside: directly behind its ">]" or directly in front of its
// tag. Positions between the two fail both tests. A full link has 40 characters, so windows of 50
// hold it. The fixed offsets count from the "]" of the tag in the first test and from its "[" in
// the second.
bool TRxLinkNote_base::IsInsideLinkAt(int pos) const {
  auto at = [&](const QString &s, int i, QChar c) { return i >= 0 && i < s.size() && s[i] == c; };
  const QString before = PlainText.mid(qMax(0, pos - 50), qMin(pos, 50));
  if (before.endsWith(QLatin1String(">]"))) {
    const int m = int(before.indexOf(QLatin1String("][<")));
    if (m >= 0 && at(before, m - 6, u'[') && at(before, m - 3, u':') && at(before, m + 5, u':') &&
        at(before, m + 8, u':') && at(before, m + 11, u',') && at(before, m + 16, u'-') &&
        at(before, m + 17, u'-') && at(before, m + 18, u'>'))
      return true;
  }
  const QString from = PlainText.mid(qMax(0, pos), 50);
  return from.size() > 25 && at(from, 0, u'[') && at(from, 3, u':') && at(from, 6, u']') &&
         from.mid(7, 2) == LinkMarker() && at(from, 11, u':') && at(from, 14, u':') &&
         at(from, 17, u',') && from.mid(22, 3) == QLatin1String("-->") &&
         from.indexOf(QLatin1String(">]"), 24) >= 0;
}

// --- indexing ---

bool TRxLinkNote_base::beginIndex() {
  if (IndexState == kIndexing) return false;
  IndexState = kIndexing;
  Indexing = true;
  RefreshPlainText();
  WideLists[0].clear();
  WideLists[1].clear();
  TextTimes.clear();
  TextEndTimes.clear();
  TagRanges.clear();
  HiddenRanges.clear();
  Blocks.clear();
  AutoPauses.clear();
  Pauses.clear();
  MarkRanges.clear();
  MarkKinds.clear();
  SectionStartMark = SectionEndMark = {-1, -1};
  SectionFirst = 0;
  SectionEnd = int(PlainText.size());
  SectionBehindEnd = -1;
  AnswerStartMark = AnswerEndMark = {-1, -1};
  AnswerFirst = AnswerEnd = AnswerBehindEnd = -1;
  AnswerFound = false;
  return true;
}

void TRxLinkNote_base::endIndex() {
  buildSortedTables();
  IndexDirty = false;
  Indexing = false;
  IndexState = kIdleIndexing;
}

// The lists share one index, so they must grow together. Links have to be added in text order,
// because IndexOfLinkAtPos searches TagRanges by halves.
void TRxLinkNote_base::addLink(qint32 startMs, qint32 endMs, const PosRange &tag,
                               const PosRange &hidden) {
  TextTimes.append(startMs);
  TextEndTimes.append(endMs);
  TagRanges.append(tag);
  HiddenRanges.append(hidden);
  WideLists[0].append(QString());
}

// A mark counts only if it lies whole within the window, which here begins at the link's ">". Case
// is ignored, and at most one mark is read for a link.
void TRxLinkNote_base::readCommandMark(int from, qint32 ms) {
  const QString window = PlainText.mid(from, kMarkReach).toLower();
  const int open = int(window.indexOf(u'['));
  if (open < 0 || window.indexOf(u']', open) < 0) return;
  // The earliest mark wins, so "[autoPause]" is not read as the "[Pause]" in it.
  int kind = -1, at = -1;
  const QStringList &marks = CommandMarks();
  for (int k = 0; k < marks.size(); ++k) {
    const int hit = int(window.indexOf(marks[k].trimmed().toLower()));
    if (hit >= 0 && (at < 0 || hit < at)) kind = k, at = hit;
  }
  if (kind >= 0) recordCommandMark(from + at, kind, ms);
}

void TRxLinkNote_base::recordCommandMark(int first, int kind, qint32 ms) {
  // The range covers the mark and the character behind it.
  MarkRanges.append({first, first + int(CommandMarks()[kind].size()) - 1});
  MarkKinds.append(kind);
  switch (kind) {
    case 0:
      // The block stays open until a later [SkipOff] sets its end; links at 10000 and 15000 with
      // the two marks give the block 10000 to 15000.
      Blocks.append({ms, kNoTime});
      break;
    case 1:
      // A [SkipOff] with no open block before it has no effect.
      if (!Blocks.isEmpty() && Blocks.last().second == kNoTime) Blocks.last().second = ms;
      break;
    case 2:
      // Pauses at the link's time and opens a block one second later, so the pause itself lies
      // outside the block.
      Blocks.append({ms + 1000, kNoTime});
      Pauses.append(ms);
      break;
    case 3:
      Pauses.append(ms);
      break;
    default:
      AutoPauses.append(ms);
      break;
  }
}

// Text times 5000, 9000, 2000 give SortedToText 2, 0, 1 and TextToSorted 1, 2, 0, with Times 2000,
// 5000, 9000. The stable sort keeps links with equal times in text order.
void TRxLinkNote_base::buildSortedTables() {
  LinkCount = int(TextTimes.size());
  SortedToText.resize(LinkCount);
  std::iota(SortedToText.begin(), SortedToText.end(), 0);
  std::stable_sort(SortedToText.begin(), SortedToText.end(),
                   [&](int a, int b) { return TextTimes[a] < TextTimes[b]; });
  Times.resize(LinkCount);
  EndTimes.resize(LinkCount);
  TextToSorted.resize(LinkCount);
  for (int i = 0; i < LinkCount; ++i) {
    const int j = SortedToText[i];
    Times[i] = TextTimes[j];
    EndTimes[i] = TextEndTimes[j];
    TextToSorted[j] = i;
  }
}

void TRxLinkNote_base::BuildIndex() {
  if (!beginIndex()) return;
  for (int p = FindText(LinkMarker(), 0, -1); p >= 0; p = FindText(LinkMarker(), p + 5, -1)) {
    PosRange hidden;
    if (!FindLinkAt(p, &hidden)) continue;
    qint32 start, end;
    ParseLinkRange(hidden, &start, &end);
    // A link without a readable start time gets no entry, so it is neither followed nor formatted.
    if (start < 0) continue;
    // The link ends with the "]" behind its ">"; a link cut off at the text
    // end ends with the ">".
    const int last = qMin(hidden.second + 1, int(PlainText.size()) - 1);
    addLink(start, end, {p - 7, last}, hidden);
    readCommandMark(hidden.second, start);
  }
  endIndex();
}

void TRxLinkNote_base::EnsureIndexed() {
  if (IndexDirty) BuildIndex();
}

// --- lookups ---

int TRxLinkNote_base::IndexOfTime(qint32 ms) const { return FindIndexInIntList(Times, ms); }

// Gives the text index of the last link that starts at or before pos, so the sentence behind a
// link belongs to it. With links starting at 10 and 60, position 59 gives 0, 60 gives 1 and 9
// gives -1.
int TRxLinkNote_base::IndexOfLinkAtPos(int pos) const {
  const auto it = std::upper_bound(TagRanges.cbegin(), TagRanges.cend(), pos,
                                   [](int p, const PosRange &r) { return p < r.first; });
  return int(it - TagRanges.cbegin()) - 1;
}

// Needs an exact time, unlike IndexOfTime; a miss sets the index to LinkCount, which is no valid
// entry.
bool TRxLinkNote_base::FindLinkTime(qint32 ms, int *sortedIndex) {
  const int i = int(Times.indexOf(ms));
  *sortedIndex = i < 0 ? LinkCount : i;
  return i >= 0;
}

// Direction 0 gives the link at ms or -1, a negative one the link before it, a positive one the
// link after it. Stepping back stops at the first link, and stepping on from the last returns ms
// unchanged. Ahead of the first link the index is -1, so a step forward gives Times[0].
qint32 TRxLinkNote_base::NeighbourLinkTime(qint32 ms, int direction) const {
  if (LinkCount == 0) return direction == 0 ? -1 : ms;
  const int i = IndexOfTime(ms);
  if (direction == 0) return i < 0 ? -1 : Times[i];
  if (direction < 0) return i < 0 ? ms : Times[qMax(0, i - 1)];
  return i + 1 < LinkCount ? Times[i + 1] : ms;
}

int TRxLinkNote_base::BlockAtTime(qint32 ms, qint32 *endMs) const {
  if (!BlocksEnabled) return -1;
  for (int i = 0; i < Blocks.size(); ++i) {
    // An open block (end kNoTime) holds no time.
    if (Blocks[i].first <= ms && ms < Blocks[i].second) {
      if (endMs) *endMs = Blocks[i].second;
      return i;
    }
  }
  return -1;
}

bool TRxLinkNote_base::HasCommandBetween(qint32 a, qint32 b) const {
  if (!PausesEnabled) return false;
  for (qint32 pause : Pauses) {
    // Only pauses up to five seconds behind a count: with a = 10000 and b = 20000, one at 12000 is
    // found and one at 16000 ends the search. Leaving early relies on Pauses being in rising
    // order.
    if (pause > a + kPauseLookAheadMs) return false;
    if (pause > a && pause < b) return true;
  }
  return false;
}

// The result is an index into Times, not a time, and pos is the place of the "[<", not of the tag.
int TRxLinkNote_base::TimeOfLinkText(int pos) const {
  PosRange hidden;
  if (!FindLinkAt(pos, &hidden)) return -1;
  qint32 start, end;
  ParseLinkRange(hidden, &start, &end);
  return start < 0 ? -1 : IndexOfTime(start);
}

qint32 TRxLinkNote_base::LinkTimeAtCaret() {
  RefreshPlainText();
  const int from = qMax(0, m_editor->selStart() - 1);
  // With the caret c in front of the tag, the "[<" fills c + 7 and c + 8; ten characters from c -
  // 1 reach just that far.
  const int p = FindText(LinkMarker(), from, 10);
  PosRange hidden;
  if (p < 0 || !FindLinkAt(p, &hidden)) return -1;
  qint32 start, end;
  ParseLinkRange(hidden, &start, &end);
  return start;
}

// Leaves out the end time, so the text matches a link whatever its end is.
QString TRxLinkNote_base::BuildLinkSearchText(qint32 ms) {
  return "[" + FormatNoteTagTime(ms) + "][<" + FormatSrtTime(ms);
}

QList<std::pair<int, int>> TRxLinkNote_base::HiddenPartsOfLink(qint32 startMs, int linkLength) {
  // "[mm:ss][<hh:mm:ss,mmm --> hh:mm:ss,mmm>]"
  constexpr int kTagClose = 6, kRangeTime = 9, kRangeMillis = 17;
  constexpr qint32 kWrappingTagMs = 100 * 60000;
  const int last = linkLength - 1;  // the link's final "]" stays
  // A 40-character link below 100 minutes hides 6 up to 39 and shows "[mm:ss" plus the last "]".
  // From 100 minutes on the two-digit minutes no longer suffice, so the hours of the range are
  // shown instead: hiding 1 up to 9 and 17 up to 39 leaves "[01:40:05]" for 6005000 ms.
  if (startMs < kWrappingTagMs || last < kRangeMillis) return {{kTagClose, last}};
  return {{1, kRangeTime}, {kRangeMillis, last}};
}

QString TRxLinkNote_base::LinkSearchText(int sortedIndex) const {
  if (sortedIndex < 0 || sortedIndex >= LinkCount) return {};
  return BuildLinkSearchText(Times[sortedIndex]);
}

QString TRxLinkNote_base::LinkSearchTextByMode(int textIndex) const {
  if (textIndex < 0 || textIndex >= LinkCount) return {};
  return BuildLinkSearchText(TextTimes[textIndex]);
}

// Takes an index by time but steps on by place in the text; behind the last link the result is
// empty.
QString TRxLinkNote_base::MakeSSearch_Next_textord(int sortedIndex) const {
  if (sortedIndex < 0 || sortedIndex >= LinkCount) return {};
  return LinkSearchTextByMode(SortedToText[sortedIndex] + 1);
}

bool TRxLinkNote_base::getLinkTimeText(const QString &, qint32 *startMs, qint32 *endMs) const {
  *startMs = *endMs = -1;
  return false;
}

// --- following playback ---

void TRxLinkNote_base::SentenceRange(int textIndex, int *first, int *last) const {
  *first = TagRanges[textIndex].second + 1;
  *last = textIndex + 1 < LinkCount ? TagRanges[textIndex + 1].first : int(PlainText.size());
}

int TRxLinkNote_base::ScrollTarget(int textIndex) const {
  return textIndex + 1 < LinkCount ? TagRanges[textIndex + 1].first : -1;
}

void TRxLinkNote_base::SyncToTime(qint32 ms) {
  // A call that arrives while another is still running is dropped.
  if (FollowState == kFollowing || !FollowPlayback || !LinkedMode) return;
  FollowState = kFollowing;
  // Frees the state on each way out, so an early return doesn't block later calls.
  struct Reset {
    int &state;
    ~Reset() { state = kIdleFollow; }
  } reset{FollowState};
  EnsureIndexed();
  if (LinkCount < 2) return;
  const int i = IndexOfTime(ms);
  if (i < 0) {
    if (m_editor->selStart() == 1 && m_editor->selEnd() == 2) selectRange(1, 2, true);
    return;
  }
  const int j = SortedToText[i];
  int first, last;
  SentenceRange(j, &first, &last);
  if (m_view && !m_view->WordWrap()) {
    // Without word wrap the sentence runs to the right edge of its line.
    const QPoint at = RichEditPosFromChar(m_editor, first);
    const int edge =
        RichEditCharFromPos(m_editor, QPoint(at.x() + m_view->ClientWidth() - 15, at.y()));
    last = RichEditLineFromChar(m_editor, edge) == RichEditLineFromChar(m_editor, first) ? edge + 1
                                                                                         : edge;
  }
  // The line break in front of the next tag stays out of the highlight.
  while (last > first && isBreak(PlainText[last - 1])) --last;
  const bool shown =
      !m_view || RichEditPosFromChar(m_editor, first).y() < m_view->ClientHeight() - 10;
  // Leaves an already highlighted and visible sentence alone, so repeated calls during one
  // sentence don't select it again.
  if (m_editor->selStart() == first && m_editor->selEnd() == last && shown) return;
  if (m_view) {
    const int target = ScrollTarget(j);
    // Scrolls on when the next link lies below the view, or when there is none because this is the
    // last.
    if (target < 0 || RichEditPosFromChar(m_editor, target).y() >= m_view->ClientHeight())
      ScrollDown();
  }
  selectRange(first + 1, first + 2, true);
  selectRange(first, last, true);
}

// --- formatting ---

void TRxLinkNote_base::selectRange(int start, int end, bool scroll) {
  RichEditSelectAndScroll(m_editor, start, end, scroll);
}

TFontSpec TRxLinkNote_base::editorFont() const {
  TFontSpec font;
  m_editor->DefAttributes().AssignTo(font);
  return font;
}

void TRxLinkNote_base::applyFont(int start, int end, const TFontSpec &font) {
  m_editor->setSelection(start, end);
  m_editor->SelAttributes().AssignFont(font);
}

// Replaces the current selection and leaves the caret behind the new text. The text must take one
// editor position per character, or the font lands on the wrong range.
void TRxLinkNote_base::insertText(const QString &text, const TFontSpec &font) {
  const int at = m_editor->selStart();
  m_editor->replaceSelection(text);
  applyFont(at, at + int(text.size()), font);
  m_editor->setSelection(at + int(text.size()), at + int(text.size()));
}

void TRxLinkNote_base::markChanged() {
  m_editor->setModified(true);
  // Both flags must be set before BuildIndex; with the text flag unset it would index the old
  // text.
  IndexDirty = PlainTextDirty = true;
  BuildIndex();
}

void TRxLinkNote_base::Refresh() {
  Refreshing = true;
  // The selection is kept here once for both passes, which are told not to restore it themselves.
  const int start = m_editor->selStart(), end = m_editor->selEnd();
  EnsureIndexed();
  ReformatLinks(false);
  ColourMarks(false);
  m_editor->setSelection(start, end);
  Refreshing = false;
}

// Uses the tables as they are, so the index must be current or the formats land on other text.
void TRxLinkNote_base::ReformatLinks(bool restoreSelection) {
  const bool modified = m_editor->isModified();
  const int start = m_editor->selStart(), end = m_editor->selEnd();
  if (m_view) m_view->SetBusyCursor(true);
  {
    FreezeGuard frozen(m_editor);
    for (int i = 0; i < LinkCount; ++i) FormatLink(i, false, kLinkColor);
    ReformatDirty = false;
    // Formatting is not an edit by the user, so the modified flag goes back to what it was.
    m_editor->setModified(modified);
    if (restoreSelection) m_editor->setSelection(start, end);
  }
  if (m_view) m_view->SetBusyCursor(false);
}

void TRxLinkNote_base::FormatLink(int sortedIndex, bool keepFonts, TColor color) {
  if (sortedIndex < 0 || sortedIndex >= LinkCount) return;
  const int j = SortedToText[sortedIndex];
  const PosRange tag = TagRanges[j];
  if (keepFonts) {
    applyFont(tag.first, tag.second + 1, GetTagFont());
    return;
  }
  m_editor->setSelection(tag.first, tag.second + 1);
  // Shows the whole link before hiding parts of it, so text hidden by an earlier pass appears
  // again when HideRange is off or other parts are to be hidden.
  m_editor->SelAttributes().SetHidden(false);
  m_editor->SelAttributes().AssignFont(GetTagFont());
  if (HideRange) {
    const int length = tag.second - tag.first + 1;
    for (const auto &part : HiddenPartsOfLink(TextTimes[j], length)) {
      m_editor->setSelection(tag.first + part.first, tag.first + part.second);
      m_editor->SelAttributes().SetHidden(true);
    }
  } else {
    m_editor->setSelection(HiddenRanges[j].first, HiddenRanges[j].second + 1);
    m_editor->SelAttributes().SetColor(color);
  }
}

void TRxLinkNote_base::ColourMarks(bool restoreSelection) {
  const bool modified = m_editor->isModified();
  const int start = m_editor->selStart(), end = m_editor->selEnd();
  Formatting = ProgrammaticChange = true;
  {
    FreezeGuard frozen(m_editor);
    for (int i = 0; i < MarkRanges.size(); ++i) {
      const PosRange r = MarkRanges[i];
      if (r.first <= 0 || r.second < r.first) continue;
      // The end of a mark's range is exclusive, unlike that of TagRanges, so no 1 is added.
      m_editor->setSelection(r.first, r.second);
      m_editor->SelAttributes().SetColor(LinkNoteOptions().MarkColor(MarkKinds[i]));
    }
    m_editor->setModified(modified);
    if (restoreSelection) m_editor->setSelection(start, end);
  }
  Formatting = ProgrammaticChange = false;
}

// --- text tools ---

void TRxLinkNote_base::ScrollDown() {
  if (m_view) m_view->ScrollLines(60);
}

QString TRxLinkNote_base::TimeTagFontSizeRtf() const {
  // RTF gives font sizes in half points: a size of 12 becomes "\fs24".
  return "\\fs" + QString::number(GetTagFont().size * 2);
}

QString TRxLinkNote_base::TextFontSizeRtf() const {
  return "\\fs" + QString::number(editorFont().size * 2);
}
