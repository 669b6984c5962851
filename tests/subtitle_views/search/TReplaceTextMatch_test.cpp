/*
 * Checks finding and replacing, first within one string and then over the rows of a subtitle.
 * FindFrom moves the current position to the row it finds, and ReplaceOne builds on that: it
 * changes the row found before and goes on to the next. ReplaceAll handles all rows in one go. The
 * tests also watch the modified flag and the order of the search history.
 */
#include "subtitle_views/search/TReplaceTextMatch_SrtH.h"

#include "subtitle_views/search/TMultiTextMatch.h"
#include "subtitles/TSrtHandle.h"

#include <gtest/gtest.h>

namespace {

// The state points at the handle beside it, so h is declared first and a Rows object must stay
// where it was built.
struct Rows {
  TSrtHandle h;
  TReplaceTextMatch_SrtH state;
  explicit Rows(std::initializer_list<const char *> texts) {
    int i = 0;
    for (const char *t : texts) {
      const QString text = QString::fromUtf8(t);
      // Raw and shown text start out equal, so a test can tell whether both follow a replacement.
      // Row 2, for example, gets the times 2100 and 2800.
      h.Rows.push_back(std::make_unique<TsrtRec>(i * 1000 + 100, i * 1000 + 800, text, text));
      ++i;
    }
    state.SetSubtitle(&h);
  }
};

}  // namespace

// The count is the number of replacements made. In "aa" with "a" to "aa" the search goes on behind
// the inserted text, giving "aaaa" and 2; reading the insertion again would never end. With no
// hit, the result is still filled with the unchanged text.
TEST(TReplaceTextMatch, ReplaceInTextFollowsCaseAndWholeWord) {
  struct Case {
    const char *name;
    const char *text, *find, *replace;
    quint16 options;
    const char *expected;
    int count;
  };
  const Case cases[] = {
      {"folded case", "Cat cat CAT", "cat", "dog", MatchOptions(false, 0), "dog dog dog", 3},
      {"matched case", "Cat cat", "cat", "dog", MatchOptions(true, 0), "Cat dog", 1},
      {"whole word only", "cat concat cat.", "cat", "dog", MatchOptions(false, 1),
       "dog concat dog.", 2},
      {"Chinese between full-width marks", "你好，世界。世界杯", "世界", "天下",
       MatchOptions(false, 1), "你好，天下。世界杯", 1},
      {"replacement holding the find text", "aa", "a", "aa", MatchOptions(false, 0), "aaaa", 2},
      {"nothing found", "abc", "x", "y", MatchOptions(false, 0), "abc", 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    QString result;
    EXPECT_EQ(TReplaceTextMatch::ReplaceInText(QString::fromUtf8(c.text), QString::fromUtf8(c.find),
                                               result, c.options, QString::fromUtf8(c.replace)),
              c.count);
    EXPECT_EQ(result, QString::fromUtf8(c.expected));
  }
}

TEST(TReplaceTextMatch, FindFromStartOrFromThePosition) {
  Rows r({"one apple", "two", "three apples", "four apple"});
  r.state.FindText = "APPLE";
  r.state.Position = 3;
  EXPECT_EQ(r.state.FindFrom(false), 0);  // from start, though the focus is lower
  r.state.Position = 1;
  // Passing true searches on below row 1 although FromStart is still set.
  EXPECT_EQ(r.state.FindFrom(true), 2);
  r.state.FromStart = false;
  r.state.WholeWordMode = 1;
  r.state.Position = 1;
  EXPECT_EQ(r.state.FindFrom(false), 3);  // "apples" is not the whole word
  r.state.FindText = "pear";
  EXPECT_EQ(r.state.FindFrom(false), -1);
  // The find before moved the position to row 3, and a failed search leaves it there.
  EXPECT_EQ(r.state.Position, 3);
}

TEST(TReplaceTextMatch, FirstReplaceOnlyFindsThenReplacesAndMovesOn) {
  Rows r({"no", "an apple", "no", "apple pie"});
  r.state.FindText = "apple";
  r.state.ReplaceText = "pear";
  EXPECT_EQ(r.state.ReplaceOne(), 1);
  EXPECT_EQ(r.h.GetRawText(1), "an apple");
  EXPECT_FALSE(r.h.Modified);
  EXPECT_EQ(r.state.ReplaceOne(), 3);
  EXPECT_EQ(r.h.GetRawText(1), "an pear");
  EXPECT_EQ(r.h.GetText(1), "an pear");  // the shown text follows
  EXPECT_TRUE(r.h.Modified);
  // Row 3 is replaced by this very call; -1 only says that no further match follows.
  EXPECT_EQ(r.state.ReplaceOne(), -1);
  EXPECT_EQ(r.h.GetRawText(3), "pear pie");
}

TEST(TReplaceTextMatch, ReplaceAllCountsRowsAndKeepsTheFlagWhenNothingMatches) {
  Rows r({"apple apple", "pear", "Apple"});
  r.state.FindText = "kiwi";
  EXPECT_EQ(r.state.ReplaceAll(), 0);
  EXPECT_FALSE(r.h.Modified);
  r.state.FindText = "apple";
  r.state.ReplaceText = "fig";
  // Counts rows, not hits: row 0 holds two and row 2 one, which makes three replacements but a
  // result of 2.
  EXPECT_EQ(r.state.ReplaceAll(), 2);
  EXPECT_EQ(r.h.GetRawText(0), "fig fig");
  EXPECT_EQ(r.h.GetRawText(2), "fig");
  EXPECT_TRUE(r.h.Modified);
}

TEST(TReplaceTextMatch, HistoryMovesTheUsedTextToTheTop) {
  QStringList history{"a", "b", "c"};
  TReplaceTextMatch::PushHistory(history, "c");
  EXPECT_EQ(history, QStringList({"c", "a", "b"}));
  TReplaceTextMatch::PushHistory(history, "new");
  EXPECT_EQ(history, QStringList({"new", "c", "a", "b"}));
  TReplaceTextMatch::PushHistory(history, "");
  // An empty text is not added, so the four entries remain.
  EXPECT_EQ(history.size(), 4);
}
