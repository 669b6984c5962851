/*
 * Checks that making a script strips the time tags into a separate result and leaves the tagged
 * document unchanged.
 */
#include "tools/script/TLrcRtfScript.h"

#include "subtitles/LinkNoteTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(TLrcRtfScript, RemovesTagsLeavingTheDocumentAlone) {
  ScopedLinkNoteOptions options;
  const struct {
    const char *document;
    bool paragraphs;
    const char *script;
  } rows[] = {
      {"[0:01.50] Good morning.\n[0:03.00] How are you?", false, "Good morning.\nHow are you?"},
      {"[0:01.50]Good morning.\n\n[0:03.00] Fine.", false, "Good morning.\nFine."},
      {"No tags at all.\nSecond line.", false, "No tags at all.\nSecond line."},
      {"[0:01.50] Good morning.\n[0:03.00] How are you?[br]\n[0:05.00] Fine.", true,
       " Good morning. How are you?[br]\n Fine."},  // paragraphs keep the blank after a tag
      {"", false, ""},
  };
  for (const auto &row : rows) {
    TTntRichEdit_Rx document;
    SetEditorText(document, row.document);
    const QString before = EditorText(document);
    TTntRichEdit_Rx result;
    // In line layout each line stands alone, without the blank after its tag, and empty lines drop
    // out. In paragraph layout lines are joined until one ends in [br], which stays in the text
    // and is followed by the line break.
    TLrcRtfScript::MakeScript(document, row.paragraphs, result);
    EXPECT_EQ(EditorText(result).toStdString(), row.script) << row.document;
    EXPECT_EQ(EditorText(document), before);
  }
}

}  // namespace
