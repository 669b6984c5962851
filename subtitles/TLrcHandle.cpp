#include "subtitles/TLrcHandle.h"

#include "subtitles/SubtitleTime.h"

#include <algorithm>
#include <limits>

namespace {

struct LrcEntry {
  qint32 time;
  QString text;
};

// Rows shorter than the minimum are appended to the row before them; the first
// and the last entry are never merged away. Working from the back, a row that
// is merged hands its text (and whatever was merged into it) to the row before,
// so each row takes at most one append, from the row after it. The texts are
// joined in one forward pass at the end: appending and erasing in place made a
// long run of close rows quadratic.
void mergeCloseLrcLines(std::vector<LrcEntry> &entries, qint32 minimumMs) {
  const size_t count = entries.size();
  if (minimumMs <= 0 || count < 3) return;
  std::vector<char> merged(count, 0);
  std::vector<char> takesNext(count, 0);
  size_t next = count - 1;
  for (size_t b = count - 2; b >= 1; --b) {
    if (qint64(entries[next].time) - entries[b].time >= minimumMs) {
      next = b;
      continue;
    }
    merged[b] = 1;
    takesNext[b - 1] = takesNext[b] || !TrimControls(entries[b].text).isEmpty();
  }
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!merged[i]) {
      if (kept != i) entries[kept] = std::move(entries[i]);
      ++kept;
    } else if (takesNext[i - 1]) {
      entries[kept - 1].text += ' ' + entries[i].text;
    }
  }
  entries.resize(kept);
}

}  // namespace

TLrcHandle::TLrcHandle(QObject *owner) : TSrtHandle_base(owner) {
  IsLrc = true;
  DefaultExt = ".lrc";
  FormatCode = 0;
}

namespace {

// The time of the tag between the first `open` and the first `close` from
// `pos` (-1 when that is no time tag); `pos` moves past the tag. Working from
// a position keeps lines of many tags linear.
qint32 tagAt(const QString &text, qsizetype &pos, QChar open, QChar close, qsizetype &start) {
  start = text.indexOf(open, pos);
  if (start < 0) return -1;
  const qsizetype end = text.indexOf(close, pos);
  if (end < start) return -1;
  const QString inner = text.mid(start + 1, end - start - 1);
  if (!inner.contains(':')) return -1;
  const qint32 ms = ParseLrcTime(inner);
  if (ms < 0) return -1;
  pos = end + 1;
  return ms;
}

// Times of the leading time tags of a line; `text` keeps what follows them.
QList<qint32> takeLeadingTimeTags(QString &text) {
  QList<qint32> times;
  qsizetype pos = 0;
  qsizetype start = 0;
  for (qint32 t = tagAt(text, pos, '[', ']', start); t >= 0; t = tagAt(text, pos, '[', ']', start))
    times << t;
  text.remove(0, pos);
  return times;
}

}  // namespace

qint32 TLrcHandle::TakeLeadingTimeTag(QString &text) {
  qsizetype pos = 0;
  qsizetype start = 0;
  const qint32 ms = tagAt(text, pos, '[', ']', start);
  if (ms >= 0) text.remove(0, pos);
  return ms;
}

void TLrcHandle::RemoveWordTimeTag(QString &text) {
  qsizetype pos = 0;
  qsizetype start = 0;
  if (tagAt(text, pos, '<', '>', start) >= 0) text.remove(start, pos - start);
}

void TLrcHandle::RemoveWordTimeTags(QString &text) {
  QString out;
  qsizetype pos = 0;
  qsizetype kept = 0;
  qsizetype start = 0;
  while (tagAt(text, pos, '<', '>', start) >= 0) {
    out += QStringView(text).mid(kept, start - kept);
    kept = pos;
  }
  if (kept == 0) return;
  out += QStringView(text).mid(kept);
  text = out;
}

void TLrcHandle::InitDefaults() {
  TSrtHandle_base::InitDefaults();
  Rows.clear();
}

bool TLrcHandle::LoadFromFile(const QString &name) { return LoadLrc(name, 0, nullptr); }

bool TLrcHandle::LoadFromText(const QString &text) { return LoadLrc(QString(), 0, &text); }

