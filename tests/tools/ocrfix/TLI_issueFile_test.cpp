/*
 * Tests the file side of the subtitle repair: loading, judging, fixing and writing back, plus the
 * folder search and the language filter. Load keeps a file's lines and encoding; IsTrouble,
 * FixedText and FixedBytes then apply a set of rules in memory, and Repair is the step that
 * writes. The rules come from the default lists, so expected texts depend on those lists. Search
 * and filter are static and need no loaded file.
 */
#include "tools/ocrfix/TLI_issueFile.h"

#include "tools/ToolTestFiles.h"
#include "tools/ocrfix/DefaultOcrRules.h"

#include "platform/win/CodePages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray read(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TLI_issueFileTest : public ::testing::Test {
 protected:
  // Fixes the code page so that the 8-bit rows below decode as Western text on any machine.
  void SetUp() override { CodePages::setSystemAnsiCodePage(1252); }
  void TearDown() override { CodePages::setSystemAnsiCodePage(0); }
  QString path(const QString &name) const { return m_dir.filePath(name); }

  QTemporaryDir m_dir;
};

TEST_F(TLI_issueFileTest, RewritesInTheFilesOwnEncodingKeepingUntouchedLines) {
  // The fixes used are "lt" and "ln" at the start of a line and a lone "l" at its end. The first
  // row mixes "\n" and "\r\n" on purpose: joining the lines with one kind of end would change it.
  const struct {
    const char *name;
    QByteArray before, after;
    bool unicode;
  } rows[] = {
      // BOM-less UTF-8: the untouched line keeps its bytes, each line its own end.
      {"utf8.srt", "1\n00:00:01,000 --> 00:00:02,000\r\ncaf\xC3\xA9 l\r\nlt is\n",
       "1\n00:00:01,000 --> 00:00:02,000\r\ncaf\xC3\xA9 I\r\nIt is\n", false},
      // 8-bit text in the system code page, no end after the last line.
      {"ansi.srt", "na\xEFve\r\nso did l", "na\xEFve\r\nso did I", false},
      // An undecodable byte on an untouched line survives.
      {"broken.srt", "\x81\x82\xFF\r\nln time\r\n", "\x81\x82\xFF\r\nIn time\r\n", false},
      {"utf16.srt", Utf16WithBom(u"1\r\nlt is \u4e2d\r\n"), Utf16WithBom(u"1\r\nIt is \u4e2d\r\n"),
       true},
      {"empty.srt", "", "", false},
  };
  for (const auto &row : rows) {
    WriteTestFile(path(row.name), row.before);
    TLI_issueFile file;
    ASSERT_TRUE(file.Load(path(row.name))) << row.name;
    // IsUnicode is true for the UTF-16 row and false for UTF-8, so it doesn't tell whether a file
    // can hold any character.
    EXPECT_EQ(file.IsUnicode(), row.unicode) << row.name;
    EXPECT_EQ(file.FixedBytes(DefaultOcrRules()), row.after) << row.name;
  }
}

