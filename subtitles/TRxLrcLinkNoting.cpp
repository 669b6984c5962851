/*
 * Finds the time tags in the text of a dictation or note and lets rows be read, retimed, inserted
 * and deleted. BuildIndex walks PlainText between SectionFirst and SectionEnd and hands each tag
 * to addLink in text order. Row methods start from a row in time order and reach the tag through
 * SortedToText, so TagRanges and TextTimes are addressed by text index and Times by row. Edits use
 * these stored positions, so they need a current index, change the editor under a LinkEditGuard,
 * and then patch the index, rebuild it or call markChanged.
 */
#include "subtitles/TRxLrcLinkNoting.h"

#include "subtitles/ILinkNoteOptions.h"
#include "subtitles/LinkEditGuard.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <QLoggingCategory>

namespace {

constexpr QChar kLrcCR = u'\r';
// The largest time that FormatTimeTag writes: 999999999 ms is 277:46:39.999, which fits a qint32.
constexpr int kMaxTagMs = 999999999;

// Keeps the precision inside the used entries of kDivisor: 0 becomes 1 and 7 becomes 3. Entry 0 of
// that table is zero and would divide by zero.
int validPrecision(int precision) { return qBound(1, precision, 3); }

// The first of the marks "\r[<opener><word>]" at or after `from` for any of the words, with its
// length; -1 when there is none.
qsizetype firstMark(const QString &text, QChar opener, const QStringList &words, qsizetype from,
                    qsizetype *length) {
  qsizetype first = -1;
  for (const QString &word : words) {
    // A mark counts only directly behind a carriage return. The answered position is that of the
    // return, so the bracket lies one further on.
    const QString mark = QStringLiteral("\r[") + opener + word + u']';
    const qsizetype at = text.indexOf(mark, from, Qt::CaseInsensitive);
    // The words differ in length, so the length is stored together with the winning position: with
    // hits at 40 and 12, the one at 12 stays. Without a hit `*length` is left alone.
    if (at >= 0 && (first < 0 || at < first)) {
      first = at;
      *length = mark.size();
    }
  }
  return first;
}

}  // namespace

TRxLrcLinkNoting::TRxLrcLinkNoting(QObject *owner, TTntCustomRichEdit_Rx *editor)
    : TRxLinkNoting(owner, editor) {
  // Makes BuildIndex look for the dictation marks instead of an answer block. A derived
  // constructor can still change this, as indexing has not run yet.
  DictationSection = true;
  TagFontLine = TagFontPara = LinkNoteOptions().DictationTagFont();
}

// --- tag texts ---

qint32 TRxLrcLinkNoting::RoundToTagPrecision(qint32 ms) {
  return RoundToTagPrecision(ms, LinkNoteOptions().TagPrecision());
}

qint32 TRxLrcLinkNoting::RoundToTagPrecision(qint32 ms, int precision) {
  // Adding half a step before the integer division rounds half up for times from zero on: 1234
  // gives 1200 at precision 1 and 1230 at precision 2, and 1250 gives 1300 at precision 1.
  switch (validPrecision(precision)) {
    case 1:
      return (ms + 50) / 100 * 100;
    case 2:
      return (ms + 5) / 10 * 10;
    default:
      return ms;
  }
}

QString TRxLrcLinkNoting::FormatTimeTag(qint32 ms, bool brackets) {
  return FormatTimeTag(ms, brackets, LinkNoteOptions().TagPrecision());
}

QString TRxLrcLinkNoting::FormatTimeTag(qint32 ms, bool brackets, int precision) {
  precision = validPrecision(precision);
  // Rounding comes before the split into parts, so that a carry reaches seconds and minutes: 59960
  // at precision 1 becomes 60000 and prints as 1:00.0, not as 59 seconds with a broken fraction.
  // Negative times become 0.
  const qint32 t = qBound(0, RoundToTagPrecision(ms, precision), kMaxTagMs);
  static constexpr int kDivisor[] = {0, 100, 10, 1};
  // The padding keeps leading zeros of the fraction: 50 ms at precision 2 is 5 hundredths and must
  // read "05", as "5" would mean half a second.
  const QString fraction =
      QString::number((t % 1000) / kDivisor[precision]).rightJustified(precision, u'0');
  const QString seconds = QString::number(t / 1000 % 60).rightJustified(2, u'0');
  const int minutes = t / 60000;
  // The hour form pads its minutes so that the tag parser reads it back.
  const QString text = minutes < 100 ? QString::number(minutes) + ":" + seconds + "." + fraction
                                     : QString::number(minutes / 60) + ":" +
                                           QString::number(minutes % 60).rightJustified(2, u'0') +
                                           ":" + seconds + "." + fraction;
  return brackets ? "[" + text + "]" : text;
}

