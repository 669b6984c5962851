/*
 * Checks the conversions between milliseconds and the subtitle time texts, and the searches that
 * find a row by time. Tables pair a function with an input and the expected result, so one loop
 * can run functions of different formats. The parse cases also fix what counts as unreadable,
 * where kNoTime comes back. The searches are checked against chosen keys and then against a plain
 * scan.
 */
#include "subtitles/SubtitleTime.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

struct FormatCase {
  const char *name;
  std::function<QString(qint32)> format;
  qint32 ms;
  const char *expected;
};

TEST(SubtitleTime, FormatsEachTextForm) {
  // LRC hundredths round half to even: 1005 ms is 100.5 hundredths and gives 1.00, while 1015 ms
  // is 101.5 and gives 1.02. A fraction that rounds to 100 stays at 99 instead of carrying into
  // the seconds, so 59995 gives 59.99. Tenths round 61250 up to 1,3. Note tags keep two minute
  // digits, so 101 minutes show as 01.
  const FormatCase cases[] = {
      {"srt", FormatSrtTime, 3723004, "01:02:03,004"},
      {"srt 100 hours", FormatSrtTime, 360000000, "100:00:00,000"},
      {"lrc half to even 0", FormatLrcTime, 1005, "00:01.00"},
      {"lrc half to even 2", FormatLrcTime, 1015, "00:01.02"},
      {"lrc 100 becomes 99", FormatLrcTime, 59995, "00:59.99"},
      {"lrc 100 minutes", FormatLrcTime, 6000000, "100:00.00"},
      {"lrc past 18 hours keeps counting", FormatLrcTime, 65536000, "1092:16.00"},
      {"tenths up", FormatTimeTenths, 61250, "01:01,3"},
      {"tenths down", FormatTimeTenths, 61249, "01:01,2"},
      {"hms", FormatTimeHMS, 3723004, "01:02:03"},
      {"note tag minutes mod 100", FormatNoteTagTime, 6061000, "01:01"},
      {"ms three-digit minutes", FormatTimeMS, 6000000, "100:00"},
      {"ms two-digit minutes", FormatTimeMS, 62000, "01:02"},
  };
  for (const FormatCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.format(c.ms), QString(c.expected));
  }
  // A negative end means there is none, and the arrow is left out with it.
  EXPECT_EQ(FormatSrtTimeRange(1000, -1), "00:00:01,000");
  EXPECT_EQ(FormatSrtTimeRange(1000, 2500), "00:00:01,000 --> 00:00:02,500");
}

struct ParseCase {
  const char *name;
  std::function<qint32(const QString &)> parse;
  const char *text;
  qint32 expected;
};

TEST(SubtitleTime, ParsesEachTextFormAndRefusesBadOnes) {
  // Fraction digits are decimal places in LRC, so "1:02.5" is 62500 and a fourth digit is cut off.
  // ParseMinSecMillis takes them as a whole number instead, so "00:01.5" is 1005. The checked SRT
  // reader sets no limit of 59 on minutes or seconds: 99:99:99,999 adds up to 362439999. The
  // longest time accepted is 999999999 ms, which is 277:46:39,999; one more millisecond gives
  // kNoTime.
  const ParseCase cases[] = {
      {"lrc one fraction digit", ParseLrcTime, "1:02.5", 62500},
      {"lrc two fraction digits", ParseLrcTime, "01:02.05", 62050},
      {"lrc three fraction digits", ParseLrcTime, "01:02.123", 62123},
      {"lrc four fraction digits", ParseLrcTime, "01:02.1234", 62123},
      {"lrc three-digit minutes", ParseLrcTime, "100:00.00", 6000000},
      {"lrc without fraction", ParseLrcTime, "01:02", kNoTime},
      {"lrc tag text", ParseLrcTime, "ar:Someone", kNoTime},
      {"lrc huge minutes", ParseLrcTime, "99999999999:00.00", kNoTime},
      {"lrc empty", ParseLrcTime, "", kNoTime},
      {"lrc past the longest media time", ParseLrcTime, "20000:00.00", kNoTime},
      {"checked short fields", ParseSrtTimeChecked, "1:2:3,004", 3723004},
      {"checked blanks around", ParseSrtTimeChecked, "  00:00:01,000 ", 1000},
      {"checked two ms digits", ParseSrtTimeChecked, "01:02:03,04", kNoTime},
      {"checked 99:99:99,999", ParseSrtTimeChecked, "99:99:99,999", 362439999},
      {"checked negative", ParseSrtTimeChecked, "-1:00:01,000", kNoTime},
      {"checked dot separator", ParseSrtTimeChecked, "00:00:01.000", kNoTime},
      {"fixed one-digit hour", ParseSrtTimeFixed, "0:00:01,000", 1000},
      {"fixed letters in hour", ParseSrtTimeFixed, "ab:00:01,000", kNoTime},
      {"fixed truncated", ParseSrtTimeFixed, "00:00", kNoTime},
      // The writer gives 100 hours and more three digits; both readers take them.
      {"checked 100 hours", ParseSrtTimeChecked, "100:00:00,000", 360000000},
      {"checked 277 hours", ParseSrtTimeChecked, "277:46:39,999", 999999999},
      {"checked past the longest media time", ParseSrtTimeChecked, "277:46:40,000", kNoTime},
      {"fixed 100 hours", ParseSrtTimeFixed, "100:00:01,500", 360001500},
      {"centis", ParseTimeCentis, "0:00:01.50", 1500},
      {"centis bad", ParseTimeCentis, "0:00:xx.50", kNoTime},
      {"ksc", ParseMinSecMillis, "00:01.500", 1500},
      {"ksc one-digit minutes", ParseMinSecMillis, "1:02.345", 62345},
      {"ksc short millis", ParseMinSecMillis, "00:01.5", 1005},
      {"ksc no colon", ParseMinSecMillis, "0001.500", kNoTime},
  };
  for (const ParseCase &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.parse(QString(c.text)), c.expected);
  }
}

