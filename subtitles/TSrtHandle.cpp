/*
 * Turns SRT lines into rows sorted by start time and edits the times of those rows. Loading runs
 * from the source lines through isTimeLine, which a subclass may replace, to parseLines, which
 * ends in AfterLoad for time repair and display texts. The edits at a given time find their row
 * with IndexOfTime, so rows must stay in start order. Shifts keep clear of the neighbouring rows,
 * while a merging edge move swallows the rows it passes.
 */
#include "subtitles/TSrtHandle.h"

#include "subtitles/SubtitleTime.h"

#include <algorithm>
#include <limits>

namespace {

enum LineKind : char { kTextLine, kTimeLine, kStopLine };

bool isWholeNumber(const QString &line) {
  const QString text = TrimControls(line);
  return !text.isEmpty() &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c >= '0' && c <= '9'; });
}

QString stripTrailingLineBreaks(QString text) {
  while (text.endsWith('\r') || text.endsWith('\n')) text.chop(1);
  return text;
}

}  // namespace

TSrtHandle::TSrtHandle(QObject *owner) : TSrtHandle_base(owner) {
  // With IsLrc false, SavedEnd can write an unchanged end back as the file had it.
  IsLrc = false;
  DefaultExt = ".srt";
  FormatCode = 0;
}

bool TSrtHandle::LoadFromFile(const QString &name) { return LoadSrt(name, nullptr); }

bool TSrtHandle::LoadFromText(const QString &text) { return LoadSrt(QString(), &text); }

// No style filter and empty rows kept, so a block's counter is its row index plus 1.
QString TSrtHandle::GetDocumentText() const { return BuildSrtText(true, -1, true); }

bool TSrtHandle::LoadSrt(const QString &name, const QString *text) {
  QStringList lines;
  // Rows are replaced in parseLines, so a failed read does not get that far.
  if (!loadSourceLines(name, text, false, lines)) return false;
  parseLines(lines);
  return true;
}

bool TSrtHandle::isTimeLine(const QString &line, qint32 &startMs, qint32 &endMs) const {
  if (!line.contains(u"-->")) return false;  // most lines: no copy, no parse
  return ParseSrtTimeLine(TrimControls(line), startMs, endMs) && startMs >= 0 && endMs >= 0;
}

// Works in passes because a line is judged by the time line after it. For "1", time, "Hi", "",
// "2", time, the time line at index 5 turns the blank at 3 and the "2" at 4 into stop lines, which
// leaves "Hi" as the first text.
void TSrtHandle::parseLines(const QStringList &lines) {
  const int n = static_cast<int>(lines.size());
  std::vector<char> kind(n, kTextLine);
  std::vector<std::pair<qint32, qint32>> times(n);
  for (int i = 0; i < n; ++i)
    if (isTimeLine(lines[i], times[i].first, times[i].second)) kind[i] = kTimeLine;
  // A blank line two lines before a time line ends the text before it; a
  // whole number right before a time line is the next block's counter. Any
  // other line there is the last text line of a file without blank lines.
  for (int i = 0; i < n; ++i) {
    if (kind[i] != kTimeLine) continue;
    if (i >= 2 && kind[i - 2] == kTextLine && TrimControls(lines[i - 2]).isEmpty())
      kind[i - 2] = kStopLine;
    if (i >= 1 && kind[i - 1] == kTextLine && isWholeNumber(lines[i - 1])) kind[i - 1] = kStopLine;
  }
  Rows.clear();
  for (int i = 0; i < n; ++i) {
    if (kind[i] != kTimeLine) continue;
    QString text;
    // Blank lines before the first text add nothing, since a break is added only once there is
    // text. Blank lines after the last block leave breaks at the end, which
    // stripTrailingLineBreaks removes.
    for (int j = i + 1; j < n && kind[j] == kTextLine; ++j) {
      if (!text.isEmpty()) text += "\r\n";
      text += lines[j];
    }
    Rows.push_back(std::make_unique<TsrtRec>(times[i].first, times[i].second,
                                             stripTrailingLineBreaks(text), QString()));
  }
  // Sorting comes before AfterLoad because the time repair measures the gap from each row to the
  // next.
  sortRowsByStart();
  AfterLoad();
}