// The place of the point decides which form is read. "[1:23.45]" has it at position 6, so the
// minute is one digit, the seconds are 23 and the fraction is 45 * 10, which gives 83450 ms.
qint32 TRxLrcLinkNoting::ParseLrcTimeTagText(const QString &text) {
  const QString t = text.trimmed();
  if (t.size() < 3) return -1;
  const int last = int(t.size()) - 1;
  // The search starts in front of the closing bracket. The test behind it refuses more than three
  // digits after the point.
  const int dot = int(t.lastIndexOf(u'.', last - 1));
  if (dot < 0 || dot < last - 4) return -1;
  auto number = [&](int from, int count, bool *ok) {
    const QString part = t.mid(from, count);
    // Digits are checked one by one because toInt alone would also take signs and surrounding
    // blanks.
    bool good = !part.isEmpty();
    for (QChar c : part) good = good && c >= u'0' && c <= u'9';
    *ok = *ok && good;
    return good ? part.toInt() : 0;
  };
  bool ok = true;
  const int digits = last - dot - 1;
  // Brings one, two or three digits to milliseconds: "5" is 500, "05" is 50 and "005" is 5.
  static constexpr int kScale[] = {0, 100, 10, 1};
  const int fraction =
      digits >= 1 && digits <= 3 ? number(dot + 1, digits, &ok) * kScale[digits] : (ok = false, 0);
  int hours = 0, minutes = 0, seconds = 0;
  switch (dot + 1) {  // 1-based position of the point
    case 6:
      minutes = number(1, 1, &ok);
      seconds = number(3, 2, &ok);
      ok = ok && t[2] == u':';
      break;
    case 7:
      minutes = number(1, 2, &ok);
      seconds = number(4, 2, &ok);
      ok = ok && t[3] == u':';
      break;
    case 9:
    case 10: {
      // h:mm:ss or hh:mm:ss, as the tags of long media are written.
      const int h = dot - 7;
      hours = number(1, h, &ok);
      minutes = number(h + 2, 2, &ok);
      seconds = number(h + 5, 2, &ok);
      ok = ok && t[h + 1] == u':' && t[h + 4] == u':';
      break;
    }
    default:
      return -1;
  }
  // The brackets are tested last, and `ok` has gathered a failure from any of the parts by now.
  if (!ok || t[0] != u'[' || t[last] != u']') return -1;
  return fraction + seconds * 1000 + minutes * 60000 + hours * 3600000;
}

QString TRxLrcLinkNoting::BuildTagLine(qint32 ms, const QString &text) {
  return FormatTimeTag(ms, true) + text;
}

void TRxLrcLinkNoting::SetTagFont(const TFontSpec &) { qWarning("err: setFont_TimeTag"); }

// --- indexing ---

void TRxLrcLinkNoting::findSectionStart() {
  const QString &t = PlainText;
  // The size test lets the mark "[>d]" be read in full. A bracket that opens another word is
  // passed over and the search goes on.
  for (int p = int(t.indexOf(QLatin1String("\r[>"))); p >= 0 && p + 6 <= t.size();
       p = int(t.indexOf(QLatin1String("\r[>"), p + 1))) {
    if (p + 4 >= t.size() || t[p + 3].toLower() != u'd' || t[p + 4] != u']') continue;
    SectionStartMark = {p + 1, p + 4};
    const qsizetype lineEnd = t.indexOf(kLrcCR, p + 5);
    // The rest of the mark's line does not belong to the section. If no line follows, the section
    // starts at the end of the text and is empty.
    SectionFirst = lineEnd < 0 ? int(t.size()) : int(lineEnd) + 1;
    return;
  }
}

void TRxLrcLinkNoting::findAnswerBlock() {
  const QString &t = PlainText;
  // An answer block written in any UI language is one.
  const QStringList words = AnswerMarkWords();
  qsizetype startLength = 0, endLength = 0;
  const qsizetype start = firstMark(t, u'>', words, 0, &startLength);
  // The block counts only when the start mark, the end of its line and a later end mark are all
  // there. Otherwise the method returns before it sets a single field, so no half-filled block is
  // left.
  if (start < 0) return;
  const qsizetype lineEnd = t.indexOf(kLrcCR, start + startLength);
  if (lineEnd < 0) return;
  const qsizetype endAt = firstMark(t, u'/', words, lineEnd + 1, &endLength);
  if (endAt < 0) return;
  // Both ends of a mark range are inclusive. A mark of length 7 found at 10 has its return at 10
  // and its brackets at 11 and 16.
  AnswerStartMark = {int(start) + 1, int(start + startLength) - 1};
  AnswerFirst = int(lineEnd) + 1;
  // This is the return ahead of the end mark, so that return is not part of the answer text.
  AnswerEnd = int(endAt);
  AnswerEndMark = {int(endAt) + 1, int(endAt + endLength) - 1};
  const qsizetype behind = t.indexOf(kLrcCR, endAt + endLength);
  AnswerBehindEnd = behind < 0 ? int(t.size()) : int(behind) + 1;
  AnswerFound = true;
}