TEST(SubtitleTime, ReadsTimeLines) {
  struct Case {
    const char *name;
    const char *line;
    bool ok;
    qint32 start;
    qint32 end;
  } const cases[] = {
      {"standard", "00:00:01,000 --> 00:00:02,000", true, 1000, 2000},
      {"one hyphen", "00:00:01,000 -> 00:00:02,000", false, 0, 0},
      {"trailing position values", "00:00:01,000 --> 00:00:02,000 X1:1", false, 1000, 0},
      {"bad start leaves end alone", "00:00:01 --> 00:00:02,000", false, kNoTime, 0},
  };
  // The start is stored before the end is examined, so a line with a bad end still yields its
  // start, and an unreadable start is stored as kNoTime. The end is compared just for lines that
  // parse.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    qint32 start = 0;
    qint32 end = 0;
    EXPECT_EQ(ParseSrtTimeLine(QString(c.line), start, end), c.ok);
    EXPECT_EQ(start, c.start);
    if (c.ok) {
      EXPECT_EQ(end, c.end);
    }
  }
  qint32 start = 0;
  qint32 end = 0;
  // The range readers put up with blanks around the times and a one-digit hour.
  ParseSrtTimeRangeW(" 0:00:01,000  --> 0:00:02,500", start, end);
  EXPECT_EQ(start, 1000);
  EXPECT_EQ(end, 2500);
  // Hours of three digits make each side one character longer, so the arrow is not at its usual
  // column.
  ParseSrtTimeRange("100:00:00,000 --> 100:00:02,500", start, end);
  EXPECT_EQ(start, 360000000);
  EXPECT_EQ(end, 360002500);
  EXPECT_TRUE(ParseSrtTimeLine("99:59:59,000 --> 100:00:00,000", start, end));
  EXPECT_EQ(end, 360000000);
}

TEST(SubtitleTime, BinarySearchesFindTheLastKeyAtOrBelow) {
  const QList<qint32> keys{100, 200, 200, 300};
  QList<QPair<qint32, qint32>> pairs;
  QList<std::pair<QString, qint32>> objects;
  for (qint32 k : keys) {
    pairs << qMakePair(k, k + 50);
    objects.push_back({QString::number(k), k});
  }
  // Among equal keys the last one wins: 200 is at indexes 1 and 2 and gives 2. A key below the
  // first gives -1, and one above the last gives the last index.
  struct Case {
    qint32 key;
    int expected;
  } const cases[] = {{200, 2}, {250, 2}, {99, -1}, {100, 0}, {1000, 3}, {300, 3}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(FindIndexInIntList(keys, c.key), c.expected);
    // The number passed here is the last index to search, not a count: 3 covers the four keys, and
    // -1 means an empty range.
    EXPECT_EQ(FindIndexInIntArray(keys, 3, c.key), c.expected);
    EXPECT_EQ(FindIndexInPairArray(pairs, 3, c.key), c.expected);
    EXPECT_EQ(FindIndexByObject(objects, c.key), c.expected);
  }
  EXPECT_EQ(FindIndexInIntList({}, 5), -1);
  EXPECT_EQ(FindIndexInIntArray(keys, -1, 500), -1);
  EXPECT_EQ(FindIndexInIntList({7}, 8), 0);
  EXPECT_EQ(FindIndexInIntList({7, 9}, 8), 0);
  EXPECT_EQ(FindIndexInIntList({7, 9}, 9), 1);
  EXPECT_EQ(FindRowIndexByStart(nullptr, 5), -1);
}

// The keys run from 0 to 464 in steps of two or three and x from -5 to 479, so values before, on,
// between and after the keys are tried.
TEST(SubtitleTime, BinarySearchAgreesWithALinearScan) {
  QList<qint32> keys;
  for (int i = 0; i < 200; ++i) keys << (i * 7) / 3;  // runs of equal keys
  for (qint32 x = -5; x < 480; ++x) {
    int expected = -1;
    for (int i = 0; i < keys.size(); ++i)
      if (keys[i] <= x) expected = i;
    ASSERT_EQ(FindIndexInIntList(keys, x), expected) << x;
  }
}

}  // namespace
