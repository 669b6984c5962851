// The time-link engine's text tools: tidying line breaks, blank lines between
// links and the caret tools the note window uses while inserting.
#include "subtitles/TRxLinkNote_base.h"

#include "subtitles/LinkEditGuard.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <initializer_list>

namespace {

constexpr QChar kToolsCR = u'\r';
constexpr QChar kToolsLF = u'\n';
const QString kBreakMarker = QStringLiteral("[br]");

// `removed` characters at `pos` give way to `inserted`.
struct TextEdit {
  int pos;
  int removed;
  QString inserted;
};

// Positions behind an edit, and at an insertion point, move with the text;
// positions inside a removed stretch go to its start.
int movedPos(int pos, const TextEdit &edit) {
  if (pos >= edit.pos + edit.removed) return pos + int(edit.inserted.size()) - edit.removed;
  return qMin(pos, edit.pos);
}

// Text edits keep the formats of everything around them: inserted text takes
// the look of the character in front, never hidden, so a new line break shows.
RichFragment fragmentAt(const TTntCustomRichEdit_Rx &editor, int pos, const QString &text) {
  RichFragment fragment;
  RichCharFormat format = editor.charFormatAt(pos > 0 ? pos - 1 : pos);
  format.hidden = false;
  fragment.append(text, format);
  fragment.paras.fill(editor.paraFormat(editor.paragraphFromPos(pos)), text.count(kToolsCR) + 1);
  return fragment;
}

// Applies ascending, non-overlapping edits from the last to the first, so that
// each one's position still holds; the tracked positions follow the text.
void applyEdits(TTntCustomRichEdit_Rx *editor, const QList<TextEdit> &edits,
                std::initializer_list<int *> tracked) {
  for (auto it = edits.crbegin(); it != edits.crend(); ++it) {
    editor->replace(it->pos, it->pos + it->removed, fragmentAt(*editor, it->pos, it->inserted));
    for (int *pos : tracked) *pos = movedPos(*pos, *it);
  }
}

bool isBlanks(const QString &text, int first, int end) {
  if (end <= first) return false;
  for (int i = first; i < end; ++i) {
    if (text[i] != u' ') return false;
  }
  return true;
}

int lineEndAt(const QString &text, int pos, int end) {
  const qsizetype hit = text.indexOf(kToolsCR, pos);
  return hit < 0 || hit > end ? end : int(hit);
}

bool isMarkLineAt(const QString &text, int lineStart) {
  const QStringView head = QStringView(text).mid(lineStart, 2);
  return head == QLatin1String("[>") || head == QLatin1String("[/");
}

// The section and answer marks are only found on lines of their own, so the
// line breaks around them stay when lines are joined.
bool framesMarkLine(const QString &text, int breakPos) {
  // lastIndexOf counts a negative start from the end.
  const int lineStart = breakPos > 0 ? int(text.lastIndexOf(kToolsCR, breakPos - 1)) + 1 : 0;
  return isMarkLineAt(text, breakPos + 1) || isMarkLineAt(text, lineStart);
}

QList<TextEdit> joinLines(const QString &text, int first, int end) {
  QList<TextEdit> edits;
  for (int i = first; i < end; ++i) {
    if (text[i] == kToolsCR && !framesMarkLine(text, i)) edits.append({i, 1, {}});
  }
  return edits;
}

// Behind each run of k "[br]" markers, k line breaks.
QList<TextEdit> breaksBehindMarkers(const QString &text, int first, int end) {
  QList<TextEdit> edits;
  for (int i = int(text.indexOf(kBreakMarker, first)); i >= 0 && i + 4 <= end;
       i = int(text.indexOf(kBreakMarker, i))) {
    int count = 0;
    while (i + 4 <= end && QStringView(text).mid(i, 4) == kBreakMarker) i += 4, ++count;
    edits.append({i, 0, QString(count, kToolsCR)});
  }
  return edits;
}

QList<TextEdit> breaksBeforeTags(const QString &text, const QList<PosRange> &tags, int first,
                                 int end) {
  QList<TextEdit> edits;
  for (const PosRange &tag : tags) {
    const int p = tag.first;
    if (p > 0 && p >= first && p < end && text[p - 1] != kToolsCR && text[p - 1] != kToolsLF)
      edits.append({p, 0, QString(kToolsCR)});
  }
  return edits;
}

// A line of blanks goes with the line break in front of it; at the start of
// the range only its blanks go, and the empty line is then a doubled break.
QList<TextEdit> removeBlankLines(const QString &text, int first, int end) {
  QList<TextEdit> edits;
  for (int lineStart = first; lineStart <= end;) {
    const int lineEnd = lineEndAt(text, lineStart, end);
    if (isBlanks(text, lineStart, lineEnd)) {
      const int from = lineStart > first ? lineStart - 1 : lineStart;
      edits.append({from, lineEnd - from, {}});
    }
    lineStart = lineEnd + 1;
  }
  return edits;
}

// The second break of every pair, so that no empty line remains.
QList<TextEdit> removeDoubledBreaks(const QString &text, int first, int end) {
  QList<TextEdit> edits;
  for (int i = qMax(first, 1); i < end; ++i) {
    if (text[i] == kToolsCR && text[i - 1] == kToolsCR) edits.append({i, 1, {}});
  }
  return edits;
}

// Every line that is empty after trimming goes with its line break. At an
// open end (the text's end) the trailing blank lines go with the break in
// front of them; a range that ends at a mark line keeps its last break.
QList<TextEdit> removeEmptyLines(const QString &text, int first, int end) {
  const bool openEnd = end == int(text.size());
  QList<TextEdit> edits;
  int lastKeptEnd = first;
  qsizetype keptEdits = 0;
  for (int lineStart = first; lineStart <= end;) {
    const int lineEnd = lineEndAt(text, lineStart, end);
    const bool terminated = lineEnd < end;
    if (!terminated && !openEnd) break;
    if (!QStringView(text).mid(lineStart, lineEnd - lineStart).trimmed().isEmpty()) {
      lastKeptEnd = lineEnd;
      keptEdits = edits.size();
    } else if (terminated) {
      edits.append({lineStart, lineEnd - lineStart + 1, {}});
    } else {
      edits.resize(keptEdits);
      if (end > lastKeptEnd) edits.append({lastKeptEnd, end - lastKeptEnd, {}});
    }
    lineStart = lineEnd + 1;
  }
  return edits;
}

}  // namespace

