#pragma once

#include "platform/richedit/RichFragment.h"
#include "subtitle_views/undo/TUndo_srtH_base.h"

#include <memory>

class RichDocument;
class TLrcRtfHandle;

// One edit of a dictation (an LRC-RTF subtitle), whose rows are the time tags
// of its rich text: the step keeps the stretch of text the edit changed, with
// its formats, as it was before and after, so undo and redo give back the text
// exactly, line breaks and fonts included. The stretch is looked for where it
// was, counted from the start of the text and then from its end (the learner
// may have typed before or after it since); when the learner changed the
// stretch itself, undo and redo change nothing and say so with false.
class TUndo_lrcRtf : public TUndo_srtH_base {
 public:
  // Takes a copy of the dictation's text as it is before the edit.
  TUndo_lrcRtf(TLrcRtfHandle *handle, quint8 kind);
  ~TUndo_lrcRtf() override;

  bool Undo() override;
  bool Redo() override;
  void AfterEdit() override;
  void Close() override;

 protected:
  bool keepsRowCopies() const override { return false; }

 private:
  RichDocument *document() const;
  // Finds `from` where the edit left it and puts `to` in its place.
  bool replace(const RichFragment &from, const RichFragment &to);

  std::unique_ptr<RichDocument> m_before;  // the whole text, while events may come
  int m_head = -1;                         // unchanged characters before the stretch
  int m_tail = 0;                          // and after it
  RichFragment m_old, m_new;
};
