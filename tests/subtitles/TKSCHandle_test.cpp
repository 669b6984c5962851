/*
 * Checks how karaoke scripts become timed rows: what is kept as the header, which statements give
 * rows, and how quoted fields are taken from a statement one after another.
 */
#include "subtitles/TKSCHandle.h"

#include "SubtitleTestRows.h"

#include <gtest/gtest.h>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

TEST(TKSCHandle, ReadsKaraokeStatementsAfterTheClearLine) {
  TKSCHandle h;
  ASSERT_TRUE(h.LoadFromFile(SONVERA_TEST_DATA "/sample.ksc"));
  // The header runs up to and includes the clear line, without the line break after it.
  EXPECT_EQ(h.Header, "karaoke.rows := 2;\r\nkaraoke.TimeOffset := 0;\r\nKARAOKE.CLEAR;");
  EXPECT_EQ(timesOf(h), (Times{{1500, 3250}, {5000, 6940}, {7000, 8000}, {62345, 64000}}));
  EXPECT_EQ(h.GetTextsToList(),
            (QStringList{"Hello", "Ends before it starts", "Three fields", "One-digit minutes"}));
}

TEST(TKSCHandle, RefusesAScriptWithoutAClearLine) {
  TKSCHandle h;
  const QString text = "karaoke.add('00:01.500', '00:03.250', 'Hello', '500,500');";
  // The script comes from the text argument; its add statement gives no row because no clear line
  // precedes it.
  EXPECT_FALSE(h.LoadFromFile("x.ksc", &text));
  EXPECT_FALSE(h.LastError().isEmpty());
  EXPECT_EQ(h.GetCount(), 0);
}

TEST(TKSCHandle, SplitsQuotedFields) {
  // The text starts inside the first field, after its opening quote. Each successful call also
  // cuts the field from the argument, so repeated calls walk along the statement.
  QString rest = "00:01.500', '00:03.250', 'Hi', '1');";
  EXPECT_EQ(TKSCHandle::NextQuotedField(rest), "00:01.500");
  EXPECT_EQ(TKSCHandle::NextQuotedField(rest), "00:03.250");
  EXPECT_EQ(TKSCHandle::NextQuotedField(rest), "Hi");
  EXPECT_EQ(TKSCHandle::NextQuotedField(rest), "1");
  EXPECT_EQ(rest, "");
  QString open = "'no end";
  // With no closing quote the whole text is returned and the argument stays as it was, so a loop
  // that waits for it to become empty would not end.
  EXPECT_EQ(TKSCHandle::NextQuotedField(open), "'no end");
  EXPECT_EQ(open, "'no end");
}

}  // namespace
