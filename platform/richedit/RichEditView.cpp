/*
 * Shows a RichDocument in a scrolling viewport and turns keys, mouse and input-method text into
 * edits of it. Edits go to the document, whose signals come back to replace or invalidate entries
 * of paragraphs_, a list that must match the document's paragraphs one to one. Layouts are made
 * when a paragraph is first needed; until then its height is an estimate, and geometryDirty_ tells
 * that the tops must be summed again. Drawing and hit testing use display indexes, which leave out
 * hidden text and count the bullet; displayIndex() and positionOf() convert between them and raw
 * positions.
 */
#include "platform/richedit/RichEditView.h"

#include "platform/richedit/RichDocument.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

#include <QApplication>
#include <QClipboard>
#include <QFont>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kRtfMime = QStringLiteral("text/rtf");
const QString kBullet = QStringLiteral("\u2022 ");

QFont fontOf(const RichCharFormat &f) {
  QFont font(f.face);
  // Twips are twentieths of a point, so 240 gives 12 points. The floor of 1 is there because Qt
  // wants a size above zero.
  font.setPointSizeF(qMax(1.0, f.sizeTwips / 20.0));
  font.setBold(f.style & kStyleBold);
  font.setItalic(f.style & kStyleItalic);
  font.setUnderline(f.style & kStyleUnderline);
  font.setStrikeOut(f.style & kStyleStrikeOut);
  if (f.pitch == 1) font.setStyleHint(QFont::TypeWriter);
  return font;
}

QTextCharFormat charFormatOf(const RichCharFormat &f) {
  QTextCharFormat format;
  format.setFont(fontOf(f));
  // An automatic colour is left unset, so the text pen chosen in paintEvent shows through.
  if (!f.autoColor) format.setForeground(QColor(QRgb(f.color)));
  if (!f.autoBackColor) format.setBackground(QColor(QRgb(f.backColor)));
  return format;
}

Qt::Alignment alignmentOf(RichAlignment a) {
  switch (a) {
    case RichAlignment::Center:
      return Qt::AlignHCenter;
    case RichAlignment::Right:
      return Qt::AlignRight;
    case RichAlignment::Justify:
      return Qt::AlignJustify;
    case RichAlignment::Left:
      break;
  }
  return Qt::AlignLeft;
}

}  // namespace

// The cached layout and place of one paragraph. While laidOut is false the layout may be null or
// out of date, so reach it through paragraph(), or through placed() when top matters as well.
struct RichEditView::Paragraph {
  std::unique_ptr<QTextLayout> layout;
  QList<int> offsets;  // display index -> offset of that visible character in the paragraph
  int prefix = 0;      // display characters before the text (the bullet)
  // Sum of the heights above, in content pixels; current only after updateGeometry().
  int top = 0;
  int width = 0;    // widest line, for scrolling sideways without word wrap
  int height = -1;  // estimated until laid out; kept as the estimate when invalidated
  bool laidOut = false;
};

RichEditView::RichEditView(RichDocument *document, QWidget *parent)
    : QAbstractScrollArea(parent), document_(document) {
  setAttribute(Qt::WA_InputMethodEnabled);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAutoFillBackground(true);
  viewport()->setBackgroundRole(QPalette::Base);
  verticalScrollBar()->setSingleStep(20);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  document_->setView(this);
  connect(document_, &RichDocument::paragraphsChanged, this, &RichEditView::onParagraphsChanged);
  connect(document_, &RichDocument::formatChanged, this, &RichEditView::onFormatChanged);
  connect(document_, &RichDocument::frozenChanged, this, &RichEditView::onFrozenChanged);
  // A selection does not affect the layout, so a repaint is enough.
  connect(document_, &RichDocument::selectionChanged, this, [this] {
    if (!document_->isFrozen()) viewport()->update();
  });
  rebuildAll();
}

RichEditView::~RichEditView() {
  // Another view may have registered since, and its entry must stay.
  if (document_ && document_->view() == this) document_->setView(nullptr);
}

void RichEditView::rebuildAll() {
  paragraphs_.clear();
  for (int p = 0; p < document_->paragraphCount(); ++p) {
    paragraphs_.append(std::make_shared<Paragraph>());
  }
  geometryDirty_ = true;
  requestPaint();
}