TEST_F(TLI_issueFileTest, TroubleAndPreview) {
  WriteTestFile(path("a.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nlf so\r\n");
  WriteTestFile(path("b.srt"), "1\r\n00:00:01,000 --> 00:00:02,000\r\nIf so\r\n");
  TLI_issueFile a, b;
  ASSERT_TRUE(a.Load(path("a.srt")));
  ASSERT_TRUE(b.Load(path("b.srt")));
  EXPECT_TRUE(a.IsTrouble(DefaultOcrRules()));
  EXPECT_FALSE(b.IsTrouble(DefaultOcrRules()));
  // FixedText joins the lines and has no end after the last one, unlike FixedBytes, which keeps
  // it.
  EXPECT_EQ(a.FixedText(DefaultOcrRules()), "1\r\n00:00:01,000 --> 00:00:02,000\r\nIf so");
}

TEST_F(TLI_issueFileTest, SecondRepairKeepsTheFirstBackup) {
  const QByteArray original = "1\r\n00:00:01,000 --> 00:00:02,000\r\nlt is\r\n";
  WriteTestFile(path("x.srt"), original);
  // The file is loaded afresh for each run. The second finds nothing left to fix but still makes a
  // backup, so the numbered one holds the repaired text and the first keeps the original.
  for (int run = 0; run < 2; ++run) {
    TLI_issueFile file;
    ASSERT_TRUE(file.Load(path("x.srt")));
    QString error;
    ASSERT_TRUE(file.Repair(DefaultOcrRules(), true, &error)) << error.toStdString();
  }
  EXPECT_EQ(read(path("x.bak.srt")), original);
  EXPECT_EQ(read(path("x.bak.1.srt")), "1\r\n00:00:01,000 --> 00:00:02,000\r\nIt is\r\n");
  EXPECT_EQ(read(path("x.srt")), "1\r\n00:00:01,000 --> 00:00:02,000\r\nIt is\r\n");
}

TEST_F(TLI_issueFileTest, FailuresLoseNothing) {
  TLI_issueFile missing;
  QString error;
  EXPECT_FALSE(missing.Load(path("gone.srt"), &error));
  EXPECT_TRUE(error.contains("gone.srt"));

  // A backup that can't be made stops the repair before the file is touched.
  const QByteArray original = "lt is\r\n";
  WriteTestFile(path("y.srt"), original);
  TLI_issueFile file;
  ASSERT_TRUE(file.Load(path("y.srt")));
  ASSERT_TRUE(QFile::remove(path("y.srt")));
  WriteTestFile(path("y.srt"), original);
  // A folder holds the backup's name, so the name counts as taken even though no file has it.
  ASSERT_TRUE(QDir(m_dir.path()).mkdir("y.bak.srt"));  // taken: the numbered name is used
  ASSERT_TRUE(file.Repair(DefaultOcrRules(), true, &error));
  EXPECT_EQ(read(path("y.bak.1.srt")), original);

  ASSERT_TRUE(QFile::remove(path("y.srt")));
  // Emptied so that the last check sees a message from this call and not an older one.
  error.clear();
  // The object still has the lines in memory, but there is no file left to back up. Repair must
  // fail then and not create the file anew.
  EXPECT_FALSE(file.Repair(DefaultOcrRules(), true, &error));
  EXPECT_FALSE(QFile::exists(path("y.srt")));
  EXPECT_FALSE(error.isEmpty());
}

TEST(TLI_issueLanguage, MostlyDoubleByteTextIsFilteredOut) {
  const QString chinese = QString::fromUtf8("我們今天去看電影, 好嗎?");
  // Code page 950 stores Chinese characters in two bytes, so the first row counts as non-Latin.
  // Code page 1252 has no such characters, and the same text passes. Number and time lines don't
  // tip the result, and an empty list is not non-Latin.
  const struct {
    QStringList lines;
    int codePage;
    bool nonLatin;
  } rows[] = {
      {{"1", "00:00:01,000 --> 00:00:02,000", chinese, " "}, 950, true},
      {{"1", "00:00:01,000 --> 00:00:02,000", chinese}, 1252, false},  // one byte each there
      {{"12", "00:00:01,000 --> 00:00:02,000", "lt is a fine day, isn't it?"}, 950, false},
      {{}, 936, false},
  };
  for (const auto &row : rows)
    EXPECT_EQ(TLI_issueFile::IsMostlyNonLatin(row.lines, row.codePage, nullptr, nullptr),
              row.nonLatin)
        << row.lines.join('|').toStdString();

  int c = 0, w = 0;
  // The comma in the second line would make the count 3 if lines with an arrow were included.
  TLI_issueFile::IsMostlyNonLatin({"Hi, there.  You", "--> 12 , x"}, 950, &c, &w);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(w, 2);  // "," after "Hi" and "." after "there"; the time line is left out
}

TEST(TLI_issueSearch, FindsSrtFilesSortedWithoutFollowingLinkLoops) {
  QTemporaryDir dir;
  QDir root(dir.path());
  ASSERT_TRUE(root.mkpath("b/c"));
  WriteTestFile(dir.filePath("b/c/z.srt"), "x");
  WriteTestFile(dir.filePath("b/a.SRT"), "x");
  WriteTestFile(dir.filePath("a.srt"), "x");
  WriteTestFile(dir.filePath("a.txt"), "x");
  // The link leads from "b/c" back up to "b". A search that followed it would list "b/a.SRT" again
  // as "b/c/loop/a.SRT" and keep going round.
  ASSERT_TRUE(QFile::link(dir.filePath("b"), dir.filePath("b/c/loop")));
  EXPECT_EQ(
      TLI_issueFile::FindSrtFiles(dir.path()),
      QStringList({dir.filePath("a.srt"), dir.filePath("b/a.SRT"), dir.filePath("b/c/z.srt")}));
}

}  // namespace
