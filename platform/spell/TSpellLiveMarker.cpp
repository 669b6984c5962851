/*
 * Keeps one list of misspelt words per paragraph and sends them all to the view after each change.
 * The constructor checks the whole document; afterwards paragraphsChanged() replaces just the
 * lists of the reported paragraphs. m_marks must stay in step with the document's paragraphs,
 * since an index in one is used in the other.
 */
#include "platform/spell/TSpellLiveMarker.h"

#include "platform/richedit/RichEditView.h"
#include "platform/spell/TchiAddictSpell.h"

TSpellLiveMarker::TSpellLiveMarker(TchiAddictSpell &checker, RichEditView &view)
    : m_checker(checker), m_view(&view), m_document(view.document()) {
  for (int para = 0; para < m_document->paragraphCount(); ++para)
    m_marks.append(checkParagraph(para));
  connect(m_document, &RichDocument::paragraphsChanged, this, &TSpellLiveMarker::paragraphsChanged);
  show();
}

TSpellLiveMarker::~TSpellLiveMarker() {
  if (m_view) m_view->setSpellMarks({});
}

// The paragraph with its break: its last word is complete.
QList<QPair<int, int>> TSpellLiveMarker::checkParagraph(int para) const {
  const int start = m_document->paragraphStart(para);
  return m_checker.Misspelt(
      m_document->textRange(start, start + m_document->paragraphLength(para)) + u'\r');
}

void TSpellLiveMarker::paragraphsChanged(int first, int removed, int added) {
  // Clamped in this order because the room for removed depends on first: with 5 lists, a first of
  // 4 and a removed of 3 take out 1.
  first = qBound(0, first, int(m_marks.size()));
  removed = qBound(0, removed, int(m_marks.size()) - first);
  m_marks.remove(first, removed);
  for (int i = 0; i < added; ++i) m_marks.insert(first + i, checkParagraph(first + i));
  show();
}

QList<std::pair<int, int>> TSpellLiveMarker::Marks() const {
  QList<std::pair<int, int>> out;
  for (int para = 0; para < m_marks.size(); ++para) {
    // Looked up afresh, so the stored offsets stay right when earlier paragraphs grow or shrink.
    const int start = m_document->paragraphStart(para);
    for (const QPair<int, int> &mark : m_marks[para]) out.append({start + mark.first, mark.second});
  }
  return out;
}

void TSpellLiveMarker::show() {
  if (m_view) m_view->setSpellMarks(Marks());
}
