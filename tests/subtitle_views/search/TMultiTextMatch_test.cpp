/*
 * Checks keyword search in single texts and the joining of several keywords with "and" or "or".
 * FindWide works on Unicode text and Find on bytes in a given code page; both return a position
 * counted from 1, or -1 when nothing is accepted. Matches tests a sentence against the slots that
 * CountKeywords found in use, so that call comes after the keywords are set.
 */
#include "subtitle_views/search/TMultiTextMatch.h"

#include "platform/win/CodePages.h"

#include <gtest/gtest.h>

namespace {

struct WideCase {
  const char *name;
  const char *keyword;
  const char *text;
  quint16 options;
  // Counts characters from 1: in "a concatenation" the "cat" starts at 6.
  int expected;
};

// A hit that fails the word test does not end the search: in "concat cat" the one at 4 is refused
// and the one at 8 returned. Full-width punctuation bounds a word, but a neighbouring Chinese
// character does not. The word mode sits above the low eight bits, which is how the last row
// builds a mode with no meaning.
const WideCase kWideCases[] = {
    {"any part, folded case", "CAT", "a concatenation", MatchOptions(false, kWordAny), 6},
    {"case must match", "CAT", "a cat", MatchOptions(true, kWordAny), -1},
    {"whole word before a full stop", "cat", "the cat.", MatchOptions(false, kWordWhole), 5},
    {"whole word at the end of a longer word", "cat", "bobcat", MatchOptions(false, kWordWhole),
     -1},
    {"text equal to the keyword", "cat", "cat", MatchOptions(false, kWordWhole), 1},
    {"first inside a word, later whole", "cat", "concat cat", MatchOptions(false, kWordWhole), 8},
    {"begin after a full-width comma", "我们", "好，我们走", MatchOptions(false, kWordBegin), 3},
    {"begin inside Chinese text", "们", "好，我们走", MatchOptions(false, kWordBegin), -1},
    {"end before a full-width full stop", "走", "我们走。", MatchOptions(false, kWordEnd), 3},
    {"end fails before a letter", "cat", "cats", MatchOptions(false, kWordEnd), -1},
    {"regex characters are literal", ".*", "a.*b", MatchOptions(false, kWordAny), 2},
    {"rich-text characters are literal", "{\\b}", "x{\\b}y", MatchOptions(false, kWordAny), 2},
    {"empty keyword", "", "anything", MatchOptions(false, kWordAny), -1},
    {"unknown mode accepts nothing", "cat", "cat", quint16(4 << 8), -1},
};

}  // namespace

TEST(TMultiTextMatch, FindWideCases) {
  for (const WideCase &c : kWideCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TMultiTextMatch::FindWide(QString::fromUtf8(c.keyword), QString::fromUtf8(c.text),
                                        c.options),
              c.expected);
  }
}

TEST(TMultiTextMatch, FindOnEightBitTextReadsDoubleByteCharactersWhole) {
  constexpr int kGbk = 936;
  const auto gbk = [](const char *utf8) {
    return CodePages::fromUnicode(QString::fromUtf8(utf8), kGbk);
  };
  struct Case {
    const char *name;
    QByteArray keyword, text;
    quint16 options;
    // Counts bytes, not characters: two double-byte characters stand before the keyword in the
    // first row, so it starts at 5.
    int expected;
  };
  const Case cases[] = {
      {"begin after a full-width comma", gbk("我们"), gbk("好，我们"),
       MatchOptions(false, kWordBegin), 5},
      {"whole word between full-width marks", "cat", gbk("，cat”"), MatchOptions(false, kWordWhole),
       3},
      {"folded case in Latin text", "CAT", "the Cat.", MatchOptions(false, kWordWhole), 5},
      // The text ends in a lead byte without its trail byte: the end test
      // must read that one byte and no further.
      {"lone lead byte at the end", "cat", QByteArray("cat\xB0"), MatchOptions(false, kWordEnd),
       -1},
      {"keyword followed by the end", "cat", "a cat", MatchOptions(false, kWordWhole), 3},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TMultiTextMatch::Find(c.keyword, c.text, c.options, kGbk), c.expected);
  }
}

TEST(TMultiTextMatch, AndAndOrModes) {
  TMultiTextMatch m;
  m.SetKeywordCount(3);
  m.Keywords = {"apple", "pear", ""};
  // The empty last slot is not counted; otherwise "and" could never succeed, as an empty keyword
  // matches nothing.
  EXPECT_EQ(m.CountKeywords(), 2);
  m.AndMode = true;
  EXPECT_FALSE(m.Matches("an apple a day"));
  EXPECT_TRUE(m.Matches("apple and pear"));
  m.AndMode = false;
  // 77 is a marker: it survives only if the search stops at "apple" without testing "pear".
  m.Results = {0, 77, 0};
  EXPECT_TRUE(m.Matches("an apple a day"));
  EXPECT_EQ(m.Results[1], 77);  // not tested once the first one matched
}

TEST(TMultiTextMatch, AnEmptyFirstKeywordStillCounts) {
  TMultiTextMatch m;
  // Slots count up to the last filled one, so the gap in front is included. It makes "and" fail
  // for every text, while "or" can still succeed through "pear".
  m.SetKeywordCount(3);
  m.Keywords = {"", "pear", ""};
  EXPECT_EQ(m.CountKeywords(), 2);
  m.AndMode = true;
  EXPECT_FALSE(m.Matches("pear"));
  m.AndMode = false;
  EXPECT_TRUE(m.Matches("pear"));
}

// Sentences are tested as Unicode: a keyword outside the system code page
// still matches, and a "?" keyword does not stand for such characters.
TEST(TMultiTextMatch, MatchesUnicodeKeywordsWhateverTheCodePage) {
  TMultiTextMatch m;
  m.SetKeywordCount(3);
  m.Keywords = {QString::fromUtf8("咖啡"), "", ""};
  // Called for its effect: it sets how many slots Matches looks at. The count of one still fits
  // when "?" replaces the keyword below.
  m.CountKeywords();
  EXPECT_TRUE(m.Matches(QString::fromUtf8("I like coffee 我喜歡咖啡")));
  EXPECT_FALSE(m.Matches(QString::fromUtf8("I like tea 我喜歡茶")));
  m.Keywords = {"?", "", ""};
  EXPECT_FALSE(m.Matches(QString::fromUtf8("我喜歡茶")));
}
