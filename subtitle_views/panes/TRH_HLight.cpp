/*
 * Decides which link tags of a rich edit carry the highlight for a play time, and repaints only
 * when that set changes. Apply compares the new marks with the current ones and moves replaced
 * marks to the old list; after it answers false, Recolour paints the old marks back first and the
 * current ones last. Mark positions are copies from the engine's tables, so a text change must
 * reach them through ShiftMarks or MarkAllDone.
 */
#include "subtitle_views/panes/TRH_HLight.h"

#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TRxLinkNote_base.h"
#include "subtitles/TTntRichEdit_Rx.h"

#include <algorithm>

namespace {

// Puts back what a recolouring changed, whatever happens inside it: the
// selection, the frozen document, the scroll positions, redraw, the
// modified flag and the engine's suppress-change flag.
class RecolourScope {
 public:
  // Needs a live editor and engine; only the view may be null.
  RecolourScope(TTntCustomRichEdit_Rx *editor, TRxLinkNote_base *engine, IRxScrollView *view)
      : m_editor(editor), m_engine(engine), m_view(view) {
    m_modified = editor->isModified();
    engine->ProgrammaticChange = true;
    m_start = editor->selStart();
    m_end = editor->selEnd();
    m_caretFirst = editor->caret() < editor->anchor();
    if (m_view) {
      m_view->SaveScrollPos();
      m_view->SetRedraw(false);
    }
    editor->freeze();
  }
  ~RecolourScope() {
    // Passing the ends in reverse keeps the caret in front: for 5 to 9 with the caret at 5, the
    // call is (9, 5).
    if (m_caretFirst)
      m_editor->setSelection(m_end, m_start);
    else
      m_editor->setSelection(m_start, m_end);
    m_editor->unfreeze();
    if (m_view) {
      m_view->RestoreScrollPos();
      m_view->SetRedraw(true);
      m_view->Invalidate();
    }
    m_editor->setModified(m_modified);
    // Dropped last, so that changes signalled by the steps above still count as the program's own.
    // It is set to false, not to its earlier value, so scopes must not be nested.
    m_engine->ProgrammaticChange = false;
  }
  RecolourScope(const RecolourScope &) = delete;
  RecolourScope &operator=(const RecolourScope &) = delete;

 private:
  TTntCustomRichEdit_Rx *m_editor;
  TRxLinkNote_base *m_engine;
  IRxScrollView *m_view;
  bool m_modified = false;
  bool m_caretFirst = false;
  int m_start = 0;
  int m_end = 0;
};

bool sameMarks(const QList<THLMark> &a, const QList<THLMark> &b) {
  // Positions are left out, so shifted marks still compare equal. Ahead counts because the first
  // link has the same Time before and after it is reached, but another colour.
  return std::equal(
      a.cbegin(), a.cend(), b.cbegin(), b.cend(),
      [](const THLMark &x, const THLMark &y) { return x.Time == y.Time && x.Ahead == y.Ahead; });
}

}  // namespace

void TRH_HLight::Bind(TTntCustomRichEdit_Rx *editor, TRxLinkNote_base *engine) {
  m_editor = editor;
  m_engine = engine;
}

void TRH_HLight::MarkAllDone() {
  for (THLMark &mark : m_marks) mark.Stale = true;
  for (THLMark &mark : m_oldMarks) mark.Stale = true;
}

void TRH_HLight::ShiftMarks(int pos, int delta) {
  for (QList<THLMark> *marks : {&m_marks, &m_oldMarks}) {
    for (THLMark &mark : *marks) {
      // Start and end move independently: with pos 12 and delta 3, a tag at [10, 18) becomes [10,
      // 21).
      if (mark.TagStart >= pos) mark.TagStart += delta;
      if (mark.TagEnd >= pos) mark.TagEnd += delta;
    }
  }
}