bool TLrcHandle::LoadLrc(const QString &name, qint32 minSentenceMs, const QString *text) {
  QStringList lines;
  if (!loadSourceLines(name, text, true, lines)) return false;
  parseLines(lines, minSentenceMs);
  return true;
}

void TLrcHandle::parseLines(const QStringList &lines, qint32 minSentenceMs) {
  Rows.clear();
  Header.clear();
  if (TrimControls(lines.join(QString())).isEmpty()) return;
  // The body starts at the first line that begins with a time tag, whatever
  // the tag's width (three-digit fractions and minutes included).
  qsizetype bodyStart = lines.size();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QString head = TrimControls(lines[i]);
    if (head.startsWith('[') && TakeLeadingTimeTag(head) >= 0) {
      bodyStart = i;
      break;
    }
  }
  Header = lines.mid(0, bodyStart).join("\r\n");
  if (bodyStart == lines.size()) bodyStart = lines.size() - 1;

  std::vector<LrcEntry> entries;
  for (qsizetype i = bodyStart; i < lines.size(); ++i) {
    QString rest = TrimControls(lines[i]);
    if (rest.isEmpty()) continue;
    const QList<qint32> times = takeLeadingTimeTags(rest);
    RemoveWordTimeTags(rest);
    // The writer puts one blank after the tags; dropping it keeps save and
    // load cycles from growing the text.
    if (rest.startsWith(' ')) rest.remove(0, 1);
    for (const qint32 t : times) entries.push_back({t, rest});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const LrcEntry &a, const LrcEntry &b) {
    return a.time != b.time ? a.time < b.time : a.text < b.text;
  });
  mergeCloseLrcLines(entries, minSentenceMs);
  mergeCloseLrcLines(entries, minSentenceMs);
  for (size_t i = 0; i < entries.size(); ++i) {
    const qint32 end = i + 1 < entries.size() ? entries[i + 1].time - 1
                                              : ClampTime(qint64(entries[i].time) + 100000);
    Rows.push_back(
        std::make_unique<TsrtRec>(entries[i].time, end, entries[i].text, entries[i].text));
  }
}

qint32 TLrcHandle::GetEnd(int row) const {
  if (!validRow(row)) return -1;
  if (row + 1 < GetCount()) return GetStart(row + 1) - 1;
  // The media end only when it lies after the row's start; a last row that
  // starts in the final 200 ms would otherwise end before it starts.
  const qint32 start = GetStart(row);
  if (MediaLength > 0 && qint64(start) < qint64(MediaLength) - 200) return MediaLength - 200;
  return DefaultMediaEnd();
}

void TLrcHandle::CopyTo(TSrtHandle_base *target) const {
  TSrtHandle_base::CopyTo(target);
  auto *lrc = dynamic_cast<TLrcHandle *>(target);
  target->IsLrc = lrc != nullptr;
  if (lrc) lrc->Header = Header;
}

QString TLrcHandle::GetDocumentText() const { return BuildLrcText(); }

QString TLrcHandle::withHeader(const QString &text) const {
  return Header.isEmpty() ? text : fromRowText(Header) + "\r\n" + text;
}

QString TLrcHandle::BuildLrcText() const { return withHeader(TSrtHandle_base::BuildLrcText()); }

QString TLrcHandle::BuildLrcTimesText() const {
  return withHeader(TSrtHandle_base::BuildLrcTimesText());
}

QString TLrcHandle::JoinRawTexts(const QString &separator, const QString &numberSeparator,
                                 bool numbered, const QString &breakMarker) const {
  return withHeader(
      TSrtHandle_base::JoinRawTexts(separator, numberSeparator, numbered, breakMarker));
}

void TLrcHandle::ShiftAll(qint32 ms, bool notify) {
  if (notify) raiseBefore(kEditTimes, 0, GetCount() - 1);
  ShiftAllCore(ms);
  if (notify) raiseAfter(kEditTimes, 0, GetCount() - 1);
}

void TLrcHandle::ShiftAllCore(qint32 ms) {
  if (Rows.empty()) return;
  for (auto &row : Rows) row->Start = ClampTime(qint64(row->Start) + ms);
  Modified = true;
}

void TLrcHandle::ShiftRange(int first, int last, qint32 ms, int edges, bool notify) {
  if (notify) raiseBefore(kEditTimes, first, last);
  ShiftRangeCore(first, last, ms, edges);
  if (notify) raiseAfter(kEditTimes, first, last);
}

