/*
 * Checks the text side of the trimmer without a window: loading with a merge limit, the static
 * line helpers and saving. Load reads a file, keeps the lines that have a time and settles the
 * encoding that a later Save on the same object uses. The helpers are pure functions: LineTimes
 * turns tags into milliseconds, with -1 for none, and LineLengths, CurrentLine and LineToMark work
 * on such lists. Tests that touch files use a temporary folder and a fixed ANSI code page.
 */
#include "tools/lrctrim/TLrcTrimmerText.h"

#include "platform/win/CodePages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TLength = TLrcTrimmerText::TLength;

void write(const QString &path, const QByteArray &bytes) {
  QFile file(path);
  // ASSERT_TRUE returns from this helper alone; the test that called it runs on with a failure
  // recorded.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray read(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray utf16(QStringView text) {
  // The length is given for the mark, and the text is copied in the machine's own byte order,
  // which matches FF FE on a little-endian machine.
  return QByteArray("\xFF\xFE", 2) +
         QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

class TLrcTrimmerTextTest : public ::testing::Test {
 protected:
  // Code page 1252 is forced so that 8-bit files decode the same on any machine; TearDown passes 0
  // so that it doesn't stay set for later tests.
  void SetUp() override { CodePages::setSystemAnsiCodePage(1252); }
  void TearDown() override { CodePages::setSystemAnsiCodePage(0); }
  QString path(const QString &name) const { return m_dir.filePath(name); }

  QTemporaryDir m_dir;
};

// The title row has no time and must not show up among the lines. The rows last 2 s, 0.5 s and
// 11.5 s, so a limit of 1000 ms catches just "Hi.".
const QByteArray kLrc =
    "[ti:Lesson]\r\n[00:01.00]Good morning.\r\n[00:03.00]Hi.\r\n[00:03.50]How are you?\r\n"
    "[00:15.00]Fine.\r\n";

TEST_F(TLrcTrimmerTextTest, LoadsTaggedLinesMergingShortRows) {
  write(path("a.txt"), kLrc);  // read as LRC whatever the extension
  TLrcTrimmerText text;
  ASSERT_TRUE(text.Load(path("a.txt"), 0));
  EXPECT_EQ(text.Lines(), QStringList({"[00:01.00]Good morning.", "[00:03.00]Hi.",
                                       "[00:03.50]How are you?", "[00:15.00]Fine."}));
  // The same object is loaded again and must replace its lines. "Hi." lasts 500 ms, under the
  // limit, so its text joins the row before it and its own tag is dropped.
  ASSERT_TRUE(text.Load(path("a.txt"), 1000));
  ASSERT_EQ(text.Lines().size(), 3);
  EXPECT_EQ(text.Lines(), QStringList({"[00:01.00]Good morning. Hi.", "[00:03.50]How are you?",
                                       "[00:15.00]Fine."}));

  // Empty, untagged and cut-off files are not load errors; a file that can't be opened is.
  for (const QByteArray &broken :
       {QByteArray(), QByteArray("no tags at all\r\n\x01\x02"), QByteArray("[00:0")}) {
    write(path("b.lrc"), broken);
    EXPECT_TRUE(text.Load(path("b.lrc"), 1000)) << broken.constData();
  }
  QString error;
  EXPECT_FALSE(text.Load(path("missing.lrc"), 0, &error));
  EXPECT_TRUE(error.contains("missing.lrc"));
}

TEST(TLrcTrimmerLines, TimesBlankLinesAndLengths) {
  // Blanks before a tag are allowed, a "]" ahead of the "[" is not, and minutes count:
  // "[01:00.00]" gives 60000.
  EXPECT_EQ(TLrcTrimmerText::LineTimes({"[00:01.50]  a", "no tag", "[xx]  b", "  [00:02.00]",
                                        "]x[00:03.00", "[01:00.00]"}),
            QList<qint32>({1500, -1, -1, 2000, -1, 60000}));
  // A line with a tag and nothing else is not blank and keeps its trailing spaces; a lone tab is
  // blank.
  EXPECT_EQ(TLrcTrimmerText::WithoutBlankLines({"[00:01.00]  ", "   ", "", "a", "\t"}),
            QStringList({"[00:01.00]  ", "a"}));

  // In the first row the gaps are 1500, 10000 and 1501, so both limits are inclusive. In the
  // second, 1501 and 9999 each miss a limit by one. In the third, 1499 - (-1) = 1500 makes the
  // untimed line short.
  const struct {
    QList<qint32> times;
    QList<TLength> lengths;
  } rows[] = {
      // Exactly 1.5 s is short, exactly 10 s long; the last line has no gap.
      {{0, 1500, 11500, 13001}, {TLength::Short, TLength::Long, TLength::Normal, TLength::Normal}},
      {{0, 1501, 11500}, {TLength::Normal, TLength::Normal, TLength::Normal}},
      // Before a line without a time the gap is negative; from it the gap counts from -1.
      {{0, -1, 1499}, {TLength::Normal, TLength::Short, TLength::Normal}},
      {{5000, 4000}, {TLength::Normal, TLength::Normal}},
      {{}, {}},
  };
  for (const auto &row : rows)
    EXPECT_EQ(TLrcTrimmerText::LineLengths(row.times, 1500, 10000), row.lengths);
}

TEST(TLrcTrimmerLines, PlayMarkFollowsTheTimes) {
  // A line is marked when its start lies after previous and not after position: 4020 falls between
  // 4000 and 4050, and 1000 is reached exactly from 900. Otherwise the mark is -1, even while
  // CurrentLine still names a line.
  const struct {
    QList<qint32> times;
    qint32 previous, position;
    int current, mark;
  } rows[] = {
      {{1000, 5000}, 4000, 4050, 0, -1},  // still in the first line
      {{1000, 4020}, 4000, 4050, 1, 1},   // its tag edited: the play mark moves
      {{1000, 5000}, 900, 1000, 0, 0},
      {{1000}, 0, 500, -1, -1},  // before the first line
      {{}, 0, 500, -1, -1},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(TLrcTrimmerText::CurrentLine(row.times, row.position), row.current);
    EXPECT_EQ(TLrcTrimmerText::LineToMark(row.times, row.previous, row.position), row.mark);
  }
}

TEST_F(TLrcTrimmerTextTest, SavesInTheFilesOwnEncoding) {
  const QString chinese = QString::fromUtf8("[00:01.00]你好");
  // A lone E9 before a line end is not valid UTF-8, so that file counts as code page text, while
  // C3 A9 is read as UTF-8 and is saved without a mark in front.
  const struct {
    const char *name;
    QByteArray file;
    QStringList lines;
    QByteArray saved;
    bool widened;
  } rows[] = {
      {"wide.lrc", utf16(u"[00:01.00]x\r\n"), {chinese}, utf16(chinese + "\r\n"), false},
      {"ansi.lrc",
       "[00:01.00]caf\xE9\r\n",
       {"[00:01.00]caf\xC3\xA9"},
       "[00:01.00]caf\xE9\r\n",
       false},
      {"utf8.lrc", "[00:01.00]caf\xC3\xA9\r\n", {chinese}, chinese.toUtf8() + "\r\n", false},
      // The code page can't hold the text: written wide rather than with "?".
      {"grown.lrc", "[00:01.00]caf\xE9\r\n", {chinese}, utf16(chinese + "\r\n"), true},
  };
  for (const auto &row : rows) {
    write(path(row.name), row.file);
    TLrcTrimmerText text;
    ASSERT_TRUE(text.Load(path(row.name), 0));
    // Starts as the opposite of the expected value, so the check fails if Save leaves it unset.
    bool widened = !row.widened;
    ASSERT_TRUE(text.Save(row.lines, path(row.name), nullptr, &widened)) << row.name;
    EXPECT_EQ(read(path(row.name)), row.saved) << row.name;
    EXPECT_EQ(widened, row.widened) << row.name;
  }
}

TEST_F(TLrcTrimmerTextTest, FailedSaveKeepsTheFile) {
  write(path("k.lrc"), kLrc);
  TLrcTrimmerText text;
  ASSERT_TRUE(text.Load(path("k.lrc"), 0));
  QString error;
  // The parent folder doesn't exist, so Save can't write there; it must report the name and leave
  // the loaded file as it was.
  EXPECT_FALSE(text.Save(text.Lines(), path("no/such/folder/k.lrc"), &error));
  EXPECT_TRUE(error.contains("k.lrc"));
  EXPECT_EQ(read(path("k.lrc")), kLrc);
}

}  // namespace