void TRxLinkNote_base::toolRange(int *first, int *end) {
  PlainTextDirty = true;
  BuildIndex();
  *first = DictationSection ? SectionFirst : 0;
  *end = DictationSection ? SectionEnd : int(PlainText.size());
}

void TRxLinkNote_base::TidyLineBreaks() {
  int first, end;
  toolRange(&first, &end);
  int selStart = m_editor->selStart(), selEnd = m_editor->selEnd();
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    auto step = [&](auto makeEdits) {
      applyEdits(m_editor, makeEdits(m_editor->text()), {&selStart, &selEnd, &end});
    };
    if (ParagraphLayout) {
      step([&](const QString &t) { return joinLines(t, first, end); });
      step([&](const QString &t) { return breaksBehindMarkers(t, first, end); });
    } else {
      step([&](const QString &t) { return breaksBeforeTags(t, TagRanges, first, end); });
      step([&](const QString &t) { return removeBlankLines(t, first, end); });
      step([&](const QString &t) { return removeDoubledBreaks(t, first, end); });
    }
    m_editor->setSelection(selStart, selEnd);
  }
  markChanged();
}

void TRxLinkNote_base::SetBlankLinesBetweenLinks(bool remove) {
  int first, end;
  toolRange(&first, &end);
  int selStart = m_editor->selStart(), selEnd = m_editor->selEnd();
  QList<TextEdit> edits;
  if (remove) {
    edits = removeEmptyLines(m_editor->text(), first, end);
  } else {
    // Text order from the end, so that two links on one line give one line.
    int lastLine = -1;
    for (int j = LinkCount - 1; j >= 0; --j) {
      if (TextToSorted[j] == 0) continue;
      const int p = TagRanges[j].first;
      const int line = m_editor->paragraphFromPos(p);
      if (line == lastLine || IsPrevLineBlank(p)) continue;
      lastLine = line;
      edits.prepend({m_editor->paragraphStart(line), 0, QStringLiteral(" \r")});
    }
  }
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    applyEdits(m_editor, edits, {&selStart, &selEnd});
    m_editor->setSelection(selStart, selEnd);
  }
  markChanged();
  if (!remove) ReformatLinks(true);
}

void TRxLinkNote_base::ShiftLinkRanges(int pos, int delta) {
  for (QList<PosRange> *ranges : {&TagRanges, &HiddenRanges}) {
    for (PosRange &range : *ranges) {
      if (range.first >= pos) range.first += delta;
      if (range.second >= pos) range.second += delta;
    }
  }
}

// --- caret tools ---

bool TRxLinkNote_base::IsPrevLineBlank(int pos) const {
  const int para = m_editor->paragraphFromPos(pos);
  if (para == 0) return true;
  return m_editor->textRange(m_editor->paragraphStart(para - 1), m_editor->paragraphStart(para) - 1)
      .trimmed()
      .isEmpty();
}

bool TRxLinkNote_base::IsNextLineBlank(int pos) const {
  const int para = m_editor->paragraphFromPos(pos) + 1;
  if (para >= m_editor->paragraphCount()) return true;
  const int start = m_editor->paragraphStart(para);
  return m_editor->textRange(start, start + m_editor->paragraphLength(para)).trimmed().isEmpty();
}

int TRxLinkNote_base::StartOfLineBeforePrev() const {
  const int line = m_editor->paragraphFromPos(m_editor->selStart()) - 3;
  return line <= 0 ? 0 : m_editor->paragraphStart(line);
}

void TRxLinkNote_base::EnsureSpacesBeforeCaret() {
  const int caret = m_editor->selStart();
  if (caret <= 1) return;
  const QString before = m_editor->textRange(caret - 2, caret);
  if (before[1] == kToolsCR || before[1] == kToolsLF || before == QLatin1String("  ")) return;
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    m_editor->setSelection(caret, caret);
    insertText(before[1] == u' ' ? QStringLiteral(" ") : QStringLiteral("  "), editorFont());
  }
  markChanged();
}

void TRxLinkNote_base::EnsureLineBreakAfterCaret() {
  const int caret = m_editor->selStart();
  if (IsNextLineBlank(caret)) return;
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    m_editor->setSelection(caret, caret);
    insertText(QStringLiteral(" \r"), editorFont());
    m_editor->setSelection(caret, caret);
  }
  markChanged();
}

void TRxLinkNote_base::MoveCaretToNextBlankLine() {
  const int count = m_editor->paragraphCount();
  for (int line = m_editor->paragraphFromPos(m_editor->selStart()) + 1; line < count; ++line) {
    const int start = m_editor->paragraphStart(line);
    const int end = start + m_editor->paragraphLength(line);
    if (m_editor->textRange(start, end).trimmed().isEmpty()) {
      m_editor->setSelection(end, end);
      return;
    }
  }
  const int length = m_editor->length();
  {
    LinkEditGuard guard(m_editor, Formatting, ProgrammaticChange);
    m_editor->setSelection(length, length);
    insertText(QStringLiteral("\r \r "), editorFont());
    m_editor->setSelection(length + 2, length + 2);
  }
  markChanged();
}