void TRH_HLight::FreeDone() {
  // Runs from the back, so a removal does not shift the entries still to be checked.
  for (int i = int(m_oldMarks.size()) - 1; i >= 0; --i)
    if (m_oldMarks[i].Restored) m_oldMarks.removeAt(i);
}

// Calls add(sorted index, ahead) for each link of the time's group, the found
// link first and then backwards over the links that share its time.
template <typename Add>
void TRH_HLight::collect(qint32 ms, Add add) const {
  const int count = m_engine ? m_engine->GetLinkCount() : 0;
  if (count < 2) return;
  const int k = m_engine->IndexOfTime(ms);
  if (k >= count) return;
  if (k < 0) {
    add(0, true);
    return;
  }
  add(k, false);
  const QList<qint32> &times = m_engine->Times;
  // Walks only backwards from k: with times 1000, 2000, 2000, 3000 and k = 2, it adds 2 and 1 and
  // stops at 0.
  for (int i = k - 1; i >= 0 && times[i] == times[k]; --i) add(i, false);
}

QList<THLMark> TRH_HLight::CollectMarks(qint32 ms) const {
  QList<THLMark> marks;
  collect(ms, [&](int sorted, bool ahead) {
    // TagRanges is in text order, hence the step through SortedToText. Its second value is the
    // tag's last position, so {10, 17} becomes [10, 18).
    const PosRange tag = m_engine->TagRanges[m_engine->SortedToText[sorted]];
    marks.append({m_engine->Times[sorted], tag.first, tag.second + 1, false, false, ahead});
  });
  return marks;
}

QList<int> TRH_HLight::CollectLinkIndexes(qint32 ms) const {
  QList<int> indexes;
  collect(ms, [&](int sorted, bool) { indexes.append(m_engine->SortedToText[sorted]); });
  return indexes;
}

bool TRH_HLight::Apply(qint32 ms) {
  if (!m_engine || !m_engine->Ready || m_engine->GetLinkCount() < 2) return true;
  QList<THLMark> marks = CollectMarks(ms);
  if (sameMarks(marks, m_marks)) return true;
  // Appends, so marks of several Apply calls can wait here until the next Recolour.
  for (int i = int(m_marks.size()) - 1; i >= 0; --i) m_oldMarks.append(m_marks[i]);
  m_marks = std::move(marks);
  return false;
}

void TRH_HLight::Restore() {
  if (m_oldMarks.isEmpty()) return;
  QList<qint32> times;
  for (const THLMark &mark : std::as_const(m_oldMarks))
    if (!times.contains(mark.Time)) times.append(mark.Time);
  QList<int> indexes;
  // Looks the links up again by time, because stored positions may be stale.
  for (qint32 time : std::as_const(times)) indexes += CollectLinkIndexes(time);
  m_oldMarks.clear();
  if (!m_manager) return;
  std::sort(indexes.begin(), indexes.end());
  for (int j : std::as_const(indexes)) {
    const PosRange tag = m_engine->TagRanges[j];
    colourRange(tag.first, tag.second + 1, m_manager->TagColor());
  }
}

void TRH_HLight::colourRange(int start, int end, TColor color) {
  m_editor->setSelection(start, end);
  m_editor->SelAttributes().SetColor(color);
}

void TRH_HLight::Recolour(const THLColors &colors, IRxScrollView *view) {
  if (!m_editor || !m_engine) return;
  const RecolourScope scope(m_editor, m_engine, view);
  for (THLMark &mark : m_oldMarks) {
    // Stale marks stay in the list, and Restore below finds their tags anew.
    if (mark.Stale) continue;
    colourRange(mark.TagStart, mark.TagEnd, colors.Tag);
    mark.Restored = true;
  }
  FreeDone();
  Restore();
  for (const THLMark &mark : std::as_const(m_marks))
    colourRange(mark.TagStart, mark.TagEnd, mark.Ahead ? colors.Ahead : colors.Highlight);
}
