/*
 * Table-driven checks of repairing OCR mistakes such as a lower-case l read for a capital I.
 * BuildRules turns four lists of text into start, middle and end rules; FixLine applies them to a
 * line in that order, and IsTroubleLine tells whether a line holds such a mistake. Two tests use
 * the default rules through one helper, while the others build small rule sets to pin parsing,
 * chaining and the limit on growth.
 */
#include "tools/ocrfix/TLI_issueRules.h"

#include <gtest/gtest.h>

namespace {

TLI_issueRules defaultRules(bool brackets = false) {
  TLI_issueRules rules;
  rules.BuildRules(TLI_issueRules::DefaultStartLines(), TLI_issueRules::DefaultMiddleLines(),
                   TLI_issueRules::DefaultEndLines(), TLI_issueRules::DefaultPunctuation());
  rules.SetRemoveBrackets(brackets);
  return rules;
}

// The bracketed part becomes one blank, so "[DOOR SLAMS] Hello" keeps its own blank too and starts
// with two. A second pair stays, and a ] before the [ is no pair.
TEST(TLI_issueRules, DefaultRulesRepairLines) {
  const struct {
    const char *line, *fixed;
    bool brackets;
  } rows[] = {
      {"lt was late.", "It was late.", false},
      {"l think so.", "I think so.", false},
      {"l, too.", "I, too.", false},
      {"lt's mine.", "It's mine.", false},
      {"And so did l", "And so did I", false},
      {"He felt", "He felt", false},  // no blank before the "lt"
      {"Yes, lt is. ln fact, lf so", "Yes, It is. In fact, If so", false},
      {"Well, ls it?", "Well, Is it?", false},
      {"lemons look lovely", "lemons look lovely", false},
      {"[DOOR SLAMS] Hello", "  Hello", true},
      {"[DOOR SLAMS] Hello", "[DOOR SLAMS] Hello", false},
      {"] odd [ order", "] odd [ order", true},
      {"[a] b [c]", "  b [c]", true},
      {"", "", true},
  };
  for (const auto &row : rows)
    EXPECT_EQ(defaultRules(row.brackets).FixLine(row.line), QString(row.fixed)) << row.line;
}

TEST(TLI_issueRules, TroubleLines) {
  const struct {
    const char *line;
    bool brackets, trouble;
  } rows[] = {
      {"lt was late.", false, true}, {"It was late.", false, false}, {"So did l", false, true},
      {"He felt", false, false},     {"[MUSIC] Hi", false, false},   {"[MUSIC] Hi", true, true},
      {"] and [", true, false},      {"a ln b", false, true},
  };
  for (const auto &row : rows)
    EXPECT_EQ(defaultRules(row.brackets).IsTroubleLine(row.line), row.trouble) << row.line;
}

TEST(TLI_issueRules, RuleLinesParsed) {
  TLI_issueRules rules;
  rules.BuildRules({"x_===y_", "no separator here", "   ", "===empty pattern", "a==b=c===d===e"},
                   {"l~===I~"}, {"_q===_Q"}, "  ,.  ");
  // Five lines give two rules: those without ===, with blanks only or with an empty pattern are
  // skipped, and an underscore stands for a blank.
  ASSERT_EQ(rules.StartRules().size(), 2);
  EXPECT_EQ(rules.StartRules()[0].pattern, "x ");
  EXPECT_EQ(rules.StartRules()[0].replacement, "y ");
  // Only the first "===" separates.
  EXPECT_EQ(rules.StartRules()[1].pattern, "a==b=c");
  EXPECT_EQ(rules.StartRules()[1].replacement, "d===e");
  // One rule per punctuation mark of the trimmed list, in its order.
  ASSERT_EQ(rules.MiddleRules().size(), 2);
  EXPECT_EQ(rules.MiddleRules()[0].pattern, "l,");
  EXPECT_EQ(rules.MiddleRules()[0].replacement, "I,");
  EXPECT_EQ(rules.MiddleRules()[1].pattern, "l.");
  EXPECT_EQ(rules.EndRules()[0].pattern, " q");
}

TEST(TLI_issueRules, LaterRulesSeeEarlierChanges) {
  TLI_issueRules rules;
  // "a" goes through b and c to dd and ends as e; in "xcxc" the middle rule changes both c's, the
  // end rule only the last dd.
  rules.BuildRules({"a===b", "b===c"}, {"c===dd"}, {"dd===e"}, {});
  EXPECT_EQ(rules.FixLine("a"), "e");
  EXPECT_EQ(rules.FixLine("xcxc"), "xddxe");
}

TEST(TLI_issueRules, RulesThatKeepGrowingALineLeaveItAsItWas) {
  TLI_issueRules rules;
  // Forty doublings would make 2^40 letters, so the line comes back unchanged, not half expanded;
  // three doublings give 8.
  rules.BuildRules({}, QStringList(40, "a===aa"), {}, {});
  EXPECT_EQ(rules.FixLine("a line"), "a line");
  rules.BuildRules({}, QStringList(3, "a===aa"), {}, {});
  EXPECT_EQ(rules.FixLine("a line"), "aaaaaaaa line");
}

}  // namespace