void RichEditView::requestPaint() {
  if (!document_->isFrozen()) viewport()->update();
}

void RichEditView::onParagraphsChanged(int first, int removed, int added) {
  // A replaced paragraph keeps its old height as the estimate, so a frozen
  // reformat above the visible part does not move what the learner sees.
  QList<int> heights;
  // Read before the removal below. With 2 paragraphs removed and 3 added, the first two inherit
  // heights and the third gets -1, to be guessed later.
  for (int i = 0; i < qMin(removed, added); ++i) heights.append(paragraphs_[first + i]->height);
  paragraphs_.remove(first, removed);
  // Counts down because each insert goes to the same index, which leaves the new entries in
  // ascending order.
  for (int i = added - 1; i >= 0; --i) {
    auto paragraph = std::make_shared<Paragraph>();
    paragraph->height = heights.value(i, -1);
    paragraphs_.insert(first, paragraph);
  }
  geometryDirty_ = true;
  requestPaint();
}

void RichEditView::onFormatChanged(int firstPara, int lastPara) {
  // The heights stay as estimates; clearing laidOut is what forces a new layout.
  for (int p = firstPara; p <= lastPara && p < paragraphs_.size(); ++p) {
    paragraphs_[p]->laidOut = false;
  }
  geometryDirty_ = true;
  requestPaint();
}

void RichEditView::onFrozenChanged(bool frozen) {
  if (frozen) return;
  // The scroll bar was left alone while frozen: the learner's place stays put.
  const int scroll = verticalScrollBar()->value();
  updateGeometry();
  // Called directly, because updateGeometry does nothing if the geometry was already brought up to
  // date during the freeze.
  updateScrollRange();
  verticalScrollBar()->setValue(scroll);
  viewport()->update();
}

int RichEditView::leftMargin() const { return (selectionBar_ ? 8 : 0) + 2; }

int RichEditView::originX() const { return leftMargin() - horizontalScrollBar()->value(); }

// Keeps at least 20 pixels, so that lines can still be broken in a very narrow viewport.
int RichEditView::textWidth() const { return qMax(20, viewport()->width() - leftMargin() - 2); }

// Gives a paragraph with a current layout, making it if needed. If the height turns out different
// from the estimate, the tops of the paragraphs below are stale, so the geometry is marked dirty
// but not yet summed again.
RichEditView::Paragraph &RichEditView::paragraph(int para) const {
  Paragraph &p = *paragraphs_[para];
  if (!p.laidOut) {
    const int estimate = p.height;
    layoutParagraph(para);
    if (p.height != estimate) geometryDirty_ = true;
  }
  return p;
}

const RichEditView::Paragraph &RichEditView::placed(int para) const {
  // Layout comes first, since it may mark the geometry dirty; the other way round, top could be
  // stale. The reference stays good because updateGeometry changes entries in place.
  const Paragraph &p = paragraph(para);
  updateGeometry();
  return p;
}

