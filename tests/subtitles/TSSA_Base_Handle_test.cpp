/*
 * Tests the readers for ASS and SSA subtitles: loading from a file or from memory, finding styles
 * by name, stripping override blocks, and SRT output limited to one style. Loading fills Styles
 * and Rows; an ASS or SSA row refers to its style by index, and the main styles and the filter of
 * BuildSrtText work with that index.
 */
#include "subtitles/TSSA_Base_Handle.h"

#include "SubtitleTestRows.h"
#include "subtitles/TSSARec.h"
#include "subtitles/TSrtHandle.h"

#include <gtest/gtest.h>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

TEST(TSSA_Base_Handle, ReadsAnAssFileWithItsMainStyles) {
  TASSHandle h;
  ASSERT_TRUE(h.LoadFromFile(SONVERA_TEST_DATA "/sample.ass"));
  EXPECT_EQ(h.FormatCode, 3);
  EXPECT_EQ(h.Header, "[Script Info]\r\nTitle: Sample\r\nScriptType: v4.00+\r\n");
  ASSERT_EQ(h.Styles->Count(), 3);
  EXPECT_EQ(h.Styles->At(1).FontName, "SimHei");
  EXPECT_EQ(h.Styles->At(1).Encoding, 134);
  EXPECT_EQ(timesOf(h),
            (Times{{1500, 3000}, {3000, 4000}, {3000, 4000}, {5000, 6000}, {5002, 9000}}));
  EXPECT_EQ(h.GetTextsToList(),
            (QStringList{"Hellothere\r\nworld, again", QString::fromUtf8("你好，世界"),
                         "{\\pos(10,10)Unclosed", QString::fromUtf8("再见"), "broken start"}));
  // The cast is unchecked and relies on this handle having filled Rows with TSSARec records.
  const auto &first = static_cast<const TSSARec &>(*h.Rows[0]);
  EXPECT_EQ(first.Actor, "Anna");
  EXPECT_EQ(first.StyleIndex, 0);
  EXPECT_EQ(static_cast<const TSSARec &>(*h.Rows[4]).StyleIndex, -1);
  EXPECT_EQ(h.MainStyles, (QList<std::pair<QString, int>>{{"Default", 0}, {"Chinese", 1}}));
  // Rows of style index 1 are picked and numbered afresh: the second and fourth of the five become
  // 1 and 2.
  EXPECT_EQ(h.BuildSrtText(false, h.MainStyles[1].second, true),
            QString::fromUtf8("1\r\n00:00:03,000 --> 00:00:04,000\r\n你好，世界\r\n\r\n"
                              "2\r\n00:00:05,000 --> 00:00:06,000\r\n再见\r\n\r\n"));
}

TEST(TSSA_Base_Handle, ReadsAnSsaFileOnlyAfterItsEventsLine) {
  TSSAHandle h;
  ASSERT_TRUE(h.LoadFromFile(SONVERA_TEST_DATA "/sample.ssa"));
  EXPECT_EQ(h.FormatCode, 4);
  ASSERT_EQ(h.Styles->Count(), 2);
  EXPECT_EQ(h.Styles->At(0).Encoding, 0);
  EXPECT_EQ(h.Styles->At(1).Encoding, 1);
  EXPECT_EQ(h.GetTextsToList(), (QStringList{"First line\r\nsecond"}));
  EXPECT_EQ(timesOf(h), (Times{{1000, 2000}}));
}

TEST(TSSA_Base_Handle, OnlyStyledHandlesFilterRows) {
  TSrtHandle srt;
  srt.Rows.push_back(std::make_unique<TsrtRec>(1000, 2000, "a", "a"));
  // Plain SRT rows carry no style, so the index 1 passed here filters nothing out.
  EXPECT_EQ(srt.BuildSrtText(true, 1, true), "1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n");
}

TEST(TSSA_Base_Handle, FindsStylesByNameWithoutCase) {
  TSSAHandle h;
  const QString text =
      "[V4 Styles]\nStyle: Main,Arial\nStyle: MAIN,Other\nStyle: Side,Arial\n[Events]\n"
      "Dialogue: 0,0:00:01.00,0:00:02.00,main,,0,0,0,,a\n"
      "Dialogue: 0,0:00:03.00,0:00:04.00,SIDE,,0,0,0,,b\n"
      "Dialogue: 0,0:00:05.00,0:00:06.00,None,,0,0,0,,c\n";
  ASSERT_TRUE(h.LoadFromFile(QString(), &text));
  std::vector<int> styles;
  for (const auto &row : h.Rows) styles.push_back(static_cast<const TSSARec &>(*row).StyleIndex);
  // Main and MAIN differ in case alone, so the first of them, index 0, wins for "main". Side is
  // index 2, and an unknown name gives -1.
  EXPECT_EQ(styles, (std::vector<int>{0, 2, -1}));
}

TEST(TSSA_Base_Handle, StripsOverrideBlocks) {
  // A block is removed if it opens with a brace and a backslash and is closed again; other braces
  // stay as text. Both \N and \n turn into a CR LF break.
  const struct {
    const char *in;
    const char *out;
  } cases[] = {
      {"Hello{\\i1}there\\Nworld", "Hellothere\r\nworld"},
      {"{\\b1}a{\\b0}b\\nc", "ab\r\nc"},
      {"keep {\\unclosed", "keep {\\unclosed"},
      {"{plain braces}", "{plain braces}"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TSSARec::StripOverrideTags(c.in), QString(c.out));
  }
}

}  // namespace
