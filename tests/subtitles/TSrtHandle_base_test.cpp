/*
 * Tests the editing, lookup, clean-up, copying and saving code that the SRT and LRC handles share
 * through their base class. The table test fills a fresh handle with rows, attaches an event log,
 * runs one edit through a base reference, then compares the log, the resulting times and the
 * modified flag. The later tests call handle methods directly and pin index limits, time repair,
 * text clean-up and what a save leaves on disk. Row times are in milliseconds throughout.
 */
#include "subtitles/TSrtHandle_base.h"

#include "SubtitleTestRows.h"
#include "subtitles/TLrcHandle.h"
#include "subtitles/TSrtHandle.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

// One edit with its complete expected outcome. A new edit is covered by adding an entry to the
// table, without a new test body.
struct EditCase {
  const char *name;
  bool lrc;
  // An initializer_list does not own its elements, so the two named row lists must stay alive as
  // long as the table that refers to them.
  std::initializer_list<RowSpec> rows;
  std::function<void(TSrtHandle_base &)> edit;
  // Each entry holds a flag, a kind number and a first and last row. In a pair, the entry with the
  // flag true comes first. An append has no index at that point, so it shows -9 or -1 there and
  // the real index 2 in the second entry.
  std::vector<EditEvent> events;
  // LRC ends follow from the starts: a row ends 1 ms before the next one starts, and the last row
  // runs 7200000 ms. Starts of 1000 and 5000 therefore read as {1000, 4999} and {5000, 7205000}.
  Times times;
};

