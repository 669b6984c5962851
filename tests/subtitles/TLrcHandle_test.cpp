/*
 * Checks LRC handles from reading to saving. Loading splits the text into a header and rows sorted
 * by start, with one row for each time tag on a line. Rows have no end of their own: GetEnd works
 * it out from the next start, or from the media length for the last row, so each change of a start
 * also moves the end before it. The later tests cover merging of short rows, shifting, and saving
 * as LRC and SRT.
 */
#include "subtitles/TLrcHandle.h"

#include "SubtitleTestRows.h"
#include "subtitles/SubtitleTime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

QStringList rawTexts(const TSrtHandle_base &h) {
  QStringList out;
  for (int i = 0; i < h.GetCount(); ++i) out << h.GetRawText(i);
  return out;
}

TEST(TLrcHandle, ReadsHeadersTagsAndTexts) {
  // Lines before the first readable tag form the header. If no tag can be read, the whole text
  // becomes the header and loading still succeeds with no rows, though purely blank text leaves
  // the header empty. Just one blank after the tag is dropped, so "[00:01.00]   spaced" keeps two.
  const struct {
    const char *name;
    const char *text;
    const char *header;
    std::vector<qint32> starts;
    QStringList texts;
  } cases[] = {
      {"two tags on a line", "[00:01.00][00:05.00] Hi", "", {1000, 5000}, {"Hi", "Hi"}},
      {"header kept",
       "[ti:Song]\r\n[ar:Someone]\r\n[00:01.00] a\r\n[00:02.50] b",
       "[ti:Song]\r\n[ar:Someone]",
       {1000, 2500},
       {"a", "b"}},
      {"word tags removed", "[00:01.00]<00:01.50>word <00:02.00>two", "", {1000}, {"word two"}},
      {"three-digit fractions",
       "[ti:x]\n[00:01.500] a\n[00:02.250] b",
       "[ti:x]",
       {1500, 2250},
       {"a", "b"}},
      {"three-digit minutes",
       "[100:00.00] late\n[00:01.00] early",
       "",
       {1000, 6000000},
       {"early", "late"}},
      {"unsorted lines",
       "[00:09.00] c\n[00:01.00] a\n[00:05.00] b",
       "",
       {1000, 5000, 9000},
       {"a", "b", "c"}},
      {"one blank dropped", "[00:01.00]   spaced", "", {1000}, {"  spaced"}},
      {"no tag lines", "just\ntext", "just\ntext", {}, {}},
      {"blank text", " \r\n\t", "", {}, {}},
      {"broken tags",
       "[00:0x.00] a\n[00:01.00 b\n[:.] c",
       "[00:0x.00] a\n[00:01.00 b\n[:.] c",
       {},
       {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TLrcHandle h;
    ASSERT_TRUE(h.LoadFromText(QString::fromUtf8(c.text)));
    // The table mixes "\n" and "\r\n". The first replacement turns "\r\n" into "\r\r\n", and the
    // second takes the doubled "\r" back out, so both forms end up as "\r\n".
    EXPECT_EQ(h.Header, QString(c.header).replace("\n", "\r\n").replace("\r\r", "\r"));
    EXPECT_EQ(startsOf(h), c.starts);
    EXPECT_EQ(rawTexts(h), c.texts);
  }
}

TEST(TLrcHandle, ReadsARealLookingFile) {
  TLrcHandle h;
  ASSERT_TRUE(h.LoadFromFile(SONVERA_TEST_DATA "/sample.lrc"));
  EXPECT_EQ(h.Header, "[ti:Lesson 1]\r\n[ar:Teacher]\r\n[al:Course]\r\n[offset:0]\r\n");
  EXPECT_EQ(startsOf(h), (std::vector<qint32>{1200, 3900, 5500, 8000, 12000}));
  EXPECT_EQ(rawTexts(h), (QStringList{"Where are you going?", "To the station.", "Sure thing.", "",
                                      "To the station."}));
  EXPECT_EQ(h.GetEnd(0), 3899);
  EXPECT_EQ(h.DefaultExt, ".lrc");
}

// One line with 100000 time tags and 100000 word tags shows up work that grows with the square of
// the tag count. The time limit is wide so that a slow machine still passes.
TEST(TLrcHandle, LinesOfManyTagsLoadWithoutStalling) {
  QString line;
  for (int i = 0; i < 100000; ++i) line += QString("[%1]").arg(FormatLrcTime(i * 10));
  for (int i = 0; i < 100000; ++i) line += "<00:01.00>w";
  QElapsedTimer timer;
  timer.start();
  TLrcHandle h;
  ASSERT_TRUE(h.LoadFromText(line));
  EXPECT_LT(timer.elapsed(), 10000);
  ASSERT_EQ(h.GetCount(), 100000);
  // Each word tag leaves one "w", so the text has 100000 characters. Separate copies for 100000
  // rows would take about 20 GB, so the rows have to share one string.
  EXPECT_EQ(h.GetRawText(0).size(), 100000);
}

// The last row ends 200 ms before the media does, provided that lies after its start: 60000 gives
// 59800 for a start of 50000. A start of 59900 is already past 59800, so the end becomes start
// plus two hours, 7259900. The same fallback serves an unknown media length of 0.
TEST(TLrcHandle, EndsFollowTheNextStartAndTheMediaLength) {
  const struct {
    const char *name;
    qint32 lastStart;
    qint32 mediaLength;
    qint32 lastEnd;
  } cases[] = {
      {"before the media end", 50000, 60000, 59800},
      {"within 200 ms of the media end", 59900, 60000, 7259900},
      {"after the media end", 61000, 60000, 7261000},
      {"media length unknown", 50000, 0, 7250000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TLrcHandle h;
    setRows(h, {{1000, 0, "a"}, {c.lastStart, 0, "b"}});
    h.MediaLength = c.mediaLength;
    EXPECT_EQ(h.GetEnd(0), c.lastStart - 1);
    EXPECT_EQ(h.GetEnd(1), c.lastEnd);
    EXPECT_GT(h.GetEnd(1), h.GetStart(1));
    // An index past the last row gives -1.
    EXPECT_EQ(h.GetEnd(2), -1);
  }
}

TEST(TLrcHandle, MergesShortSentencesIntoThePreviousOne) {
  const struct {
    const char *text;
    std::vector<qint32> starts;
    // With a limit of 1000 ms, a row shorter than that joins the row before it, which keeps its
    // start. In the first case c lasts from 3000 to 3500 and joins b, while a is short too but has
    // no row before it. A blank row adds just its joining blank, seen inside "a  c" but not left
    // at the end of "a".
    QStringList texts;
  } cases[] = {
      {"[00:00.00] a\n[00:00.50] b\n[00:03.00] c\n[00:03.50] d", {0, 500, 3500}, {"a", "b c", "d"}},
      {"[00:00.00] a\n[00:00.50] b\n[00:00.90] c\n[00:04.00] d", {0, 900, 4000}, {"a b", "c", "d"}},
      {"[00:00.00] a\n[00:00.20] b\n[00:00.40] c\n[00:00.60] d\n[00:05.00] e",
       {0, 600, 5000},
       {"a b c", "d", "e"}},
      {"[00:00.00] a\n[00:00.20]\n[00:00.40] c\n[00:05.00] e", {0, 400, 5000}, {"a", "c", "e"}},
      {"[00:00.00] a\n[00:00.20]\n[00:00.40] c\n[00:00.60] d\n[00:05.00] e",
       {0, 600, 5000},
       {"a  c", "d", "e"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    TLrcHandle h;
    const QString text = c.text;
    ASSERT_TRUE(h.LoadLrc(QString(), 1000, &text));
    EXPECT_EQ(startsOf(h), c.starts);
    EXPECT_EQ(rawTexts(h), c.texts);
  }
}

TEST(TLrcHandle, SaveLoadSaveGivesIdenticalBytes) {
  QTemporaryDir dir;
  // The times are finer than the hundredths LRC stores: 1005 is saved as 1.00 and 60999 as 60.99,
  // since the fraction does not carry. The first save therefore loses precision.
  const QString source =
      "[ti:Title]\r\n[ar:Artist]\r\n\r\n[00:01.005]  two blanks\r\n[00:02.50]line<br>break\r\n"
      "[00:03.00]\r\n[01:00.999][00:04.00] shared\r\n";
  TLrcHandle first;
  ASSERT_TRUE(first.LoadFromText(source));
  // Row 1 is the 2500 row after sorting. Its real line break must be saved as "<br>", because a
  // row has to fit on one line.
  first.SetRawText(1, "multi\r\nline");
  ASSERT_TRUE(first.SaveAs(dir.filePath("a.lrc")));
  TLrcHandle second;
  ASSERT_TRUE(second.LoadFromFile(dir.filePath("a.lrc")));
  ASSERT_TRUE(second.SaveAs(dir.filePath("b.lrc")));
  TLrcHandle third;
  ASSERT_TRUE(third.LoadFromFile(dir.filePath("b.lrc")));
  ASSERT_TRUE(third.SaveAs(dir.filePath("c.lrc")));
  QFile b(dir.filePath("b.lrc"));
  QFile c(dir.filePath("c.lrc"));
  ASSERT_TRUE(b.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
  const QByteArray bytes = b.readAll();
  // The second and third saves are compared, so what the first save rounds or rewrites must be
  // stable from then on.
  EXPECT_EQ(bytes, c.readAll());
  EXPECT_EQ(third.Header, "[ti:Title]\r\n[ar:Artist]\r\n");
  EXPECT_EQ(rawTexts(third), (QStringList{" two blanks", "multi<br>line", "", "shared", "shared"}));
  EXPECT_EQ(startsOf(third), (std::vector<qint32>{1000, 2500, 3000, 4000, 60990}));
}

TEST(TLrcHandle, ShiftsKeepRowsSorted) {
  const struct {
    const char *name;
    int first;
    int last;
    qint32 ms;
  } cases[] = {
      {"forward past the next row", 0, 1, 10000},
      {"backward past the previous row", 2, 3, -10000},
      {"everything back past zero", 0, 3, -50000},
      {"the last rows far forward", 2, 3, 50000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    TLrcHandle h;
    setRows(h, {{1000, 0, "a"}, {2000, 0, "b"}, {3000, 0, "c"}, {3000, 0, "d"}, {9000, 0, "e"}});
    std::vector<EditEvent> log;
    recordEdits(h, log);
    h.ShiftRange(c.first, c.last, c.ms, 0, true);
    const std::vector<qint32> starts = startsOf(h);
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));
    // One event comes before and one after the shift, both with the indexes that were passed in,
    // even when sorting has moved the rows elsewhere.
    EXPECT_EQ(log,
              (std::vector<EditEvent>{{true, 0, c.first, c.last}, {false, 0, c.first, c.last}}));
  }
  TLrcHandle h;
  setRows(h, {{0, 0, "a"}, {2000, 0, "b"}, {5000, 0, "c"}});
  h.ShiftAll(1000, false);
  // The ends follow the shifted starts: 3000 - 1, 6000 - 1, and for the last row 6000 plus two
  // hours.
  EXPECT_EQ(timesOf(h), (Times{{1000, 2999}, {3000, 5999}, {6000, 7206000}}));
  h.ShiftRange(1, 1, 0, 2, false);
  EXPECT_EQ(startsOf(h), (std::vector<qint32>{1000, 3000, 6000}));
}

TEST(TLrcHandle, SavesAsSrtWithDerivedEnds) {
  QTemporaryDir dir;
  TLrcHandle h;
  setRows(h, {{1000, 0, "a"}, {3000, 0, ""}});
  h.MediaLength = 10000;
  ASSERT_TRUE(h.SaveAsSrt(dir.filePath("x.srt"), true));
  QFile f(dir.filePath("x.srt"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray bytes = f.readAll();
  // The file is UTF-16 with a two-byte mark in front, so decoding starts at byte 2 and counts two
  // bytes per unit. The last end is 10000 - 200, and the blank row gets its number as text.
  EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                               (bytes.size() - 2) / 2),
            "1\r\n00:00:01,000 --> 00:00:02,999\r\na\r\n\r\n"
            "2\r\n00:00:03,000 --> 00:00:09,800\r\nNo. 2\r\n\r\n");
}

}  // namespace
