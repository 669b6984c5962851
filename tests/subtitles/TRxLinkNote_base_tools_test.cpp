/*
 * Checks the text tools of the link engines: tidying line breaks, adding and removing blank lines,
 * moving the caret, shifting ranges. Sample text goes in as plain text or as RTF with fonts and
 * colours, a tool runs on it, and then text, formats, caret and tables are compared. The fixture
 * binds a dictation engine to the editor, and two tests attach an engine for the older links to
 * the same editor; each engine keeps its own tables over that one document.
 */
#include "subtitles/TRxLinkNote_base.h"

#include "LinkNoteTestSupport.h"
#include "subtitles/TRxLinkNoting.h"
#include "subtitles/TRxLrcLinkNoting.h"

#include <gtest/gtest.h>

namespace {

using Printed = QList<QPair<QChar, RichCharFormat>>;

// Every character but blanks and line breaks, with its format: tidying only
// moves blanks and line breaks, so this must come through unchanged.
Printed printedChars(const TTntCustomRichEdit_Rx &edit) {
  Printed printed;
  for (int i = 0; i < edit.length(); ++i) {
    const QChar c = edit.text()[i];
    // Colour, size and the hidden flag travel with the character, so a tag retyped in another
    // format fails the comparison even when its text is equal.
    if (c != u' ' && c != u'\r') printed.append({c, edit.charFormatAt(i)});
  }
  return printed;
}

// The RTF source replaces the selection of an emptied editor. Caret and modified flag are reset
// last, so that a later isModified speaks for the tool under test and not for the loading.
void LoadRtf(TTntCustomRichEdit_Rx &edit, const QString &rtf) {
  edit.clear();
  edit.ReplaceSel(rtf);
  edit.setSelection(0, 0);
  edit.setModified(false);
}

// A dictation as the program writes it: lime section marks, tags in their
// own face, size and colour, text in the editor font; one tag shares a line,
// blank-only and empty lines in between.
const char *const kDictationRtf =
    R"({\rtf1\ansi\deff0{\fonttbl{\f0 Arial;}{\f1 Courier New;}})"
    R"({\colortbl ;\red255\green0\blue0;\red0\green255\blue0;})"
    R"(\f0\fs24   \par   \par )"
    R"({\cf2 [>d] }   \par )"
    R"({\f1\fs28\cf1 [0:01.00]} one   {\f1\fs28\cf1 [0:02.50]} two[br][br]\par )"
    R"(  \par \par )"
    R"({\f1\fs28\cf1 [0:04.00]} four  \par \par )"
    R"({\cf2 [/d] }   \par   \par   })";

class TextTools : public testing::Test {
 protected:
  void tidy(TRxLinkNote_base &engine, bool paragraphs) {
    // The layout has to be set first, because it decides which breaks TidyLineBreaks puts in.
    engine.ParagraphLayout = paragraphs;
    engine.TidyLineBreaks();
  }
  QString section() {
    dictation.PlainTextDirty = true;
    dictation.BuildIndex();
    // Engine positions fit this string because a break is one character in both, \r in the editor
    // and \n here.
    return EditorText(edit).mid(dictation.SectionFirst,
                                dictation.SectionEnd - dictation.SectionFirst);
  }

