/*
 * Checks the text model behind the rich edit: paragraphs, positions, formats, search and freezing,
 * all without a view. Text is stored with a single CR per paragraph break, and raw positions count
 * that break as one character, while text positions count it as CR and LF. Edits go through
 * setSelection() and replaceSelection(), and the tests then compare the text, the paragraph table
 * and the signals with each other, since all three must describe the same edit.
 */
#include "platform/richedit/RichDocument.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// After clear() the selection is empty at the start, so the replacement becomes the whole text.
void setPlain(RichDocument &doc, const QString &text) {
  doc.clear();
  doc.replaceSelection(text);
}

TEST(RichDocument, PlainTextBecomesParagraphs) {
  RichDocument doc;
  // All three line endings, CR LF, LF and CR, turn into one CR each, so the paragraphs start three
  // apart.
  setPlain(doc, "ab\r\ncd\nef\rgh");
  EXPECT_EQ(doc.text(), "ab\rcd\ref\rgh");
  ASSERT_EQ(doc.paragraphCount(), 4);
  const int starts[] = {0, 3, 6, 9};
  for (int p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(doc.paragraphStart(p), starts[p]);
    EXPECT_EQ(doc.paragraphLength(p), 2);
    EXPECT_EQ(doc.paragraphFromPos(starts[p]), p);
    // A break belongs to the paragraph it ends. For the last paragraph this is the end of the
    // document, position 11.
    EXPECT_EQ(doc.paragraphFromPos(starts[p] + 2), p);  // its break
  }
}

TEST(RichDocument, TextPositionsCountBreaksTwice) {
  RichDocument doc;
  setPlain(doc, "ab\rc\r\rd");
  // raw:  a0 b1 CR2 c3 CR4 CR5 d6 end7
  // text: a0 b1 CR2 LF3 c4 CR5 LF6 CR7 LF8 d9 end10
  const int rawToText[] = {0, 1, 2, 4, 5, 7, 9, 10};
  // Runs up to and including length(), because the end is a valid caret position. Each break
  // before a position adds one: raw 6 has three breaks before it and maps to 9.
  for (int raw = 0; raw <= doc.length(); ++raw) {
    SCOPED_TRACE(raw);
    EXPECT_EQ(doc.textPosFromRaw(raw), rawToText[raw]);
    EXPECT_EQ(doc.rawFromTextPos(rawToText[raw]), raw);
  }
  // Between CR and LF: after the break.
  EXPECT_EQ(doc.rawFromTextPos(3), 3);
  EXPECT_EQ(doc.rawFromTextPos(6), 5);
  EXPECT_EQ(doc.rawFromTextPos(8), 6);
  // Positions past the end are held to the document's length.
  EXPECT_EQ(doc.rawFromTextPos(99), 7);
}

