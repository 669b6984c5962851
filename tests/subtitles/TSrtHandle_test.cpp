/*
 * Tests reading and writing SRT text, plus the time edits whose limits are particular to SRT rows.
 * Reading tests feed text or files in several encodings to a handle and compare the rows that come
 * out after sorting and time repair. Writing tests save, load the result into a second handle and
 * compare rows or bytes. The last ones set rows directly and check how shifts and gap changes stop
 * at neighbouring rows.
 */
#include "subtitles/TSrtHandle.h"

#include "SubtitleTestRows.h"
#include "foundation/FileUtils.h"
#include "platform/win/CodePages.h"
#include "platform/win/TextEncoding.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

// Start, end and raw text of one row. The defaulted comparison lets whole vectors of rows be
// compared in a single check.
struct Row {
  qint32 start;
  qint32 end;
  QString raw;
  bool operator==(const Row &) const = default;
};

std::vector<Row> rowsOf(const TSrtHandle_base &h) {
  std::vector<Row> out;
  for (int i = 0; i < h.GetCount(); ++i)
    out.push_back({h.GetStart(i), h.GetEnd(i), h.GetRawText(i)});
  return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row;
// otherwise a failure would print the bytes of the struct.
void PrintTo(const Row &r, std::ostream *os) {
  *os << "(" << r.start << ", " << r.end << ", \"" << r.raw.toStdString() << "\")";
}

TEST(TSrtHandle, ReadsBlocksFromTexts) {
  // A time line opens a row, and a number directly above it is dropped as its counter, so blank
  // lines and counters are optional. A line that does not match the time pattern, such as one with
  // two-digit milliseconds, stays in the text of the row before.
  const struct {
    const char *name;
    const char *text;
    // Expected after repair. The reversed row 5000 to 1000 ends at 5440, 60 ms before the next
    // start of 5500. For 99:99:99,999 the fields are not limited to 59: 356400000 + 5940000 +
    // 99000 + 999 = 362439999, and the equal end moves up by 1.
    std::vector<Row> rows;
  } cases[] = {
      {"standard",
       "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\nworld\r\n\r\n2\r\n"
       "00:00:03,000 --> 00:00:04,000\r\nBye\r\n",
       {{1000, 2000, "Hello\r\nworld"}, {3000, 4000, "Bye"}}},
      {"two blank lines add nothing",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n\n\n2\n"
       "00:00:03,000 --> 00:00:04,000\nB\n",
       {{1000, 2000, "A"}, {3000, 4000, "B"}}},
      {"no blank lines keeps the last text line",
       "1\n00:00:01,000 --> 00:00:02,000\nA\nA2\n2\n"
       "00:00:03,000 --> 00:00:04,000\nB\n",
       {{1000, 2000, "A\r\nA2"}, {3000, 4000, "B"}}},
      {"no counters and no blank lines",
       "00:00:01,000 --> 00:00:02,000\nA\n"
       "00:00:03,000 --> 00:00:04,000\nB",
       {{1000, 2000, "A"}, {3000, 4000, "B"}}},
      {"time line right after a time line",
       "1\n00:00:01,000 --> 00:00:02,000\n"
       "00:00:03,000 --> 00:00:04,000\nB\n",
       {{1000, 2000, ""}, {3000, 4000, "B"}}},
      {"descending blocks come out sorted",
       "1\n00:00:05,000 --> 00:00:06,000\nB\n\n2\n"
       "00:00:01,000 --> 00:00:02,000\nA\n",
       {{1000, 2000, "A"}, {5000, 6000, "B"}}},
      {"two-digit millis is text",
       "1\n00:00:01,000 --> 00:00:02,000\nA\n"
       "00:00:03,00 --> 00:00:04,000\n",
       {{1000, 2000, "A\r\n00:00:03,00 --> 00:00:04,000"}}},
      {"mixed line ends",
       "1\r00:00:01,000 --> 00:00:02,000\r\nA\n\r\n2\n"
       "00:00:03,000 --> 00:00:04,000\rB",
       {{1000, 2000, "A"}, {3000, 4000, "B"}}},
      {"overlapping and reversed times",
       "1\n00:00:05,000 --> 00:00:01,000\nA\n\n2\n"
       "00:00:05,500 --> 00:00:09,000\nB\n",
       {{5000, 5440, "A"}, {5500, 9000, "B"}}},
      {"99:99:99,999", "1\n99:99:99,999 --> 99:99:99,999\nA\n", {{362439999, 362440000, "A"}}},
      {"truncated after the time line", "1\n00:00:01,000 --> 00:00:0", {}},
      {"empty", "", {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TSrtHandle h;
    // Empty text and a cut-off time line load successfully too, with zero rows.
    ASSERT_TRUE(h.LoadFromText(QString::fromUtf8(c.text)));
    EXPECT_EQ(rowsOf(h), c.rows);
    // Sorting rows and repairing times during a load does not count as an edit.
    EXPECT_FALSE(h.GetModified());
  }
}

TEST(TSrtHandle, ReadsARealLookingFile) {
  TSrtHandle h;
  // The data folder macro must expand to a string literal, because it is joined to the file name
  // at compile time.
  ASSERT_TRUE(h.LoadFromFile(SONVERA_TEST_DATA "/sample.srt"));
  EXPECT_EQ(h.FileName, SONVERA_TEST_DATA "/sample.srt");
  EXPECT_EQ(timesOf(h), (Times{{1200, 3400}, {3900, 5000}, {5500, 7250}, {10000, 11000}}));
  EXPECT_EQ(h.GetRawText(1), "To the station.\r\nWant to come?");
  // A time line with position values is read as text of the row before it.
  EXPECT_EQ(h.GetRawText(2),
            "<font color=\"#ffff00\">Sure.</font>\r\n\r\n\r\n4\r\n"
            "00:00:08,000 --> 00:00:09,000 X1:100 X2:200\r\nPositioned line");
  EXPECT_EQ(h.GetTextsToList()[0], " Where are you going? ");
  EXPECT_EQ(h.GetText(1), "To the station. Want to come?");
  // Compares the beginning only, since the display text runs on with the lines that were taken in
  // from the positioned block.
  EXPECT_TRUE(h.GetText(2).startsWith("Sure."));
}

TEST(TSrtHandle, ReadsFilesWithoutAMarkInTheChosenCodePage) {
  QTemporaryDir dir;
  const QString path = dir.filePath("gbk.srt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("1\r\n00:00:01,000 --> 00:00:02,000\r\n" +
          CodePages::fromUnicode(QString::fromUtf8("你好"), 936) + "\r\n");
  f.close();
  TSrtHandle h;
  // Both settings must be in place before the load, because the bytes are decoded during it.
  h.UseCodePage = true;
  h.CodePage = 936;
  ASSERT_TRUE(h.LoadFromFile(path));
  EXPECT_EQ(h.GetRawText(0), QString::fromUtf8("你好"));
}

TEST(TSrtHandle, MostlyEmptyTextsAreNumbered) {
  TSrtHandle h;
  QString text;
  // QString::arg replaces each %1, so one number fills the counter and both times. The fixed 0 in
  // front of it limits the loop to single digits.
  for (int i = 0; i < 5; ++i) text += QString("%1\n00:00:0%1,000 --> 00:00:0%1,500\n\n").arg(i + 1);
  ASSERT_TRUE(h.LoadFromText(text));
  ASSERT_EQ(h.GetCount(), 5);
  EXPECT_EQ(h.GetText(4), "No. 5");
  EXPECT_EQ(h.GetRawText(4), "");
}

// Saves and returns the bytes on disk. It uses EXPECT because ASSERT cannot be used in a function
// that returns a value.
QByteArray saveBytes(TSrtHandle_base &h, const QString &path) {
  EXPECT_TRUE(h.SaveAs(path)) << h.LastError().toStdString();
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

TEST(TSrtHandle, SaveLoadSaveGivesIdenticalBytes) {
  QTemporaryDir dir;
  // Deliberately irregular input: counters that skip, a row at time zero, indentation, a blank
  // line inside a text, a number as a text line and a row without text.
  const QString source = QString::fromUtf8(
      "\xEF\xBB\xBF"
      "5\n00:00:00,000 --> 00:00:00,000\n<i>Zero</i>\n\n"
      "7\n00:00:02,000 --> 00:00:03,500\n  indented\n\nafter a blank\n12\n\n"
      "9\n00:00:04,000 --> 00:00:05,000\n\n\n"
      "10\n01:02:03,004 --> 01:02:04,000\n\xE4\xBD\xA0\xE5\xA5\xBD\nline\n");
  TSrtHandle first;
  ASSERT_TRUE(first.LoadFromText(source));
  const QByteArray saved1 = saveBytes(first, dir.filePath("a.srt"));
  // The UTF-16 little-endian byte order mark, although the source text came from UTF-8.
  EXPECT_TRUE(saved1.startsWith("\xFF\xFE"));
  TSrtHandle second;
  ASSERT_TRUE(second.LoadFromFile(dir.filePath("a.srt")));
  EXPECT_EQ(rowsOf(second), rowsOf(first));
  // Whatever the first load repaired must stay put in the second; otherwise a file would change
  // with each load and save.
  EXPECT_EQ(saveBytes(second, dir.filePath("b.srt")), saved1);
  // The 12 is kept because a blank line and the real counter 9 stand between it and the next time
  // line.
  EXPECT_EQ(second.GetRawText(1), "  indented\r\n\r\nafter a blank\r\n12");
}

// A save killed before its rename leaves its temporary copy; loading the file clears it.
TEST(TSrtHandle, LoadingClearsTheLeftoverOfAKilledSave) {
  QTemporaryDir dir;
  const QString path = dir.filePath("lesson.srt");
  QFile file(path), leftover(path + ".sonvera-save-Ab12Cd");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && leftover.open(QIODevice::WriteOnly));
  file.write("1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\n");
  // Cut off in the middle of a time line, as an interrupted write would leave it.
  leftover.write("1\r\n00:00:01,000 --> 00:00");
  // Closing writes out the buffered bytes, so the load sees the complete file.
  file.close();
  leftover.close();
  TSrtHandle h;
  ASSERT_TRUE(h.LoadFromFile(path));
  EXPECT_EQ(h.GetCount(), 1);
  EXPECT_FALSE(QFile::exists(leftover.fileName()));
}

TEST(TSrtHandle, TimesOfAHundredHoursAndMoreReadBack) {
  QTemporaryDir dir;
  TSrtHandle first;
  // 100 hours is 360000000 ms, so the first row begins at 99:59:50,000 and ends at 100:00:01,000.
  // The last end is 277:46:39,999, so the hours need three digits both in writing and in reading.
  setRows(first, {{359990000, 360001000, "before"},
                  {360002000, 360003000, "at 100 hours"},
                  {999990000, 999999999, "last"}});
  saveBytes(first, dir.filePath("long.srt"));
  TSrtHandle second;
  ASSERT_TRUE(second.LoadFromFile(dir.filePath("long.srt")));
  EXPECT_EQ(rowsOf(second), rowsOf(first));
}

TEST(TSrtHandle, ReadsEachEncodingOfAFile) {
  // Mixes German and Chinese letters, so a wrong choice of encoding shows up in the compared text.
  const QString text = QString::fromUtf8("1\r\n00:00:01,000 --> 00:00:02,000\r\nGrüße 你好\r\n");
  const struct {
    const char *name;
    QByteArray bytes;
  } cases[] = {
      {"utf-16le", TextEncoding::encode(text, TextEncoding::Kind::Utf16Le)},
      {"utf-16be", TextEncoding::encode(text, TextEncoding::Kind::Utf16Be)},
      {"utf-8 with mark", TextEncoding::encode(text, TextEncoding::Kind::Utf8)},
      {"utf-8 without mark", text.toUtf8()},
  };
  QTemporaryDir dir;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = dir.filePath(QString(c.name) + ".srt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.bytes);
    f.close();
    TSrtHandle h;
    ASSERT_TRUE(h.LoadFromFile(path));
    ASSERT_EQ(h.GetCount(), 1);
    EXPECT_EQ(h.GetRawText(0), QString::fromUtf8("Grüße 你好"));
  }
}

TEST(TSrtHandle, UnreadableFilesFailWithAMessage) {
  TSrtHandle h;
  setRows(h, {{1000, 2000, "kept"}});
  EXPECT_FALSE(h.LoadFromFile("/nonexistent/folder/x.srt"));
  EXPECT_TRUE(h.LastError().contains("/nonexistent/folder/x.srt"));
  // The rows from before survive a failed load.
  EXPECT_EQ(h.GetCount(), 1);
}

// The middle row, 3000 to 4000, is shifted between a row ending at 2000 and one starting at 5000.
// A shift that is too large is cut short, and the row keeps at least 1 ms of length.
TEST(TSrtHandle, ShiftRangeKeepsRowsBetweenTheirNeighbours) {
  const struct {
    const char *name;
    // 0 moves both edges, 1 the start and 2 the end.
    int edges;
    qint32 ms;
    // Moving both edges by 5000 stops the end at 5000 and the start 1 ms earlier. Moving the end
    // alone stops at 4998, 2 ms before the next start.
    Times expected;
  } cases[] = {
      {"both edges stop at the next start", 0, 5000, {{1000, 2000}, {4999, 5000}, {5000, 6000}}},
      {"both edges stop at the previous end", 0, -5000, {{1000, 2000}, {2002, 2003}, {5000, 6000}}},
      {"start only stays before the end", 1, 2000, {{1000, 2000}, {3999, 4000}, {5000, 6000}}},
      {"end only stays before the next start", 2, 5000, {{1000, 2000}, {3000, 4998}, {5000, 6000}}},
      {"end only stays after the start", 2, -5000, {{1000, 2000}, {3000, 3001}, {5000, 6000}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TSrtHandle h;
    setRows(h, {{1000, 2000}, {3000, 4000}, {5000, 6000}});
    h.ShiftRange(1, 1, c.ms, c.edges, false);
    EXPECT_EQ(timesOf(h), c.expected);
  }
}

TEST(TSrtHandle, AdjustGapsLengthensAndShortensRows) {
  TSrtHandle h;
  setRows(h, {{1000, 2000}, {2500, 3000}});
  h.AdjustGaps(100);
  // With enough room, both edges move outwards by the full 100 ms.
  EXPECT_EQ(timesOf(h), (Times{{900, 2100}, {2400, 3100}}));
  setRows(h, {{1000, 2000}, {2100, 3000}});
  h.AdjustGaps(100);
  // The rows are 100 ms apart and would overlap, so 68 ms stay between them: 34 ms on each side of
  // the middle, 2050.
  EXPECT_EQ(timesOf(h), (Times{{900, 2016}, {2084, 3100}}));
  setRows(h, {{1000, 2000}, {3000, 3100}});
  h.AdjustGaps(-100);
  // Shrinking has the same limit inside a row: 3000 to 3100 keeps 68 ms around its middle, 3050.
  EXPECT_EQ(timesOf(h), (Times{{1100, 1900}, {3016, 3084}}));
}

TEST(TSrtHandle, WriteSrtLinesNumbersFromZero) {
  TSrtHandle h;
  setRows(h, {{1000, 2000, "a"}, {3000, 4000, "b"}});
  // With -1 a row ends 1 ms before the next start, so 2000 becomes 2999. The last row has no
  // successor and ends at its own start.
  EXPECT_EQ(h.WriteSrtLines(-1), (QStringList{"0", "00:00:01,000 --> 00:00:02,999", "a", "", "1",
                                              "00:00:03,000 --> 00:00:03,000", "b", ""}));
  // A positive value is added to the row's own end: 2000 + 10.
  EXPECT_EQ(h.WriteSrtLines(10)[1], "00:00:01,000 --> 00:00:02,010");
}

}  // namespace
