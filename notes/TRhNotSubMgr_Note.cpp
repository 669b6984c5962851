/*
 * Turns the dictation manager into the one for the note pane, with its own engine, insert guard
 * and rules for placing tags. For an automatic insertion placeLink finds the spot by start time
 * and adds the line breaks around the tag; afterInsert then rebuilds the index and scrolls the new
 * line into view.
 */
#include "notes/TRhNotSubMgr_Note.h"

#include "notes/INoteWindowHost.h"
#include "notes/NoteTexts.h"
#include "subtitles/TRxLrcLinkNoting_note.h"
#include "subtitles/TTntRichEdit_Rx.h"

namespace {
int g_noteInsertGuard = TRhNoteMgr::kInsertDone;
}

TRhNotSubMgr_Note::TRhNotSubMgr_Note(INoteWindowHost *host, QObject *owner)
    : TRhNotSubMgr(host, owner) {
  // The base constructor has just set this to true. Clearing it here, before Init runs, sends the
  // view to the note panel and picks the note menu.
  IsDictation = false;
}

void TRhNotSubMgr_Note::CreateEngine() {
  setEngine(new TRxLrcLinkNoting_note(nullptr, m_editor.get()), "rhnote_lrc_note");
}

int &TRhNotSubMgr_Note::insertGuard() { return g_noteInsertGuard; }

void TRhNotSubMgr_Note::trimInsertTexts(QString &first, QString &second) {
  first = TrimTrailingLineBreaks(first);
  second = TrimTrailingLineBreaks(second);
}

void TRhNotSubMgr_Note::placeLink(qint32 startMs, qint32 endMs, const QString &text,
                                  bool autoPosition) {
  if (!autoPosition) {
    insertAtCaret(startMs, endMs, text);
    insertRaw(QStringLiteral("\r"));
    return;
  }
  const QString gap = m_host ? m_host->TagIndent() : QString();
  const int count = m_engine->GetLinkCount();
  const int k = m_engine->IndexOfTime(startMs);
  // The empty case must be tested first: with count 0 a k of -1 would equal count - 1, and the
  // next branch would read a tag that does not exist. With three tags, k == 2 appends behind the
  // latest one, and a smaller k inserts in front of a later tag.
  if (count == 0) {
    m_editor->setSelection(0, 0);
    m_engine->InsertLink(startMs, endMs, gap, text);
    insertRaw(QStringLiteral("\r\r"));
    stepCaret(-1);
  } else if (k == count - 1) {
    const int behind = m_engine->TagRanges[m_engine->SortedToText[k]].second + 1;
    m_editor->setSelection(behind, behind);
    m_engine->MoveCaretToNextBlankLine();
    insertRaw(QStringLiteral("\r"));
    m_engine->InsertLink(startMs, endMs, gap, text);
    insertRaw(QStringLiteral("\r"));
    if (!m_engine->IsNextLineBlank(m_editor->selStart())) insertRaw(QStringLiteral("\r"));
  } else {
    const int at = linkStartAfter(k);
    m_editor->setSelection(at, at);
    if (!m_engine->IsPrevLineBlank(at)) insertRaw(QStringLiteral("\r"));
    m_engine->InsertLink(startMs, endMs, gap, text);
    insertRaw(QStringLiteral("\r\r"));
    stepCaret(-1);
  }
}

// The new line should not sit at the top edge: the caret visits the line
// three above it on the way back.
void TRhNotSubMgr_Note::afterInsert() {
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
  m_engine->Refresh();
  const int caret = m_editor->selStart();
  const int above = m_engine->StartOfLineBeforePrev();
  RichEditSelectAndScroll(m_editor.get(), above, above, true);
  RichEditSelectAndScroll(m_editor.get(), caret, caret, true);
}
