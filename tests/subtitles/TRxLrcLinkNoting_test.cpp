/*
 * Tests time tags such as [1:23.45], the engine that indexes, edits and follows them in a
 * dictation, and the note engine with its marked answer block. Formatting, rounding and parsing
 * are checked first, against tables and against each other. The engine tests then load a text,
 * which rebuilds the index, call one operation and compare text, tables and caret. GetRowText and
 * InsertTagAtTime count rows in time order, whereas TagRanges and TextTimes follow the text, so a
 * row has to go through SortedToText to find its tag.
 */
#include "subtitles/TRxLrcLinkNoting.h"

#include "LinkNoteTestSupport.h"
#include "subtitles/TRxLrcLinkNoting_note.h"

#include <gtest/gtest.h>

namespace {

TEST(TimeTags, FormatFollowsPrecisionAndRounding) {
  struct Row {
    const char *name;
    qint32 ms;
    int precision;
    QString text;
  };
  // Rounding carries through the groups: 59960 ms in tenths is 60.0 s and gives 1:00.0. The hour
  // form begins at 100 minutes, which 5999996 ms reaches by rounding up to 6000000.
  const Row rows[] = {
      {"tenths", 83450, 1, "1:23.5"},
      {"hundredths", 83450, 2, "1:23.45"},
      {"milliseconds", 83450, 3, "1:23.450"},
      {"tenths round up over a minute", 59960, 1, "1:00.0"},
      {"hundredths round up", 9999, 2, "0:10.00"},
      {"zero", 0, 2, "0:00.00"},
      {"99 minutes stay minutes", 5999990, 2, "99:59.99"},
      {"rounding reaches the hour form", 5999996, 2, "1:40:00.00"},
      {"hour form pads its minutes", 7505000, 2, "2:05:05.00"},
      {"hour form, milliseconds", 6000001, 3, "1:40:00.001"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TRxLrcLinkNoting::FormatTimeTag(row.ms, false, row.precision), row.text);
    EXPECT_EQ(TRxLrcLinkNoting::FormatTimeTag(row.ms, true, row.precision), "[" + row.text + "]");
  }
}

TEST(TimeTags, EveryWrittenTagReadsBack) {
  // Several times sit on a border: 6000000 is the first in hour form, and 35999999 rounds to
  // 36000000 in tenths and hundredths, which needs two hour digits.
  const qint32 times[] = {0, 1500, 83456, 599999, 5999990, 6000000, 7505049, 35999999};
  for (int precision = 1; precision <= 3; ++precision) {
    for (qint32 ms : times) {
      SCOPED_TRACE(testing::Message() << ms << " ms, precision " << precision);
      const QString tag = TRxLrcLinkNoting::FormatTimeTag(ms, true, precision);
      // A tag gives back the time as written, not as passed in: 83456 ms in hundredths returns as
      // 83460.
      const qint32 rounded = TRxLrcLinkNoting::RoundToTagPrecision(ms, precision);
      EXPECT_EQ(TRxLrcLinkNoting::ParseLrcTimeTagText(tag), rounded);
      // Both parsers have to agree on what the formatter writes, although they differ on other
      // input.
      EXPECT_EQ(TRxLinkNote_base::ParseTagText(tag, 0, nullptr), rounded);
    }
  }
}

TEST(TimeTags, ParseLrcTimeTagTextLayouts) {
  struct Row {
    const char *text;
    qint32 ms;
  };
  // This parser insists on brackets, a fraction of one to three digits and, in the hour form,
  // two-digit minutes; blanks around the tag are accepted. [10:02:03.45] is 36000 + 120 + 3.45
  // seconds.
  const Row rows[] = {
      {"[1:23.45]", 83450},
      {"[12:34.5]", 754500},
      {" [1:23.456] ", 83456},
      {"[1:02:03.45]", 3723450},
      {"[10:02:03.45]", 36123450},
      {"[1:23]", -1},
      {"[1:23.4567]", -1},
      {"[a:23.45]", -1},
      {"[1:2:03.45]", -1},
      {"", -1},
      {"[]", -1},
      {"[1:23.]", -1},
      {"1:23.45", -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TRxLrcLinkNoting::ParseLrcTimeTagText(row.text), row.ms);
  }
}

TEST(TimeTags, IndexingParserReadsGroupsAndFractions) {
  struct Row {
    const char *text;
    qint32 ms;
  };
  // The indexing parser is looser: the fraction may be missing, a lone group counts as seconds,
  // and a line break inside is skipped, so "[1:0\r2.5]" is 62.5 s. It refuses empty groups,
  // three-digit groups, a fourth group and 99 as seconds.
  const Row rows[] = {
      {"[0:01.5]", 1500},  {"[0:01.50]", 1500},   {"[0:01.500]", 1500},
      {"[0:01.5000]", -1}, {"[1:23.45]", 83450},  {"[1:02:03.4]", 3723400},
      {"[5]", 5000},       {"[1:0\r2.5]", 62500}, {"[12:6", -1},
      {"[99:99]", -1},     {"[1:2:3:4]", -1},     {"[1::2]", -1},
      {"[.5]", -1},        {"[1:[2]", -1},        {"[123:00]", -1},
      {"[1:23.]", -1},     {"[1:23 ]", -1},       {"[", -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TRxLinkNote_base::ParseTagText(row.text, 0, nullptr), row.ms);
  }
}

// A dictation: lead-in, section start, rows (out of time order), section end, tail.
const char *kDictation =
    "  \n  \n[>d]    \n"
    "[0:05.00] fifth\n"
    "[0:01.00] first\n"
    "[0:03.00] third\n"
    "[/d]    \n  \n[0:09.00] behind the section";

class LrcEngine : public testing::Test {
 protected:
  void load(const QString &text) {
    SetEditorText(edit, text);
    // SetEditorText goes past the engine, so tests that load more than once have to mark the old
    // tables as stale.
    engine.IndexDirty = engine.PlainTextDirty = true;
    engine.BuildIndex();
  }
  QStringList rowTexts() {
    QStringList texts;
    for (int row = 0; row < engine.LinkCount; ++row) texts << engine.GetRowText(row);
    return texts;
  }

