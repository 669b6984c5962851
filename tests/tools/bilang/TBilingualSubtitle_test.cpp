/*
 * Checks how a bilingual subtitle is split into an English and a Chinese text, how two subtitles
 * are merged into one, and how results are named and written. The first two tests feed table rows
 * to the language check and the line split; the next ones pass whole subtitle texts, with the
 * extension of the given name choosing the reader. Splitting and merging work on strings, so a
 * path such as /x/a.srt need not exist. Only the last test writes to disk, in a temporary folder.
 */
#include "tools/bilang/TBilingualSubtitle.h"

#include "subtitles/TSrtHandle.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString u8(const char *text) { return QString::fromUtf8(text); }

// Tags count as text: in "<i>中</i>abcd" 11 of 12 characters are not Chinese, while without the
// tags it would be 4 of 5 and fail. The é of "café" has to count as English too, since 3 of 4
// would fall short.
TEST(TBilingualSubtitle, EnglishLikeAtTheFourFifthsBoundary) {
  const struct {
    const char *text;
    bool english;
  } rows[] = {
      {"abcde", true},         {"abcd中", false},        // 4 of 5: not more than 4/5
      {"abcdefghi中", true},   {"abcdefgh中文", false},  // 9 of 10; 8 of 10
      {"<i>中</i>abcd", true}, {"", false},
      {"café", true},          {"中文字幕", false},
  };
  for (const auto &row : rows)
    EXPECT_EQ(TBilingualSubtitle::IsEnglishLike(u8(row.text)), row.english) << row.text;
}

TEST(TBilingualSubtitle, SplitsRowTexts) {
  const struct {
    const char *text;
    // Tells which half is English where lines are cut by count. Four lines go two and two whatever
    // their language, so the same text gives 一 and 二 as the English with true and as the Chinese
    // with false.
    bool englishFirst;
    const char *english, *chinese;
  } rows[] = {
      {"One\r\nTwo\r\n一二", true, "One\r\nTwo", "一二"},
      {"One\r\n一\r\n二", true, "One", "一\r\n二"},
      {"One\r\nTwo\r\nThree\r\nFour", true, "One\r\nTwo", "Three\r\nFour"},  // four: two and two
      {"一\r\n二\r\nOne\r\nTwo", true, "一\r\n二", "One\r\nTwo"},
      {"一\r\n二\r\nOne\r\nTwo", false, "One\r\nTwo", "一\r\n二"},  // Chinese first: first half
      {"中文", true, "", "中文"},
      {"English", false, "English", ""},
      {"\r\n  \r\nOne\r\n\r\n一\r\n", true, "One", "一"},
      {"One\r\nTwo\r\nThree", true, "One", "Two\r\nThree"},  // no change: in the middle
      {"", true, "", ""},
  };
  for (const auto &row : rows) {
    QString english, chinese;
    // Blank lines are dropped before the cut: the row that begins with them leaves only One and 一,
    // one line for each side.
    TBilingualSubtitle::SplitBilingualText(u8(row.text), row.englishFirst, &english, &chinese);
    EXPECT_EQ(english, u8(row.english)) << row.text;
    EXPECT_EQ(chinese, u8(row.chinese)) << row.text;
  }
}

// Row 2 has no English at all, and row 3 has its change of language after the second of three
// lines, where a cut by count would fall after the first.
const char kBilingual[] =
    "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n你好。\r\n\r\n"
    "2\r\n00:00:03,000 --> 00:00:04,000\r\n謝謝\r\n\r\n"
    "3\r\n00:00:05,000 --> 00:00:06,000\r\nGood\r\nmorning.\r\n早安。\r\n\r\n";

TEST(TBilingualSubtitle, SplitKeepsEveryRow) {
  QString english, chinese;
  ASSERT_TRUE(TBilingualSubtitle::Split("/x/a.srt", u8(kBilingual), &english, &chinese));
  // Row 2 keeps its number and times over an empty text, so both results hold three rows that
  // still match one to one.
  EXPECT_EQ(english, u8("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n\r\n"
                        "2\r\n00:00:03,000 --> 00:00:04,000\r\n\r\n\r\n"
                        "3\r\n00:00:05,000 --> 00:00:06,000\r\nGood\r\nmorning.\r\n\r\n"));
  EXPECT_EQ(chinese, u8("1\r\n00:00:01,000 --> 00:00:02,000\r\n你好。\r\n\r\n"
                        "2\r\n00:00:03,000 --> 00:00:04,000\r\n謝謝\r\n\r\n"
                        "3\r\n00:00:05,000 --> 00:00:06,000\r\n早安。\r\n\r\n"));

  // A damaged source gives what can be read, and a kind without reader an error.
  ASSERT_TRUE(
      TBilingualSubtitle::Split("/x/a.srt", u8("1\r\ngarbage\r\n\x01"), &english, &chinese));
  // The string still held the first split's English, so this also shows that a source without
  // readable rows clears the output.
  EXPECT_EQ(english, "");
  QString error;
  EXPECT_FALSE(TBilingualSubtitle::Split("/x/a.krc", u8(kBilingual), &english, &chinese, &error));
  EXPECT_TRUE(error.contains("a.krc"));
}

