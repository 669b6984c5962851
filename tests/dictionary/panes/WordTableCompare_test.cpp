/*
 * Checks the word table comparison from loading to display. LoadTables merges files into one
 * table, Compare gives one Match for each word of the first table, CountMatches totals such a
 * list, and RtfLine colours a single word by its Match. The tests call these pieces separately,
 * with no state shared between them.
 */
#include "dictionary/panes/WordTableCompare.h"
#include "PanesTestKit.h"

#include <gtest/gtest.h>

namespace {

using namespace WordTableCompare;

TEST(WordTableCompare, ExactSimilarAndNoMatch) {
  ProgramFolderKit kit;
  // The go and went rows need these forms. With them in place, the irregular flag alone decides
  // between Similar and NoMatch.
  kit.UseIrregularForms();
  struct Row {
    const char *name;
    QStringList table1, table2;
    bool similar, irregular;
    QList<Match> matches;
  } rows[] = {
      {"similar on", {"study"}, {"studies"}, true, true, {Match::Similar}},
      {"similar off", {"study"}, {"studies"}, false, true, {Match::NoMatch}},
      {"inflected in table 1", {"studies"}, {"study"}, true, true, {Match::Similar}},
      {"exact without case", {"Box", "cat"}, {"box"}, true, true, {Match::Exact, Match::NoMatch}},
      {"irregular on", {"go"}, {"went"}, true, true, {Match::Similar}},
      {"irregular off", {"go"}, {"went"}, true, false, {Match::NoMatch}},
      {"empty table 2", {"go"}, {}, true, true, {Match::NoMatch}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TWordTable t1, t2;
    t1.AssignWords(row.table1);
    t2.AssignWords(row.table2);
    EXPECT_EQ(Compare(t1, t2, row.similar, row.irregular), row.matches);
  }
}

TEST(WordTableCompare, TablesFromFilesAndCounts) {
  ProgramFolderKit kit;
  const QString a = kit.Write("a.txt", " apple \r\nlook after\r\n\r\nBox\r\n");
  const QString b = kit.Write("b.txt", WideText("box\nzebra\ncafe\u0301\n"));
  const QString c = kit.Write("c.txt", WideText("café\n"));
  // A word written with its accent apart is the word written composed.
  EXPECT_EQ(LoadTables({a, b, c}, true).Words(), QStringList({"apple", "Box", "café", "zebra"}));
  // With false the entry of two words stays; true dropped it from the merged table above, where
  // Box and box also became one entry.
  EXPECT_EQ(LoadTables({a}, false).Words(), QStringList({"apple", "Box", "look after"}));
  const Counts counts = CountMatches({Match::Exact, Match::Similar, Match::NoMatch, Match::Exact});
  EXPECT_EQ(counts.exact, 2);
  EXPECT_EQ(counts.similar, 1);
  EXPECT_EQ(counts.noMatch, 1);
  // 33.3 loses its fraction, and a total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(Percent(1, 3), 33);
  EXPECT_EQ(Percent(0, 0), 0);
}

TEST(WordTableCompare, RtfLinesEscapeTheirWords) {
  EXPECT_EQ(RtfLine("a{b}\\c", Match::Similar), "\\cf1 a\\{b\\}\\\\c\\cf0 \\par\r");
  EXPECT_EQ(RtfLine("café", Match::Exact), "\\cf0 caf\\u233?\\cf0 \\par\r");
  EXPECT_EQ(RtfLine("字", Match::NoMatch), "\\cf2 \\u23383?\\cf0 \\par\r");
  // RTF writes the number as a signed 16-bit value: 0xFFFD is 65533, and 65533 - 65536 = -3.
  EXPECT_EQ(RtfEscape(QString(QChar(0xFFFD))), "\\u-3?");
  EXPECT_EQ(RtfBox("X"),
            "{\\rtf1 {{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue255; }X}}");
}

}  // namespace