void TSrtHandle::ShiftAll(qint32 ms, bool notify) {
  if (notify) raiseBefore(kEditTimes, 0, GetCount() - 1);
  ShiftAllCore(ms);
  if (notify) raiseAfter(kEditTimes, 0, GetCount() - 1);
}

void TSrtHandle::ShiftAllCore(qint32 ms) {
  for (auto &row : Rows) {
    // The sum is made in 64 bits so it cannot overflow before ClampTime gets it.
    row->Start = ClampTime(qint64(row->Start) + ms);
    row->End = ClampTime(qint64(row->End) + ms);
  }
  Modified = true;
}

void TSrtHandle::ShiftRange(int first, int last, qint32 ms, int edges, bool notify) {
  if (notify) raiseBefore(kEditTimes, first, last);
  ShiftRangeCore(first, last, ms, edges);
  if (notify) raiseAfter(kEditTimes, first, last);
}

void TSrtHandle::ShiftRangeCore(int first, int last, qint32 ms, int edges) {
  // DefaultMediaEnd reads the last row, so an empty handle must leave here.
  if (Rows.empty()) return;
  const int count = GetCount();
  first = std::max(first, 0);
  last = std::min(last, count - 1);
  // The rows just outside the range are fixed walls. With a previous end of 4000 and a next start
  // of 9000, the range may use 4001 to 8999.
  const qint64 lower = first > 0 ? qint64(Rows[first - 1]->End) + 1 : 0;
  const qint64 upper = last < count - 1 ? qint64(Rows[last + 1]->Start) - 1 : DefaultMediaEnd();
  for (int i = first; i <= last; ++i) {
    TsrtRec &row = *Rows[i];
    // Read inside the loop because the previous row may just have been moved itself.
    const qint64 prevEnd = i > 0 ? Rows[i - 1]->End : 0;
    qint64 s = std::max<qint64>(qint64(row.Start) + ms, 0);
    qint64 e = std::max<qint64>(qint64(row.End) + ms, 0);
    s = std::max(std::min(s, upper), lower);
    e = std::max(std::min(e, upper), lower);
    if (edges == 0) {
      // A row pressed against the wall keeps a length of 1 ms: 5000 to 6000 shifted by -2000 after
      // an end of 4000 becomes 4002 to 4003.
      s = std::max(s, prevEnd + 2);
      row.Start = ClampTime(s);
      row.End = ClampTime(s < e ? e : s + 1);
    } else if (edges == 1) {
      s = std::min(std::max(s, prevEnd + 2), upper);
      // A start cannot pass its own end: with an end of 5000, a start of 5200 becomes 4999.
      if (s >= row.End) s = qint64(row.End) - 1;
      row.Start = ClampTime(s);
    } else {
      const qint64 nextStart =
          i < count - 1 ? qint64(Rows[i + 1]->Start) : std::numeric_limits<qint32>::max();
      e = std::min(e, nextStart - 2);
      if (e <= row.Start) e = qint64(row.Start) + 1;
      row.End = ClampTime(e);
    }
  }
  Modified = true;
}

