/*
 * Undoes and redoes one edit of a rich-text dictation by swapping a single stretch of text. The
 * constructor copies the whole text, AfterEdit compares that copy with the edited text and keeps
 * the differing stretch in both forms, and Close drops the copy. Undo and Redo pass the two forms
 * to replace in opposite order, so AfterEdit has to run before Close.
 */
#include "subtitle_views/undo/TUndo_lrcRtf.h"

#include "subtitles/LinkEditGuard.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

namespace {

// Formats count as well as characters, so a change of font alone still makes a stretch.
bool sameAt(const RichDocument &a, int i, const RichDocument &b, int j) {
  return a.text()[i] == b.text()[j] && a.charFormatAt(i) == b.charFormatAt(j);
}

}  // namespace

TUndo_lrcRtf::TUndo_lrcRtf(TLrcRtfHandle *handle, quint8 kind) : TUndo_srtH_base(handle, kind) {
  if (const RichDocument *now = document()) {
    m_before = std::make_unique<RichDocument>();
    m_before->setContent(now->content());
  }
}

TUndo_lrcRtf::~TUndo_lrcRtf() = default;

RichDocument *TUndo_lrcRtf::document() const {
  const auto *dictation = static_cast<const TLrcRtfHandle *>(Handle());
  return dictation ? dictation->GetEditor() : nullptr;
}

// The changed stretch is what lies between the longest unchanged start and
// end of the text; a run of events (a drag) keeps measuring from the text as
// it was before the first.
void TUndo_lrcRtf::AfterEdit() {
  const RichDocument *now = document();
  if (!m_before || !now) return;
  const int was = m_before->length(), is = now->length();
  // For "abcd" edited to "abXd" head ends at 2 and tail at 1, leaving "c" as the old stretch and
  // "X" as the new one.
  int head = 0;
  while (head < was && head < is && sameAt(*m_before, head, *now, head)) ++head;
  int tail = 0;
  // The tail may not run into the head: "aa" cut to "a" gives head 1 and tail 0, so the old
  // stretch is one "a".
  while (tail < was - head && tail < is - head &&
         sameAt(*m_before, was - 1 - tail, *now, is - 1 - tail))
    ++tail;
  m_head = head;
  m_tail = tail;
  m_old = m_before->fragment(head, was - tail);
  m_new = now->fragment(head, is - tail);
}

void TUndo_lrcRtf::Close() { m_before.reset(); }

bool TUndo_lrcRtf::replace(const RichFragment &from, const RichFragment &to) {
  auto *dictation = static_cast<TLrcRtfHandle *>(Handle());
  TTntCustomRichEdit_Rx *editor = dictation ? dictation->GetEditor() : nullptr;
  TRxLrcLinkNoting *engine = dictation ? dictation->GetLinkEngine() : nullptr;
  if (!editor || !engine) return false;
  const int length = int(from.text.size());
  const auto holdsFrom = [&](int at) {
    return at >= 0 && at + length <= editor->length() &&
           editor->textRange(at, at + length) == from.text;
  };
  int at = m_head;
  // With three characters typed in front of "abXd", "X" is no longer at 2 but is found at 7 - 1 -
  // 1 = 5.
  if (!holdsFrom(at)) at = editor->length() - m_tail - length;
  if (!holdsFrom(at)) return false;
  {
    const LinkEditGuard guard(editor, engine->Formatting, engine->ProgrammaticChange);
    editor->replace(at, at + length, to);
  }
  engine->PlainTextDirty = engine->IndexDirty = true;
  engine->BuildIndex();
  return true;
}

bool TUndo_lrcRtf::Undo() {
  // m_head stays -1 until AfterEdit has measured a stretch; such a step counts as done.
  if (m_head < 0) return true;  // the edit changed nothing
  const bool clean = backToSaved();
  if (!replace(m_new, m_old)) return false;
  notifyChanged(clean);
  return true;
}

bool TUndo_lrcRtf::Redo() {
  if (m_head < 0) return true;
  if (!replace(m_old, m_new)) return false;
  notifyChanged(false);
  return true;
}
