// Rendering of the comparison result: segments, markers, mark tags and the
// RTF frame.
#include "doccompare/Tdoccompare.h"

#include <algorithm>

namespace {

const QString kCutMark = QStringLiteral("......");
// The empty entry before the first semicolon is colour 0, the reader's default, which makes \cf1
// blue and \cf2 magenta. Two of the groups opened here stay open until kRtfTail closes them.
const QString kRtfHead =
    QStringLiteral("{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }");
const QString kRtfTail = QStringLiteral("}}");

// Characters from..to (1-based, inclusive) as far as they lie in the text; a
// range whose start lies after its end (crossing matches) is empty.
QString copyRange(const QString &text, qint32 from, qint32 to) {
  from = std::max<qint32>(from, 1);
  to = std::min<qint32>(to, qint32(text.size()));
  return to < from ? QString() : text.mid(from - 1, to - from + 1);
}

// Blank as a trim of control characters and spaces leaves nothing.
bool isBlank(const QString &text) {
  // Empty text counts as blank too.
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0x20; });
}

bool isLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// Every line break (CR, LF or CR LF) as an RTF paragraph break.
QString breaksToPar(const QString &text) {
  QString out;
  out.reserve(text.size() + text.size() / 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (!isLineBreak(c)) {
      out += c;
      continue;
    }
    // Skipping the LF of a CR LF pair keeps it from giving a second paragraph.
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    // The space ends the control word, so letters that follow are not read as part of it.
    out += QLatin1String("\\par ");
  }
  return out;
}

}  // namespace

// Only missing and added text get tags; the other kinds keep the empty strings of the new lists.
// The tags follow Options as they are at this call, so an option changed later reaches them at the
// next Reset or GetMarkTags.
void Tdoccompare::SetMarkTags() {
  m_openTags = QStringList(kSegKindCount);
  m_closeTags = QStringList(kSegKindCount);
  m_openTags[kSegMissing] = Options.UnderlineMissing ? "\\b\\ul\\cf1 " : "\\b\\cf1 ";
  m_closeTags[kSegMissing] = Options.UnderlineMissing ? "\\b0\\ulnone\\cf0 " : "\\b0\\cf0 ";
  m_openTags[kSegAdded] = Options.StrikeOutAdded ? "\\b\\strike\\cf2 " : "\\b\\cf2 ";
  m_closeTags[kSegAdded] = Options.StrikeOutAdded ? "\\b0\\strike0\\cf0 " : "\\b0\\cf0 ";
}

void Tdoccompare::GetMarkTags(QStringList *openTags, QStringList *closeTags) {
  SetMarkTags();
  *openTags = m_openTags;
  *closeTags = m_closeTags;
}

QString Tdoccompare::EscapeRtfText(const QString &text) {
  QString out;
  out.reserve(text.size() + text.size() / 4);
  for (const QChar ch : text) {
    const char16_t c = ch.unicode();
    if (c == u'\\' || c == u'{' || c == u'}') {
      out += u'\\';
      out += ch;
    } else if ((c >= 0x20 && c < 0x80) || c == u'\t' || isLineBreak(ch)) {
      out += ch;
    } else {
      // Signed 16 bits, as RTF writes \u; '?' is the fallback a reader skips.
      out += QLatin1String("\\u") + QString::number(qint16(c)) + u'?';
    }
  }
  return out;
}

QString Tdoccompare::FormatSegment(const QString &text, int kind) const {
  // Plain output leaves before the hide options are looked at, so they act on rich text alone.
  if (!Options.RichTextOutput) return text;
  if ((kind == kSegAdded && Options.HideAdded) || (kind == kSegMissing && Options.HideMissing))
    return QString();
  const QString escaped = EscapeRtfText(text);
  // Blank text goes without tags, so no underline or strike is drawn under bare spaces; the range
  // check guards the tag lists' index.
  if (isBlank(text) || kind < 0 || kind >= kSegKindCount) return escaped;
  return m_openTags[kind] + escaped + m_closeTags[kind];
}