TEST(TSrtHandle_base, EditsRaiseTheirKindsAndRanges) {
  // The gaps between rows let a time fall inside a row, between two rows or across several.
  const std::initializer_list<RowSpec> five = {{1000, 2000, "a"},
                                               {3000, 4000, "b"},
                                               {5000, 6000, "c"},
                                               {7000, 8000, "d"},
                                               {9000, 9500, "e"}};
  const std::initializer_list<RowSpec> two = {{1000, 2000, "a"}, {5000, 6000, "b"}};
  // New rows are fitted into the room there is. InsertRowNotify(1) fills 2001 to 4999, 1 ms clear
  // of both neighbours. AddRowAtTime(3000, 2000) would end at 5000, so the SRT handle cuts it to
  // 4949, 51 ms before the next start; inside a row, at 1500, it splits that row into 1000-1499
  // and 1500-2000. Shifting by -1500 stops a start of 1000 at 0 while its end becomes 500. An SRT
  // start dragged from row 3 to 3500 swallows rows 1 and 2, giving 3000-8000, while LRC keeps row
  // 1 and cuts it at 3499.
  const EditCase cases[] = {
      {"set times",
       false,
       two,
       [](auto &h) { h.SetRowTimes(1, 4000, 4500); },
       {{true, 0, 1, 1}, {false, 0, 1, 1}},
       {{1000, 2000}, {4000, 4500}}},
      {"set times and text",
       false,
       two,
       [](auto &h) { h.SetRowTimesAndText(0, 900, 1900, "x"); },
       {{true, 5, 0, 0}, {false, 5, 0, 0}},
       {{900, 1900}, {5000, 6000}}},
      {"insert before a row",
       false,
       two,
       [](auto &h) { h.InsertRowNotify(1); },
       {{true, 1, 1, 1}, {false, 1, 1, 1}},
       {{1000, 2000}, {2001, 4999}, {5000, 6000}}},
      {"append",
       false,
       two,
       [](auto &h) { h.AppendRowNotify(); },
       {{true, 3, -9, -9}, {false, 3, 2, 2}},
       {{1000, 2000}, {5000, 6000}, {6001, 6002}}},
      {"delete one",
       false,
       two,
       [](auto &h) { h.DeleteRowNotify(0); },
       {{true, 2, 0, 0}, {false, 2, 0, 0}},
       {{5000, 6000}}},
      {"delete a range",
       false,
       five,
       [](auto &h) { h.DeleteRowsNotify(2, 4); },
       {{true, 2, 2, 4}, {false, 2, 2, 4}},
       {{1000, 2000}, {3000, 4000}}},
      {"merge",
       false,
       five,
       [](auto &h) { h.MergeRowsNotify(1, 3); },
       {{true, 4, 1, 3}, {false, 4, 1, 3}},
       {{1000, 2000}, {3000, 8000}, {9000, 9500}}},
      {"delete a time range",
       false,
       five,
       [](auto &h) { h.DeleteRange(2500, 5500); },
       {{true, 2, 1, 2}, {false, 2, 1, 2}},
       {{1000, 2000}, {7000, 8000}, {9000, 9500}}},
      {"srt shift all",
       false,
       two,
       [](auto &h) { h.ShiftAll(-1500, true); },
       {{true, 0, 0, 1}, {false, 0, 0, 1}},
       {{0, 500}, {3500, 4500}}},
      {"srt shift range",
       false,
       five,
       [](auto &h) { h.ShiftRange(1, 2, 200, 0, true); },
       {{true, 0, 1, 2}, {false, 0, 1, 2}},
       {{1000, 2000}, {3200, 4200}, {5200, 6200}, {7000, 8000}, {9000, 9500}}},
      {"srt split a row",
       false,
       two,
       [](auto &h) { h.AddRowAtTime(1500, 2000); },
       {{true, 11, 0, 0}, {false, 11, 0, 1}},
       {{1000, 1499}, {1500, 2000}, {5000, 6000}}},
      {"srt add into a gap",
       false,
       two,
       [](auto &h) { h.AddRowAtTime(3000, 2000); },
       {{true, 1, 1, 1}, {false, 1, 1, 1}},
       {{1000, 2000}, {3000, 4949}, {5000, 6000}}},
      {"srt add before the first",
       false,
       two,
       [](auto &h) { h.AddRowAtTime(100, 2000); },
       {{true, 1, 0, 0}, {false, 1, 0, 0}},
       {{100, 949}, {1000, 2000}, {5000, 6000}}},
      {"srt add after the last",
       false,
       two,
       [](auto &h) { h.AddRowAtTime(7000, 500); },
       {{true, 3, -1, -1}, {false, 3, 2, 2}},
       {{1000, 2000}, {5000, 6000}, {7000, 7500}}},
      {"srt set start at a time",
       false,
       two,
       [](auto &h) { h.SetEdgeAtTime(true, 2500); },
       {{true, 5, 1, 1}, {false, 5, 1, 1}},
       {{1000, 2000}, {2500, 6000}}},
      {"srt set end at a time",
       false,
       two,
       [](auto &h) { h.SetEdgeAtTime(false, 1800); },
       {{true, 5, 0, 0}, {false, 5, 0, 0}},
       {{1000, 1800}, {5000, 6000}}},
      {"srt move an edge",
       false,
       two,
       [](auto &h) { h.MoveBoundary(1, true, 4800, false, true); },
       {{false, 7, 1, 1}},
       {{1000, 2000}, {4800, 6000}}},
      {"srt move a start over rows",
       false,
       five,
       [](auto &h) { h.MoveBoundary(3, true, 3500, true, false); },
       {{true, 8, 1, 3}, {false, 8, 1, 1}},
       {{1000, 2000}, {3000, 8000}, {9000, 9500}}},
      {"srt move an end over rows",
       false,
       five,
       [](auto &h) { h.MoveBoundary(1, false, 5500, true, false); },
       {{true, 8, 1, 2}, {false, 8, 1, 1}},
       {{1000, 2000}, {3000, 6000}, {7000, 8000}, {9000, 9500}}},
      {"lrc add into a gap",
       true,
       two,
       [](auto &h) { h.AddRowAtTime(3000, 2000); },
       {{true, 1, -1, -1}, {false, 1, 1, 1}},
       {{1000, 2999}, {3000, 4999}, {5000, 7205000}}},
      {"lrc add after the last",
       true,
       two,
       [](auto &h) { h.AddRowAtTime(7000, 2000); },
       {{true, 3, -1, -1}, {false, 3, 2, 2}},
       {{1000, 4999}, {5000, 6999}, {7000, 7207000}}},
      {"lrc add before the first",
       true,
       two,
       [](auto &h) { h.AddRowAtTime(500, 2000); },
       {{true, 1, 0, 0}, {false, 1, 0, 0}},
       {{500, 999}, {1000, 4999}, {5000, 7205000}}},
      {"lrc move a start over rows",
       true,
       five,
       [](auto &h) { h.MoveBoundary(3, true, 3500, true, false); },
       {{true, 8, 2, 3}, {false, 8, 2, 2}},
       {{1000, 2999}, {3000, 3499}, {3500, 8999}, {9000, 7209000}}},
  };
  for (const EditCase &c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<TSrtHandle_base> h;
    if (c.lrc)
      h = std::make_unique<TLrcHandle>();
    else
      h = std::make_unique<TSrtHandle>();
    setRows(*h, c.rows);
    std::vector<EditEvent> log;
    // Attached after the rows are filled, so the log holds just what the edit itself raises.
    recordEdits(*h, log);
    c.edit(*h);
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(timesOf(*h), c.times);
    EXPECT_TRUE(h->GetModified());
  }
}