  ScopedLinkNoteOptions options;
  TTntRichEdit_Rx edit;
  TRxLrcLinkNoting engine{nullptr, &edit};
};

TEST_F(LrcEngine, TagsOutOfOrderAreSortedAndMappedBothWays) {
  load(kDictation);
  // The tag at 9 s stands behind the section end and is not counted.
  ASSERT_EQ(engine.LinkCount, 3);
  EXPECT_EQ(engine.Times, (QList<qint32>{1000, 3000, 5000}));
  EXPECT_EQ(engine.TextTimes, (QList<qint32>{5000, 1000, 3000}));
  for (int i = 0; i < engine.LinkCount; ++i) {
    SCOPED_TRACE(i);
    // The two maps must undo each other; an edit that updates one without the other would pair
    // times with the wrong tags.
    EXPECT_EQ(engine.TextToSorted[engine.SortedToText[i]], i);
    const PosRange tag = engine.TagRanges[engine.SortedToText[i]];
    EXPECT_EQ(TRxLrcLinkNoting::ParseLrcTimeTagText(edit.textRange(tag.first, tag.second + 1)),
              engine.Times[i]);
  }
  // IndexOfTime gives the last row at or before the time, and -1 ahead of the first.
  // IndexOfLinkAtPos answers in text order: the tag found here is text link 1 but sorted row 0.
  EXPECT_EQ(engine.IndexOfTime(999), -1);
  EXPECT_EQ(engine.IndexOfTime(3500), 1);
  EXPECT_EQ(engine.IndexOfLinkAtPos(engine.TagRanges[1].first), 1);
  EXPECT_EQ(rowTexts(), (QStringList{" first\r", " third\r", " fifth\r"}));
  EXPECT_EQ(edit.textRange(engine.SectionStartMark.first, engine.SectionStartMark.second + 1),
            "[>d]");
  EXPECT_EQ(edit.textRange(engine.SectionEndMark.first, engine.SectionEndMark.second + 1), "[/d]");
}

TEST_F(LrcEngine, LastRowStopsAtTheSectionEnd) {
  load("\n[>d]    \n[0:01.00] one\n[0:02.00] two\n[/d]    \n  tail");
  EXPECT_EQ(rowTexts(), (QStringList{" one\r", " two\r"}));
}

TEST_F(LrcEngine, BrokenTagsAndEmptyNotesIndexWhatTheyCan) {
  struct Row {
    const char *name;
    const char *text;
    QList<qint32> times;
  };
  // An unreadable tag is passed over and the scan goes on, so "[12:6 text" does not swallow the
  // tag after it. In the fifth row the tag stands ahead of the start mark and is indexed all the
  // same.
  const Row rows[] = {
      {"empty", "", {}},
      {"only marks", "\n[>d]    \n[/d]    \n", {}},
      {"unclosed tag", "[12:6 text [0:02.00] ok", {2000}},
      {"impossible seconds", "[99:99] x [0:03.00] y", {3000}},
      {"section start at the very end", "[0:01.00] a\n[>d]", {1000}},
      {"brackets everywhere", "[[[[0:01.00]]]] [a] [] [:] [.]", {1000}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    load(row.text);
    EXPECT_EQ(engine.Times, row.times);
  }
}

TEST_F(LrcEngine, TeacherMarksMakeBlocksAndPauses) {
  engine.TeacherMarks = engine.BlocksEnabled = engine.PausesEnabled = true;
  engine.DictationSection = false;
  load(
      "[0:01.00] [SkipOn] a\n[0:03.00] b [Pause]\n[0:05.00] [skipoff] c\n"
      "[0:07.00] [skipOnstop] d\n[0:09.00] [autoPause] e");
  // [skipOnstop] at 7000 has two effects: it opens a block one second later, at 8000, and adds a
  // pause at 7000. No [SkipOff] follows, so the end of that block is -99.
  EXPECT_EQ(engine.Blocks, (QList<QPair<qint32, qint32>>{{1000, 5000}, {8000, -99}}));
  EXPECT_EQ(engine.Pauses, (QList<qint32>{3000, 7000}));
  EXPECT_EQ(engine.AutoPauses, (QList<qint32>{9000}));
  EXPECT_EQ(engine.MarkKinds, (QList<int>{0, 3, 1, 2, 4}));
  // Unlike in TagRanges, the end of a mark range is exclusive, and the range takes in the blank
  // behind the mark.
  EXPECT_EQ(edit.textRange(engine.MarkRanges[0].first, engine.MarkRanges[0].second), "[SkipOn] ");
  struct Row {
    qint32 ms;
    int block;
  };
  // A block contains its start but not its end. The one without an end matches no time here: 9000
  // lies behind its start and still gives -1.
  for (const Row row : {Row{999, -1}, Row{1000, 0}, Row{4999, 0}, Row{5000, -1}, Row{9000, -1}}) {
    SCOPED_TRACE(row.ms);
    EXPECT_EQ(engine.BlockAtTime(row.ms), row.block);
  }
  engine.BlocksEnabled = false;
  // Switching blocks off silences this lookup, while the pause at 3000 still counts as a command
  // below.
  EXPECT_EQ(engine.BlockAtTime(2000), -1);
  EXPECT_TRUE(engine.HasCommandBetween(2000, 4000));
  EXPECT_FALSE(engine.HasCommandBetween(3000, 7000));  // strictly between only

  load("[0:05.00] [SkipOff] no block is open\n[0:06.00] [Pause]\n[0:01.00] [Pause]");
  EXPECT_TRUE(engine.Blocks.isEmpty());
  // The pause at 6 s lies more than 5 s after 0 and ends the scan before 1 s.
  EXPECT_FALSE(engine.HasCommandBetween(0, 7000));
  // Seen from 2000, the pause at 6 s is 4 s away and so within reach.
  EXPECT_TRUE(engine.HasCommandBetween(2000, 7000));
}

TEST_F(LrcEngine, TeacherMarksAreIgnoredWhenSwitchedOff) {
  load("[0:01.00] [SkipOn] a");
  EXPECT_TRUE(engine.Blocks.isEmpty());
  EXPECT_TRUE(engine.MarkRanges.isEmpty());
}

TEST_F(LrcEngine, ChangingATagKeepsTheTablesInOrder) {
  load("\n[>d]    \n[9:59.99] a\n[10:30.00] b\n[11:00.00] c\n[/d]    \n");
  edit.setModified(false);
  engine.SetTagTime(0, 600000);  // one character longer
  EXPECT_EQ(EditorText(edit), "\n[>d]    \n[10:00.00] a\n[10:30.00] b\n[11:00.00] c\n[/d]    \n");
  // The lines up to the start mark take 10 characters, so the tag runs from 10 to 19. With " a"
  // and the break behind it the next tag begins at 23, one further than before.
  EXPECT_EQ(engine.TagRanges[0], PosRange(10, 19));
  EXPECT_EQ(engine.TagRanges[1].first, 23);
  EXPECT_TRUE(edit.isModified());

  engine.SetTagTime(2, 620000);  // same length, before row 1
  EXPECT_EQ(engine.Times, (QList<qint32>{600000, 620000, 630000}));
  // Going from 660000 to 620000 changes the rank of the tag but not its place in the text, so
  // sorted row 1 now reads " c".
  EXPECT_EQ(engine.GetRowText(1), " c\r");
  EXPECT_EQ(engine.IndexOfTime(625000), 1);

  // A row of -1 is ignored and leaves the tables as they were.
  engine.SetTagTime(-1, 1000);
  EXPECT_EQ(engine.Times, (QList<qint32>{600000, 620000, 630000}));
}

TEST_F(LrcEngine, SameLengthChangeNeedsNoNewPass) {
  load("[0:01.00] a\n[0:02.00] b");
  // The tag is written in hundredths, and the table takes the rounded 1500 instead of 1504 so that
  // it agrees with the text.
  engine.SetTagTime(0, 1504);
  EXPECT_EQ(EditorText(edit).left(9), "[0:01.50]");
  EXPECT_FALSE(engine.IndexDirty);
  EXPECT_EQ(engine.Times, (QList<qint32>{1500, 2000}));
}

TEST_F(LrcEngine, InsertedTagRowsAndCaret) {
  struct Row {
    const char *name;
    const char *before;
    qint32 ms;
    int row;
    const char *after;
    int caret;
  };
  // The new tag gets its own line and the caret ends behind the blank after it: 10 characters up
  // to the section's first row, 9 of tag and 1 blank make 20. In mid line a break goes in front as
  // well, giving 3 + 10 = 13.
  const Row rows[] = {
      {"no tags", "\n[>d]    \n[/d]    \n", 2000, 0, "\n[>d]    \n[0:02.00] \n[/d]    \n", 20},
      {"before the first", "\n[>d]    \n[0:05.00] e\n[/d]", 2000, 0,
       "\n[>d]    \n[0:02.00] \n[0:05.00] e\n[/d]", 20},
      {"between", "\n[>d]    \n[0:01.00] a\n[0:05.00] e\n[/d]", 2000, 1,
       "\n[>d]    \n[0:01.00] a\n[0:02.00] \n[0:05.00] e\n[/d]", 32},
      {"behind the last", "\n[>d]    \n[0:01.00] a\n[/d]", 2000, 1,
       "\n[>d]    \n[0:01.00] a\n[0:02.00] \n[/d]", 32},
      {"no section, mid line", "x [0:01.00] a", 500, 0, "x \n[0:00.50] \n[0:01.00] a", 13},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    load(row.before);
    EXPECT_EQ(engine.InsertTagAtTime(row.ms), row.row);
    EXPECT_EQ(EditorText(edit), row.after);
    EXPECT_EQ(edit.selStart(), row.caret);
    EXPECT_EQ(engine.Times[row.row], row.ms);
    EXPECT_TRUE(edit.isModified());
  }
}

TEST_F(LrcEngine, InsertedTagTakesTheTagFont) {
  engine.TagFontLine.size = 17;
  load("\n[>d]    \n[/d]");
  engine.InsertTagAtTime(1000);
  // A point is 20 twips. The blank behind the tag must not take over the tag's size.
  EXPECT_EQ(edit.charFormatAt(engine.TagRanges[0].first).sizeTwips, 17 * 20);
  EXPECT_NE(edit.charFormatAt(engine.TagRanges[0].second + 1).sizeTwips, 17 * 20);
}

TEST_F(LrcEngine, ParagraphLayoutInsertsNoLineBreaks) {
  engine.ParagraphLayout = true;
  engine.DictationSection = false;
  load("[0:01.00] a. [0:05.00] e.");
  EXPECT_EQ(engine.InsertTagAtTime(2000), 1);
  EXPECT_EQ(EditorText(edit), "[0:01.00] a. [0:02.00] [0:05.00] e.");
}

TEST_F(LrcEngine, DeleteTagKeepsTheSentence) {
  load("[0:01.00] a\n[0:02.00] b");
  engine.DeleteTag(1);
  // The blank and the sentence stay behind, so the line keeps its text without a time.
  EXPECT_EQ(EditorText(edit), "[0:01.00] a\n b");
  EXPECT_EQ(engine.Times, (QList<qint32>{1000}));
}

TEST_F(LrcEngine, ReformatAllTagsFollowsThePrecision) {
  load("[0:01.46] a\n[1:40:00.00] b\n");
  edit.setModified(false);
  // The precision changes after loading, so the tags still hold hundredths. 0:01.46 becomes
  // 0:01.5, the table follows with 1500, and the modified flag stays clear.
  options.Values.Precision = 1;
  engine.ReformatAllTags();
  EXPECT_EQ(EditorText(edit), "[0:01.5] a\n[1:40:00.0] b\n");
  EXPECT_EQ(engine.Times, (QList<qint32>{1500, 6000000}));
  EXPECT_FALSE(edit.isModified());
}

TEST_F(LrcEngine, FollowingPlaybackSelectsTheSentence) {
  engine.FollowPlayback = engine.LinkedMode = true;
  load("[0:01.00] one\n[0:02.00] two\n[0:03.00] three");
  edit.setSelection(5, 5);
  engine.SyncToTime(500);  // before the first tag: the caret stays
  EXPECT_EQ(edit.selStart(), 5);
  EXPECT_EQ(edit.selEnd(), 5);
  engine.SyncToTime(2500);
  // The selection leaves out the line break that GetRowText would return with the row.
  EXPECT_EQ(edit.selectedText(), " two");
  engine.SyncToTime(9000);
  EXPECT_EQ(edit.selectedText(), " three");

  // With a single tag the caret stays where it was, although 1500 lies behind that tag's time.
  load("[0:01.00] only one");
  edit.setSelection(3, 3);
  engine.SyncToTime(1500);
  EXPECT_EQ(edit.selStart(), 3);

  engine.LinkedMode = false;
  load("[0:01.00] one\n[0:02.00] two");
  engine.SyncToTime(1500);
  EXPECT_EQ(edit.selLength(), 0);
}

TEST_F(LrcEngine, AnswerBlockOperations) {
  TTntRichEdit_Rx noteEdit;
  TRxLrcLinkNoting_note note(nullptr, &noteEdit);
  SetEditorText(noteEdit, "[0:01.00] note text");
  note.BuildIndex();
  EXPECT_EQ(note.GetMarkedBlockText(), "");
  note.SetMarkedBlockText("answer one");
  // The note has no block yet, so one is appended on new lines. Marks and line breaks around the
  // answer are not part of what GetMarkedBlockText returns.
  EXPECT_EQ(EditorText(noteEdit),
            "[0:01.00] note text\n[>standard]   \nanswer one\n[/standard]   \n");
  EXPECT_EQ(note.GetMarkedBlockText(), "answer one");
  // The note line has 19 characters and a break, so 20 is the first character of the start mark.
  EXPECT_EQ(noteEdit.charFormatAt(20).color, 0x00FF00u);
  note.SetMarkedBlockText("two");
  EXPECT_EQ(note.GetMarkedBlockText(), "two");

  TTntRichEdit_Rx source;
  SetEditorText(source, "from the dictation");
  source.setSelection(4, 4);
  // The whole source text is taken although nothing is selected there, and its caret is still at 4
  // afterwards.
  note.ReplaceMarkedBlock(source, true);
  EXPECT_EQ(note.GetMarkedBlockText(), "from the dictation");
  EXPECT_EQ(source.selStart(), 4);
  EXPECT_EQ(note.Times, (QList<qint32>{1000}));
}

TEST_F(LrcEngine, PasteCreatesTheAnswerBlock) {
  TTntRichEdit_Rx noteEdit;
  TRxLrcLinkNoting_note note(nullptr, &noteEdit);
  SetEditorText(noteEdit, "text");
  TTntRichEdit_Rx source;
  SetEditorText(source, "pasted");
  // The note holds no block at this point, so pasting has to create one.
  note.PasteAsMarkedBlock(source);
  EXPECT_EQ(note.GetMarkedBlockText(), "pasted");
}

TEST_F(LrcEngine, NoteEngineInsertsTagWithTextAndRoundsLookups) {
  TTntRichEdit_Rx noteEdit;
  TRxLrcLinkNoting_note note(nullptr, &noteEdit);
  SetEditorText(noteEdit, "ab");
  noteEdit.setSelection(1, 1);
  // The time is rounded to hundredths and the tag takes 9 characters, so the caret behind the
  // added text is at 1 + 9 + 5 = 15.
  note.InsertLink(83456, -1, " said", "");
  EXPECT_EQ(EditorText(noteEdit), "a[1:23.46] saidb");
  EXPECT_EQ(noteEdit.selStart(), 15);
  note.EnsureIndexed();
  int index = -1;
  // The lookup rounds 83456 to 83460 like the tag; compared unrounded, the time just inserted
  // would not be found.
  EXPECT_TRUE(note.FindLinkTime(83456, &index));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(note.FindLinkTime(83000, &index));
  // A miss writes the index too, here one past the single row.
  EXPECT_EQ(index, 1);
}

}  // namespace