TEST(RichDocument, EditsKeepParagraphsInStep) {
  struct Row {
    const char *name;
    int start, end;
    QString insert;
    QString text;
    QList<int> starts;
    // The expected signal: the first paragraph touched, how many old ones were replaced and how
    // many stand there now. Replacing 1 to 7 of "ab\rcd\ref" with "X\rY" touches all three and
    // leaves two, hence 0, 3, 2.
    int first, removed, added;
  };
  const Row rows[] = {
      {"type in a line", 1, 1, "x", "axb\rcd\ref", {0, 4, 7}, 0, 1, 1},
      {"split a line", 1, 1, "\r", "a\rb\rcd\ref", {0, 2, 4, 7}, 0, 1, 2},
      {"join two lines", 2, 3, "", "abcd\ref", {0, 5}, 0, 2, 1},
      {"replace across lines", 1, 7, "X\rY", "aX\rYf", {0, 3}, 0, 3, 2},
      {"append at end", 8, 8, "\rg", "ab\rcd\ref\rg", {0, 3, 6, 9}, 2, 1, 2},
      {"delete everything", 0, 8, "", "", {0}, 0, 3, 1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    RichDocument doc;
    setPlain(doc, "ab\rcd\ref");
    // The spy is attached after the setup, so it counts only the edit under test, which must
    // report once.
    QSignalSpy spy(&doc, &RichDocument::paragraphsChanged);
    doc.setSelection(row.start, row.end);
    doc.replaceSelection(row.insert);
    EXPECT_EQ(doc.text(), row.text);
    QList<int> starts;
    for (int p = 0; p < doc.paragraphCount(); ++p) starts.append(doc.paragraphStart(p));
    EXPECT_EQ(starts, row.starts);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_EQ(spy[0], (QVariantList{row.first, row.removed, row.added}));
    EXPECT_EQ(doc.caret(), row.start + row.insert.size());
    EXPECT_TRUE(doc.isModified());
  }
}

TEST(RichDocument, FormatsFollowTheRichEditRules) {
  RichDocument doc;
  setPlain(doc, "one two");
  // Both colour and hidden are set, so the part masks passed below decide which of the two is
  // really written.
  RichCharFormat red;
  red.autoColor = false;
  red.color = 0xff0000;
  red.hidden = true;

  // A format write on an empty selection only sets the typing format.
  doc.setSelection(3, 3);
  doc.setSelectionFormat(red, kPartColor);
  EXPECT_TRUE(doc.charFormatAt(2).autoColor);
  doc.replaceSelection("!");
  EXPECT_FALSE(doc.charFormatAt(3).autoColor);
  EXPECT_FALSE(doc.charFormatAt(3).hidden) << "only the written part changes";

  // Replacement text takes the format of the first replaced character.
  doc.setSelection(3, 5);
  // Replaces the red "!" and the space after it. Y at position 4 must be red although the space it
  // replaced was not.
  doc.replaceSelection("XY");
  EXPECT_EQ(doc.text(), "oneXYtwo");
  EXPECT_FALSE(doc.charFormatAt(4).autoColor);

  // The word scope formats the word at the caret.
  doc.setSelection(6, 6);
  doc.setWordFormat(red, kPartHidden);
  for (int i = 0; i < doc.length(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doc.charFormatAt(i).hidden, i >= 0 && i < 8) << "oneXYtwo is one word";
  }
}

TEST(RichDocument, FragmentsCarryFormatsAndParagraphs) {
  RichDocument doc;
  RichFragment source;
  RichCharFormat bold;
  bold.style = kStyleBold;
  source.append("ab", RichCharFormat{});
  // The paragraph format given with a break applies to the paragraph after it, so "cd" is centred.
  source.appendParagraphBreak(RichCharFormat{}, {RichAlignment::Center, false});
  source.append("cd", bold);
  doc.setContent(source);
  EXPECT_FALSE(doc.isModified());
  EXPECT_EQ(doc.paraFormat(1).alignment, RichAlignment::Center);

  // The end is exclusive: positions 1, 2 and 3 give "b", the break and "c".
  const RichFragment copy = doc.fragment(1, 4);
  EXPECT_EQ(copy.text, "b\rc");
  EXPECT_EQ(copy.paras.size(), 2);
  EXPECT_EQ(copy.formatAt(2).style, kStyleBold);

  doc.setSelection(0, 0);
  // The fragment's last paragraph runs on into the existing first one, so "c" joins "ab" and only
  // one paragraph is added.
  doc.replaceSelection(copy);
  EXPECT_EQ(doc.text(), "b\rcab\rcd");
  EXPECT_EQ(doc.charFormatAt(2).style, kStyleBold);
  EXPECT_EQ(doc.paragraphCount(), 3);
}

TEST(RichDocument, FindHonoursItsOptions) {
  RichDocument doc;
  setPlain(doc, "Cat cat concat cat");
  using D = RichDocument;
  struct Row {
    const char *name;
    QString what;
    // An end of -1 means the end of the document, and a hit of -1 means nothing found. In the
    // text, "cat" starts at 4, 11 (inside "concat") and 15, and "Cat" at 0.
    int start, end, options, hit;
  };
  const Row rows[] = {
      {"first without case", "cat", 0, -1, 0, 0},
      {"match case", "cat", 0, -1, D::kFindMatchCase, 4},
      {"whole word skips concat", "cat", 5, -1, D::kFindWholeWord, 15},
      {"inside a word", "cat", 5, -1, 0, 11},
      {"backward finds the last", "cat", 0, -1, D::kFindBackward, 15},
      {"backward within range", "cat", 0, 14, D::kFindBackward, 11},
      {"backward whole word", "cat", 0, 14, D::kFindBackward | D::kFindWholeWord, 4},
      {"hit must lie wholly in range", "cat", 0, 2, 0, -1},
      {"absent", "dog", 0, -1, 0, -1},
      {"empty", "", 0, -1, 0, -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(doc.find(row.what, row.start, row.end, row.options), row.hit);
  }
}

TEST(RichDocument, FreezeNestsAndReportsOnce) {
  RichDocument doc;
  QSignalSpy spy(&doc, &RichDocument::frozenChanged);
  doc.freeze();
  doc.freeze();
  doc.unfreeze();
  EXPECT_TRUE(doc.isFrozen());
  doc.unfreeze();
  // One unfreeze more than there were freezes: it must neither signal nor push the count below
  // zero.
  doc.unfreeze();
  EXPECT_FALSE(doc.isFrozen());
  ASSERT_EQ(spy.size(), 2);
  EXPECT_EQ(spy[0][0].toBool(), true);
  EXPECT_EQ(spy[1][0].toBool(), false);
}

}  // namespace
