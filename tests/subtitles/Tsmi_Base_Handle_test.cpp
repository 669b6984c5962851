/*
 * Tests reading SAMI captions, where one time block can hold texts for several language classes
 * and a speaker name. Files or in-memory text go through LoadFromFile, and the tests then compare
 * the class list, row times, texts by class and the display text. The current class decides which
 * text GetText and SetText work on.
 */
#include "subtitles/Tsmi_Base_Handle.h"

#include "SubtitleTestRows.h"
#include "subtitles/TSmiRec.h"

#include <gtest/gtest.h>

namespace {

using Times = std::vector<std::pair<qint32, qint32>>;

// The cast is unchecked, so it relies on the handle filling its rows with TSmiRec objects. The row
// index is checked by at().
const TSmiRec &smi(const Tsmi_Base_Handle &h, int row) {
  return static_cast<const TSmiRec &>(*h.Rows.at(row));
}

TEST(Tsmi_Base_Handle, ReadsClassesSourcesAndTimesOfAFile) {
  Tsmi_Base_Handle h;
  ASSERT_TRUE(h.LoadFromFile(SONVERA_TEST_DATA "/sample.smi"));
  EXPECT_EQ(h.RootOpenTag, "<sami>");
  EXPECT_EQ(h.ClassList, (QStringList{"encc", "krcc"}));
  EXPECT_EQ(timesOf(h), (Times{{1000, 2990}, {2000, 2002}, {2002, 102002}, {3000, 3001}}));
  // The texts stand in the order of the class list; a class missing from a block has an empty
  // string in its place.
  EXPECT_EQ(smi(h, 0).ClassTexts, (QStringList{"Hello\r\nworld", QString::fromUtf8("안녕")}));
  EXPECT_EQ(smi(h, 1).ClassTexts, (QStringList{"more", ""}));
  EXPECT_EQ(smi(h, 2).ClassTexts, (QStringList{"", "quoted"}));
  // Lower-case paragraph tags count as well as capital ones.
  EXPECT_EQ(smi(h, 3).ClassTexts, (QStringList{"How are you?", QString::fromUtf8("잘 지내?")}));
  EXPECT_EQ(h.GetText(3), "[ Anna ] How are you?");
  // Turns off the speaker name in brackets that the display text puts in front.
  h.ShowSourceLabel = false;
  EXPECT_EQ(h.GetText(3), "How are you?");
  h.CurrentClass = 1;
  EXPECT_EQ(h.GetText(3), QString::fromUtf8("잘 지내?"));
  h.SetText(3, "changed");
  EXPECT_EQ(smi(h, 3).ClassTexts[1], "changed");
}

TEST(Tsmi_Base_Handle, ReadsTexts) {
  const struct {
    const char *name;
    const char *text;
    const char *root;
    QStringList shown;
  } cases[] = {
      {"smil root", "<SMIL><body><sync start=5>a</body></smil>", "<smil>", {"a"}},
      {"no classes",
       "<sami><SYNC Start=1>x<br>y&nbsp;z\n\n<SYNC Start=2>b",
       "<sami>",
       {"x\r\ny z", "b"}},
      {"body end on its own line",
       "<SAMI><SYNC Start=1><P Class=A>t\r\n</BODY>\r\n</SAMI>",
       "<sami>",
       {"t"}},
      {"one class with a source",
       "<SYNC Start=1><P Class=A ID=Source>Bob\n<P Class=A>Hi",
       "<sami>",
       {"[ Bob ] Hi"}},
      {"no sync blocks", "<SAMI><BODY>nothing</BODY></SAMI>", "<sami>", {}},
      {"unclosed sync", "<SYNC Start=", "<sami>", {""}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    Tsmi_Base_Handle h;
    const QString text = c.text;
    // With a text pointer given, the empty file name is not used for reading.
    ASSERT_TRUE(h.LoadFromFile(QString(), &text));
    EXPECT_EQ(h.RootOpenTag, c.root);
    EXPECT_EQ(h.GetTextsToList(), c.shown);
  }
}

TEST(Tsmi_Base_Handle, BlanksAroundAStartValueAreNotPartOfIt) {
  Tsmi_Base_Handle h;
  const QString text =
      "<SAMI><BODY>\r\n<SYNC Start=1000 ><P Class=A>one\r\n<SYNC Start= 2000><P Class=A>two\r\n"
      "<SYNC Start=\t3000\r\n><P Class=A>three\r\n<SYNC Start=\"4000\"><P Class=A>quoted\r\n"
      "</BODY></SAMI>";
  ASSERT_TRUE(h.LoadFromFile(QString(), &text));
  // A row ends 10 ms before the next start, as in 1000 to 1990. The quoted 4000 is not taken as a
  // start: its row begins at 3002, 2 ms after the one before, and lasts 100000 ms.
  EXPECT_EQ(timesOf(h), (Times{{1000, 1990}, {2000, 2990}, {3000, 3002}, {3002, 103002}}));
  EXPECT_EQ(h.GetTextsToList(), (QStringList{"one", "two", "three", "quoted"}));
}

TEST(Tsmi_Base_Handle, LargeBlocksAndManyClassesStayBounded) {
  QString text = "<SYNC Start=1>";
  for (int i = 0; i < 20000; ++i) text += QString("<P Class=C%1>line %1\n").arg(i);
  for (int i = 0; i < 20000; ++i) text += "more\n";
  Tsmi_Base_Handle h;
  ASSERT_TRUE(h.LoadFromFile(QString(), &text));
  // The list stops at 64 classes, C0 to C63, however many the block names.
  EXPECT_EQ(h.ClassList.size(), 64);
  h.CurrentClass = 63;
  EXPECT_EQ(h.GetText(0), "line 63");
  h.CurrentClass = 0;
  // The plain lines at the end follow a paragraph whose class is beyond the limit, and they end up
  // in class 0.
  EXPECT_TRUE(h.GetText(0).endsWith("more"));
}

TEST(Tsmi_Base_Handle, ParsesParagraphClassTags) {
  const struct {
    const char *line;
    const char *name;
    bool source;
  } cases[] = {
      {"<P Class=ENCC>Hi", "encc", false},
      {"<p class=krcc id=source>Anna", "krcc", true},
      {"<p class=x", "", false},
      {"no tag", "", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.line);
    const Tsmi_Base_Handle::PClass p = Tsmi_Base_Handle::ParsePClassTag(c.line);
    EXPECT_EQ(p.name, c.name);
    EXPECT_EQ(p.isSource, c.source);
  }
}

}  // namespace