void TLrcHandle::ShiftRangeCore(int first, int last, qint32 ms, int edges) {
  if (Rows.empty() || edges == 2) return;
  const int count = GetCount();
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  const qint64 lower = first > 0 ? qint64(Rows[first - 1]->Start) + 1 : 0;
  // Shifted starts stay before the next row's start, so the rows stay sorted.
  const qint64 upper = last < count - 1 ? qint64(Rows[last + 1]->Start) - 1 : DefaultMediaEnd();
  for (int i = first; i <= last; ++i) {
    qint64 s = qint64(Rows[i]->Start) + ms;
    s = std::max(s, (i > 0 ? qint64(Rows[i - 1]->Start) : 0) + 4);
    s = std::max<qint64>(s, 0);
    s = std::max(std::min(s, upper), lower);
    Rows[i]->Start = ClampTime(s);
  }
  // Neighbours with equal starts leave no room between them; sorting keeps
  // the searches by time right.
  sortRowsByStart();
  Rows.back()->End = DefaultMediaEnd();
  Modified = true;
}

void TLrcHandle::MoveBoundary(int row, bool startEdge, qint32 ms, bool merge, bool notify) {
  if (!validRow(row)) return;
  Modified = true;
  if (!merge) {
    Rows[row]->Start = ms;
    if (row > 0) Rows[row - 1]->End = ms - 1;
    if (notify) raiseAfter(kEditEdgeMoved, row, row);
    return;
  }
  if (!startEdge) return;
  const int d = std::min({IndexOfTime(ms) + 1, GetCount() - 1, row});
  raiseBefore(kEditEdgeMerged, d, row);
  Rows[row]->Start = ms;
  const QString joined = joinedStoredTexts(d, row);
  if (!joined.isEmpty()) {
    Rows[row]->RawText = joined;
    Rows[row]->Text = CleanText(joined);
  }
  FreeRowRange(d, row - 1);
  if (d > 0) Rows[d - 1]->End = Rows[d]->Start - 1;
  AfterLoad();
  CurrentRow = d;
  raiseAfter(kEditEdgeMerged, d, d);
}

int TLrcHandle::AddRowAtTime(qint32 ms, qint32 lengthMs) {
  if (Rows.empty()) {
    Rows.push_back(
        std::make_unique<TsrtRec>(ms, ClampTime(qint64(ms) + lengthMs), QString(), QString()));
    return 0;
  }
  const int c = IndexOfTime(ms);
  if (c >= 0 && Rows[c]->Start == ms) return -1;
  int result = 0;
  if (c == -1) {
    raiseBefore(kEditInsert, 0, 0);
    qint32 end = Rows.front()->Start - 1;
    if (end < ms) end = ms + 1;
    Rows.insert(Rows.begin(), std::make_unique<TsrtRec>(ms, end, QString(), QString()));
    raiseAfter(kEditInsert, 0, 0);
  } else {
    const bool last = c == GetCount() - 1;
    raiseBefore(last ? kEditAppend : kEditInsert, -1, -1);
    const qint32 end = last ? ClampTime(qint64(ms) + 20000) : Rows[c + 1]->Start - 1;
    Rows[c]->End = ms - 1;
    Rows.insert(Rows.begin() + c + 1, std::make_unique<TsrtRec>(ms, end, QString(), QString()));
    result = c + 1;
    if (last)
      raiseAfter(kEditAppend, GetCount() - 1, GetCount() - 1);
    else
      raiseAfter(kEditInsert, c + 1, c + 1);
  }
  Modified = true;
  result = std::clamp(result, 0, GetCount() - 1);
  CurrentRow = result;
  return result;
}

bool TLrcHandle::SaveAsSrt(const QString &name, bool numberEmptyTexts) {
  QString out;
  for (int i = 0; i < GetCount(); ++i) {
    const QString counter = QString::number(i + 1);
    QString text = GetRawText(i);
    if (numberEmptyTexts && TrimControls(text).isEmpty()) text = GetEmptyTextPrefix() + counter;
    out += counter + "\r\n" + FormatSrtTimeRange(SavedStart(i), GetEnd(i)) + "\r\n" + text +
           "\r\n\r\n";
  }
  return writeWideText(name, out);
}