// The merged row takes the start of the first row and the end of the last. The blank middle text
// adds no empty line to the joined text.
TEST(TSrtHandle_base, MergeJoinsNonBlankTextsAndMovesTheCurrentRow) {
  TSrtHandle h;
  setRows(h, {{0, 1000, "x"}, {1000, 2000, "a"}, {2000, 3000, " "}, {3000, 4000, "c"}});
  // Points at a row that the merge removes, so the index has to move to the merged row; left at 3
  // it would lie outside the two remaining rows.
  h.CurrentRow = 3;
  h.MergeRows(1, 3);
  ASSERT_EQ(h.GetCount(), 2);
  EXPECT_EQ(h.GetRawText(1), "a\r\nc");
  // The raw text keeps the line break, while the display text shows it as one space.
  EXPECT_EQ(h.GetText(1), "a c");
  EXPECT_EQ(h.GetEnd(1), 4000);
  EXPECT_EQ(h.CurrentRow, 1);
}

TEST(TSrtHandle_base, BadRowIndexesChangeNothing) {
  TSrtHandle h;
  setRows(h, {{0, 1000, "a"}, {1000, 2000, "b"}});
  // The nearest invalid values on either side of the valid range 0 to 1.
  for (int row : {-1, 2}) {
    SCOPED_TRACE(row);
    h.DeleteRow(row);
    // (-1, 1) begins before the list and (2, 1) begins past it and runs backwards. Neither may be
    // trimmed to a valid part: trimming the first would delete both rows.
    h.DeleteRows(row, 1);
    h.MoveBoundary(row, true, 500, true, true);
    EXPECT_EQ(h.GetCount(), 2);
    EXPECT_FALSE(h.GetModified());
  }
}

// The current row must stay a valid index after a delete. Removing rows 2 and 3 of four moves it
// from 3 to 1, the new last row, and the previous row index follows.
TEST(TSrtHandle_base, DeletingKeepsTheCurrentRowInside) {
  TSrtHandle h;
  setRows(h, {{0, 1, "a"}, {2, 3, "b"}, {4, 5, "c"}, {6, 7, "d"}});
  h.CurrentRow = 3;
  h.DeleteRows(2, 3);
  EXPECT_EQ(h.CurrentRow, 1);
  EXPECT_EQ(h.PreviousRow, 1);
  h.DeleteRow(1);
  EXPECT_EQ(h.CurrentRow, 0);
}

TEST(TSrtHandle_base, NormalizeTimesRepairsMissingAndReversedTimes) {
  TSrtHandle h;
  setRows(h, {{0, 0}, {1000, 1000}, {7000, 8000}, {9000, 9000}});
  h.NormalizeTimes();
  // The missing end of the first row becomes 940, 60 ms before the next start. The second has more
  // room and gets 5000 ms, ending at 6000. The last has no successor and ends 1 ms after its
  // start.
  EXPECT_EQ(timesOf(h), (Times{{3, 940}, {1000, 6000}, {7000, 8000}, {9000, 9001}}));
  setRows(h, {{0, 1, "zero"}, {1, 2, "one"}});
  h.NormalizeTimes();
  // A start of 0 becomes 3, which is later than the other row's start of 1, so the two rows change
  // places and "one" comes first.
  EXPECT_EQ(timesOf(h), (Times{{1, 2}, {3, 4}}));
  EXPECT_EQ(h.GetRawText(0), "one");
  setRows(h, {{2000, 1500}, {2050, 3000}});
  h.NormalizeTimes();
  // The end lies before the start, and the next row is just 50 ms away, too near for the 60 ms
  // gap, so the row ends exactly at 2050.
  EXPECT_EQ(timesOf(h), (Times{{2000, 2050}, {2050, 3000}}));
}

TEST(TSrtHandle_base, CleanTextStripsTagsAndLineBreaks) {
  // Italic tags leave a space behind, while font tags leave nothing. A CR LF pair counts as one
  // break and gives one space, and a tag without its closing bracket stays as text.
  const struct {
    const char *in;
    const char *out;
  } cases[] = {
      {"<I>Hello</i>", " Hello "}, {"<font color=\"#ff0000\">Red</font>", "Red"},
      {"a\r\nb", "a b"},           {"a\nb\rc", "a b c"},
      {"<font", "<font"},
  };
  TSrtHandle h;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(h.CleanText(c.in), QString(c.out));
  }
}

TEST(TSrtHandle_base, NumbersEmptyTextsOnlyPastEightyPercent) {
  // Eight of ten rows is exactly 80 percent and must not trigger the numbering; nine of ten must.
  for (int empty : {8, 9}) {
    SCOPED_TRACE(empty);
    TSrtHandle h;
    for (int i = 0; i < 10; ++i) {
      const QString text = i < empty ? QString() : QString("t");
      h.Rows.push_back(std::make_unique<TsrtRec>(i * 1000, i * 1000 + 500, text, text));
    }
    h.NumberEmptyTexts();
    EXPECT_EQ(h.GetText(0), empty == 9 ? QString("No. 1") : QString());
    // The number goes into the display text alone, so the raw text still shows that the row is
    // empty.
    EXPECT_EQ(h.GetRawText(0), QString());
    EXPECT_EQ(h.GetText(9), "t");
  }
}