  ScopedLinkNoteOptions options;
  TTntRichEdit_Rx edit;
  TRxLrcLinkNoting dictation{nullptr, &edit};
};

TEST_F(TextTools, TidyingADictationKeepsEveryFormat) {
  struct Row {
    const char *name;
    bool paragraphs;
    QString section;
  };
  // Line layout moves the tag in mid line to a line of its own and drops the blank-only and empty
  // lines. Paragraph layout leaves the first two tags on one line; behind [br][br] comes an empty
  // line, and two blanks open the next paragraph.
  const Row rows[] = {
      {"line layout", false, "[0:01.00] one   \n[0:02.50] two[br][br]\n[0:04.00] four  \n"},
      {"paragraph layout", true, "[0:01.00] one   [0:02.50] two[br][br]\n\n  [0:04.00] four  \n"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // In RTF the one blank after a control word belongs to that word, so the three blanks after
    // \fs24 leave two in the text, and "[>d] " followed by three gives the four expected below.
    LoadRtf(edit, kDictationRtf);
    const Printed before = printedChars(edit);
    tidy(dictation, row.paragraphs);
    EXPECT_EQ(section(), row.section);
    EXPECT_TRUE(EditorText(edit).startsWith("  \n  \n[>d]    \n"));
    EXPECT_TRUE(EditorText(edit).endsWith("\n[/d]    \n  \n  "));
    EXPECT_TRUE(printedChars(edit) == before);
    EXPECT_TRUE(edit.isModified());
    // Still a dictation: three rows, and the last one stops at the section end.
    EXPECT_EQ(dictation.Times, (QList<qint32>{1000, 2500, 4000}));
    EXPECT_EQ(dictation.GetRowText(2), " four  \r");
    // Done twice, nothing more changes.
    const QString once = edit.text();
    tidy(dictation, row.paragraphs);
    EXPECT_EQ(edit.text(), once);
  }
}

TEST_F(TextTools, TidyingKeepsTheCaretOnItsText) {
  LoadRtf(edit, kDictationRtf);
  const int tag = int(edit.text().indexOf("[0:04.00]"));
  edit.setSelection(tag, tag + 9);
  // The tag moves from 57 to 54: one break is added before the second tag, while two blanks and
  // two breaks vanish before the third. The selection must move with the text instead of keeping
  // its numbers.
  tidy(dictation, false);
  EXPECT_EQ(edit.selectedText(), "[0:04.00]");
}

TEST_F(TextTools, TidyingOldLinksKeepsTheirHiddenRanges) {
  LoadRtf(edit, "{\\rtf1 intro " + TRxLinkNoting::BuildLinkTextHidden(1000, 2000) + " one " +
                    TRxLinkNoting::BuildLinkTextHidden(3000, 4000) + " three}");
  TRxLinkNoting note(nullptr, &edit);
  const Printed before = printedChars(edit);
  tidy(note, false);
  // The first link gets a break as well, since "intro " stands before it on the line. The blanks
  // stay at the ends of the lines they were on.
  EXPECT_EQ(EditorText(edit), "intro \n" + TRxLinkNoting::BuildLinkText(1000, 2000) + " one \n" +
                                  TRxLinkNoting::BuildLinkText(3000, 4000) + " three");
  // The compared formats include the hidden flag, so this also proves that no hidden range became
  // visible.
  EXPECT_TRUE(printedChars(edit) == before);
  EXPECT_EQ(note.Times, (QList<qint32>{1000, 3000}));
  EXPECT_EQ(note.EndTimes, (QList<qint32>{2000, 4000}));
}

TEST_F(TextTools, BlankLinesBetweenLinks) {
  struct Row {
    const char *name;
    bool remove;
    QString text, result;
  };
  // An added blank line holds one blank and goes before a line, not before a tag: [0:03.00] shares
  // its line and gets none, and [0:04.00] already follows an empty line. In the second row
  // [0:01.00] is last in the text but first in time, so [0:09.00] gets the blank line instead.
  const Row rows[] = {
      {"one blank line before each link line but the first", false,
       "[0:01.00] a\n[0:02.00] b [0:03.00] c\n\n[0:04.00] d",
       "[0:01.00] a\n \n[0:02.00] b [0:03.00] c\n\n[0:04.00] d"},
      {"the first link in time order gets none", false, "x\n[0:09.00] a\n[0:01.00] b",
       "x\n \n[0:09.00] a\n[0:01.00] b"},
      {"blank and empty lines go, trailing ones too", true, "a\n \n\n b\n  \n", "a\n b"},
      {"a text of blank lines becomes empty", true, " \n\n ", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SetEditorText(edit, row.text);
    dictation.SetBlankLinesBetweenLinks(row.remove);
    EXPECT_EQ(EditorText(edit), row.result);
    EXPECT_TRUE(edit.isModified());
  }
}

TEST_F(TextTools, BlankLinesStayInsideTheDictation) {
  LoadRtf(edit, kDictationRtf);
  const Printed before = printedChars(edit);
  dictation.SetBlankLinesBetweenLinks(true);
  // The blank lines outside the two marks stay, and so do the blanks at the line ends inside them.
  EXPECT_EQ(EditorText(edit),
            "  \n  \n[>d]    \n[0:01.00] one   [0:02.50] two[br][br]\n"
            "[0:04.00] four  \n[/d]    \n  \n  ");
  EXPECT_TRUE(printedChars(edit) == before);
  // Putting them back reformats the tags in the engine's tag font.
  dictation.SetBlankLinesBetweenLinks(false);
  // Within a section the line of the first tag gets a blank line too, between it and the start
  // mark.
  EXPECT_EQ(EditorText(edit),
            "  \n  \n[>d]    \n \n[0:01.00] one   [0:02.50] two[br][br]\n \n"
            "[0:04.00] four  \n[/d]    \n  \n  ");
  EXPECT_EQ(dictation.Times, (QList<qint32>{1000, 2500, 4000}));
  TFontSpec tagFont;
  edit.setSelection(dictation.TagRanges[2].first, dictation.TagRanges[2].second + 1);
  edit.SelAttributes().AssignTo(tagFont);
  EXPECT_EQ(tagFont.name, dictation.GetTagFont().name);
  EXPECT_EQ(tagFont.size, dictation.GetTagFont().size);
  // RTF counts \fs28 in half-points, so the tags were loaded at 14 points; another size shows that
  // they were formatted anew.
  EXPECT_NE(tagFont.size, 14);
}

TEST_F(TextTools, CaretTools) {
  struct Row {
    const char *name;
    QString text;
    int caret;
    void (TRxLinkNote_base::*tool)();
    QString result;
    int caretAfter;
  };
  // EnsureLineBreakAfterCaret puts a blank and a break at the caret, which stays in front of them.
  // In the last row no further blank line exists, so one is appended: " \nab\n" takes 5
  // characters, and the caret goes behind the new blank, to 6.
  const Row rows[] = {
      {"two blanks before the caret", "ab", 2, &TRxLinkNote_base::EnsureSpacesBeforeCaret, "ab  ",
       4},
      {"one more behind a blank", "ab ", 3, &TRxLinkNote_base::EnsureSpacesBeforeCaret, "ab  ", 4},
      {"none at a line start", "ab\ncd", 3, &TRxLinkNote_base::EnsureSpacesBeforeCaret, "ab\ncd",
       3},
      {"none behind two blanks", "ab  ", 4, &TRxLinkNote_base::EnsureSpacesBeforeCaret, "ab  ", 4},
      {"line break after the caret", "ab\ncd", 1, &TRxLinkNote_base::EnsureLineBreakAfterCaret,
       "a \nb\ncd", 1},
      {"no break when the next line is blank", "ab\n \ncd", 1,
       &TRxLinkNote_base::EnsureLineBreakAfterCaret, "ab\n \ncd", 1},
      {"to the end of the next blank line", "ab\ncd\n  \nef", 0,
       &TRxLinkNote_base::MoveCaretToNextBlankLine, "ab\ncd\n  \nef", 8},
      {"the caret's own blank line does not count", " \nab", 0,
       &TRxLinkNote_base::MoveCaretToNextBlankLine, " \nab\n \n ", 6},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    SetEditorText(edit, row.text);
    edit.setSelection(row.caret, row.caret);
    (dictation.*row.tool)();
    EXPECT_EQ(EditorText(edit), row.result);
    EXPECT_EQ(edit.selStart(), row.caretAfter);
    EXPECT_EQ(edit.selEnd(), row.caretAfter);
  }
}

TEST_F(TextTools, StartOfLineBeforePrev) {
  SetEditorText(edit, "a\nbb\nccc\ndd\ne");
  const int lineStarts[] = {0, 2, 5, 9, 12};
  const int expected[] = {0, 0, 0, 0, 2};
  for (int line = 0; line < 5; ++line) {
    SCOPED_TRACE(line);
    edit.setSelection(lineStarts[line] + 1, lineStarts[line] + 1);
    EXPECT_EQ(dictation.StartOfLineBeforePrev(), expected[line]);
  }
}

TEST_F(TextTools, InsertBusyWhileATagGoesIn) {
  SetEditorText(edit, "\n[>d]    \n[0:01.00] a\n[/d]    \n");
  QList<bool> seen;
  // The handler runs in the middle of the insertion, when the editor reports changed paragraphs,
  // and records the flag at that moment.
  QObject::connect(&edit, &RichDocument::paragraphsChanged,
                   [&] { seen.append(dictation.InsertBusy.IsBusy()); });
  dictation.InsertTagAtTime(2000);
  // Had no signal arrived, the next check would pass on an empty list.
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_FALSE(seen.contains(false));
  EXPECT_FALSE(dictation.InsertBusy.IsBusy());
}

TEST_F(TextTools, ShiftedRangesMatchANewPass) {
  TRxLinkNoting note(nullptr, &edit);
  SetEditorText(edit, TRxLinkNoting::BuildLinkText(1000, 2000) + " a c\n" +
                          TRxLinkNoting::BuildLinkText(3000, 4000) + " b");
  note.BuildIndex();
  const int at = int(edit.text().indexOf(" c"));
  edit.setSelection(at, at);
  edit.replaceSelection(" +++");
  // The edit bypassed the engine, so it is told position and length. Four characters went in at
  // 42, between the links: the first keeps 0 to 39, the second must start at 49 instead of 45.
  note.ShiftLinkRanges(at, 4);
  const QList<PosRange> tags = note.TagRanges, hidden = note.HiddenRanges;
  note.PlainTextDirty = true;
  note.BuildIndex();
  EXPECT_EQ(tags, note.TagRanges);
  EXPECT_EQ(hidden, note.HiddenRanges);
}

TEST_F(TextTools, ReadyIsTheOwnersAndSurvivesAReset) {
  EXPECT_FALSE(dictation.Ready);
  dictation.Ready = true;
  dictation.BlocksEnabled = dictation.AutoPausesEnabled = true;
  // The reset turns the option flags off but leaves Ready as the owner set it.
  dictation.iniparam();
  EXPECT_TRUE(dictation.Ready);
  EXPECT_FALSE(dictation.BlocksEnabled);
  EXPECT_FALSE(dictation.AutoPausesEnabled);
}

}  // namespace
