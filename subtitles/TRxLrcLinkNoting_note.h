#pragma once

#include "subtitles/TRxLrcLinkNoting.h"

// The engine of the note pane: tags anywhere in the text (no dictation
// section), one tag font, an answer block.
class TRxLrcLinkNoting_note : public TRxLrcLinkNoting {
 public:
  TRxLrcLinkNoting_note(QObject *owner, TTntCustomRichEdit_Rx *editor);

  TFontSpec GetTagFont() const override { return m_tagFont; }
  // Tags hold rounded times, so the time is rounded before it is looked up.
  bool FindLinkTime(qint32 ms, int *sortedIndex) override;
  // At the caret: the tag of `startMs` in the tag font, then `textA` in the
  // editor's font, then `textB`.
  void InsertLink(qint32 startMs, qint32 endMs, const QString &textA,
                  const QString &textB) override;
};
