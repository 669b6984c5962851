/*
 * Tests the reading of SubRip text into cues and the lookup of the cue showing at a given time.
 * ReadSrtCues gets raw bytes, so the rows vary the encoding as well as the layout, and each row
 * checks the number of cues and the first one in full. CueAt then searches a list sorted by start
 * time.
 */
#include "platform/filters/SubtitleCues.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

namespace {
QByteArray utf16le(const QString &text) {
  QStringEncoder enc(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return enc.encode(text);
}

TEST(SubtitleCues, ReadsSubRipBlocks) {
  const QString twoCues = QStringLiteral(
      "1\r\n00:00:01,500 --> 00:00:03,000\r\n<i>Hello</i>\r\nthere\r\n\r\n"
      "2\r\n00:00:04.25 --> 00:00:05,000\r\n{\\an8}你好\r\n");
  struct Row {
    const char *name;
    QByteArray bytes;
    bool ok;
    size_t count;
    qint64 firstStart, firstStop;
    QString firstText;
  };
  // The byte E9 followed by a line end is not valid UTF-8, so that row must be read as Latin-1.
  // The damaged row has a minute of 61 and a cue that stops before it starts; only the third cue
  // is left.
  const Row rows[] = {
      {"UTF-8, CRLF, tags dropped", twoCues.toUtf8(), true, 2, 1500, 3000, "Hello\nthere"},
      {"UTF-16 with a byte-order mark", utf16le(twoCues), true, 2, 1500, 3000, "Hello\nthere"},
      {"Latin-1 without a mark", QByteArray("1\n00:00:00,000 --> 00:00:01,000\ncaf\xE9\n"), true, 1,
       0, 1000, QString::fromUtf8("café")},
      {"damaged time lines skipped",
       QByteArray("1\n00:61:00,000 --> 00:62:00,000\nbad\n\n2\n00:00:02,000 --> 00:00:01,000\n"
                  "backwards\n\n3\n00:00:07,000 --> 00:00:08,000\ngood\n"),
       true, 1, 7000, 8000, "good"},
      {"out of order, sorted",
       QByteArray("00:00:05,000 --> 00:00:06,000\nb\n\n"
                  "00:00:01,000 --> 00:00:02,000\na\n"),
       true, 2, 1000, 2000, "a"},
      {"no cue at all", QByteArray("just some text\n\n12\n"), false, 0, 0, 0, ""},
      {"empty", QByteArray(), false, 0, 0, 0, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // The list starts with one cue: a failed read must leave it there, and a successful one must
    // replace it, or the count would be one too high.
    std::vector<SubtitleCue> cues{{1, 2, "kept on failure"}};
    ASSERT_EQ(ReadSrtCues(row.bytes, &cues), row.ok);
    if (!row.ok) {
      EXPECT_EQ(cues.size(), 1u);
      continue;
    }
    ASSERT_EQ(cues.size(), row.count);
    EXPECT_EQ(cues[0].startMs, row.firstStart);
    EXPECT_EQ(cues[0].stopMs, row.firstStop);
    EXPECT_EQ(cues[0].text, row.firstText);
  }
}

TEST(SubtitleCues, CueAtFindsTheOneShowing) {
  const std::vector<SubtitleCue> cues = {
      {0, 10000, "long"}, {2000, 3000, "short"}, {5000, 6000, "later"}};
  struct Row {
    qint64 ms;
    const char *text;  // nullptr: nothing shows
  };
  // At 2500 two cues overlap and the later start wins. The stop time is exclusive: at 3000 the
  // short cue is over and the long one shows again, and at 10000 nothing does.
  const Row rows[] = {{0, "long"},    {2500, "short"},  {3000, "long"}, {5999, "later"},
                      {9999, "long"}, {10000, nullptr}, {-5, nullptr}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.ms);
    const SubtitleCue *cue = CueAt(cues, row.ms);
    if (!row.text) {
      EXPECT_EQ(cue, nullptr);
    } else {
      ASSERT_NE(cue, nullptr);
      EXPECT_EQ(cue->text, QLatin1String(row.text));
    }
  }
}
}  // namespace
