/*
 * Runs one table of check-byte patterns against the start of an in-memory file. A pattern is a
 * list of quads, each an offset, length, mask and hex value, and the complete quads must all
 * match.
 */
#include "playback/graph/MatchCheckBytes.h"

#include <QBuffer>

#include <gtest/gtest.h>

TEST(MatchCheckBytes, PatternsAgainstFileStarts) {
  // The length is given because the text holds zero bytes, which would otherwise end it early.
  const QByteArray avi = QByteArray("RIFF\x10\0\0\0AVI LIST", 16);
  const QByteArray mp3 = QByteArray::fromHex("FFFB9064");
  struct Row {
    const char *name;
    QByteArray bytes;
    const char *pattern;
    bool match;
  };
  // With mask FFE0, FFFB becomes FFE0 and matches. The short mask FF counts as FFFF, so FFFB is
  // compared in full. Offset 14 with length 4 needs 18 bytes, but the file has 16.
  const Row rows[] = {
      {"two quads", avi, "0,4,,52494646,8,4,,41564920", true},
      {"second quad differs", avi, "0,4,,52494646,8,4,,41564958", false},
      {"mask keeps the high bits", mp3, "0,2,FFE0,FFE0", true},
      {"mask padded with F", mp3, "0,2,FF,FFFB", true},
      {"lower-case hex", mp3, "0,2,ffe0,ffe0", true},
      {"blanks around fields", avi, " 0 , 4 ,, 52494646 ", true},
      {"quoted field", avi, "\"0\",4,,52494646", true},
      {"odd digits", avi, "0,4,,5249464", false},
      {"length is not half the digits", avi, "0,3,,52494646", false},
      {"offset past the end", avi, "100,4,,52494646", false},
      {"bytes run past the end", avi, "14,4,,53540000", false},
      {"non-numeric length", avi, "0,x,,52494646", false},
      {"non-numeric offset", avi, "a,4,,52494646", false},
      {"negative offset", avi, "-1,4,,52494646", false},
      {"not hex", avi, "0,4,,5249464G", false},
      {"fewer than four fields", avi, "0,4,52494646", false},
      {"empty value", avi, "0,4,,", false},
      {"trailing partial quad ignored", avi, "0,4,,52494646,8", true},
      {"empty pattern", avi, "", false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QByteArray bytes = row.bytes;
    QBuffer file(&bytes);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(MatchCheckBytes(&file, QString::fromLatin1(row.pattern)), row.match);
  }
}
