/*
 * Stores formatted text as parallel lists and keeps them in step through edits, selection changes
 * and searches. text_ and charFormat_ have one entry per UTF-16 unit, the latter an index into the
 * shared formats_; paraStarts_ and paras_ have one entry per paragraph. Text changes in replace()
 * and setContent(), which update these lists before they emit signals, so a listener can read the
 * new state at once. A format chosen with nothing selected waits in typing_ until text is inserted
 * or the caret is set again.
 */
#include "platform/richedit/RichDocument.h"

#include <algorithm>

namespace {

// The apostrophe counts, so "don't" is one word for formatting, double clicks and whole-word
// search.
bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'\''; }

}  // namespace

RichDocument::RichDocument(QObject *parent) : QObject(parent) { typing_ = default_; }

QString RichDocument::textRange(int start, int end) const {
  if (end < 0 || end > length()) end = length();
  start = clampPos(start);
  if (end <= start) return {};
  return text_.mid(start, end - start);
}

int RichDocument::paragraphFromPos(int pos) const {
  // Finds the first paragraph starting after pos and steps back one. With starts {0, 6}, position
  // 5 (the break) belongs to paragraph 0 and 6 to paragraph 1. The first start is 0, so the result
  // is never negative.
  const auto it = std::upper_bound(paraStarts_.begin(), paraStarts_.end(), clampPos(pos));
  return int(it - paraStarts_.begin()) - 1;
}

int RichDocument::paragraphStart(int para) const {
  if (para < 0) return 0;
  if (para >= paraStarts_.size()) return length();
  return paraStarts_[para];
}

int RichDocument::paragraphLength(int para) const {
  if (para < 0 || para >= paraStarts_.size()) return 0;
  // The next start less one leaves out the CR: "ab\rcd" has starts {0, 3} and two lengths of 2.
  const int end = para + 1 < paraStarts_.size() ? paraStarts_[para + 1] - 1 : length();
  return end - paraStarts_[para];
}

void RichDocument::setParaFormat(int start, int end, const RichParaFormat &format) {
  const int first = paragraphFromPos(start);
  // An end on the first position of a paragraph includes that paragraph, and an end before start
  // leaves just the paragraph of start.
  const int last = paragraphFromPos(qMax(start, end));
  for (int p = first; p <= last; ++p) paras_[p] = format;
  modified_ = true;
  emit formatChanged(first, last);
}

int RichDocument::textPosFromRaw(int raw) const {
  raw = clampPos(raw);
  // Each paragraph start after 0 follows one CR.
  return raw + paragraphFromPos(raw);
}

int RichDocument::rawFromTextPos(int textPos) const {
  if (textPos <= 0) return 0;
  // Paragraph p starts at text position paraStarts_[p] + p; find the last
  // paragraph starting at or before textPos.
  int lo = 0, hi = paraStarts_.size() - 1;
  while (lo < hi) {
    // Rounded up so that lo = mid makes progress; with lo 0 and hi 1, rounding down could loop for
    // ever.
    const int mid = (lo + hi + 1) / 2;
    if (paraStarts_[mid] + mid <= textPos)
      lo = mid;
    else
      hi = mid - 1;
  }
  // In "ab\rcd" the paragraphs start at text positions 0 and 4. Text position 3 has offset 3 in
  // paragraph 0, past its end at 2, and so maps to raw 3; text position 4 maps to raw 3 as well.
  const int offset = textPos - (paraStarts_[lo] + lo);
  const int paraEnd = paraStarts_[lo] + paragraphLength(lo);
  // Offset past the CR means we are between CR and LF: after the break.
  return paraStarts_[lo] + offset > paraEnd ? qMin(paraEnd + 1, length())
                                            : qMin(paraStarts_[lo] + offset, length());
}

// The result can refer into formats_, which internFormat may reallocate, so copy it if it must
// outlive an edit.
const RichCharFormat &RichDocument::charFormatAt(int pos) const {
  if (pos < 0 || pos >= length()) return default_;
  return formats_[charFormat_[pos]];
}

