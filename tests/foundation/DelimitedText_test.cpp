/*
 * Checks how a list of items becomes one text and back. Items are joined with an exclamation mark
 * and quoted where a blank, quote or delimiter would split them. The first table runs each row
 * both ways; the second only splits, because its loose texts are not what joining would write.
 */
#include "foundation/DelimitedText.h"

#include <gtest/gtest.h>

namespace {

struct JoinRow {
  const char *name;
  QStringList items;
  QString text;
};

TEST(DelimitedText, JoinsAndQuotesWhatTheReaderWouldSplit) {
  const JoinRow rows[] = {
      {"plain items", {".avi;.divx", ".mkv"}, ".avi;.divx!.mkv"},
      {"an empty last item leaves a trailing delimiter", {".ts", ""}, ".ts!"},
      {"one empty item is two quotes", {""}, "\"\""},
      {"no items", {}, ""},
      {"blank, quote and delimiter are quoted, quotes doubled",
       {"my notes", "say \"hi\"", "a!b"},
       "\"my notes\"!\"say \"\"hi\"\"\"!\"a!b\""},
      {"a tab counts as a blank", {"a\tb"}, "\"a\tb\""},
  };
  for (const JoinRow &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(JoinDelimited(row.items), row.text);
    // The way back tells no items from one empty item: an empty text gives an empty list, two
    // quotes give one empty item.
    EXPECT_EQ(SplitDelimited(row.text), row.items);
  }
}

struct SplitRow {
  const char *name;
  QString text;
  QStringList items;
};

TEST(DelimitedText, ReadsLenientlyAsTheOptionFilesExpect) {
  const SplitRow rows[] = {
      {"blanks outside quotes separate items", "a b!c", {"a", "b", "c"}},
      {"blanks around delimiters are skipped", "  a ! b  ", {"a", "b"}},
      {"empty items in the middle stay", "a!!b", {"a", "", "b"}},
      {"a leading delimiter gives an empty first item", "!a", {"", "a"}},
      {"a delimiter then blanks at the end adds nothing", "a! ", {"a"}},
      {"an unclosed quote runs to the end", "a!\"b c", {"a", "b c"}},
      {"text right after a closing quote is a new item", "\"a\"b!c", {"a", "b", "c"}},
      {"a NUL ends the text", QStringLiteral("a!b") + QChar(0) + QStringLiteral("!c"), {"a", "b"}},
      {"only blanks", "   ", {}},
  };
  for (const SplitRow &row : rows) {
    SCOPED_TRACE(row.name);
    // Joining a, b and c would give a!b!c, not the first row's text, so nothing is joined here.
    EXPECT_EQ(SplitDelimited(row.text), row.items);
  }
}

}  // namespace
