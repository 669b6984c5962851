/*
 * Turns a note with old links into one with time tags, working in an editor that belongs to the
 * converter. ConvertNoteVer150To200 shows the needed order: load and index, replace the links,
 * save. The link engine supplies the positions and times, and the editor makes the changes.
 */
#include "subtitles/TNote_Ver150_to_200.h"

#include "foundation/RichEditFiles.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

// The engine is built on the editor, so m_editor must stay declared before m_engine in the class.
TNote_Ver150_to_200::TNote_Ver150_to_200(QObject *owner)
    : QObject(owner),
      m_editor(new TTntRichEdit_Rx(this)),
      m_engine(new TRxLinkNoting(this, m_editor)) {}

TNote_Ver150_to_200::~TNote_Ver150_to_200() = default;

bool TNote_Ver150_to_200::ConvertNoteVer150To200(const QString &source, const QString &target,
                                                 QString *error) {
  TNote_Ver150_to_200 converter;
  if (!converter.LoadFile(source, error)) return false;
  converter.ConvertLinks();
  return converter.SaveToFile(target, error);
}

bool TNote_Ver150_to_200::OpenInHiddenEditor(const QString &fileName, QString *error) {
  if (!RichEditLoadFromFile(*m_editor, fileName, error)) return false;
  m_editor->setModified(false);
  m_engine->iniparam();
  m_engine->RefreshPlainText();
  m_engine->BuildIndex();
  return true;
}

void TNote_Ver150_to_200::ConvertLinks() {
  m_engine->EnsureIndexed();
  m_editor->freeze();
  // From the last link back, so the positions of the others stay valid.
  for (int j = m_engine->LinkCount - 1; j >= 0; --j) {
    // The range includes the closing "]" while a selection ends behind its last character, hence
    // the + 1. The old hidden range goes with the tag.
    const PosRange tag = m_engine->TagRanges[j];
    m_editor->setSelection(tag.first, tag.second + 1);
    // The tag takes the format of the old tag's visible "[".
    m_editor->ReplaceSelRaw(TRxLrcLinkNoting::FormatTimeTag(m_engine->TextTimes[j], true));
  }
  m_editor->unfreeze();
  m_editor->setModified(true);
  // The stored positions no longer fit the shortened text.
  m_engine->IndexDirty = m_engine->PlainTextDirty = true;
}

bool TNote_Ver150_to_200::SaveToFile(const QString &fileName, QString *error) {
  return RichEditSaveToFile(*m_editor, fileName, error);
}