TEST(TBilingualSubtitle, MergeAlignsTheSecondToTheFirst) {
  const QString first =
      u8("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n\r\n"
         "2\r\n00:00:05,000 --> 00:00:06,000\r\nBye.\r\n\r\n");
  // 1.10 s lies inside the first row's 1 to 2 s, so the line joins that row and takes its times;
  // the row at 5 s finds no partner.
  const QString second = u8("[00:01.10]你好。\r\n");
  QString merged;
  ASSERT_TRUE(TBilingualSubtitle::Merge("/x/a.srt", first, "/x/b.lrc", second, &merged));
  // Entries end with an empty line; a row without a second text keeps its empty line for it.
  EXPECT_EQ(merged, u8("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello.\r\n你好。\r\n\r\n"
                       "2\r\n00:00:05,000 --> 00:00:06,000\r\nBye.\r\n\r\n"));
  // Reading the merge back shows that the empty lines separate the entries and do not cut one
  // between its two languages.
  TSrtHandle back;
  ASSERT_TRUE(back.LoadFromText(merged));
  ASSERT_EQ(back.GetCount(), 2);
  EXPECT_EQ(back.GetRawText(0), u8("Hello.\r\n你好。"));
  QString error;
  EXPECT_FALSE(TBilingualSubtitle::Merge("/x/a.srt", first, "/x/b.krc", second, &merged, &error));
  EXPECT_TRUE(error.contains("b.krc"));
}

// A first row the file starts at 0 (held at 3 ms to play) is merged as the file holds it.
TEST(TBilingualSubtitle, MergeKeepsAStartAtZero) {
  const QString first = u8("1\r\n00:00:00,000 --> 00:00:02,000\r\nHello.\r\n\r\n");
  QString merged;
  ASSERT_TRUE(
      TBilingualSubtitle::Merge("/x/a.srt", first, "/x/b.lrc", u8("[00:00.00]你好。"), &merged));
  // A start taken from the playing value would read 00:00:00,003 here.
  EXPECT_TRUE(merged.startsWith(u8("1\r\n00:00:00,000 --> 00:00:02,000\r\n")))
      << merged.toStdString();
}

TEST(TBilingualSubtitle, NamesAndSave) {
  // The dot in the folder name must not be taken for the start of the extension.
  EXPECT_EQ(TBilingualSubtitle::ProposedName("/d.1/a.srt", ".eng.srt"), "/d.1/a.eng.srt");
  EXPECT_EQ(TBilingualSubtitle::ProposedName("/d/a.lrc", ".biL.srt"), "/d/a.biL.srt");
  EXPECT_EQ(TBilingualSubtitle::SrtFileName("/d/x"), "/d/x.srt");
  EXPECT_EQ(TBilingualSubtitle::SrtFileName("/d/x.SRT"), "/d/x.SRT");
  EXPECT_EQ(TBilingualSubtitle::SrtFileName("/d/x.txt"), "/d/x.txt.srt");

  QTemporaryDir dir;
  ASSERT_TRUE(TBilingualSubtitle::Save(u8("a\r\n中"), dir.filePath("o.srt")));
  QFile file(dir.filePath("o.srt"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // UTF-16 little endian: the mark, then two bytes a character, with 中 (U+4E2D) as 2D 4E and a
  // closing line break that Save adds. The length of 14 is given because the zero bytes would end
  // a plain C string.
  EXPECT_EQ(file.readAll(), QByteArray("\xFF\xFE"
                                       "a\0\r\0\n\0\x2D\x4E\r\0\n\0",
                                       14));
  QString error;
  EXPECT_FALSE(TBilingualSubtitle::Save("a", dir.filePath("no/o.srt"), &error));
  EXPECT_TRUE(error.contains("o.srt"));
}

}  // namespace