// The notify flag governs the plain move; the merge paths raise their events regardless.
void TSrtHandle::MoveBoundary(int row, bool startEdge, qint32 ms, bool merge, bool notify) {
  if (!validRow(row)) return;
  Modified = true;
  if (!merge) {
    if (startEdge)
      Rows[row]->Start = ms;
    else
      Rows[row]->End = ms;
    if (notify) raiseAfter(kEditEdgeMoved, row, row);
    return;
  }
  if (startEdge) {
    // Example with rows 1000-2000, 3000-4000 and 5000-6000, moving the start of the third: 2500
    // lies in a gap, so k steps to the second row and the merged row starts at 2500. 3500 lies
    // inside the second row, so ms drops to 3000 to take that row in whole.
    int k = IndexOfTime(ms);
    if (k == -1) {
      k = 0;
    } else if (k != row) {
      if (Rows[k]->End < ms)
        ++k;
      else
        ms = Rows[k]->Start;
    }
    // When the start moves later, k equals row and FreeRowRange gets an empty range.
    k = std::min(k, row);
    raiseBefore(kEditEdgeMerged, k, row);
    Rows[row]->Start = ms;
    const QString joined = joinedStoredTexts(k, row);
    if (!joined.isEmpty()) {
      Rows[row]->RawText = joined;
      Rows[row]->Text = CleanText(joined);
    }
    FreeRowRange(k, row - 1);
    // Repairs a start that was moved past its own end and rebuilds the display texts from RawText.
    AfterLoad();
    CurrentRow = k;
    raiseAfter(kEditEdgeMerged, k, k);
    return;
  }
  int d = IndexOfTime(ms);
  // An end dropped inside a later row stretches to that row's end, so no part of a merged row's
  // time is lost.
  if (d > row && ms < Rows[d]->End) ms = Rows[d]->End;
  d = std::max(d, row);
  raiseBefore(kEditEdgeMerged, row, d);
  Rows[row]->End = ms;
  const QString joined = joinedStoredTexts(row, d);
  if (!joined.isEmpty()) {
    Rows[row]->RawText = joined;
    Rows[row]->Text = CleanText(joined);
  }
  FreeRowRange(row + 1, d);
  AfterLoad();
  raiseAfter(kEditEdgeMerged, row, row);
}

qint32 TSrtHandle::endLimitBefore(int row, qint32 ms, qint32 lengthMs) const {
  const qint64 wanted = qint64(ms) + lengthMs;
  qint64 limit = qint64(Rows[row]->Start) - 1;
  // Leaves 50 ms of air before the next row when there is room. At 1000 with length 3000 and a
  // next start of 3000 the end is 2949; with a next start of 1040 it is 1039.
  if (limit > qint64(ms) + 50) limit -= 50;
  return ClampTime(std::min(wanted, limit));
}

int TSrtHandle::AddRowAtTime(qint32 ms, qint32 lengthMs) {
  const int c = IndexOfTime(ms);
  int result = 0;
  if (c == -1) {
    raiseBefore(kEditInsert, 0, 0);
    const qint32 end =
        Rows.empty() ? ClampTime(qint64(ms) + lengthMs) : endLimitBefore(0, ms, lengthMs);
    Rows.insert(Rows.begin(), std::make_unique<TsrtRec>(ms, end, QString(), QString()));
    raiseAfter(kEditInsert, 0, 0);
  } else if (ms <= Rows[c]->End) {
    raiseBefore(kEditSplit, c, c);
    // Takes the old end before the next line shortens the row. Splitting 1000-5000 at 3000 gives
    // 1000-2999, which keeps the text, and an empty 3000-5000.
    auto rec = std::make_unique<TsrtRec>(ms, Rows[c]->End, QString(), QString());
    Rows[c]->End = ms - 1;
    Rows.insert(Rows.begin() + c + 1, std::move(rec));
    raiseAfter(kEditSplit, c, c + 1);
    result = c + 1;
  } else if (c == GetCount() - 1) {
    raiseBefore(kEditAppend, -1, -1);
    Rows.push_back(
        std::make_unique<TsrtRec>(ms, ClampTime(qint64(ms) + lengthMs), QString(), QString()));
    raiseAfter(kEditAppend, GetCount() - 1, GetCount() - 1);
    result = GetCount() - 1;
  } else {
    raiseBefore(kEditInsert, c + 1, c + 1);
    const qint32 end = endLimitBefore(c + 1, ms, lengthMs);
    Rows.insert(Rows.begin() + c + 1, std::make_unique<TsrtRec>(ms, end, QString(), QString()));
    raiseAfter(kEditInsert, c + 1, c + 1);
    result = c + 1;
  }
  Modified = true;
  result = std::clamp(result, 0, GetCount() - 1);
  CurrentRow = result;
  return result;
}

