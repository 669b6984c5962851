#include "dictionary/engine/StarDictCompare.h"
#include "DictionaryTestKit.h"
#include "dictionary/engine/TslStarStrCmpW.h"

#include <gtest/gtest.h>

namespace {

int sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(StarDictCompare, Order) {
  struct Row {
    const char *a, *b;
    int expected;
  } rows[] = {
      {"apple", "banana", -1},
      {"Zeta", "alpha", 1},
      {"apple", "APPLE", 1},  // equal when folded; then capitals first, as bytes order
      {"Apple", "apple", -1},
      {"Magnificence", "magnificence", -1},
      {"word", "word", 0},
      {"abc", "abcd", -1},
      {"_x", "apple", -1},  // '_' stands below the folded lower-case letters
      {"[x", "Zx", -1},
      {"a b", "ab", -1},
      {"9lives", "apple", -1},
      {"\xc4\x8d"
       "as",
       "\xc4\x8d"
       "asy",
       -1},  // non-ASCII: a word before the longer one
      {"", "\xc3\xa9", -1},
      {"\xc3\xa9", "e", 1},  // code points
      {"\xc3\xa9"
       "a",
       "Z", 1},
      {"Abc\xc3\xa9", "abc", 1},  // folded like any word, then the longer after
      // A file's own order: a character above 127 does not stop the folding.
      {"bagr", "Bahd\xc5\xbe\xc3\xad", -1},
      {"Bahd\xc5\xbe\xc3\xad", "bahno", -1},
      {"advok\xc3\xa1t", "Advok\xc3\xa1t", 1},
      // Above U+FFFF (surrogate pairs) after U+E000 to U+FFFF, as UTF-8 orders.
      {"\xf0\x9f\x98\x80", "\xef\xbc\xa1", 1},
  };
  for (const Row &row : rows) {
    const QString a = QString::fromUtf8(row.a), b = QString::fromUtf8(row.b);
    SCOPED_TRACE((a + " / " + b).toStdString());
    EXPECT_EQ(sign(StarDictCompare(a, b)), row.expected);
    EXPECT_EQ(sign(StarDictCompare(b, a)), -row.expected);
  }
}

TEST(StarDictCompare, StringListSortsAndFinds) {
  TslStarStrCmpW list;
  for (const char *w : {"m", "b", "_", "\xc3\xa9", "A", "a", "9"})
    list.Add(QString::fromUtf8(w), 0);
  list.Sort();
  QStringList sorted;
  for (const auto &item : list.Items()) sorted << item.text;
  EXPECT_EQ(sorted, QStringList({"9", "_", "A", "a", "b", "m", QString::fromUtf8("\xc3\xa9")}));
  int index = -1;
  EXPECT_TRUE(list.Find("b", index));
  EXPECT_EQ(index, 4);
  EXPECT_FALSE(list.Find("c", index));
  EXPECT_EQ(index, 5);
}

}  // namespace
