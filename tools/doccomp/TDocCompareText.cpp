/*
 * Turns subtitle rows, note blocks and pasted dictations into texts with markers for the compare
 * engine, and renders the segments it returns. Texts are joined with CR LF and marker positions
 * count from 1; cutting links, finding the starting marker and working out the preset start all
 * rest on that. StartingMarker picks a learner marker and MarkerTime reads its time; the caller
 * looks up the reference line for that time and passes it to PresetStartAt. The formatter chooses
 * the mark-up of each segment by its kind.
 */
#include "tools/doccomp/TDocCompareText.h"

#include "subtitles/SubtitleTime.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsrtH_Pool.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One row is one line: breaks inside a row's text become blanks.
QString rowLine(const QString &text) {
  QString line = text;
  line.replace(kCrLf, QStringLiteral(" "));
  line.replace(QLatin1Char('\r'), QLatin1Char(' '));
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return line;
}

// A marker's position is taken after the line break and before the line itself, so it names the
// line's first character: "ab" and "c" give "ab\r\nc" with markers at 1 and 5. Lines beyond the
// marker texts get no marker, so PlainSide can pass an empty list.
TDocCompareSide sideFromLines(const QStringList &lines, const QStringList &markerTexts) {
  TDocCompareSide side;
  side.Lines = lines;
  for (int i = 0; i < lines.size(); ++i) {
    if (i > 0) side.Text += kCrLf;
    if (i < markerTexts.size()) side.Markers.append({qint32(side.Text.size() + 1), markerTexts[i]});
    side.Text += lines[i];
  }
  return side;
}

QStringList splitLines(const QString &text) {
  QString unified = text;
  // CR LF goes first: replacing single CRs before it would turn each pair into two breaks and add
  // empty lines.
  unified.replace(kCrLf, QStringLiteral("\n"));
  unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  unified.replace(QChar(0x2029), QLatin1Char('\n'));
  return unified.split(QLatin1Char('\n'));
}

bool hasRealText(QStringView text) {
  for (QChar c : text)
    if (DocCompareText::IsRealText(c)) return true;
  return false;
}

// Where an old-style link whose "][<" is at `mid` ends (behind its ">]"), -1 when it doesn't.
int linkEnd(const QString &text, int mid) {
  // The search starts behind "][<"; a ">]" further than kLinkReach from mid is taken as unrelated
  // text.
  const int close = int(text.indexOf(QLatin1String(">]"), mid + 3));
  if (close < 0 || close - mid > DocCompareText::kLinkReach) return -1;
  return close + 2;
}

}  // namespace