// A Formatter that is set gets the raw text and takes over escaping, tags and hiding together.
QString Tdoccompare::format(const QString &text, int kind) {
  return Formatter ? Formatter(text, kind) : FormatSegment(text, kind);
}

// Markers are formatted in front of the character at their position; text
// positions from..to are read from `source` at position + shift.
QString Tdoccompare::SplitAtMarkers(const QString &source, qint32 from, qint32 to, int kind,
                                    const QList<TdocMarker> &markers, int markerKind, qint32 shift,
                                    int *headLength) {
  if (headLength) *headLength = 0;
  // The binary search relies on markers sorted by position. With from 10, to 20 and markers at 10
  // and 15, the pieces are an empty text, marker, 10..14, marker, 15..20.
  const auto first =
      std::lower_bound(markers.begin(), markers.end(), from,
                       [](const TdocMarker &m, qint32 position) { return m.Position < position; });
  if (from > to || first == markers.end() || first->Position > to)
    return format(copyRange(source, from + shift, to + shift), kind);
  QString out = format(copyRange(source, from + shift, first->Position - 1 + shift), kind);
  for (auto it = first; it != markers.end() && it->Position <= to; ++it) {
    const QString marker = format(it->Text, markerKind);
    // Measured after formatting, so a caller can cut the result right behind the marker without
    // splitting a tag.
    if (headLength && it == first && it->Position == from) *headLength = int(marker.size());
    const auto next = std::next(it);
    // Two markers at one position give an empty range here, so both land in front of the same
    // character.
    const qint32 end = next != markers.end() && next->Position <= to ? next->Position - 1 : to;
    out += marker + format(copyRange(source, it->Position + shift, end + shift), kind);
  }
  return out;
}

QString Tdoccompare::GetMissingText(int i, bool plain) {
  const int count = MatchCount();
  if (i < 0 || i > count || count == 0) return QString();
  // Gap i lies before match i: a match ending at 30 and the next starting at 41 give 31..40. The
  // shown window, when set, bounds just the outer ends of the first and last gap.
  const qint32 from = i == 0 ? (m_shownStart > 0 ? m_shownStart : 1) : m_matches[i - 1].RefEnd + 1;
  const qint32 to = i == count ? (m_shownEnd > 0 ? m_shownEnd : qint32(m_reference.size()))
                               : m_matches[i].RefStart - 1;
  if (plain) return copyRange(m_reference, from, to);
  if (!m_refMarkerMode) return format(copyRange(m_reference, from, to), kSegMissing);
  QString out = SplitAtMarkers(m_reference, from, to, kSegMissing, ReferenceMarkers, kSegRefMarker,
                               0, nullptr);
  // The dots appear only where the shown window leaves out reference text, and only in reference
  // marker mode.
  if (i == 0 && m_shownStart > 1) out = format(kCutMark, kSegRefMarker) + out;
  if (i == count && m_shownEnd > 0 && m_shownEnd < m_reference.size())
    out += format(kCutMark, kSegRefMarker);
  return out;
}

QString Tdoccompare::GetExtraText(int i, bool plain) {
  // Cleared before any return, so the length belongs to this call; markerModeTwoSplit reads it to
  // learn whether the added text opens with a marker.
  m_gapMarkerLength = 0;
  const int count = MatchCount();
  if (i < 0 || i > count || count == 0) return QString();
  const qint32 from = i == 0 ? 1 : m_matches[i - 1].LearnEnd + 1;
  const qint32 to = i == count ? qint32(m_learner.size()) : m_matches[i].LearnStart - 1;
  if (plain) return copyRange(m_learner, from, to);
  if (!m_learnMarkerMode) return format(copyRange(m_learner, from, to), kSegAdded);
  return SplitAtMarkers(m_learner, from, to, kSegAdded, LearnerMarkers, kSegLearnMarker, 0,
                        &m_gapMarkerLength);
}