bool TRxLrcLinkNoting::isSectionEnd(int pos) const {
  const QString &t = PlainText;
  // The bounds are tested before the characters around `pos` are read. The caller has already
  // found the "[" at `pos` itself.
  return DictationSection && pos > 0 && pos + 3 < t.size() && t[pos - 1] == kLrcCR &&
         t[pos + 1] == u'/' && t[pos + 2].toLower() == u'd' && t[pos + 3] == u']';
}

void TRxLrcLinkNoting::readTeacherMark(int closePos, qint32 ms) {
  // Only the 20 characters behind the tag are looked at, and in them only the first bracket, so a
  // mark further along the sentence is not taken for this tag.
  const QString window = PlainText.mid(closePos + 1, 20);
  const int open = int(window.indexOf(u'['));
  if (open < 0) return;
  const QString kind = window.mid(open + 1, 2).toLower();
  if (kind != QLatin1String("sk") && kind != QLatin1String("pa") && kind != QLatin1String("au"))
    return;
  const QString from = window.mid(open).toLower();
  const QStringList &marks = CommandMarks();
  for (int k = 0; k < marks.size(); ++k) {
    if (!from.startsWith(marks[k].trimmed().toLower())) continue;
    // The position is turned back from the window into the whole text. `k` is the mark's index in
    // CommandMarks, and the first entry that fits wins.
    recordCommandMark(closePos + 1 + open, k, ms);
    return;
  }
}

void TRxLrcLinkNoting::BuildIndex() {
  if (!beginIndex()) return;
  if (DictationSection)
    findSectionStart();
  else
    findAnswerBlock();
  const QString &t = PlainText;
  for (int p = int(t.indexOf(u'[', SectionFirst)); p >= 0 && p < SectionEnd;
       p = int(t.indexOf(u'[', p + 1))) {
    // This test has to come before the tag is parsed: it is what shortens SectionEnd and ends the
    // loop. Without it, tags behind the dictation would be indexed too.
    if (isSectionEnd(p)) {
      SectionEndMark = {p, p + 3};
      SectionEnd = p;
      const qsizetype behind = t.indexOf(kLrcCR, p + 4);
      SectionBehindEnd = behind < 0 ? int(t.size()) : int(behind) + 1;
      break;
    }
    int close = -1;
    const qint32 ms = ParseTagText(t, p, &close);
    // A bracket that is no time tag is ordinary text, and the search goes on with the next one.
    if (ms < 0) continue;
    addLink(ms, -1, {p, close}, {-1, -1});
    if (TeacherMarks) readTeacherMark(close, ms);
    p = close;
  }
  endIndex();
}

// --- rows ---

QString TRxLrcLinkNoting::GetRowText(int row) const {
  // The index is not brought up to date here, so the caller needs a current one.
  if (row < 0 || row >= LinkCount) return {};
  // The neighbour is taken in text order. With the times 5000 and 2000 in the text, row 0 is the
  // second tag and its text runs to SectionEnd.
  const int j = SortedToText[row];
  const int from = TagRanges[j].second + 1;
  // The last row stops at the section end, never at the "[/d]" mark line.
  const int to = j + 1 < LinkCount ? TagRanges[j + 1].first : SectionEnd;
  return PlainText.mid(from, qMax(0, to - from));
}

void TRxLrcLinkNoting::replaceTagText(int textIndex, qint32 ms) {
  const PosRange tag = TagRanges[textIndex];
  // Only the characters between the brackets are replaced, as the end of a selection is exclusive.
  // The brackets stay in place. Callers hold a LinkEditGuard.
  m_editor->setSelection(tag.first + 1, tag.second);
  // The new text takes the format of the first replaced character.
  m_editor->ReplaceSelRaw(FormatTimeTag(ms, false));
}

void TRxLrcLinkNoting::SetTagTime(int row, qint32 ms) {
  EnsureIndexed();
  if (row < 0 || row >= LinkCount) return;
  // The index must hold the time that the tag shows, so the time is rounded before it is stored.
  const qint32 t = RoundToTagPrecision(qBound(0, ms, kMaxTagMs));
  const int j = SortedToText[row];
  const int oldLength = TagRanges[j].second - TagRanges[j].first - 1;
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    replaceTagText(j, t);
  }
  // Both tables hold the time, one by row and one by text index, and have to change together.
  Times[row] = TextTimes[j] = t;
  m_editor->setModified(true);
  PlainTextDirty = true;
  RefreshPlainText();
  // A new pass when positions moved or the time passed a neighbour, so the
  // sorted table stays in order.
  const bool ordered =
      (row == 0 || Times[row - 1] <= t) && (row + 1 >= LinkCount || t <= Times[row + 1]);
  // A longer or shorter tag moves the positions behind it: at precision 2, going from 9:59.99 to
  // 10:00.00 adds a character.
  if (FormatTimeTag(t, false).size() != oldLength || !ordered)
    BuildIndex();
  else
    IndexDirty = false;
}

