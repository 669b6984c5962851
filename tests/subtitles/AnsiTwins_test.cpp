/*
 * Checks the subtitle handles that read and keep their text as bytes in the system's ANSI code
 * page. The tests write small files into a temporary folder, load them, and compare both the raw
 * bytes and the wide text decoded from them. The code page is a setting shared by the whole
 * process, so the fixture sets 936 before each test and resets it afterwards.
 */
#include "subtitles/TLrcHandle_A.h"
#include "subtitles/TSSA_Base_Handle.h"
#include "subtitles/TSrtHandle_A.h"
#include "subtitles/Tsmi_Base_Handle.h"

#include "SubtitleTestRows.h"
#include "support/ScriptedMessageBox.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

class AnsiTwins : public ::testing::Test {
 protected:
  void SetUp() override { CodePages::setSystemAnsiCodePage(936); }
  void TearDown() override { CodePages::setSystemAnsiCodePage(0); }

  // The file is closed when f goes out of scope, so the bytes are on disk before the caller loads
  // the path.
  QString write(const QString &name, const QByteArray &bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
  }
  static QByteArray read(const QString &path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  static QByteArray gbk(const char *utf8) {
    return CodePages::fromUnicode(QString::fromUtf8(utf8), 936);
  }

  QTemporaryDir dir;
};

// The second space before the arrow makes the line no time line, and the row is lost although the
// load succeeds. Shorter or longer hours are accepted as long as the spacing is exact.
TEST_F(AnsiTwins, SrtTimeLinesNeedTheStartAtFixedColumns) {
  const struct {
    const char *line;
    int rows;
  } cases[] = {
      {"00:00:01,000 --> 00:00:02,000", 1},
      {"0:00:01,000 --> 0:00:02,000", 1},
      {"00:00:01,000  --> 00:00:02,000", 0},
      {"100:00:01,000 --> 100:00:02,000", 1},  // one column more per hour digit
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    TSrtHandle_A h;
    ASSERT_TRUE(h.LoadFromFile(write("t.srt", QByteArray("1\r\n") + c.line + "\r\nA\r\n")));
    EXPECT_EQ(h.GetCount(), c.rows);
  }
}

TEST_F(AnsiTwins, SrtRoundTripKeepsTheBytesAndShowsWideText) {
  // The second character's trail byte is "\", which the tag rules must leave alone.
  const QByteArray text = gbk("你好") + "\x81\x5C";
  const QByteArray source = "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + text +
                            "\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,000\r\n<i>b</i>\r\n\r\n";
  TSrtHandle_A h;
  ASSERT_TRUE(h.LoadFromFile(write("a.srt", source)));
  EXPECT_EQ(h.GetRawTextA(0), text);
  EXPECT_EQ(h.GetText(0), CodePages::toUnicode(text, 936));
  // Each tag is replaced by one space, so "<i>b</i>" reads as " b ". The stored bytes keep the
  // tags, which is why the saved file below equals the source.
  EXPECT_EQ(h.GetTextA(1), " b ");
  ASSERT_TRUE(h.SaveAs(dir.filePath("b.srt")));
  EXPECT_EQ(read(dir.filePath("b.srt")), source);
  h.SetText(1, QString::fromUtf8("再见"));
  // Wide text that is set goes back into the code page before it is stored.
  EXPECT_EQ(h.GetTextA(1), gbk("再见"));
}

TEST_F(AnsiTwins, FilesWithAByteOrderMarkAreRefused) {
  const QByteArray marked = TextEncoding::encode("1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n",
                                                 TextEncoding::Kind::Utf16Le);
  const QString path = write("m.srt", marked);
  ScriptedMessageBox box;
  TSrtHandle_A srt;
  // A row is put in first, so the count of 0 after the refused load shows that old rows are
  // dropped too.
  setRows(srt, {{0, 1, "old"}});
  EXPECT_FALSE(srt.LoadFromFile(path));
  EXPECT_EQ(srt.GetCount(), 0);
  TLrcHandle_A lrc;
  EXPECT_FALSE(lrc.LoadFromFile(
      write("m.lrc", TextEncoding::encode("[00:01.00] a", TextEncoding::Kind::Utf8))));
  ASSERT_EQ(box.shown().size(), 2);
  EXPECT_EQ(box.shown()[0].text, "err!");
  EXPECT_EQ(box.shown()[1].text, "err!");
}

TEST_F(AnsiTwins, LrcKeepsStoredEndsAndRoundTrips) {
  const QByteArray source = "[ti:" + gbk("标题") + "]\r\n[00:00.00] a\r\n[00:02.00] " + gbk("乙") +
                            "\r\n[00:05.00] c\r\n";
  TLrcHandle_A h;
  ASSERT_TRUE(h.LoadFromFile(write("a.lrc", source)));
  EXPECT_EQ(h.DefaultExt, ".srt");
  // A row ends 1 ms before the next start, as in 2000 - 1 = 1999. The last row has no next one and
  // ends 100000 ms after its start.
  EXPECT_EQ(timesOf(h), (Times{{0, 1999}, {2000, 4999}, {5000, 105000}}));
  ASSERT_TRUE(h.SaveAs(dir.filePath("b.lrc")));
  EXPECT_EQ(read(dir.filePath("b.lrc")), source);
  h.ShiftAll(1000, false);
  // The shift does not simply add 1000 to the last end: 105000 becomes 6000 + 7200000 = 7206000.
  EXPECT_EQ(timesOf(h), (Times{{1000, 2999}, {3000, 5999}, {6000, 7206000}}));
  EXPECT_TRUE(h.BuildLrcText().startsWith(QString::fromUtf8("[ti:标题]\r\n")));
}

// Neither sample names its encoding, so the right text comes out only if the bytes are decoded
// with the code page set in SetUp.
TEST_F(AnsiTwins, ReadOnlyFormatsReadBytes) {
  Tsmi_Base_Handle_A smi;
  ASSERT_TRUE(smi.LoadFromFile(write(
      "a.smi", "<SAMI><BODY><SYNC Start=1000><P Class=KRCC>" + gbk("你好") + "</BODY></SAMI>")));
  EXPECT_EQ(smi.GetText(0), QString::fromUtf8("你好"));
  TASSHandle_A ass;
  ASSERT_TRUE(ass.LoadFromFile(write(
      "a.ass",
      "[Events]\r\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + gbk("你好") + "\r\n")));
  EXPECT_EQ(ass.GetText(0), QString::fromUtf8("你好"));
  EXPECT_EQ(ass.FormatCode, 3);
}

}  // namespace