namespace DocCompareText {

std::unique_ptr<TSrtHandle_base> LoadCompareHandle(const QString &fileName) {
  if (fileName.isEmpty()) return nullptr;
  // The caller owns the result, so the pool's handle is cloned rather than handed out.
  if (SubtitlePool && SubtitlePool->GetMainHandle() &&
      SubtitlePool->GetMainFileName().compare(fileName, Qt::CaseInsensitive) == 0)
    return std::unique_ptr<TSrtHandle_base>(SubtitlePool->GetMainHandle()->CloneByFileType());
  TSrtHandle_base *made = nullptr;
  TsrtH_Pool::CreateHandleByExt(fileName, made, false);
  // Ownership is taken before the load, so a handle that fails to read its file is freed on
  // return.
  std::unique_ptr<TSrtHandle_base> handle(made);
  if (!handle) return nullptr;
  auto *dictation = dynamic_cast<TLrcRtfHandle *>(made);
  const bool loaded =
      dictation ? dictation->CreateOwnEditorFromFile(fileName) : handle->LoadFromFile(fileName);
  return loaded ? std::move(handle) : nullptr;
}

TDocCompareSide ReferenceFromRows(const TSrtHandle_base &handle) {
  QStringList lines, tags;
  for (int row = 0; row < handle.GetCount(); ++row) {
    lines << rowLine(handle.GetText(row));
    tags << TRxLrcLinkNoting::FormatTimeTag(handle.SavedStart(row), true);
  }
  return sideFromLines(lines, tags);
}

TDocCompareSide LearnerFromRows(const TSrtHandle_base &handle) {
  QStringList lines, tags;
  for (int row = 0; row < handle.GetCount(); ++row) {
    // An empty row still gets a line and a tag, which keeps line numbers equal to row numbers.
    lines << (handle.GetRawText(row).isEmpty() ? QString() : rowLine(handle.GetText(row)));
    tags << TRxLrcLinkNoting::FormatTimeTag(handle.SavedStart(row), true) + QLatin1Char(' ');
  }
  return sideFromLines(lines, tags);
}

TDocCompareSide PlainSide(const QString &text) { return sideFromLines(splitLines(text), {}); }

TDocCompareSide LearnerFromPastedText(const QString &text) {
  // Breaks are unified before the cutting, so marker positions and the final split into Lines both
  // count CR LF.
  const QString source = splitLines(text).join(kCrLf);
  TDocCompareSide side;
  int copied = 0;
  // Starting at 6 leaves room for the six characters of "[mm:ss". In "ab[01:23][<x>]  cd" mid is
  // 8, start 2, end 14 and behind 16: the text becomes "abcd", with a marker at 3 that holds the
  // link and both blanks.
  for (int mid = int(source.indexOf(QLatin1String("][<"), 6)); mid >= 0;
       mid = int(source.indexOf(QLatin1String("][<"), mid + 1))) {
    const int start = mid - 6;  // "[mm:ss" in front of the "]"
    const int end = linkEnd(source, mid);
    // A candidate that reaches back into a link already cut, lacks its "[" or has no end stays in
    // the text.
    if (start < copied || source[start] != QLatin1Char('[') || end < 0) continue;
    int behind = end;
    while (behind < source.size() && behind - end < kLinkTrailingBlanks &&
           source[behind] == QLatin1Char(' '))
      ++behind;
    side.Text += source.mid(copied, start - copied);
    side.Markers.append({qint32(side.Text.size() + 1), source.mid(start, behind - start)});
    copied = behind;
    mid = behind - 1;
  }
  side.Text += source.mid(copied);
  side.Lines = side.Text.split(kCrLf);
  return side;
}

bool IsRealText(QChar c) {
  static const QString kNotReal = QStringLiteral("\r\n,./?;:\\[]{}=-_+()*&^%$#@!~`<>\"'");
  return !kNotReal.contains(c);
}

int StartingMarker(const TDocCompareSide &learner) {
  const QList<TdocMarker> &markers = learner.Markers;
  if (markers.isEmpty()) return -1;
  const QStringView text(learner.Text);
  if (hasRealText(text.left(qMax(0, markers[0].Position - 1)))) return -1;
  for (int i = 0; i < markers.size(); ++i) {
    const qint32 from = markers[i].Position - 1;
    const qint32 to = i + 1 < markers.size() ? markers[i + 1].Position - 1 : qint32(text.size());
    // Markers at the same place enclose nothing and are passed over. With two empty rows before
    // "hello" the markers stand at 1, 3 and 5; the first two stretches hold only CR LF, so the
    // result is 2.
    if (from < to && hasRealText(text.mid(from, to - from))) return i;
  }
  return -1;
}

qint32 MarkerTime(const TdocMarker &marker) {
  // Row tags and cut links can carry trailing blanks.
  const QString text = marker.Text.trimmed();
  const int mid = int(text.indexOf(QLatin1String("][<")));
  if (mid < 0) return TRxLrcLinkNoting::ParseLrcTimeTagText(text);
  const int close = int(text.indexOf(QLatin1String(">]"), mid));
  if (close < 0) return -1;
  qint32 start = -1, end = -1;
  // A link's time comes from the range in its angle brackets, not from the tag in front of it.
  ParseSrtTimeRange(text.mid(mid + 3, close - mid - 3), start, end);
  return start < 0 ? -1 : start;
}

qint32 PresetStartAt(const QStringList &referenceLines, int sentence) {
  // Each line adds its length and 2 for CR LF. With "ab" and "cde" before sentence 2 the sum is 4
  // + 5 = 9 and the result 8, the 0-based place of the line feed just before that sentence.
  qint64 sum = 0;
  for (int i = 0; i < qMin(sentence, int(referenceLines.size())); ++i)
    sum += referenceLines[i].size() + 2;
  return sum < 1 ? 0 : qint32(sum - 1);
}

}  // namespace DocCompareText

QString TDocCompareFormatter::FormatLearnerLink(const QString &text) {
  const int mid = int(text.indexOf(QLatin1String("][<")));
  const int end = mid >= 0 ? linkEnd(text, mid) : -1;
  if (end < 0) return text;
  // The hidden run ends one character short of the link's end, so its last "]" stays visible and
  // closes the shown tag.
  return QStringLiteral("\\cf2 ") + text.left(mid) + QStringLiteral("\\v ") +
         text.mid(mid, end - 1 - mid) + QStringLiteral("\\v0 ]\\cf0 ") + text.mid(end);
}

QString TDocCompareFormatter::operator()(const QString &text, int kind) const {
  if (!RichText) return text;
  if (kind == kSegAdded && HideAdded) return QString();
  // The text is escaped before the colour and hiding codes are added, as escaping afterwards would
  // spoil those codes.
  if (kind == kSegLearnMarker) return FormatLearnerLink(Tdoccompare::EscapeRtfText(text));
  // Forum tags are put in before the engine formats the segment, and blank segments get none.
  if (Forum && !text.trimmed().isEmpty()) {
    if (kind == kSegMissing)
      return m_engine.FormatSegment(
          QStringLiteral("[color=red][u]") + text + QStringLiteral("[/color][/u]"), kind);
    if (kind == kSegAdded)
      return m_engine.FormatSegment(
          QStringLiteral("[color=blue][u]") + text + QStringLiteral("[/color][/u]"), kind);
  }
  return m_engine.FormatSegment(text, kind);
}