void TRxLrcLinkNoting::ReformatAllTags() {
  EnsureIndexed();
  if (LinkCount == 0) return;
  // The modified state is put back below, so a mere change of tag precision does not mark the note
  // as edited.
  const bool modified = m_editor->isModified();
  const int start = m_editor->selStart(), end = m_editor->selEnd();
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    // Runs from the last tag to the first, because a new length moves only what lies behind it and
    // the stored positions in front stay valid.
    for (int j = LinkCount - 1; j >= 0; --j) replaceTagText(j, RoundToTagPrecision(TextTimes[j]));
    m_editor->setModified(modified);
    m_editor->setSelection(qMin(start, m_editor->length()), qMin(end, m_editor->length()));
  }
  IndexDirty = PlainTextDirty = true;
  // The times are read again from the text, so digits that were rounded away are gone from the
  // index as well.
  BuildIndex();
}

int TRxLrcLinkNoting::InsertTagAtTime(qint32 ms) {
  const BusyGuard busy(InsertBusy);
  PlainTextDirty = true;
  BuildIndex();
  int row = 0;
  int at = SectionFirst;
  if (LinkCount > 0) {
    // The tag goes in front of the tag that follows in time order, or to the section end when none
    // follows.
    row = IndexOfTime(ms) + 1;
    at = row < LinkCount ? TagRanges[SortedToText[row]].first : SectionEnd;
  }
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    at = qBound(0, qMax(at, 1), m_editor->length());
    const QString &t = PlainText;
    const bool lineStart = at <= 1 || t[at - 1] == kLrcCR || t[at - 1] == u'\n';
    m_editor->setSelection(at, at);
    // Outside the paragraph layout a tag gets a line of its own, with a break in front only where
    // the line is not already empty up to here.
    if (!ParagraphLayout && !lineStart) insertText(QStringLiteral("\r"), editorFont());
    insertText(FormatTimeTag(ms, true), GetTagFont());
    insertText(QStringLiteral(" "), editorFont());
    // Noted before the closing break is inserted, so that the caret ends on the tag's own line,
    // behind the blank.
    const int caret = m_editor->selStart();
    if (!ParagraphLayout) insertText(QStringLiteral("\r"), editorFont());
    m_editor->setSelection(caret, caret);
  }
  markChanged();
  return row;
}

void TRxLrcLinkNoting::DeleteTag(int row) {
  EnsureIndexed();
  if (row < 0 || row >= LinkCount) return;
  const PosRange tag = TagRanges[SortedToText[row]];
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    // Takes both brackets but leaves the sentence, which then belongs to the tag before it in the
    // text.
    m_editor->setSelection(tag.first, tag.second + 1);
    m_editor->replaceSelection(QString());
  }
  markChanged();
}

// --- formatting and following ---

void TRxLrcLinkNoting::Refresh() {
  Refreshing = true;
  // The selection is noted before the formatting calls, which may move it, and set again after
  // them.
  const int start = m_editor->selStart(), end = m_editor->selEnd();
  EnsureIndexed();
  ReformatLinks(false);
  if (TeacherMarks) ColourMarks(false);
  m_editor->setSelection(start, end);
  Refreshing = false;
}

// Puts the whole tag with its brackets into the tag font. The font switch and the colour are not
// used for time tags.
void TRxLrcLinkNoting::FormatLink(int sortedIndex, bool, TColor) {
  if (sortedIndex < 0 || sortedIndex >= LinkCount) return;
  const PosRange tag = TagRanges[SortedToText[sortedIndex]];
  applyFont(tag.first, tag.second + 1, GetTagFont());
}

void TRxLrcLinkNoting::SentenceRange(int textIndex, int *first, int *last) const {
  *first = TagRanges[textIndex].second + 1;
  *last = textIndex + 1 < LinkCount ? TagRanges[textIndex + 1].first : SectionEnd;
}

// Aims at the start of the tag two further on, so the following sentence can be in view too. With
// 6 tags, index 3 gives the start of tag 5, while 4 and 5 give SectionEnd.
int TRxLrcLinkNoting::ScrollTarget(int textIndex) const {
  return textIndex + 2 < LinkCount ? TagRanges[textIndex + 2].first : SectionEnd;
}
