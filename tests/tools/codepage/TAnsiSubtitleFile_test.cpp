/*
 * Checks the class that holds a subtitle file, decodes it with a chosen code page and saves it as
 * UTF-16 with a mark. Load comes first and settles whether the source is Unicode already; Decoded
 * can then be called again and again with different code pages. Saving over the source itself is
 * allowed only when its bytes decode whole.
 */
#include "tools/codepage/TAnsiSubtitleFile.h"

#include "platform/win/CodePages.h"

#include "tools/ToolTestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kChinese = QString::fromUtf8("1\r\n00:00:01,000 --> 00:00:02,000\r\n中文字幕\r\n");

TEST(TAnsiSubtitleFile, DecodesWithTheChosenCodePage) {
  QTemporaryDir dir;
  const QString big5 = dir.filePath("big5.srt");
  WriteTestFile(big5, CodePages::fromUnicode(kChinese, 950));
  TAnsiSubtitleFile file;
  ASSERT_TRUE(file.Load(big5));
  EXPECT_FALSE(file.IsUnicode());
  EXPECT_EQ(file.Decoded(950), kChinese);
  EXPECT_NE(file.Decoded(936), kChinese);  // another code page reads other characters
  EXPECT_EQ(file.Decoded(950), kChinese);  // and going back reads the same file again

  const QString wide = dir.filePath("wide.srt");
  WriteTestFile(wide, Utf16WithBom(kChinese));
  ASSERT_TRUE(file.Load(wide));
  EXPECT_TRUE(file.IsUnicode());
  // Code page 1252 has no Chinese characters, so this passes only if the argument is ignored for a
  // Unicode source.
  EXPECT_EQ(file.Decoded(1252), kChinese);

  // UTF-8 without a mark is Unicode too, as the program's subtitles read it; ASCII is not.
  const QString utf8 = dir.filePath("utf8.srt");
  WriteTestFile(utf8, kChinese.toUtf8());
  ASSERT_TRUE(file.Load(utf8));
  EXPECT_TRUE(file.IsUnicode());
  EXPECT_EQ(file.Decoded(950), kChinese);
  // The same path and object are used again, so Load has to replace both the bytes and the Unicode
  // answer of the load before.
  WriteTestFile(utf8, "1\r\n00:00:01,000 --> 00:00:02,000\r\nplain\r\n");
  ASSERT_TRUE(file.Load(utf8));
  EXPECT_FALSE(file.IsUnicode());

  QString error;
  EXPECT_FALSE(file.Load(dir.filePath("gone.srt"), &error));
  EXPECT_EQ(error, "The file does not exist! \r\n\r\n" + dir.filePath("gone.srt"));
  EXPECT_FALSE(file.Load(dir.path(), &error));  // a folder is no file
}

// The source's extension is added unless the chosen name already ends in it, in upper or lower
// case. Thus x.txt becomes x.txt.srt, x.SRT stays, and the dot in the folder d.v1 does not count.
TEST(TAnsiSubtitleFile, SaveNameKeepsTheSourceExtension) {
  const struct {
    const char *source, *chosen, *saved;
  } rows[] = {
      {"/s/a.srt", "/d/x", "/d/x.srt"},     {"/s/a.srt", "/d/x.txt", "/d/x.txt.srt"},
      {"/s/a.srt", "/d/x.SRT", "/d/x.SRT"}, {"/s/a.lrc", "/d.v1/x", "/d.v1/x.lrc"},
      {"/s/noext", "/d/x.srt", "/d/x.srt"},
  };
  for (const auto &row : rows)
    EXPECT_EQ(TAnsiSubtitleFile::UnicodeSaveName(row.source, row.chosen), QString(row.saved))
        << row.chosen;
}

TEST(TAnsiSubtitleFile, SavesUnicodeAndNeverLosesSourceBytes) {
  QTemporaryDir dir;
  const QString source = dir.filePath("a.srt");
  const QByteArray big5 = CodePages::fromUnicode(kChinese, 950);
  WriteTestFile(source, big5);
  TAnsiSubtitleFile file;
  ASSERT_TRUE(file.Load(source));

  QString error;
  ASSERT_TRUE(file.SaveUnicode(file.Decoded(950), dir.filePath("u.srt"), 950, &error));
  EXPECT_EQ(ReadTestFile(dir.filePath("u.srt")), Utf16WithBom(kChinese));

  // A damaged file ends in half a character: it is not replaced by its decoding.
  const QString damaged = dir.filePath("damaged.srt");
  WriteTestFile(damaged, big5 + "\xA4");
  TAnsiSubtitleFile broken;
  ASSERT_TRUE(broken.Load(damaged));
  EXPECT_FALSE(broken.DecodesWhole(950));
  // The target is the source itself, and the stray last byte could not be got back from the
  // decoded text, so the save is refused and the file stays as it was.
  EXPECT_FALSE(broken.SaveUnicode(broken.Decoded(950), damaged, 950, &error));
  EXPECT_TRUE(error.contains("damaged.srt"));
  EXPECT_EQ(ReadTestFile(damaged), big5 + "\xA4");
  // The same damaged text may go to another file, because the source keeps its bytes there.
  EXPECT_TRUE(broken.SaveUnicode(broken.Decoded(950), dir.filePath("other.srt"), 950, &error));

  EXPECT_TRUE(file.DecodesWhole(950));
  // Here the bytes decode whole, so replacing the source loses nothing.
  ASSERT_TRUE(file.SaveUnicode(file.Decoded(950), source, 950, &error));
  EXPECT_EQ(ReadTestFile(source), Utf16WithBom(kChinese));

  EXPECT_FALSE(file.SaveUnicode(kChinese, dir.filePath("no/such/u.srt"), 950, &error));
  EXPECT_TRUE(error.contains("u.srt"));
}

}  // namespace
