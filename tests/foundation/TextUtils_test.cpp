/*
 * Checks text helpers for searching, line handling and file names against small literal inputs.
 * Search positions count from 1, and 0 means not found. The tests share no state, so they can run
 * in any order.
 */
#include "foundation/TextUtils.h"

#include <gtest/gtest.h>

namespace {

// A bounded search needs the whole match inside: from 2, length 4 covers 2 to 5 and finds "ab" at
// 4, while length 3 ends at 4 and finds nothing.
TEST(TextUtils, PositionSearches) {
  const QString t = "abcabcab";  // "ab" at 1, 4, 7
  struct Row {
    const char *name;
    int got;
    int expected;
  } rows[] = {
      {"PosEx from start", WidePosEx("ab", t, 1), 1},
      {"PosEx from 2", WidePosEx("ab", t, 2), 4},
      {"PosEx below 1 means 1", WidePosEx("ab", t, -3), 1},
      {"PosEx not found", WidePosEx("zz", t, 1), 0},
      {"PosAfter is PosEx", WidePosAfter("ab", t, 5), 7},
      {"InRange inside", WidePosInRange("ab", t, 2, 5), 4},
      {"InRange must fit whole", WidePosInRange("ab", t, 2, 4), 0},
      {"InRange -1 is the end", WidePosInRange("ab", t, 5, -1), 7},
      {"InRange past the end", WidePosInRange("ab", t, 5, 99), 7},
      {"FromLen", WidePosFromLen("ab", t, 2, 4), 4},
      {"FromLen too short", WidePosFromLen("ab", t, 2, 3), 0},
      {"FromLen -1", WidePosFromLen("ab", t, 5, -1), 7},
      {"LastPos whole text", WideLastPos("ab", t, 0), 7},
      {"LastPos ending by 6", WideLastPos("ab", t, 6), 4},
      {"LastPos ending by 5", WideLastPos("ab", t, 5), 4},
      {"LastPos ending by 4", WideLastPos("ab", t, 4), 1},
      {"LastPosBefore inside window", WideLastPosBefore("ab", t, 6, 3), 4},
      {"LastPosBefore fits window", WideLastPosBefore("ab", t, 5, 2), 4},
      {"LastPosBefore starts before window", WideLastPosBefore("ab", t, 6, 2), 0},
      {"LastPosBefore -1 from start", WideLastPosBefore("ab", t, 3, -1), 1},
      {"CharPosFrom", WideCharPosFrom('c', t, 4), 6},
  };
  // The calls already ran while the table was built; the trace names the failing row, and EXPECT
  // lets the remaining rows go on.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.got, row.expected);
  }
}

TEST(TextUtils, AnsiCharSearchStepsOverDoubleByteCharacters) {
  // In GBK the second byte of 0x81 0x5C is '\', which must not match.
  const QByteArray text(
      "\x81\x5C"
      "a\\",
      4);
  // Code page 936 takes bytes 1 and 2 as one character, yet the result counts bytes: 4, not 3.
  EXPECT_EQ(AnsiCharPosFrom('\\', text, 1, 936), 4);
  EXPECT_EQ(AnsiCharPosFrom('\\', text, 1, 1252), 2);
}

TEST(TextUtils, LineBreaksAndLineIndex) {
  // CR LF must give one "|", not two.
  EXPECT_EQ(ReplaceLineBreaks("a\r\nb\nc\rd", "|"), "a|b|c|d");
  EXPECT_EQ(ReplaceLineBreaks("plain", "|"), "plain");
  EXPECT_EQ(CollapseSpaces("a   b  c "), "a b c ");

  const auto lines = IndexTextLines("a\r\nb");
  // ASSERT ends the test on a wrong count, before the indexing below could run out of bounds.
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].tag, "[0000]");
  EXPECT_EQ(lines[0].position, 1);
  EXPECT_EQ(lines[1].tag, "[0001]");
  // "a", CR and LF take positions 1 to 3.
  EXPECT_EQ(lines[1].position, 4);
  EXPECT_EQ(IndexTextLines("a\r\n").size(), 1);  // no empty last entry
}

TEST(TextUtils, FileNames) {
  EXPECT_EQ(ExtractFileNameNoExt("/m/lesson.en.srt"), "lesson.en");
  EXPECT_EQ(FileNameMiddle("/m/pre_name.srt", "pre_", ".srt"), "name");
  EXPECT_TRUE(WideEndsText("a.SRT", ".srt"));
  EXPECT_TRUE(FileNameStartsText("/x/Lesson1.mp3", "lesson"));
  EXPECT_FALSE(FileNameStartsText("/lesson/x.mp3", "lesson"));
  EXPECT_TRUE(WideContainsText("Hello World", "WORLD"));
}

}  // namespace
