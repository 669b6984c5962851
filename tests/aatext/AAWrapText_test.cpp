/*
 * Checks how WrapText cuts a text into pieces for a given limit, comparing the whole list of
 * pieces for each row of a table. Spaces at a cut stay in one of the pieces, while a CR LF is
 * dropped.
 */
#include "aatext/AAWrapText.h"

#include <gtest/gtest.h>

TEST(WrapText, CutsWherePiecesMayEnd) {
  struct Row {
    const char *name;
    QString text;
    int limit;
    QStringList expected;
  };
  // With limit 10 the pieces end at 10 - 2 = 8 characters, so these twenty split into 8, 8 and 4.
  const QString chinese = QString(20, QChar(0x4E2D));
  const std::vector<Row> rows = {
      {"after the comma's space", "Hello, world", 9, {"Hello, ", "world"}},
      {"after the last separator", "one two three", 5, {"one ", "two ", "three"}},
      {"hard cut without separators", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"short text stays whole", "abc", 10, {"abc"}},
      {"CR LF ends a piece at once", "ab\r\ncdef", 5, {"ab", "cdef"}},
      {"separators after a cut begin the next piece uncounted",
       "ab,   cdef",
       3,
       {"ab,", "   cde", "f"}},
      {"Chinese cuts two before the limit",
       chinese,
       10,
       {chinese.left(8), chinese.left(8), chinese.left(4)}},
      {"a limit below 2 acts as 2", "abcde", 0, {"ab", "cd", "e"}},
      {"a wide character always fits an empty piece",
       QString(3, QChar(0x4E2D)),
       1,
       {QString(1, QChar(0x4E2D)), QString(1, QChar(0x4E2D)), QString(1, QChar(0x4E2D))}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WrapText(row.text, row.limit), row.expected);
  }
}