// Returns the id of an equal format, adding it if new. Entries are not removed or changed
// afterwards, which keeps the ids in charFormat_ valid.
int RichDocument::internFormat(const RichCharFormat &format) {
  const auto it = formatIds_.constFind(format);
  if (it != formatIds_.cend()) return *it;
  formats_.append(format);
  formatIds_.insert(format, formats_.size() - 1);
  return formats_.size() - 1;
}

void RichDocument::setCharFormat(int start, int end, const RichCharFormat &format, quint16 mask) {
  start = clampPos(start);
  end = clampPos(end);
  if (end <= start) return;
  int lastId = -1, lastNew = -1;
  for (int i = start; i < end; ++i) {
    const int id = charFormat_[i];
    if (id != lastId) {
      // Works on a copy, because other characters may share this entry. A run of equal ids is
      // merged and interned once.
      RichCharFormat changed = formats_[id];
      changed.apply(format, mask);
      lastId = id;
      lastNew = internFormat(changed);
    }
    charFormat_[i] = lastNew;
  }
  modified_ = true;
  // The paragraph at end is reported even if the range stops right before it, which costs a layout
  // but misses no change.
  emit formatChanged(paragraphFromPos(start), paragraphFromPos(end));
}

void RichDocument::setDefaultFormat(const RichCharFormat &format, quint16 mask) {
  default_.apply(format, mask);
  // Existing text keeps its formats; only an empty document takes the new default for typing.
  if (length() == 0) {
    typing_ = default_;
    typingSet_ = true;
  }
}

void RichDocument::setSelection(int start, int end) {
  if (end < 0) end = length();
  anchor_ = clampPos(start);
  caret_ = clampPos(end);
  // A pending typing format belongs to the old caret place, so it is dropped even if the caret
  // lands there again.
  typingSet_ = false;
  emit selectionChanged();
}

void RichDocument::moveCaret(int pos, bool keepAnchor) {
  caret_ = clampPos(pos);
  if (!keepAnchor) anchor_ = caret_;
  typingSet_ = false;
  emit selectionChanged();
}

RichCharFormat RichDocument::typingFormat() const {
  if (typingSet_) return typing_;
  if (length() == 0) return default_;
  const int pos = selStart();
  // At a paragraph start the text after the caret decides, as in a rich edit.
  if (pos > 0 && text_[pos - 1] != u'\r') return formats_[charFormat_[pos - 1]];
  if (pos < length()) return formats_[charFormat_[pos]];
  // Reached when the caret is at the end of the text right after a break: the break's own format
  // is used.
  return formats_[charFormat_[pos - 1]];
}

RichCharFormat RichDocument::selectionFormat() const {
  return selLength() > 0 ? charFormatAt(selStart()) : typingFormat();
}

void RichDocument::setSelectionFormat(const RichCharFormat &format, quint16 mask) {
  if (selLength() > 0) {
    setCharFormat(selStart(), selEnd(), format, mask);
    return;
  }
  // Starts from the current typing format, so choosing bold and then italic gives both.
  RichCharFormat typing = typingFormat();
  typing.apply(format, mask);
  typing_ = typing;
  typingSet_ = true;
}

void RichDocument::wordBounds(int pos, int *start, int *end) const {
  // Grows both ways from pos, so a caret just behind a word still finds it; between two non-word
  // characters the range is empty.
  int s = clampPos(pos), e = s;
  while (s > 0 && isWordChar(text_[s - 1])) --s;
  while (e < length() && isWordChar(text_[e])) ++e;
  *start = s;
  *end = e;
}

