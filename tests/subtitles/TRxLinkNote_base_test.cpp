/*
 * Tests the engine for links made of a visible clock tag and a hidden time range, plus the line
 * parser of the subtitle viewer. The fixture pairs one editor with one engine; load fills the
 * editor and rebuilds the index, and the tests then compare the engine's tables with character
 * positions in the editor. TagRanges runs in text order, Times and EndTimes in time order, and
 * SortedToText and TextToSorted translate between the two.
 */
#include "subtitles/TRxLinkNoting.h"

#include "LinkNoteTestSupport.h"
#include "subtitles/TSrtViewer.h"

#include <gtest/gtest.h>

namespace {

QString link(qint32 startMs, qint32 endMs) { return TRxLinkNoting::BuildLinkText(startMs, endMs); }

class OldLinks : public testing::Test {
 protected:
  void load(const QString &text) {
    SetEditorText(edit, text);
    // The editor is filled directly, so the engine is told that its tables and its copy of the
    // text are stale before BuildIndex runs.
    engine.IndexDirty = engine.PlainTextDirty = true;
    engine.BuildIndex();
  }

  ScopedLinkNoteOptions options;
  TTntRichEdit_Rx edit;
  TRxLinkNoting engine{nullptr, &edit};
};

TEST_F(OldLinks, LinkTextHasItsFixedLayout) {
  EXPECT_EQ(link(83450, 85000), "[01:23][<00:01:23,450 --> 00:01:25,000>]");
  // 7 characters for the clock tag, 2 for the opening mark, 12 + 5 + 12 for the two times and the
  // arrow, 2 for the closing mark. Position sums in later tests rest on this length.
  EXPECT_EQ(link(83450, 85000).size(), 40);
}

TEST_F(OldLinks, LinksOutOfTimeOrder) {
  load(link(5000, 6000) + " five\n" + link(1000, 2000) + " one\n" + link(3000, 4000) + " three");
  ASSERT_EQ(engine.LinkCount, 3);
  EXPECT_EQ(engine.Times, (QList<qint32>{1000, 3000, 5000}));
  EXPECT_EQ(engine.EndTimes, (QList<qint32>{2000, 4000, 6000}));
  // Sorted row 0 is the link at 1000 ms, which stands second in the text, hence 1. Read the other
  // way, text link 0 at 5000 ms is sorted row 2.
  EXPECT_EQ(engine.SortedToText, (QList<int>{1, 2, 0}));
  EXPECT_EQ(engine.TextToSorted, (QList<int>{2, 0, 1}));
  // The first link and " five" with its break take 40 + 6 characters, so the second starts at 46.
  // The range ends on its last character, while textRange wants an end one past it.
  EXPECT_EQ(engine.TagRanges[1], PosRange(46, 85));
  EXPECT_EQ(edit.textRange(engine.HiddenRanges[1].first, engine.HiddenRanges[1].second + 1),
            "<00:00:01,000 --> 00:00:02,000>");
  // Time lookups follow time order.
  EXPECT_EQ(engine.IndexOfTime(3500), 1);
  EXPECT_EQ(engine.NeighbourLinkTime(3500, 0), 3000);
  EXPECT_EQ(engine.NeighbourLinkTime(3500, -1), 1000);
  EXPECT_EQ(engine.NeighbourLinkTime(3500, 1), 5000);
  // With no neighbour on the asked side, the given time comes back unchanged.
  EXPECT_EQ(engine.NeighbourLinkTime(500, -1), 500);
  EXPECT_EQ(engine.NeighbourLinkTime(5500, 1), 5500);
  // The result is a sorted row, not a time: the first link in the text is the last in time.
  EXPECT_EQ(engine.TimeOfLinkText(engine.TagRanges[0].first + 7), 2);
  // The caret follows text order.
  edit.setSelection(0, 0);
  // The caret starts in text link 0, so the next is 1. It lands behind that link and its blank: 46
  // + 40 + 1 = 87. When no link follows, the result is -1.
  EXPECT_EQ(engine.GotoNextLink(), 1);
  EXPECT_EQ(edit.selStart(), 87);
  EXPECT_EQ(edit.textRange(87, 90), "one");
  EXPECT_EQ(engine.GotoNextLink(), 2);
  EXPECT_EQ(engine.GotoNextLink(), -1);
  EXPECT_EQ(engine.GotoPrevLink(), 1);
  engine.GotoLinkOfTime(5200);
  EXPECT_EQ(edit.textRange(edit.selStart(), edit.selStart() + 4), "five");
}

TEST_F(OldLinks, DamagedLinksAreSkipped) {
  struct Row {
    const char *name;
    QString text;
    QList<qint32> times;
  };
  const Row rows[] = {
      {"no tag in front", "[<00:00:01,000 --> 00:00:02,000>]" + link(3000, 4000), {3000}},
      {"range cut short", "[00:01][<00:01>] " + link(3000, 4000), {3000}},
      {"range not a time", "[00:01][<00:xx:01,000 --> 00:00:02,000>] " + link(3000, 4000), {3000}},
      {"no closing mark", "[00:01][<00:00:01,000 --> 00:00:02,000 and more text here", {}},
      {"start alone", "[00:01][<00:00:01,000>] text", {1000}},
      {"marker at the start", "[<" + link(3000, 4000), {3000}},
      {"cut off at the text end", "[00:01][<00:00:01,000>", {1000}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    load(row.text);
    EXPECT_EQ(engine.Times, row.times);
    // Range ends are inclusive, so they must stay below the length, even for the row whose text
    // stops before the final bracket.
    for (const PosRange &tag : engine.TagRanges) EXPECT_LT(tag.second, edit.length());
  }
}

TEST_F(OldLinks, InsertedLinkLeavesTheCaretBehindTheText) {
  SetEditorText(edit, "ab");
  edit.setSelection(1, 1);
  engine.InsertLink(83450, 85000, "said ", "this");
  EXPECT_EQ(edit.text(), "a" + link(83450, 85000) + "said thisb");
  EXPECT_EQ(edit.selStart(), 1 + 9 + 40);
  engine.EnsureIndexed();
  EXPECT_EQ(engine.Times, (QList<qint32>{83450}));
  EXPECT_EQ(engine.EndTimes, (QList<qint32>{85000}));
  EXPECT_TRUE(edit.charFormatAt(8).hidden);  // "][<" .. ">" is hidden
  EXPECT_FALSE(edit.charFormatAt(1).hidden);
}

TEST_F(OldLinks, ReformatHidesTheRangeAndKeepsTheModifiedFlag) {
  load("x " + link(1000, 2000) + " one\n" + link(3000, 4000) + " three");
  edit.setSelection(3, 5);
  engine.ReformatLinks(true);
  QString visible;
  for (int i = 0; i < edit.length(); ++i)
    if (!edit.charFormatAt(i).hidden) visible += edit.text()[i];
  EXPECT_EQ(visible, "x [00:01] one\r[00:03] three");
  EXPECT_FALSE(edit.isModified());
  EXPECT_EQ(edit.selStart(), 3);
  EXPECT_EQ(edit.selEnd(), 5);

  engine.HideRange = false;
  engine.ReformatLinks(false);
  // Position 10 is the < of the first range: 2 characters in front, 7 of clock tag, the bracket at
  // 9.
  EXPECT_FALSE(edit.charFormatAt(10).hidden);
  EXPECT_EQ(edit.charFormatAt(10).color, 0xFE0000u);
}

TEST_F(OldLinks, CommandMarksBehindLinks) {
  engine.BlocksEnabled = true;
  load(link(1000, 2000) + " [SkipOn]\n" + link(3000, 4000) + " [autoPause]\n" + link(5000, 6000) +
       " [SKIPOFF]");
  EXPECT_EQ(engine.MarkKinds, (QList<int>{0, 4, 1}));
  // A block takes its borders from the times of the links in front of its marks, here 1000 and
  // 5000. Upper or lower case in a mark makes no difference.
  EXPECT_EQ(engine.Blocks, (QList<QPair<qint32, qint32>>{{1000, 5000}}));
  EXPECT_EQ(engine.AutoPauses, (QList<qint32>{3000}));
  EXPECT_TRUE(engine.Pauses.isEmpty());
  engine.ColourMarks(false);
  EXPECT_EQ(edit.charFormatAt(engine.MarkRanges[1].first).color,
            ColorToRGB(options.Values.MarkColor(4)));
}

TEST_F(OldLinks, CopyPlainTextNeverSplitsALineBreakPair) {
  engine.PlainText = "ab\r\ncd";
  // An end at 3 would fall between \r and \n, so the \r is left out; a start at 3 moves back to
  // take it in. Adjoining pieces therefore join up without loss or doubling.
  EXPECT_EQ(engine.CopyPlainText(0, 3), "ab");
  EXPECT_EQ(engine.CopyPlainText(3, 6), "\r\ncd");
  EXPECT_EQ(engine.CopyPlainText(0, 4), "ab\r\n");
  EXPECT_EQ(engine.CopyPlainText(-5, 99), "ab\r\ncd");
}

TEST_F(OldLinks, CaretInsideOrBesideALink) {
  load("ab " + link(1000, 2000) + " text");
  EXPECT_TRUE(engine.IsInsideLinkAt(3));
  // The link fills 3 to 42, and 43, directly behind it, still counts as inside.
  EXPECT_TRUE(engine.IsInsideLinkAt(43));
  EXPECT_FALSE(engine.IsInsideLinkAt(0));
  EXPECT_FALSE(engine.IsInsideLinkAt(47));
  edit.setSelection(4, 4);
  EXPECT_EQ(engine.LinkTimeAtCaret(), 1000);
  edit.setSelection(46, 46);
  EXPECT_EQ(engine.LinkTimeAtCaret(), -1);
}

TEST(TSrtViewer, LineRanges) {
  TTntRichEdit_Rx edit;
  TSrtViewer viewer(nullptr, &edit);
  struct Row {
    const char *line;
    qint32 start, end;
  };
  const Row rows[] = {
      {"  Hello [<00:00:01,500 --> 00:00:02,250>]  ", 1500, 2250},
      {"[<00:01:00,000>]", 60000, -1},
      {"Hello [<00:00:01,500 --> ", -1, -1},
      {"[<>]", -1, -1},
      {"plain line", -1, -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    // Starting from 0 instead of -1 shows that the call itself writes both results when parsing
    // fails.
    qint32 start = 0, end = 0;
    viewer.getLinkTimeText(row.line, &start, &end);
    EXPECT_EQ(start, row.start);
    EXPECT_EQ(end, row.end);
  }
}

}  // namespace
