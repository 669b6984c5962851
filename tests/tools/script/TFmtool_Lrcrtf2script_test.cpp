/*
 * Opens the script window on a tagged document and checks that the text follows the layout button
 * at once, that the document itself stays unchanged and that copying takes the selection.
 */
#include "tools/script/TFmtool_Lrcrtf2script.h"

#include "subtitles/LinkNoteTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TEST(TFmtool_Lrcrtf2script, ShowsTheScriptInTheChosenLayout) {
  ScopedLinkNoteOptions options;
  TTntRichEdit_Rx document;
  SetEditorText(document, "[0:01.50] Good morning.\n[0:03.00] How are you?");
  const QString before = EditorText(document);
  TFmtool_Lrcrtf2script window;
  window.SwitchToOpenSubtitle(document);  // paragraphs by default
  EXPECT_EQ(EditorText(window.Result()).toStdString(), " Good morning. How are you?");
  window.rdoSentSep_Line->click();
  EXPECT_EQ(EditorText(window.Result()).toStdString(), "Good morning.\nHow are you?");
  EXPECT_EQ(EditorText(document), before);

  // The line layout is showing by now, so the first four characters are "Good" with no leading
  // blank.
  window.Result().setSelection(0, 4);
  window.CopyResult();
  EXPECT_EQ(QApplication::clipboard()->text(), "Good");
}

}  // namespace