int TSrtHandle::SetEdgeAtTime(bool startEdge, qint32 ms) {
  // SetStartAtTime and SetEndAtTime index Rows with IndexOfTime's result unchecked, so -1 must be
  // stopped here.
  if (Rows.empty() || IndexOfTime(ms) == -1) return -1;
  return startEdge ? SetStartAtTime(ms) : SetEndAtTime(ms);
}

int TSrtHandle::SetStartAtTime(qint32 ms) {
  int r = IndexOfTime(ms);
  // In a gap the start belongs to the following row; after the last row there is none, hence the
  // -1 below.
  if (Rows[r]->End < ms) ++r;
  if (r > GetCount() - 1) return -1;
  raiseBefore(kEditRowSet, r, r);
  Rows[r]->Start = ms;
  Modified = true;
  raiseAfter(kEditRowSet, r, r);
  return r;
}

int TSrtHandle::SetEndAtTime(qint32 ms) {
  const int r = IndexOfTime(ms);
  raiseBefore(kEditRowSet, r, r);
  Rows[r]->End = ms;
  Modified = true;
  raiseAfter(kEditRowSet, r, r);
  return r;
}

void TSrtHandle::AdjustGaps(qint32 ms) {
  constexpr qint32 kMinGap = 34;
  if (ms == 0 || Rows.empty()) return;
  if (ms > 0) {
    for (size_t i = 1; i < Rows.size(); ++i) {
      TsrtRec &before = *Rows[i - 1];
      TsrtRec &after = *Rows[i];
      const qint64 gap = qint64(after.Start) - before.End;
      // Widening by 100 turns a gap of 400 into 200. A gap of 200 is too small for that, so each
      // side takes (200 - 68) / 2 = 66 and 68 ms remain. Gaps up to 78 stay as they are.
      if (gap > 2 * qint64(ms) + kMinGap) {
        after.Start = ClampTime(qint64(after.Start) - ms);
        before.End = ClampTime(qint64(before.End) + ms);
      } else if (gap > 2 * kMinGap + 10) {
        const qint32 h = static_cast<qint32>((gap - 2 * kMinGap) / 2);
        after.Start -= h;
        before.End += h;
      }
    }
    Rows.back()->End = ClampTime(qint64(Rows.back()->End) + ms);
    Rows.front()->Start =
        static_cast<qint32>(std::max<qint64>(qint64(Rows.front()->Start) - ms, 0));
    // A start below 1 would be changed to 3 by the next repairTimes.
    if (Rows.front()->Start <= 0) Rows.front()->Start = 1;
    return;
  }
  const qint64 m = -qint64(ms);
  for (auto &row : Rows) {
    const qint64 length = qint64(row->End) - row->Start;
    // Shrinking follows the same steps with the row's length in place of the gap: by 100, a row of
    // 1000 ms becomes 800 and one of 200 becomes 68.
    if (length > 2 * m + kMinGap) {
      row->Start = ClampTime(row->Start + m);
      row->End = ClampTime(row->End - m);
    } else if (length > 2 * kMinGap + 10) {
      const qint32 h = static_cast<qint32>((length - 2 * kMinGap) / 2);
      row->Start += h;
      row->End -= h;
    }
  }
}

QStringList TSrtHandle::WriteSrtLines(qint32 endExtension) const {
  QStringList lines;
  for (int i = 0; i < GetCount(); ++i) {
    qint32 end = 0;
    if (endExtension != -1)
      end = Rows[i]->End + endExtension;
    else
      end = i + 1 < GetCount() ? Rows[i + 1]->Start - 1 : Rows[i]->Start;
    // Uses the present times, unlike BuildSrtText, which restores times as read.
    lines << QString::number(i) << FormatSrtTimeRange(Rows[i]->Start, end) << GetRawText(i)
          << QString();
  }
  return lines;
}
