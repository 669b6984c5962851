/*
 * Pins down how the name of an exported sentence is built: folder, prefix, zero-padded counter,
 * then an optional text and ".mp3". CounterDigits gives the width that FileName pads to, and the
 * first test feeds one into the other. The text goes its own way: TextLengthLimit says how much of
 * it fits, and SentenceNamePart replaces characters and cuts, where a limit of zero or less leaves
 * no text.
 */
#include "export/sentences/TSentenceFileNamer.h"

#include <gtest/gtest.h>

namespace {

TEST(TSentenceFileNamer, CounterGrowsWithTheRows) {
  struct Row {
    bool hasSubtitle;
    int rows;
    int counter;
    const char *name;
  };
  // Without a subtitle the counter has one digit; with one it has at least two. 10000 rows still
  // give four digits, since a width of five would print 9999 as 09999.
  const Row rows[] = {
      {false, 0, 0, "mySent_0.mp3"},          {true, 1, 0, "mySent_00.mp3"},
      {true, 99, 1, "mySent_01.mp3"},         {true, 150, 0, "mySent_000.mp3"},
      {true, 999, 12, "mySent_012.mp3"},      {true, 1000, 7, "mySent_0007.mp3"},
      {true, 10000, 9999, "mySent_9999.mp3"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.rows);
    const int digits = TSentenceFileNamer::CounterDigits(row.hasSubtitle, row.rows);
    EXPECT_EQ(TSentenceFileNamer::FileName("/out/", "mySent_", row.counter, digits, ""),
              QString("/out/") + row.name);
  }
}

// One blank between the counter and the text, none before ".mp3".
TEST(TSentenceFileNamer, TextFollowsTheCounterAfterOneBlank) {
  // Trailing dots and blanks are dropped together, so ". . ." leaves nothing and the separating
  // blank goes with it, while the dot inside "Mr. Smith" stays.
  const struct {
    const char *text;
    const char *name;
  } rows[] = {
      {"", "mySent_03.mp3"},
      {"  ", "mySent_03.mp3"},
      {"Good morning", "mySent_03 Good morning.mp3"},
      {"cut at a blank ", "mySent_03 cut at a blank.mp3"},
      {" led by a blank", "mySent_03 led by a blank.mp3"},
      {"please.", "mySent_03 please.mp3"},
      {"Wait...", "mySent_03 Wait.mp3"},
      {"It ends. ", "mySent_03 It ends.mp3"},
      {"Mr. Smith", "mySent_03 Mr. Smith.mp3"},
      {". . .", "mySent_03.mp3"},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(TSentenceFileNamer::FileName("/out/", "mySent_", 3, 2, row.text).toStdString(),
              std::string("/out/") + row.name);
  }
}

TEST(TSentenceFileNamer, TextIsMadeSafeAndCutByCodePageBytes) {
  struct Row {
    const char *text;
    int limit;
    int codePage;
    const char *expected;
  };
  // Tab, CR and LF each become a blank, while the control character 07 becomes an underscore like
  // the reserved characters.
  const Row rows[] = {
      {"a/b: c?", 100, 1252, "a_b_ c_"},
      {"say \"hi\" *now* <x>|y\\z", 100, 1252, "say _hi_ _now_ _x__y_z"},
      {"one\ttwo\r\nthree", 100, 1252, "one two  three"},
      {"bell\x07here", 100, 1252, "bell_here"},
      {"caf\xc3\xa9 ok", 100, 1252, "caf\xc3\xa9 ok"},  // above 127 stays
      {"abcdefgh", 5, 1252, "abcde"},
      {"abc", 0, 1252, ""},
      {"abc", -12, 1252, ""},
      // Two bytes a character in the Chinese code page: 5 bytes hold two.
      {"\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x97\x8e", 5, 936, "\xe4\xbd\xa0\xe5\xa5\xbd"},
      {"\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x97\x8e", 6, 936, "\xe4\xbd\xa0\xe5\xa5\xbd\xe5\x97\x8e"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(
        TSentenceFileNamer::SentenceNamePart(QString::fromUtf8(row.text), row.limit, row.codePage),
        QString::fromUtf8(row.expected));
  }
}

// The results fit this rule: the second argument is lowered to 250 minus the first when their sum
// passes 250, then 10 and the third are taken off. So 245, 100, 7 gives 5 - 10 - 7 = -12, and 200,
// 100, 0 gives 50 - 10 = 40.
TEST(TSentenceFileNamer, LimitLeavesRoomForFolderAndPrefix) {
  EXPECT_EQ(TSentenceFileNamer::TextLengthLimit(245, 100, 7), -12);
  EXPECT_EQ(TSentenceFileNamer::TextLengthLimit(20, 100, 7), 83);
  EXPECT_EQ(TSentenceFileNamer::TextLengthLimit(150, 100, 7), 83);  // exactly 250: no lowering
  EXPECT_EQ(TSentenceFileNamer::TextLengthLimit(200, 100, 0), 40);
}

}  // namespace
