/*
 * Checks that CodePageDetector names the right code page for large files while reading only small
 * samples of them. Subtitle files are built in memory row by row, each row in a page of its own
 * choice. The detector is then run with a callback that notes the size of each sample and passes
 * it on to the real nameCharset.
 */
#include "platform/win/CodePageDetector.h"

#include "platform/win/CodePages.h"

#include <QString>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A subtitle file of `rows` rows, each row's text from `text` in `codePage`.
QByteArray subtitleBytes(int rows, const std::function<std::pair<QString, int>(int)> &text) {
  // Numbers and times are ASCII and have the same bytes in all pages used here, so only the text
  // line tells them apart.
  QByteArray bytes;
  for (int i = 0; i < rows; ++i) {
    const auto [line, codePage] = text(i);
    bytes += QByteArray::number(i + 1) + "\r\n00:00:01,000 --> 00:00:02,500\r\n" +
             CodePages::fromUnicode(line, codePage) + "\r\n\r\n";
  }
  return bytes;
}

// The detector's time grows with what it reads: however long the file, it is
// given at most two samples of 64 KB, and still names the page the file is in.
TEST(CodePageDetector, ReadsSamplesNeverTheWholeFile) {
  const QString chinese = QString::fromUtf8("这是课文的第%1句话，还有它的后半句。");
  const QString russian = QString::fromUtf8("Предложение %1 из урока, и его вторая половина.");
  const QString english = QStringLiteral("Sentence %1 of the lesson, and its second half.");
  // The single line is 200000 bytes of two-byte characters without a break, so a sample can't wait
  // for a line end.
  const struct {
    const char *name;
    QByteArray bytes;
    int codePage;
  } rows[] = {
      {"a film's Chinese subtitles",
       subtitleBytes(30000,
                     [&](int i) {
                       return std::pair{chinese.arg(i), 936};
                     }),
       936},
      {"a film's Russian subtitles",
       subtitleBytes(30000,
                     [&](int i) {
                       return std::pair{russian.arg(i), 1251};
                     }),
       1251},
      {"Chinese with Russian rows at its end",
       subtitleBytes(
           30000,
           [&](int i) {
             // The last 3000 of 30000 rows are Russian, and the larger part must win.
             return i < 27000 ? std::pair{chinese.arg(i), 936} : std::pair{russian.arg(i), 1251};
           }),
       936},
      {"Russian after pages of English",
       subtitleBytes(
           30000,
           [&](int i) {
             // About 2 MB of plain ASCII come before the first Russian row. A sample from the
             // start alone would find nothing to go by.
             return i < 25000 ? std::pair{english.arg(i), 1252} : std::pair{russian.arg(i), 1251};
           }),
       1251},
      {"one line longer than a sample", CodePages::fromUnicode(QString(100000, QChar(0x4E2D)), 936),
       936},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    // 131072 bytes. A smaller file could be read whole and still meet the limits below.
    ASSERT_GT(row.bytes.size(), 2 * 64 * 1024) << "more than the samples hold";
    QList<qsizetype> given;
    const CodePageDetector::Guess guess =
        CodePageDetector::guess(row.bytes, [&given](const QByteArray &sample) {
          given.append(sample.size());
          return CodePageDetector::nameCharset(sample);
        });
    EXPECT_EQ(guess.codePage, row.codePage);
    // Without a single sample the size check below would pass with nothing checked.
    ASSERT_FALSE(given.isEmpty());
    EXPECT_LE(given.size(), 2);
    for (const qsizetype size : given) EXPECT_LE(size, 64 * 1024);
  }
}

}  // namespace