// Builds the display string, the map back to the document and the line breaks. For the text "axb"
// with a hidden x, the display is "ab" and offsets is {0, 2}.
void RichEditView::layoutParagraph(int para) const {
  Paragraph &out = *paragraphs_[para];
  const RichDocument &doc = *document_;
  const int start = doc.paragraphStart(para);
  const int length = doc.paragraphLength(para);
  const RichParaFormat paraFormat = doc.paraFormat(para);
  QString display = paraFormat.bullet ? kBullet : QString();
  // The bullet has no entry in offsets and no format range, so it is drawn in the base font set
  // below.
  out.prefix = display.size();
  out.offsets.clear();
  QList<QTextLayout::FormatRange> ranges;
  int lastId = -1;
  for (int i = 0; i < length; ++i) {
    const int id = doc.formatIdAt(start + i);
    const RichCharFormat &f = doc.formatById(id);
    if (f.hidden) continue;
    const QChar c = doc.text()[start + i];
    // A vertical tab is a line break inside the paragraph; Qt breaks the line at its line
    // separator character.
    display += c == QChar(0x000b) ? QChar(QChar::LineSeparator) : c;
    out.offsets.append(i);
    // Hidden text leaves lastId alone, so visible text of one format on both sides of it shares a
    // range.
    if (id != lastId || ranges.isEmpty()) {
      ranges.append({int(display.size()) - 1, 0, charFormatOf(f)});
      lastId = id;
    }
    ++ranges.last().length;
  }
  // The break's format sizes an empty line, as in a rich edit.
  const RichCharFormat &base =
      doc.charFormatAt(start + length < doc.length() ? start + length : start + length - 1);
  // The base format comes from the break, or in the last paragraph from the character before its
  // end. In an empty document that position is -1 and gives the default format.
  out.layout = std::make_unique<QTextLayout>(display, fontOf(base));
  out.layout->setFormats(ranges);
  QTextOption option(alignmentOf(paraFormat.alignment));
  option.setWrapMode(wordWrap_ ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  out.layout->setTextOption(option);
  out.layout->setCacheEnabled(true);
  qreal height = 0;
  out.layout->beginLayout();
  for (QTextLine line = out.layout->createLine(); line.isValid(); line = out.layout->createLine()) {
    // The width must be set before the height is read, as it decides how much text the line takes.
    line.setLineWidth(textWidth());
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  out.layout->endLayout();
  // Rounded up, so the next paragraph does not start inside the last line.
  out.height = int(std::ceil(height));
  out.width = 0;
  for (int i = 0; i < out.layout->lineCount(); ++i) {
    out.width = qMax(out.width, int(std::ceil(out.layout->lineAt(i).naturalTextWidth())));
  }
  out.laidOut = true;
}

// Sums the paragraph heights into tops and the content size, if something has changed. It does not
// lay anything out itself, which keeps it cheap enough to call before each use of a top.
void RichEditView::updateGeometry() const {
  if (!geometryDirty_) return;
  // Only the paragraphs on screen are laid out; the others count with a
  // guess from their length until they are shown.
  const QFontMetrics metrics(fontOf(document_->defaultFormat()));
  const int perLine = wordWrap_ ? qMax(1, textWidth() / qMax(1, metrics.averageCharWidth()))
                                : std::numeric_limits<int>::max();
  int top = 0;
  contentWidth_ = 0;
  for (int p = 0; p < paragraphs_.size(); ++p) {
    Paragraph &para = *paragraphs_[p];
    if (para.height < 0) {
      // With 80 characters to a line, 200 characters count as 1 + 200 / 80 = 3 lines. Without word
      // wrap the quotient is 0 and the guess is one line.
      para.height = (1 + document_->paragraphLength(p) / perLine) * metrics.lineSpacing();
    }
    para.top = top;
    top += para.height;
    // A paragraph not yet laid out has width 0, so the sideways range can grow as more text is
    // shown.
    contentWidth_ = qMax(contentWidth_, para.width);
  }
  // Cleared before the scroll range is set: a new range can show a scroll bar, resize the viewport
  // and lead back here through resizeEvent.
  geometryDirty_ = false;
  contentHeight_ = top;
  // While frozen the scroll bar stays as it was; the thaw sets its range.
  if (!document_->isFrozen()) updateScrollRange();
}

void RichEditView::updateScrollRange() const {
  QScrollBar *bar = verticalScrollBar();
  // Content 1000 high in a viewport of 300 gives the range 0 to 704.
  bar->setRange(0, qMax(0, contentHeight_ + 4 - viewport()->height()));
  bar->setPageStep(viewport()->height());
  QScrollBar *sideways = horizontalScrollBar();
  sideways->setRange(
      0, wordWrap_ ? 0 : qMax(0, contentWidth_ + leftMargin() + 4 - viewport()->width()));
  sideways->setPageStep(viewport()->width());
}

int RichEditView::paragraphAtY(int y) const {
  // Finds the last paragraph whose top is at or above y. A y above the text gives the first one
  // and a y below it the last. An empty list also gives 0, so callers that index with the result
  // test for that first.
  const auto it = std::upper_bound(paragraphs_.begin(), paragraphs_.end(), y,
                                   [](int value, const auto &p) { return value < p->top; });
  return qMax(0, int(it - paragraphs_.begin()) - 1);
}

// Display index of a raw position. A hidden character maps to the next visible one: with offsets
// {0, 2}, both offset 1 and offset 2 give index 1, plus the prefix.
int RichEditView::displayIndex(int para, int pos) const {
  const Paragraph &p = paragraph(para);
  const int offset = pos - document_->paragraphStart(para);
  return p.prefix +
         int(std::lower_bound(p.offsets.begin(), p.offsets.end(), offset) - p.offsets.begin());
}

// Raw caret position for a display index. It is not the exact inverse of displayIndex: with
// offsets {0, 2}, index 1 gives offset 1, not 2. An index inside the bullet gives the paragraph
// start.
int RichEditView::positionOf(int para, int index) const {
  const Paragraph &p = paragraph(para);
  const int i = index - p.prefix;
  // Right after the previous visible character, so text typed there takes
  // its format and not that of hidden text behind it.
  const int offset = i <= 0 ? 0 : p.offsets[qMin(i, int(p.offsets.size())) - 1] + 1;
  return document_->paragraphStart(para) + offset;
}

QPoint RichEditView::posFromChar(int pos) const {
  if (!document_ || paragraphs_.isEmpty()) return {};
  const int para = document_->paragraphFromPos(pos);
  // placed() and not paragraph(), because the result depends on top.
  const Paragraph &p = placed(para);
  const int index = displayIndex(para, pos);
  const QTextLine line = p.layout->lineForTextPosition(qMin(index, int(p.layout->text().size())));
  if (!line.isValid()) return QPoint(originX(), p.top - verticalScrollBar()->value());
  return QPoint(originX() + int(line.cursorToX(index)),
                p.top + int(line.y()) - verticalScrollBar()->value());
}

// Finds the paragraph and the display index of the cursor place nearest to a viewport point.
// charFromPos and caretFromPos both start here and differ in how they turn the index into a raw
// position.
int RichEditView::hitIndex(const QPoint &point, int *para) const {
  // paragraphAtY searches the tops, so they must be current.
  updateGeometry();
  const int y = point.y() + verticalScrollBar()->value();
  *para = paragraphAtY(y);
  // This may lay the paragraph out and replace its estimated height, but the tops above it do not
  // depend on that.
  const Paragraph &p = placed(*para);
  QTextLine line;
  // A point below the last line leaves the loop with that line, so it still gets a cursor place.
  for (int i = 0; i < p.layout->lineCount(); ++i) {
    line = p.layout->lineAt(i);
    if (y - p.top < line.y() + line.height()) break;
  }
  return line.isValid() ? line.xToCursor(point.x() - originX()) : 0;
}

int RichEditView::charFromPos(const QPoint &point) const {
  if (!document_ || paragraphs_.isEmpty()) return 0;
  int para;
  const int index = hitIndex(point, &para);
  const Paragraph &p = paragraph(para);
  const int i = index - p.prefix;
  const int start = document_->paragraphStart(para);
  // The character under the point; past the text, the paragraph's break.
  if (i >= 0 && i < p.offsets.size()) return start + p.offsets[i];
  return i < 0 ? start : start + document_->paragraphLength(para);
}

// Where hidden text follows the hit, this stays before it while charFromPos goes past it: for
// offsets {0, 2} and index 1 they give 1 and 2.
int RichEditView::caretFromPos(const QPoint &point) const {
  if (!document_ || paragraphs_.isEmpty()) return 0;
  int para;
  const int index = hitIndex(point, &para);
  return positionOf(para, index);
}

void RichEditView::scrollCaretIntoView() {
  if (!document_) return;
  const int para = document_->paragraphFromPos(document_->caret());
  // Lays out the caret's paragraph and, unless frozen, updates the scroll range before setValue
  // below clamps to it.
  const Paragraph &p = placed(para);
  const QTextLine line = p.layout->lineForTextPosition(
      qMin(displayIndex(para, document_->caret()), int(p.layout->text().size())));
  const int top = p.top + (line.isValid() ? int(line.y()) : 0);
  const int bottom = top + (line.isValid() ? int(std::ceil(line.height())) : p.height);
  // With word wrap the sideways range is 0, so there is nothing to scroll.
  if (!wordWrap_ && line.isValid()) {
    QScrollBar *sideways = horizontalScrollBar();
    const int x = int(line.cursorToX(displayIndex(para, document_->caret())));
    const int visible = viewport()->width() - leftMargin() - 4;
    if (x < sideways->value()) {
      sideways->setValue(x);
    } else if (x > sideways->value() + visible) {
      sideways->setValue(x - visible);
    }
  }
  QScrollBar *bar = verticalScrollBar();
  // Scrolls by the least amount that shows the line, and not at all if it is already in view.
  if (top < bar->value())
    bar->setValue(top);
  else if (bottom > bar->value() + viewport()->height())
    bar->setValue(bottom - viewport()->height());
}

int RichEditView::scrollPos() const { return verticalScrollBar()->value(); }

void RichEditView::setScrollPos(int pixels) {
  updateGeometry();
  // setValue clamps to the range, so the range must fit the content first. updateGeometry skips
  // this while the document is frozen or when nothing is dirty.
  updateScrollRange();
  verticalScrollBar()->setValue(pixels);
}

void RichEditView::setHideSelection(bool hide) {
  hideSelection_ = hide;
  viewport()->update();
}

void RichEditView::setSelectionBar(bool on) {
  if (selectionBar_ == on) return;
  selectionBar_ = on;
  // The bar widens the left margin, which narrows the lines, so the breaks must be found again.
  for (auto &p : paragraphs_) p->laidOut = false;
  geometryDirty_ = true;
  viewport()->update();
}

// Stops edits made through this view's input; the document itself can still be changed by other
// code.
void RichEditView::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

// Marks are pairs of raw start and length. They stay as given until the next call.
void RichEditView::setSpellMarks(const QList<std::pair<int, int>> &marks) {
  spellMarks_ = marks;
  requestPaint();
}

void RichEditView::setWordWrap(bool on) {
  if (wordWrap_ == on) return;
  wordWrap_ = on;
  setHorizontalScrollBarPolicy(on ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  for (auto &p : paragraphs_) p->laidOut = false;
  contentWidth_ = 0;
  geometryDirty_ = true;
  updateGeometry();
  // New line breaks move the caret's line, so it is brought back into view.
  scrollCaretIntoView();
  viewport()->update();
}

void RichEditView::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  if (!document_) return;
  updateGeometry();
  painter.setPen(palette().color(QPalette::Text));
  // Read after updateGeometry, which may shrink the range and so clamp the value.
  const int scroll = verticalScrollBar()->value();
  // Done before the drawing loop, so that real heights replace the estimates and the tops do not
  // shift between two paragraphs being drawn.
  layOutVisible(scroll);
  const int selStart = document_->selStart();
  const int selEnd = document_->selEnd();
  // Hiding applies while the view lacks the focus; with it the selection is shown in any case.
  const bool showSelection = selEnd > selStart && (hasFocus() || !hideSelection_);
  QTextCharFormat selectionFormat;
  selectionFormat.setBackground(palette().brush(QPalette::Highlight));
  selectionFormat.setForeground(palette().brush(QPalette::HighlightedText));
  QTextCharFormat spellFormat;
  spellFormat.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
  spellFormat.setUnderlineColor(Qt::red);
  const int caretPara = document_->paragraphFromPos(document_->caret());
  for (int p = paragraphAtY(scroll); p < paragraphs_.size(); ++p) {
    const Paragraph &para = paragraph(p);
    if (para.top - scroll > viewport()->height()) break;
    const QPointF origin(originX(), para.top - scroll);
    QList<QTextLayout::FormatRange> selection;
    const int start = document_->paragraphStart(p);
    const int end = start + document_->paragraphLength(p);
    for (const auto &[markStart, markLength] : spellMarks_) {
      // Ranges are half-open: a mark at 5 of length 3 ends at 8 and does not touch a paragraph
      // that starts there.
      if (markStart >= end || markStart + markLength <= start) continue;
      // Cut to this paragraph and converted, since the layout counts in display indexes.
      const int from = displayIndex(p, qMax(markStart, start));
      const int to = displayIndex(p, qMin(markStart + markLength, end));
      selection.append({from, qMax(0, to - from), spellFormat});
    }
    if (showSelection && selStart <= end && selEnd > start) {
      const int from = displayIndex(p, qMax(selStart, start));
      const int to = displayIndex(p, qMin(selEnd, end));
      selection.append({from, qMax(0, to - from), selectionFormat});
    }
    para.layout->draw(&painter, origin, selection);
    if (p == caretPara && hasFocus()) {
      para.layout->drawCursor(&painter, origin, displayIndex(p, document_->caret()));
    }
  }
}

void RichEditView::layOutVisible(int scroll) const {
  // Each paragraph goes below the one just laid out, not at the top its
  // neighbours' guesses gave it: guesses made at another width (a window laid
  // out before it was first shown) can be far too tall.
  updateGeometry();
  if (paragraphs_.isEmpty()) return;
  int p = paragraphAtY(scroll);
  int top = paragraphs_[p]->top;
  // With guesses of 100 and real heights of 20, a viewport of 300 gets 16 paragraphs laid out
  // here, where the guessed tops would have stopped after 4.
  for (; p < paragraphs_.size() && top - scroll <= viewport()->height(); ++p) {
    top += paragraph(p).height;
  }
  updateGeometry();
}

void RichEditView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  // The width decides the line breaks, so every layout is stale. The old heights serve as
  // estimates until the paragraphs are needed again.
  for (auto &p : paragraphs_) p->laidOut = false;
  geometryDirty_ = true;
  updateGeometry();
}

// The caret place one visible character away, so hidden text is crossed in the same step. With
// "axb" and a hidden x, a step right from 1 gives 3.
int RichEditView::nextPosition(int pos, int step) const {
  const int para = document_->paragraphFromPos(pos);
  const Paragraph &p = paragraph(para);
  const int index = displayIndex(para, pos);
  const int last = p.prefix + int(p.offsets.size());
  if (step > 0) {
    if (index < last) return positionOf(para, index + 1);
    // The step past the last visible character crosses the break; at the end of the document the
    // caret stays.
    return para + 1 < document_->paragraphCount() ? document_->paragraphStart(para + 1) : pos;
  }
  if (index > p.prefix) return positionOf(para, index - 1);
  // One before the paragraph start is the place in front of the previous break, which is the end
  // of that paragraph.
  return para > 0 ? document_->paragraphStart(para) - 1 : 0;
}

int RichEditView::verticalMove(int pos, int lines) const {
  updateGeometry();
  const QPoint at = posFromChar(pos);
  const int para = document_->paragraphFromPos(pos);
  const Paragraph &p = paragraph(para);
  const QTextLine line =
      p.layout->lineForTextPosition(qMin(displayIndex(para, pos), int(p.layout->text().size())));
  const int lineHeight = line.isValid() ? int(line.height()) : 16;
  const int x = preferredX_ >= 0 ? preferredX_ : at.x();
  // Aims at the middle of the target line: from a line at y 40 and 20 high, one line down gives
  // 70, the middle of 60 to 80. The caret line's height stands for the lines crossed.
  const int y = at.y() + lines * lineHeight + lineHeight / 2;
  const int total =
      paragraphs_.isEmpty() ? 0 : paragraphs_.last()->top + paragraphs_.last()->height;
  // Up from the first line goes to the start of the document, and down from the last line to its
  // end.
  if (y + verticalScrollBar()->value() < 0) return 0;
  if (y + verticalScrollBar()->value() >= total) return document_->length();
  return caretFromPos(QPoint(x, y));
}

int RichEditView::lineEdge(int pos, bool end) const {
  const int para = document_->paragraphFromPos(pos);
  const Paragraph &p = paragraph(para);
  const QTextLine line =
      p.layout->lineForTextPosition(qMin(displayIndex(para, pos), int(p.layout->text().size())));
  if (!line.isValid()) return pos;
  if (!end) return positionOf(para, line.textStart());
  int index = line.textStart() + line.textLength();
  // A wrapped line ends where the next begins: stay before its last character.
  if (line.lineNumber() + 1 < p.layout->lineCount() && index > line.textStart()) --index;
  return positionOf(para, index);
}

void RichEditView::insertText(const QString &text) {
  if (readOnly_ || text.isEmpty()) return;
  // A learner's typing never becomes hidden text next to a hidden link.
  if (document_->selLength() == 0 && document_->typingFormat().hidden) {
    RichCharFormat visible;
    visible.hidden = false;
    document_->setSelectionFormat(visible, kPartHidden);
  }
  document_->replaceSelection(text);
  scrollCaretIntoView();
}

// Selects the one character to remove and replaces it with nothing. It does not test readOnly_;
// keyPressEvent does so before the call.
void RichEditView::deleteBackward() {
  if (document_->selLength() == 0) {
    // Only the visible character before the caret: hidden text stays.
    const int caret = document_->caret();
    const int para = document_->paragraphFromPos(caret);
    const Paragraph &p = paragraph(para);
    // With "axb", a hidden x and the caret at 2, this gives 0, so the a is removed and the x
    // stays.
    const int i = displayIndex(para, caret) - p.prefix - 1;
    // With no visible character before the caret, the target is the previous paragraph's break,
    // and removing it joins the two. In the first paragraph this is -1 and nothing happens.
    const int target = i >= 0 ? document_->paragraphStart(para) + p.offsets[i]
                              : document_->paragraphStart(para) - 1;
    if (target < 0) return;
    document_->setSelection(target, target + 1);
  }
  document_->replaceSelection(QString());
  scrollCaretIntoView();
}

void RichEditView::deleteForward() {
  if (document_->selLength() == 0) {
    const int caret = document_->caret();
    const int para = document_->paragraphFromPos(caret);
    const Paragraph &p = paragraph(para);
    const int i = displayIndex(para, caret) - p.prefix;
    // Past the last visible character the target is the paragraph's own break, which joins the
    // next paragraph to this one. The last paragraph has no break, so the test below stops there.
    const int target = i < p.offsets.size()
                           ? document_->paragraphStart(para) + p.offsets[i]
                           : document_->paragraphStart(para) + document_->paragraphLength(para);
    if (target >= document_->length()) return;
    document_->setSelection(target, target + 1);
  }
  document_->replaceSelection(QString());
}

void RichEditView::copy() const {
  if (document_->selLength() == 0) return;
  auto *mime = new QMimeData;
  QString text = document_->selectedText();
  // The document's CR breaks become LF, which replaceSelection turns back into CR when plain text
  // is pasted.
  text.replace(u'\r', QLatin1String("\n"));
  mime->setText(text);
  mime->setData(
      kRtfMime,
      RtfWriter::write(document_->fragment(document_->selStart(), document_->selEnd()), false));
  // The clipboard takes ownership of mime.
  QGuiApplication::clipboard()->setMimeData(mime);
}

void RichEditView::cut() {
  copy();
  // In a read-only view, cutting still copies.
  if (!readOnly_) document_->replaceSelection(QString());
}

void RichEditView::paste() {
  if (readOnly_) return;
  const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
  if (!mime) return;
  RichFragment fragment;
  // Formatted text is preferred; if it cannot be read, the plain text is used. That goes through
  // insertText and so gets its check for a hidden typing format.
  if (mime->hasFormat(kRtfMime) &&
      RtfReader::read(mime->data(kRtfMime), document_->typingFormat(), &fragment, false)) {
    document_->replaceSelection(fragment);
  } else if (mime->hasText()) {
    insertText(mime->text());
  }
  scrollCaretIntoView();
}

// Handles the standard shortcuts first, then movement and editing keys, then printable text; what
// is left goes to the base class.
void RichEditView::keyPressEvent(QKeyEvent *event) {
  if (!document_) return;
  RichDocument &doc = *document_;
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  const auto moveTo = [&](int pos) {
    // With Shift the anchor stays, so the movement extends the selection.
    doc.moveCaret(pos, shift);
    scrollCaretIntoView();
  };
  // The remembered column lasts through a run of Up and Down; another key ends it.
  if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) preferredX_ = -1;
  if (event->matches(QKeySequence::Copy)) return copy();
  if (event->matches(QKeySequence::Cut)) return cut();
  if (event->matches(QKeySequence::Paste)) return paste();
  if (event->matches(QKeySequence::SelectAll)) return doc.setSelection(0, -1);
  switch (event->key()) {
    case Qt::Key_Left:
      return moveTo(nextPosition(doc.caret(), -1));
    case Qt::Key_Right:
      return moveTo(nextPosition(doc.caret(), 1));
    case Qt::Key_Up:
    case Qt::Key_Down: {
      const int caret = doc.caret();
      // Stored before the first move, so the caret returns to its column after passing a shorter
      // line.
      if (preferredX_ < 0) preferredX_ = posFromChar(caret).x();
      return moveTo(verticalMove(caret, event->key() == Qt::Key_Up ? -1 : 1));
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
      // Pages count 20 pixels to a line: a viewport 400 high moves by 20 lines, at least one.
      const int lines = qMax(1, viewport()->height() / 20);
      return moveTo(verticalMove(doc.caret(), event->key() == Qt::Key_PageUp ? -lines : lines));
    }
    case Qt::Key_Home:
      return moveTo(ctrl ? 0 : lineEdge(doc.caret(), false));
    case Qt::Key_End:
      return moveTo(ctrl ? doc.length() : lineEdge(doc.caret(), true));
    case Qt::Key_Backspace:
      return readOnly_ ? void() : deleteBackward();
    case Qt::Key_Delete:
      return readOnly_ ? void() : deleteForward();
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Shift+Enter inserts a vertical tab, which layoutParagraph shows as a line break within the
      // paragraph; plain Enter inserts the document's paragraph break.
      return insertText(shift ? QString(QChar(0x000b)) : QStringLiteral("\r"));
    default:
      break;
  }
  const QString text = event->text();
  // Tab is not a printable character and so is let through by name; with Ctrl held no text is
  // inserted.
  if (!text.isEmpty() && !ctrl && (text[0].isPrint() || text[0] == u'\t')) {
    insertText(text);
    return;
  }
  QAbstractScrollArea::keyPressEvent(event);
}

