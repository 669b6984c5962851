/*
 * Adds selection, insertion, search and line queries to a rich document that may or may not have a
 * view attached. Two kinds of position run through it: raw ones index the document's own text,
 * where a paragraph break is a single CR, while text positions are converted with rawFromTextPos
 * and textPosFromRaw on the way in and out. View options are stored first and passed on if a view
 * exists, so ApplyToView can hand them to one attached later.
 */
#include "subtitles/TTntRichEdit_Rx.h"

#include "platform/richedit/RtfReader.h"
#include "platform/win/CodePages.h"

TTntCustomRichEdit_Rx::TTntCustomRichEdit_Rx(QObject *owner)
    : RichDocument(owner),
      selAttributes_(this, TRxTextAttributesW::atSelected),
      defAttributes_(this, TRxTextAttributesW::atDefaultText),
      wordAttributes_(this, TRxTextAttributesW::atWord) {}

int TTntCustomRichEdit_Rx::GetSelStartW() const { return textPosFromRaw(selStart()); }

void TTntCustomRichEdit_Rx::SetSelStartW(int textPos) {
  const int raw = rawFromTextPos(textPos);
  setSelection(raw, raw);
}

void TTntCustomRichEdit_Rx::SetSelLengthW(int length) {
  const int start = selStart();
  // A negative length collapses the selection to its start instead of running backwards.
  setSelection(start, start + qMax(0, length));
  if (view()) view()->scrollCaretIntoView();
}

int TTntCustomRichEdit_Rx::SetSelRange(int start, int length) {
  // A negative length passes -1 on as the end; the result is read back from the selection, so
  // callers see where it really ended.
  setSelection(start, length < 0 ? -1 : start + length);
  return selEnd();
}

void TTntCustomRichEdit_Rx::GetSelRange(int *start, int *length) const {
  *start = selStart();
  *length = selLength();
}

void TTntCustomRichEdit_Rx::ReplaceSel(const QString &text) {
  if (!RtfReader::hasRtfHeader(text)) {
    replaceSelection(text);
    return;
  }
  // One code page serves both for turning the text into bytes and for reading them; with two
  // different ones, non-ASCII characters could change. An InsertCodePage of 0 falls back to the
  // system ANSI page even when its use is switched on.
  const int codePage =
      UseInsertCodePage && InsertCodePage != 0 ? InsertCodePage : CodePages::systemAnsiCodePage();
  RichFragment fragment;
  // The fragment starts from the format in force where it lands, so a link
  // that names only colour and hidden keeps the tag font set before it.
  RtfReader::read(CodePages::fromUnicode(text, codePage), selectionFormat(), &fragment, false,
                  codePage);
  replaceSelection(fragment);
}

void TTntRichEdit_Rx::SetHideSelection(bool hide) {
  hideSelection_ = hide;
  if (view()) view()->setHideSelection(hide);
}

void TTntRichEdit_Rx::SetSelectionBar(bool on) {
  selectionBar_ = on;
  if (view()) view()->setSelectionBar(on);
}

void TTntRichEdit_Rx::SetReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  if (view()) view()->setReadOnly(readOnly);
}

void TTntRichEdit_Rx::SetWordWrap(bool on) {
  wordWrap_ = on;
  if (view()) view()->setWordWrap(on);
}

void TTntRichEdit_Rx::ApplyToView() {
  // Options set while no view was attached reach it only through this call.
  if (!view()) return;
  view()->setHideSelection(hideSelection_);
  view()->setSelectionBar(selectionBar_);
  view()->setReadOnly(readOnly_);
  view()->setWordWrap(wordWrap_);
}

QString RichEditGetTextRangeW(const TTntCustomRichEdit_Rx *edit, int start, int end) {
  QString text = edit->textRange(edit->rawFromTextPos(start), edit->rawFromTextPos(end));
  // Done after the range is cut, since the raw positions count a break as one character: "ab", CR,
  // "cd" is five raw characters but returns as six.
  text.replace(u'\r', QLatin1String("\r\n"));
  return text;
}

QString RichEditGetTextRange(const TTntCustomRichEdit_Rx *edit, int start, int end) {
  return edit->textRange(start, end);
}

void RichEditSelectAndScroll(TTntCustomRichEdit_Rx *edit, int start, int end, bool scroll) {
  edit->setSelection(start, end);
  if (scroll && edit->view()) edit->view()->scrollCaretIntoView();
}

void RichEditSelectAndScrollW(TTntCustomRichEdit_Rx *edit, int start, int end, bool scroll) {
  RichEditSelectAndScroll(edit, edit->rawFromTextPos(start),
                          end < 0 ? -1 : edit->rawFromTextPos(end), scroll);
}

int RichEditLineFromChar(const TTntCustomRichEdit_Rx *edit, int pos) {
  return edit->paragraphFromPos(pos < 0 ? edit->caret() : pos);
}

int RichEditLineFromCharW(const TTntCustomRichEdit_Rx *edit, int textPos) {
  return RichEditLineFromChar(edit, textPos < 0 ? -1 : edit->rawFromTextPos(textPos));
}

int RichEditLineIndex(const TTntCustomRichEdit_Rx *edit, int line) {
  if (line < 0) line = edit->paragraphFromPos(edit->caret());
  return line < edit->paragraphCount() ? edit->paragraphStart(line) : -1;
}

int RichEditLineLength(const TTntCustomRichEdit_Rx *edit, int pos) {
  // Takes a position, not a line number, and measures the whole paragraph around it.
  return edit->paragraphLength(edit->paragraphFromPos(pos < 0 ? edit->caret() : pos));
}

QPoint RichEditPosFromChar(const TTntCustomRichEdit_Rx *edit, int pos) {
  return edit->view() ? edit->view()->posFromChar(pos) : QPoint();
}

int RichEditCharFromPos(const TTntCustomRichEdit_Rx *edit, const QPoint &point) {
  return edit->view() ? edit->view()->charFromPos(point) : 0;
}

int RichEditFindTextW(TTntCustomRichEdit_Rx *edit, const QString &text, int start, int options,
                      int length) {
  const int from = edit->rawFromTextPos(start);
  // Summed in 64 bits so that a huge length can't overflow: start 10 with length 2147483647 gives
  // 2147483657, which the next test cuts to the document's end.
  const qint64 textEnd = length < 0 ? -1 : qint64(start) + length;
  const int to = textEnd < 0 || textEnd >= edit->textPosFromRaw(edit->length())
                     ? edit->length()
                     : edit->rawFromTextPos(int(textEnd));
  const int hit = edit->find(text, from, to, options);
  if (hit < 0) return -1;
  if (options & RichDocument::kFindSelect) {
    // The hit is still raw here, so the raw variant selects it; only the returned value is
    // converted to a text position.
    RichEditSelectAndScroll(edit, hit, hit + int(text.size()), true);
  }
  return edit->textPosFromRaw(hit);
}

QString RichEditGetSelTextW(const TTntCustomRichEdit_Rx *edit) { return edit->selectedText(); }

int RichEditGetSelLengthW(const TTntCustomRichEdit_Rx *edit) { return edit->selLength(); }

#include "moc_TTntRichEdit_Rx.cpp"
