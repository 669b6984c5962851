/*
 * Checks the text side of a comparison, without any window. Subtitle rows or pasted text become a
 * side made of plain text, its lines, and markers cut out of that text. Marker positions count
 * characters from 1 and include both characters of each line break. The starting point and the
 * marker times are worked out from such a side, and the formatter turns the segments of a result
 * into RTF or plain text.
 */
#include "tools/doccomp/TDocCompareText.h"

#include "subtitles/TSrtHandle.h"

#include <gtest/gtest.h>

namespace {

using namespace DocCompareText;

// Sets only the text and the markers; Lines is not filled, so it suits checks that do not read the
// lines.
TDocCompareSide sideOf(const QString &text, const QList<TdocMarker> &markers) {
  TDocCompareSide side;
  side.Text = text;
  side.Markers = markers;
  return side;
}

// The result is the index of the marker, counted from 0, or -1. In the first row two line breaks
// fill positions 1 to 4, so the marker at 5 is the first one standing before a word, and its index
// is 2.
TEST(DocCompareStart, TheFirstMarkerFollowedByRealTextStartsTheComparison) {
  struct Row {
    const char *name;
    TDocCompareSide side;
    int marker;
  } rows[] = {
      {"first marks on empty lines",
       sideOf("\r\n\r\nwords here", {{1, "[0:01.00] "}, {3, "[0:02.00] "}, {5, "[0:03.00] "}}), 2},
      {"punctuation only is no text",
       sideOf(".,?!\r\n\"'[]\r\nthird", {{1, "[0:01.00] "}, {7, "[0:02.00] "}, {13, "[0:03.00] "}}),
       2},
      {"a blank is real text", sideOf(" \r\nnext", {{1, "[0:01.00] "}, {4, "[0:02.00] "}}), 0},
      {"text before the first marker", sideOf("a\r\nb", {{2, "[0:01.00] "}}), -1},
      {"no markers", sideOf("text", {}), -1},
      {"no text at all", sideOf("\r\n--\r\n", {{1, "[0:01.00] "}, {3, "[0:02.00] "}}), -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(StartingMarker(row.side), row.marker);
  }
}

TEST(DocCompareStart, PresetStartCountsTheLinesBeforeTheSentenceWithTheirBreaks) {
  const QStringList lines{"abc", "de", "", "fgh"};
  EXPECT_EQ(PresetStartAt(lines, 0), 0);
  EXPECT_EQ(PresetStartAt(lines, 1), 4);    // 3 + 2 - 1
  EXPECT_EQ(PresetStartAt(lines, 3), 10);   // 5 + 4 + 2 - 1
  // An index past the end is cut to the list: 8 characters and four breaks of 2 make 16, less 1.
  EXPECT_EQ(PresetStartAt(lines, 99), 15);  // every line
}

TEST(DocCompareMarkers, MarkerTimesOfTagsAndOldLinks) {
  EXPECT_EQ(MarkerTime({1, "[0:01.25] "}), 1250);
  // For an old link the time comes from the range, not from the shorter label: 62 seconds and 500
  // milliseconds.
  EXPECT_EQ(MarkerTime({1, "[01:02][<00:01:02,500 --> 00:01:04,000>]  "}), 62500);
  EXPECT_EQ(MarkerTime({1, "[x] "}), -1);
}

TEST(DocCompareMarkers, PastedOldLinksAreCutOutAsMarkersAtTheirPlace) {
  const QString link1 = "[00:01][<00:00:01,000 --> 00:00:02,000>]";
  const QString link2 = "[00:03][<00:00:03,000 --> 00:00:04,000>]";
  const TDocCompareSide side =
      LearnerFromPastedText("intro " + link1 + "   first\r" + link2 + "second [no][<link");
  // A lone carriage return becomes a full line break, while brackets that do not form a complete
  // link stay in the text.
  EXPECT_EQ(side.Text, "intro first\r\nsecond [no][<link");
  ASSERT_EQ(side.Markers.size(), 2);
  EXPECT_EQ(side.Markers[0].Position, 7);
  EXPECT_EQ(side.Markers[0].Text, link1 + "   ");
  // The first line has 11 characters and its break 2, so the second line starts at 14. The blanks
  // after the first link belong to its marker and are not counted.
  EXPECT_EQ(side.Markers[1].Position, 14);
  EXPECT_EQ(side.Markers[1].Text, link2);
  EXPECT_EQ(side.Lines, QStringList({"intro first", "second [no][<link"}));
}

TEST(DocCompareMarkers, SubtitleRowsGiveLinesAndTaggedMarkers) {
  TSrtHandle handle;
  ASSERT_TRUE(
      handle.LoadFromText("1\r\n00:00:01,000 --> 00:00:02,000\r\nOne line\r\nwrapped\r\n\r\n"
                          "2\r\n00:00:03,500 --> 00:00:04,000\r\nTwo\r\n\r\n"));
  const TDocCompareSide reference = ReferenceFromRows(handle);
  EXPECT_EQ(reference.Text, "One line wrapped\r\nTwo");
  ASSERT_EQ(reference.Markers.size(), 2);
  // The wrapped row is joined with a blank to 16 characters; with the break that puts the next row
  // at 19.
  EXPECT_EQ(reference.Markers[1].Position, 19);
  EXPECT_EQ(reference.Markers[1].Text, "[0:03.50]");
  const TDocCompareSide learner = LearnerFromRows(handle);
  EXPECT_EQ(learner.Markers[0].Text, "[0:01.00] ");
  EXPECT_EQ(MarkerTime(learner.Markers[1]), 3500);
}

TEST(DocCompareFormatter, ForumMarkupHidingAndLinksInTheResult) {
  Tdoccompare engine;
  QStringList open, close;
  // Both lists are indexed by segment kind.
  engine.GetMarkTags(&open, &close);
  TDocCompareFormatter formatter(engine);
  const QString missing = formatter("gone", kSegMissing);
  EXPECT_TRUE(missing.startsWith(open[kSegMissing]));
  EXPECT_FALSE(missing.contains("[color"));
  formatter.Forum = true;
  EXPECT_EQ(formatter("gone", kSegMissing),
            open[kSegMissing] + "[color=red][u]gone[/color][/u]" + close[kSegMissing]);
  EXPECT_EQ(formatter("more", kSegAdded),
            open[kSegAdded] + "[color=blue][u]more[/color][/u]" + close[kSegAdded]);
  EXPECT_EQ(formatter("  ", kSegAdded), "  ") << "blank texts stay unwrapped";
  EXPECT_EQ(formatter("a{b}\\c", kSegCommon), "a\\{b\\}\\\\c");
  formatter.HideAdded = true;
  EXPECT_EQ(formatter("more", kSegAdded), "");
  // The range is written as hidden text, so the reader sees only [00:01], while the whole link
  // stays in the document.
  EXPECT_EQ(formatter("[00:01][<00:00:01,000 --> 00:00:02,000>]  ", kSegLearnMarker),
            "\\cf2 [00:01\\v ][<00:00:01,000 --> 00:00:02,000>\\v0 ]\\cf0   ");
  EXPECT_EQ(formatter("[0:01.00] ", kSegLearnMarker), "[0:01.00] ");
  // Forum is still on here, yet plain output carries neither RTF nor forum tags.
  formatter.RichText = false;
  EXPECT_EQ(formatter("gone", kSegMissing), "gone");
}

}  // namespace
