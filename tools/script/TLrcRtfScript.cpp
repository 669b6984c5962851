/*
 * Strips the tags on a private copy of the document: tidy the lines, index the tags afresh, delete
 * them, then copy what is left into the result.
 */
#include "tools/script/TLrcRtfScript.h"

#include "foundation/RichEditFiles.h"
#include "subtitles/TLrcRtfHandle.h"
#include "subtitles/TRxLrcLinkNoting.h"
#include "subtitles/TTntRichEdit_Rx.h"

void TLrcRtfScript::MakeScript(const TTntCustomRichEdit_Rx &document, bool paragraphs,
                               TTntCustomRichEdit_Rx &result) {
  // A handle of its own with a hidden editor: freed on return, whatever happens.
  TLrcRtfHandle copy;
  copy.FileName = QStringLiteral("tmp.lrc-rtf");
  copy.CreateOwnEditor();
  copy.AssignEditorContent(document);
  TRxLrcLinkNoting *engine = copy.GetLinkEngine();
  TTntCustomRichEdit_Rx *editor = copy.GetEditor();
  engine->BuildIndex();
  engine->ParagraphLayout = paragraphs;
  engine->TidyLineBreaks();
  // Tidying moves text, so the tag positions of the first index no longer hold and must be
  // rebuilt.
  engine->PlainTextDirty = engine->IndexDirty = true;
  engine->BuildIndex();
  const auto tags = engine->TagRanges;
  // Last tag first, so a deletion leaves the earlier positions valid. A range of 10 to 19 includes
  // 19, so the selection ends at 20, or 21 when a blank follows in line mode.
  for (qsizetype i = tags.size() - 1; i >= 0; --i) {
    int end = tags[i].second + 1;
    if (!paragraphs && end < editor->length() && editor->text().at(end) == u' ') ++end;
    editor->setSelection(tags[i].first, end);
    editor->replaceSelection(QString());
  }
  CopyRichEditContent(*editor, result);
}