void RichDocument::setWordFormat(const RichCharFormat &format, quint16 mask) {
  if (selLength() > 0) {
    setSelectionFormat(format, mask);
    return;
  }
  int s, e;
  wordBounds(caret_, &s, &e);
  if (e > s) setCharFormat(s, e, format, mask);
  // With no selection this sets the typing format too. At the start of a word, typing would
  // otherwise follow the character before it.
  setSelectionFormat(format, mask);
}

RichCharFormat RichDocument::wordFormat() const {
  if (selLength() > 0) return selectionFormat();
  int s, e;
  wordBounds(caret_, &s, &e);
  return e > s ? charFormatAt(s) : typingFormat();
}

RichFragment RichDocument::plainFragment(const QString &plain, const RichCharFormat &format) const {
  RichFragment fragment;
  QString text = plain;
  // CR LF goes first; otherwise its LF would become a second break.
  text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  text.replace(u'\n', u'\r');
  fragment.append(text, format);
  const RichParaFormat para = paraFormat(paragraphFromPos(selStart()));
  // One paragraph more than there are breaks.
  fragment.paras.fill(para, text.count(u'\r') + 1);
  return fragment;
}

void RichDocument::replaceSelection(const QString &plain) {
  const RichCharFormat format = selLength() > 0 ? charFormatAt(selStart()) : typingFormat();
  replace(selStart(), selEnd(), plainFragment(plain, format));
}

// Brings paraStarts_ and paras_ to the state after the edit. In "ab\rcd\ref" (starts 0, 3, 6),
// replacing [1, 4) with "X" drops start 3 and moves 6 by -2, giving {0, 4} and the result {0, 2,
// 1}.
RichDocument::ParagraphChange RichDocument::replaceParagraphs(int start, int end,
                                                              const RichFragment &fragment) {
  // Called before the text changes, so positions are still the old ones.
  const int first = paragraphFromPos(start);
  const int lastOld = paragraphFromPos(end);
  const int delta = fragment.text.size() - (end - start);
  // Copied before the removal below. When the fragment has breaks, the text behind the edit ends
  // up in the last new paragraph, which keeps this format.
  const RichParaFormat tail = paras_[lastOld];
  // Paragraphs first+1..lastOld lose their starting CR.
  paraStarts_.remove(first + 1, lastOld - first);
  paras_.remove(first + 1, lastOld - first);
  for (int p = first + 1; p < paraStarts_.size(); ++p) paraStarts_[p] += delta;
  QList<int> newStarts;
  for (int i = 0; i < fragment.text.size(); ++i) {
    if (fragment.text[i] == u'\r') newStarts.append(start + i + 1);
  }
  const int breaks = newStarts.size();
  if (breaks > 0) {
    paraStarts_.insert(first + 1, breaks, 0);
    std::copy(newStarts.begin(), newStarts.end(), paraStarts_.begin() + first + 1);
    paras_.insert(first + 1, breaks, tail);
    // The pieces that end in a new break take the fragment's formats. Without breaks the joined
    // paragraph keeps the format of the first one.
    for (int k = 0; k < breaks; ++k) paras_[first + k] = fragment.paras.value(k);
  }
  return {first, lastOld - first + 1, breaks + 1};
}

void RichDocument::replace(int start, int end, const RichFragment &fragment) {
  start = clampPos(start);
  end = qMax(start, clampPos(end));
  const int newLength = fragment.text.size();
  // Must come before text_ changes: the paragraph lookup clamps to the old length.
  const ParagraphChange change = replaceParagraphs(start, end, fragment);
  text_.replace(start, end - start, fragment.text);
  charFormat_.remove(start, end - start);
  charFormat_.insert(start, newLength, 0);
  QList<int> ids;
  // Turns the fragment's own format indexes into ids of this document.
  for (const RichCharFormat &format : fragment.formats) ids.append(internFormat(format));
  for (int i = 0; i < newLength; ++i) charFormat_[start + i] = ids[fragment.charFormat[i]];
  anchor_ = caret_ = start + newLength;
  typingSet_ = false;
  modified_ = true;
  emit paragraphsChanged(change.first, change.removed, change.added);
  emit selectionChanged();
}

