/*
 * Tests the rich edit control through its methods and the free functions that work on it, without
 * a window. Two ways of counting run through the tests: raw positions count a line break as one
 * CR, while text positions count CR and LF separately. The tests insert plain or rich text, then
 * read back ranges, character formats, search hits and selections. Selection and default
 * attributes are written through one object and checked against the stored format of single
 * characters.
 */
#include "subtitles/TTntRichEdit_Rx.h"

#include "foundation/SharedUtils.h"
#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

namespace {

// Replaces the whole content and puts the caret back at the start, since inserting leaves it
// behind the new text.
void setText(TTntRichEdit_Rx &edit, const QString &text) {
  edit.clear();
  edit.ReplaceSel(text);
  edit.setSelection(0, 0);
}

TEST(TTntRichEdit_Rx, TextRangesReadTheSameCharactersEitherWay) {
  TTntRichEdit_Rx edit;
  setText(edit, "ab\r\ncd\r\n\r\nef");
  // An end of -1 means the end of the text.
  EXPECT_EQ(RichEditGetTextRange(&edit, 0, -1), "ab\rcd\r\ref");
  struct Row {
    const char *name;
    int textStart, textEnd;  // CR LF counted twice
    // A raw position is the text position minus the number of line breaks before it: text position
    // 12 lies after three breaks and becomes 9.
    int rawStart, rawEnd;
    QString text;
  };
  const Row rows[] = {
      {"within a line", 0, 2, 0, 2, "ab"},
      {"across one break", 1, 5, 1, 4, "b\r\nc"},
      {"across an empty line", 4, 12, 3, 9, "cd\r\n\r\nef"},
      {"a lone break", 2, 4, 2, 3, "\r\n"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RichEditGetTextRangeW(&edit, row.textStart, row.textEnd), row.text);
    QString raw = RichEditGetTextRange(&edit, row.rawStart, row.rawEnd);
    // Expanding each CR must give the same string as the range read by text positions.
    EXPECT_EQ(raw.replace(u'\r', QLatin1String("\r\n")), row.text);
  }
}

TEST(TTntRichEdit_Rx, RichTextGoesInOnlyWithTheHeaderFirst) {
  struct Row {
    const char *name;
    QString text;
    QString result;
    bool bold;
  };
  // The header is recognised in either case, but just at the very start: one leading space turns
  // the whole fragment, braces included, into literal text. In plain text a lone LF is stored as
  // CR.
  const Row rows[] = {
      {"rtf header", "{\\rtf1 \\b x\\b0}", "x", true},
      {"upper case header", "{\\RTF1 \\b x\\b0}", "x", true},
      {"urtf header", "{URTF1 \\b x\\b0}", "x", true},
      {"header later", " {\\rtf1 \\b x}", " {\\rtf1 \\b x}", false},
      {"plain text", "x\ny", "x\ry", false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TTntRichEdit_Rx edit;
    edit.ReplaceSel(row.text);
    EXPECT_EQ(edit.text(), row.result);
    EXPECT_EQ(bool(edit.charFormatAt(0).style & kStyleBold), row.bold);
  }
}

// A time link goes in as rich text after the tag font was set: the tag is
// visible and blue in the tag font, its range hidden, the closing bracket shown.
TEST(TTntRichEdit_Rx, TimeLinkFragmentKeepsTheTagFont) {
  TTntRichEdit_Rx edit;
  setText(edit, "before  after");
  edit.setSelection(7, 7);
  // Set at an empty selection, the font applies to what is inserted next. The fragment names no
  // font, so it takes this one.
  edit.SelAttributes().SetName("Courier New");
  edit.SelAttributes().SetSize(9);
  edit.ReplaceSel(
      "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }"
      "\\cf1 [01:02\\v ][<01:02.50>\\v0 ]\\cf0 }}");
  EXPECT_EQ(edit.text(), "before [01:02][<01:02.50>] after");
  // Shown: "[01:02" and the last "]"; hidden: "][<01:02.50>".
  for (int i = 7; i < 26; ++i) {
    SCOPED_TRACE(i);
    const RichCharFormat f = edit.charFormatAt(i);
    EXPECT_EQ(f.face, "Courier New");
    // Sizes are stored in twips, 20 to a point: 9 points are 180.
    EXPECT_EQ(f.sizeTwips, 180);
    EXPECT_FALSE(f.autoColor);
    EXPECT_EQ(f.color, 0x0000ffu);
    EXPECT_EQ(f.hidden, i >= 13 && i < 25);
  }
  // Directly behind the insertion: 7 + 19.
  EXPECT_EQ(edit.caret(), 26);
}

TEST(TTntRichEdit_Rx, InsertCodePageDecidesHowRichTextIsConverted) {
  // Fixes the process-wide code page so that the first result does not depend on the machine
  // running the test.
  CodePages::setSystemAnsiCodePage(1252);
  const QString rtf = QString::fromUtf16(u"{\\rtf1\\ansi\\ansicpg936 \u4f60}");
  TTntRichEdit_Rx edit;
  edit.ReplaceSel(rtf);
  // Code page 1252 has no such character, and the code page named in the RTF header does not help,
  // so a question mark goes in.
  EXPECT_EQ(edit.text(), "?");
  // Removes the question mark, which would otherwise stay beside the second insertion.
  edit.clear();
  edit.UseInsertCodePage = true;
  edit.InsertCodePage = 936;
  edit.ReplaceSel(rtf);
  EXPECT_EQ(edit.text(), QString::fromUtf16(u"\u4f60"));
  // Sets the shared value back to 0 so that later tests do not run with 1252.
  CodePages::setSystemAnsiCodePage(0);
}

TEST(TRxTextAttributesW, ColoursSizesStylesAndPitch) {
  TTntRichEdit_Rx edit;
  setText(edit, "word");
  edit.setSelection(0, 4);
  TRxTextAttributesW &sel = edit.SelAttributes();
  // The colour written and the colour read back differ in one case: the default colour is stored
  // as automatic and reads back as window text.
  struct Row {
    const char *name;
    TColor set;
    TColor read;
  };
  for (const Row &row :
       {Row{"default is automatic", clDefault, clWindowText},
        Row{"window text is automatic", clWindowText, clWindowText},
        Row{"plain colour", 0x0000fe, 0x0000fe}, Row{"blue", 0xff0000, 0xff0000}}) {
    SCOPED_TRACE(row.name);
    sel.SetColor(row.set);
    EXPECT_EQ(sel.GetColor(), row.read);
  }
  sel.SetColor(0x0000fe);  // 0xBBGGRR: red 254
  // The stored format has the bytes in the order 0xRRGGBB, so red moves from the low to the high
  // byte.
  EXPECT_EQ(edit.charFormatAt(0).color, 0xfe0000u);
  sel.SetBackColor(clWindow);
  EXPECT_TRUE(edit.charFormatAt(0).autoBackColor);
  sel.SetBackColor(0x00ff00);
  EXPECT_EQ(edit.charFormatAt(0).backColor, 0x00ff00u);
  sel.SetSize(14);
  EXPECT_EQ(sel.GetSize(), 14);
  EXPECT_EQ(edit.charFormatAt(3).sizeTwips, 280);
  // The style is a set of bits: 1 and 8 read back together as 9.
  sel.SetStyle(1 | 8);
  EXPECT_EQ(sel.GetStyle(), 9);
  sel.SetPitch(fpFixed);
  EXPECT_EQ(edit.charFormatAt(0).pitch, 1) << "fixed is 1 in the rich edit's numbering";
  EXPECT_EQ(sel.GetPitch(), fpFixed);
  sel.SetHidden(true);
  EXPECT_TRUE(edit.charFormatAt(2).hidden);
}

TEST(TRxTextAttributesW, FontsGoInAndOutInOneWrite) {
  TTntRichEdit_Rx edit;
  setText(edit, "ab");
  TFontSpec font;
  font.name = "SimSun";
  font.size = 12;
  font.style = 2;
  font.color = 0x0000ff;
  font.charset = 134;
  font.pitch = fpVariable;
  edit.DefAttributes().AssignFont(font);
  // A fresh value, so the fields compared below must have come out of the control.
  TFontSpec back;
  edit.DefAttributes().AssignTo(back);
  EXPECT_EQ(back.name, font.name);
  EXPECT_EQ(back.size, font.size);
  EXPECT_EQ(back.style, font.style);
  EXPECT_EQ(back.color, font.color);
  EXPECT_EQ(back.charset, font.charset);
  EXPECT_EQ(back.pitch, font.pitch);
  // Copying a whole scope: the selection takes the default format.
  edit.setSelection(0, 2);
  edit.SelAttributes().Assign(edit.DefAttributes());
  // Compares the complete format, so a field left out of the copy would show.
  EXPECT_EQ(edit.charFormatAt(1), edit.defaultFormat());
}

TEST(TTntRichEdit_Rx, FindWorksInTextPositions) {
  TTntRichEdit_Rx edit;
  setText(edit, "one\r\nTwo two\r\ntwofold");
  struct Row {
    const char *name;
    // The options are bits: 1 whole word, 2 match case, 4 backward, 8 select the hit. The length
    // is counted from the start, and -1 searches to the end.
    int start, options, length, hit;
  };
  // "Two" stands at 5, "two" at 9 and "twofold" at 14. A length of 7 ends inside the first word,
  // so nothing is found, and a huge length is cut at the end of the text.
  const Row rows[] = {
      {"first, no case", 0, 0, -1, 5},
      {"match case", 0, 2, -1, 9},
      {"whole word skips twofold", 10, 1, -1, -1},
      {"inside a word", 10, 0, -1, 14},
      {"huge length", 0, 2, 0x3fffffff, 9},
      {"backward: the last in range", 0, 4, 13, 9},
      {"range too short", 0, 0, 7, -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RichEditFindTextW(&edit, "two", row.start, row.options, row.length), row.hit);
  }
  EXPECT_EQ(RichEditFindTextW(&edit, "twofold", 0, 8, -1), 14);
  EXPECT_EQ(RichEditGetSelTextW(&edit), "twofold");
  EXPECT_EQ(edit.GetSelStartW(), 14);
  EXPECT_EQ(RichEditGetSelLengthW(&edit), 7);
}

TEST(TTntRichEdit_Rx, SelectionAndLines) {
  TTntRichEdit_Rx edit;
  setText(edit, "ab\r\ncde\r\nf");
  // Text positions 4 to 7 are raw positions 3 to 6, because one line break lies before them.
  RichEditSelectAndScrollW(&edit, 4, 7, false);
  EXPECT_EQ(RichEditGetSelTextW(&edit), "cde");
  int start, length;
  edit.GetSelRange(&start, &length);
  EXPECT_EQ(start, 3);
  EXPECT_EQ(length, 3);
  // Takes a start and a length in raw positions and returns the end: 1 + 3.
  EXPECT_EQ(edit.SetSelRange(1, 3), 4);
  EXPECT_EQ(RichEditGetSelTextW(&edit), "b\rc");
  edit.SetSelStartW(9);
  edit.SetSelLengthW(1);
  EXPECT_EQ(RichEditGetSelTextW(&edit), "f");
  EXPECT_EQ(RichEditLineFromCharW(&edit, 9), 2);
  EXPECT_EQ(RichEditLineFromChar(&edit, 3), 1);
  // -1 asks for the line of the selection, which is on "f" at this point.
  EXPECT_EQ(RichEditLineFromChar(&edit, -1), 2);
  EXPECT_EQ(RichEditLineIndex(&edit, 1), 3);
  EXPECT_EQ(RichEditLineIndex(&edit, 3), -1);
  // The 4 is a character position inside "cde", not a line number.
  EXPECT_EQ(RichEditLineLength(&edit, 4), 3);
}

TEST(TTntRichEdit_Rx, WithoutAWindowGeometryIsZeroAndTheLimitFixed) {
  TTntRichEdit_Rx edit;
  setText(edit, "abc");
  EXPECT_EQ(RichEditPosFromChar(&edit, 2), QPoint());
  EXPECT_EQ(RichEditCharFromPos(&edit, QPoint(40, 5)), 0);
  edit.SetMaxLength(10);
  // The limit of 10 has no effect; the largest 32-bit signed value is reported.
  EXPECT_EQ(edit.MaxLength(), 2147483647);
}

}  // namespace
