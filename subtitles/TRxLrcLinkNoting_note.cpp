/*
 * Sets the tag engine up for free notes, where a link is written as the tag of its start time
 * followed by the given texts.
 */
#include "subtitles/TRxLrcLinkNoting_note.h"

#include "subtitles/TTntRichEdit_Rx.h"

TRxLrcLinkNoting_note::TRxLrcLinkNoting_note(QObject *owner, TTntCustomRichEdit_Rx *editor)
    : TRxLrcLinkNoting(owner, editor) {
  // The base constructor has set this to true, so it must be cleared afterwards; BuildIndex then
  // looks for an answer block.
  DictationSection = false;
}

bool TRxLrcLinkNoting_note::FindLinkTime(qint32 ms, int *sortedIndex) {
  return TRxLrcLinkNoting::FindLinkTime(RoundToTagPrecision(ms), sortedIndex);
}

void TRxLrcLinkNoting_note::InsertLink(qint32 startMs, qint32, const QString &textA,
                                       const QString &textB) {
  const BusyGuard busy(InsertBusy);
  m_editor->setSelection(m_editor->selStart(), m_editor->selEnd());
  insertText(FormatTimeTag(startMs, true), GetTagFont());
  insertText(textA, editorFont());
  if (!textB.isEmpty()) m_editor->replaceSelection(textB);
  // The tables no longer match the text, so the next indexed access has to rebuild them.
  IndexDirty = PlainTextDirty = true;
}