void RichDocument::setContent(const RichFragment &fragment) {
  const int oldParas = paragraphCount();
  text_ = fragment.text;
  charFormat_.fill(0, text_.size());
  QList<int> ids;
  for (const RichCharFormat &format : fragment.formats) ids.append(internFormat(format));
  for (int i = 0; i < text_.size(); ++i) charFormat_[i] = ids[fragment.charFormat[i]];
  paraStarts_ = {0};
  for (int i = 0; i < text_.size(); ++i) {
    if (text_[i] == u'\r') paraStarts_.append(i + 1);
  }
  paras_.clear();
  // value() gives a default format where the fragment has fewer entries than paragraphs.
  for (int p = 0; p < paraStarts_.size(); ++p) paras_.append(fragment.paras.value(p));
  anchor_ = caret_ = 0;
  typingSet_ = false;
  // Newly set content counts as unmodified, unlike the result of replace().
  modified_ = false;
  emit paragraphsChanged(0, oldParas, paragraphCount());
  emit selectionChanged();
}

void RichDocument::clear() {
  RichFragment empty;
  setContent(empty);
  // After setContent, which resets typingSet_.
  typing_ = default_;
  typingSet_ = true;
}

RichFragment RichDocument::fragment(int start, int end) const {
  start = clampPos(start);
  end = qMax(start, clampPos(end));
  RichFragment out;
  out.paras = {paraFormat(paragraphFromPos(start))};
  int runStart = start;
  // Runs up to and including end so that the last run is written out; the i < end tests keep that
  // extra pass from reading past the lists.
  for (int i = start; i <= end; ++i) {
    if (i < end && charFormat_[i] == charFormat_[runStart] && text_[i] != u'\r') continue;
    if (i > runStart)
      out.append(text_.mid(runStart, i - runStart), formats_[charFormat_[runStart]]);
    if (i < end && text_[i] == u'\r') {
      out.appendParagraphBreak(formats_[charFormat_[i]], paraFormat(paragraphFromPos(i + 1)));
      runStart = i + 1;
    } else {
      runStart = i;
    }
  }
  return out;
}

bool RichDocument::isWordBoundary(int pos) const {
  if (pos <= 0 || pos >= length()) return true;
  return !(isWordChar(text_[pos - 1]) && isWordChar(text_[pos]));
}

int RichDocument::find(const QString &what, int start, int end, int options) const {
  if (end < 0 || end > length()) end = length();
  start = clampPos(start);
  if (what.isEmpty() || end - start < what.size()) return -1;
  const Qt::CaseSensitivity cs =
      (options & kFindMatchCase) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  const bool backward = options & kFindBackward;
  // The last place where a hit still fits before end.
  int from = backward ? end - what.size() : start;
  // The test against start also keeps a negative from away from lastIndexOf, which would count it
  // from the end of the string.
  while (from >= start && from + what.size() <= end) {
    const int hit =
        backward ? int(text_.lastIndexOf(what, from, cs)) : int(text_.indexOf(what, from, cs));
    if (hit < start || hit + what.size() > end) return -1;
    if (!(options & kFindWholeWord) ||
        (isWordBoundary(hit) && isWordBoundary(hit + int(what.size())))) {
      return hit;
    }
    // Moves on by one unit after a rejected hit: a whole-word search for "cat" in "concat cat"
    // rejects 3, goes on from 4 and returns 7.
    from = backward ? hit - 1 : hit + 1;
  }
  return -1;
}

void RichDocument::freeze() {
  // Calls nest, and the signal goes out for the outermost pair. An unfreeze without a freeze is
  // ignored.
  if (freeze_++ == 0) emit frozenChanged(true);
}

void RichDocument::unfreeze() {
  if (freeze_ == 0) return;
  if (--freeze_ == 0) emit frozenChanged(false);
}

#include "moc_RichDocument.cpp"