TEST(TSrtHandle_base, IndexOfTimeFindsTheLastRowStartingAtOrBefore) {
  TSrtHandle h;
  setRows(h, {{0, 1}, {1000, 1001}, {1000, 1002}, {5000, 5001}});
  // Two rows start at 1000, and the later one, row 2, is the answer.
  EXPECT_EQ(h.IndexOfTime(1000), 2);
  EXPECT_EQ(h.IndexOfTime(9000), 3);
  EXPECT_EQ(h.IndexOfTime(-5), -1);
  // Starts at a valid index, so the -1 below proves that the call wrote to it.
  int row = 0;
  EXPECT_EQ(h.TextAndIndexAtTime(-5, row), QString());
  EXPECT_EQ(row, -1);
  EXPECT_EQ(h.SnapToRowStart(4000), 1000);
}

TEST(TSrtHandle_base, CopyToAppendsRowsAndKeepsTheTargetsOwnSettings) {
  TLrcHandle source;
  source.Header = "[ti:x]";
  // The ends are given as 0 because the LRC handle works them out: 3000 + 7200000 gives the
  // 7203000 expected in the target.
  setRows(source, {{1000, 0, "a"}, {3000, 0, "b"}});
  source.FileName = "/tmp/x.lrc";
  source.SetModified(true);
  TSrtHandle target;
  target.FormatCode = 0;
  target.MediaLength = 1234;
  setRows(target, {{0, 500, "old"}});
  source.CopyTo(&target);
  EXPECT_EQ(timesOf(target), (Times{{0, 500}, {1000, 2999}, {3000, 7203000}}));
  EXPECT_EQ(target.GetRawText(2), "b");
  // The target keeps its own kind and media length but takes over the file name, and it ends up
  // modified.
  EXPECT_FALSE(target.IsLrc);
  EXPECT_TRUE(target.GetModified());
  EXPECT_EQ(target.MediaLength, 1234);
  EXPECT_EQ(target.FileName, "/tmp/x.lrc");
  TLrcHandle lrcTarget;
  source.CopyTo(&lrcTarget);
  // The header is carried over when the target is an LRC handle too.
  EXPECT_EQ(lrcTarget.Header, "[ti:x]");
}

TEST(TSrtHandle_base, SaveAsPicksTheWriterByExtension) {
  QTemporaryDir dir;
  TSrtHandle h;
  setRows(h, {{1000, 2000, "a"}});
  // The extension is matched without regard to case, and the missing folder "sub" is created on
  // the way.
  EXPECT_TRUE(h.SaveAs(dir.filePath("sub/x.SRT")));
  EXPECT_TRUE(QFile::exists(dir.filePath("sub/x.SRT")));
  EXPECT_TRUE(h.SaveAs(dir.filePath("x.Lrc")));
  EXPECT_FALSE(h.SaveAs(dir.filePath("x.txt")));
  EXPECT_EQ(h.LastError(), "saveas: type invalid !");
  // An unknown extension is refused before a file is created.
  EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
  EXPECT_FALSE(h.SaveTimesOnlyAs(dir.filePath("x.txt")));
}

TEST(TSrtHandle_base, FailedSaveReportsAndLeavesTheOldFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("keep.srt");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old content");
  }
  TSrtHandle h;
  // Each time line alone has 29 characters, so 200 rows go far beyond the 1024 byte limit set
  // below.
  for (int i = 0; i < 200; ++i)
    h.Rows.push_back(std::make_unique<TsrtRec>(i * 1000, i * 1000 + 500, "new text", "new text"));
  // Starts as true, so the check below passes only if SaveAs really returned false.
  bool saved = true;
  {
    // The limit lasts until the end of this block, so reading the file back and the second save
    // run without it.
    FileSizeLimit limit(1024);
    saved = h.SaveAs(path);
  }
  EXPECT_FALSE(saved);
  // The file is named once, with the system's reason.
  EXPECT_EQ(h.LastError().toStdString(), ("Can't save " + path + ": File too large").toStdString());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "old content");
  // The same handle can save once the limit is gone, so a failed save leaves it usable.
  EXPECT_TRUE(h.SaveAs(path));
}

TEST(TSrtHandle_base, InsertRowPlacesTheRowBetweenItsNeighbours) {
  TSrtHandle h;
  setRows(h, {{0, 100, "a"}});
  h.InsertRow(0);
  // The following row starts at 0, which leaves no room before it, so the new row gets zero
  // length.
  EXPECT_EQ(timesOf(h), (Times{{0, 0}, {0, 100}}));
  // An index past the end is ignored; it does not append.
  h.InsertRow(5);
  EXPECT_EQ(h.GetCount(), 2);
}

}  // namespace