void RichEditView::mousePressEvent(QMouseEvent *event) {
  if (!document_) return;
  if (event->button() != Qt::LeftButton) return;
  preferredX_ = -1;
  document_->moveCaret(caretFromPos(event->position().toPoint()),
                       event->modifiers() & Qt::ShiftModifier);
}

void RichEditView::mouseMoveEvent(QMouseEvent *event) {
  if (!document_) return;
  if (!(event->buttons() & Qt::LeftButton)) return;
  // Keeps the anchor set by the press, so dragging selects.
  document_->moveCaret(caretFromPos(event->position().toPoint()), true);
  scrollCaretIntoView();
}

void RichEditView::mouseDoubleClickEvent(QMouseEvent *event) {
  if (!document_) return;
  int start, end;
  document_->wordBounds(charFromPos(event->position().toPoint()), &start, &end);
  // A double click between two non-word characters gives an empty selection, which just places the
  // caret.
  document_->setSelection(start, end);
}

void RichEditView::inputMethodEvent(QInputMethodEvent *event) {
  if (!document_) return;
  // Text still being composed is not shown; an event that carries no committed text changes
  // nothing, as insertText ignores an empty string.
  insertText(event->commitString());
  event->accept();
}

QVariant RichEditView::inputMethodQuery(Qt::InputMethodQuery query) const {
  if (document_ && query == Qt::ImCursorRectangle) {
    return QRect(posFromChar(document_->caret()), QSize(1, fontMetrics().height()));
  }
  if (query == Qt::ImEnabled) return !readOnly_;
  return QAbstractScrollArea::inputMethodQuery(query);
}

void RichEditView::focusInEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusInEvent(event);
  // The caret, and with hideSelection_ the selection too, is drawn according to the focus, so a
  // change of focus needs a repaint.
  viewport()->update();
}

void RichEditView::focusOutEvent(QFocusEvent *event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

#include "moc_RichEditView.cpp"