QString Tdoccompare::GetCommonText(int i, bool plain) {
  m_headMarkerLength = 0;
  if (i < 0 || i >= MatchCount()) return QString();
  const TdocMatch &m = m_matches[i];
  // Common text is taken from the reference, so its spelling shows where a comparison without case
  // matched different letters.
  if (plain) return copyRange(m_reference, m.RefStart, m.RefEnd);
  if (m_refMarkerMode)
    return SplitAtMarkers(m_reference, m.RefStart, m.RefEnd, kSegCommon, ReferenceMarkers,
                          kSegRefMarker, 0, &m_headMarkerLength);
  // Marker positions count in the learner text while the characters come from the reference, hence
  // the shift: with LearnStart 40 and RefStart 100 it is 60, and a marker at 45 stands before
  // reference character 105.
  if (m_learnMarkerMode)
    return SplitAtMarkers(m_reference, m.LearnStart, m.LearnEnd, kSegCommon, LearnerMarkers,
                          kSegLearnMarker, m.RefStart - m.LearnStart, &m_headMarkerLength);
  return format(copyRange(m_reference, m.RefStart, m.RefEnd), kSegCommon);
}

// Learner markers stand at line starts: the missing text is cut after its
// last line break, so a marker placed there starts a line. Each part is
// formatted on its own, which keeps both parts' tags closed.
QString Tdoccompare::markerModeTwoSplit(int i, const QString &added, const QString &common) {
  // GetExtraText and GetCommonText must have run for this same i, since their marker lengths are
  // used below; the plain call here changes neither.
  const QString missing = GetMissingText(i, true);
  // For "ab", a line feed and "cd" the cut is 3, leaving "cd" as the rest; without a line break it
  // is 0 and the first part is empty.
  qsizetype cut = missing.size();
  while (cut > 0 && !isLineBreak(missing[cut - 1])) --cut;
  const QString firstPart = format(missing.left(cut), kSegMissing);
  const QString rest = format(missing.mid(cut), kSegMissing);
  // The added text opens with a marker, so it goes straight after the line break and the
  // unfinished line of missing text follows it.
  if (m_gapMarkerLength > 0) return firstPart + added + rest + common;
  const QString head = common.left(m_headMarkerLength);
  const QString tail = common.mid(m_headMarkerLength);
  // Before the first match, the marker heading the common block moves up to the start of the line
  // that the missing text leaves open.
  if (i == 0) return firstPart + head + rest + added + tail;
  // In later gaps the head marker, if there is one, goes before the whole missing text, which then
  // needs no cut.
  return head + format(missing, kSegMissing) + added + tail;
}

QString Tdoccompare::GetResultRtf() {
  QString out;
  const int count = MatchCount();
  // Nothing in common: both texts are shown whole, without markers or the shown window.
  if (count == 0) {
    out = format(m_reference, kSegMissing);
    out += format(m_learner, kSegAdded);
  } else {
    for (int i = 0; i < count; ++i) {
      if (m_learnMarkerMode) {
        // The order matters: these two calls set the marker lengths that the split reads.
        const QString added = GetExtraText(i);
        const QString common = GetCommonText(i);
        out += markerModeTwoSplit(i, added, common);
        continue;
      }
      const QString missing = GetMissingText(i);
      const QString added = GetExtraText(i);
      const QString common = GetCommonText(i);
      // A reference marker at the very start of the common block is moved ahead of the added text,
      // next to the missing text. Without one the length is 0 and the order is simply missing,
      // added, common.
      out += missing + common.left(m_headMarkerLength) + added + common.mid(m_headMarkerLength);
    }
    // After the last match the added text comes before the missing text, the reverse of the order
    // inside the loop.
    out += GetExtraText(count);
    out += GetMissingText(count);
  }
  if (!Options.RichTextOutput || Options.RawOutput) return out;
  // Breaks are converted once over the joined segments, so those inside tagged text and those a
  // Formatter returns are treated alike.
  return kRtfHead + breaksToPar(out) + kRtfTail;
}
