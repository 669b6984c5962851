/*
 * Tests the article profile, which lists the words of a text with their level, and the analyser
 * that compares word lists. The profile is reached through the centre and shares its pane and
 * host, so its fixture writes the level table and a ticked dictionary before it creates the
 * centre. The analyser stands alone and needs only the filter folders of a kit. It fills its lists
 * when it is constructed and again on refresh.
 */
#include "FakeDictionaryHost.h"
#include "PanesTestKit.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_profileArticle.h"
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "dictionary/panes/TFmDict_wdTbCompare.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class ProfileWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tests below expect run to be listed as "Most common" and study as "Common".
    kit.WriteLevels({"run", "study"}, {20000005, 40000123});
    kit.Dictionary("first", {"apple", "run", "study"});
    kit.TickAllDictionaries();
    centre = std::make_unique<TFmDict_srtCenter>(&host);
    centre->InitDictionaries();
  }
  // Members are destroyed in reverse order: the centre goes first, while the host it points to and
  // the folders of the kit still exist.
  ProgramFolderKit kit;
  FakeDictionaryHost host;
  std::unique_ptr<TFmDict_srtCenter> centre;
};

TEST_F(ProfileWindowTest, ProfilesThePastedTextWithoutASubtitle) {
  centre->ShowArticleProfile();
  TFmDict_profileArticle *profile = centre->Profile();
  ASSERT_TRUE(profile);
  EXPECT_EQ(host.pauses, 1);
  // The host has no subtitle yet, so the subtitle source is disabled and the other source is
  // chosen.
  EXPECT_FALSE(profile->rdoStandard_srt->isEnabled());
  EXPECT_TRUE(profile->rdoStandard_other->isChecked());
  EXPECT_FALSE(profile->rhSrc->isHidden());
  EXPECT_EQ(profile->rhOut->font().pointSize(), 15);
  // With the filter off, the list depends on the text and the level table alone.
  profile->cbxfilterApply->setChecked(false);
  profile->rhSrc->setPlainText("Runs running run. Study!");
  profile->btnshowwdList->click();
  // Runs, running and run share one line. Study keeps its capital, and further down studies keeps
  // its ending, although both take their level from the table's study.
  EXPECT_EQ(profile->rhOut->toPlainText(), "run (Most common)\nStudy (Common)");
  EXPECT_TRUE(profile->btnShowDic->isEnabled());
  EXPECT_EQ(profile->Cbox_showPart->count(), 3);
  // Of the three entries, number 2 leaves only the words of Study's level.
  profile->Cbox_showPart->setCurrentIndex(2);
  profile->Cbox_showPartChange();
  EXPECT_EQ(profile->rhOut->toPlainText(), "Study (Common)");

  // With a subtitle the subtitle source comes back.
  host.subtitle = kit.Write("a.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nstudies\r\n");
  // The subtitle is just a field of the fake host, so changing it tells nobody; showing the pane
  // again makes the profile take notice.
  centre->ShowDictPane();
  EXPECT_TRUE(profile->rdoStandard_srt->isEnabled());
  profile->rdoStandard_srt->click();
  profile->btnshowwdList->click();
  EXPECT_EQ(profile->rhOut->toPlainText(), "studies (Common)");
}

TEST_F(ProfileWindowTest, LooksUpAtMostAHundredWordsInThePane) {
  // The pane is opened first, so the lookup finds it there and the host is not asked to show the
  // dictionary, as the last check confirms.
  centre->ShowDictPane();
  centre->ShowArticleProfile();
  TFmDict_profileArticle *profile = centre->Profile();
  QString lines = "study (GRE)\napple\n";
  // These 148 words and the two above make 150, which is 50 over the limit. The two that have
  // articles stand first, so they survive the cut, and the "(GRE)" has to be stripped from study
  // before it is looked up.
  for (int i = 0; i < 148; ++i) lines += QString("w%1x\n").arg(i);
  profile->rhOut->setPlainText(lines);
  // The text was put in directly and not by btnshowwdList, so the button is enabled by hand;
  // click() does nothing on a disabled button.
  profile->btnShowDic->setEnabled(true);
  profile->btnShowDic->click();
  EXPECT_EQ(profile->windowTitle(),
            "--------------- too many words! Look up only 100 words. ---------------");
  EXPECT_EQ(centre->DictSet().Set().WordSet2().words.Count(), 100);
  const QString page = centre->Pane()->Browser()->toPlainText();
  EXPECT_TRUE(page.contains("meaning of study"));
  EXPECT_TRUE(page.contains("meaning of apple"));
  EXPECT_EQ(host.showDictionaryCalls, 0);
}

QStringList Lines(const QString &text) {
  // Qt text documents may separate paragraphs with U+2029 instead of a line feed. Empty parts are
  // skipped, so an empty box gives an empty list.
  return text.split(QRegularExpression("[\r\n\u2029]"), Qt::SkipEmptyParts);
}

TEST(WordTableAnalyser, ComparesTheSelectedLists) {
  ProgramFolderKit kit;
  // Five lines, but the analyser counts 4: "look after" consists of two words and turns up in no
  // box. The braces and the backslash of the odd word must come through unchanged.
  kit.Write("dict filter/pro/a.txt", WideText("study\nbox\n{odd}\\word\nlook after\ncafé\n"));
  kit.Write("dict filter/simple/b.txt", "studies\r\nbox\r\n");
  TFmDict_wdTbCompare analyser;
  ASSERT_EQ(analyser.lbsrc1->count(), 2);
  EXPECT_EQ(analyser.lbsrc1->item(0)->text(), "a.txt");
  EXPECT_TRUE(analyser.lbsrc1->item(0)->isSelected());
  // The second list holds the same files. Moving its selection to b.txt keeps a.txt from being
  // compared with itself.
  analyser.lbsrc2->item(0)->setSelected(false);
  analyser.lbsrc2->item(1)->setSelected(true);
  analyser.btnCompareClick();
  EXPECT_EQ(analyser.lbtb1->text(), "4");
  EXPECT_EQ(analyser.lbTb2->text(), "2");
  EXPECT_EQ(Lines(analyser.BoxText(1)), QStringList({"box"}));
  // study is not in b.txt, but studies is, so it counts as similar and is kept apart from the
  // words that only the first list has.
  EXPECT_EQ(Lines(analyser.BoxText(2)), QStringList({"study"}));
  EXPECT_EQ(Lines(analyser.BoxText(3)), QStringList({"café", "{odd}\\word"}));
  EXPECT_EQ(Lines(analyser.BoxText(0)), QStringList({"box", "café", "study", "{odd}\\word"}));
  EXPECT_TRUE(analyser.barPercent->text().startsWith(" % "));
  // box is one of the four words of the first list, and so is study, which makes 25 percent each.
  EXPECT_TRUE(analyser.barPercent->text().contains("25"));
  analyser.cboxSimilar->setChecked(false);
  analyser.btnCompareClick();
  // With similar words switched off, study is no longer paired with studies.
  EXPECT_EQ(Lines(analyser.BoxText(2)), QStringList());
  // Nothing selected in the first box: empty tables, percentages 0.
  auto *guide = analyser.findChild<QLabel *>(QStringLiteral("lbGuide"));
  ASSERT_NE(guide, nullptr);
  const QString guidance = guide->text();
  EXPECT_FALSE(guidance.isEmpty());
  // The first list now counts 0 words, so the percentages have no total to divide by.
  analyser.lbsrc1->clearSelection();
  analyser.btnCompareClick();
  EXPECT_EQ(analyser.lbtb1->text(), "0");
  EXPECT_FALSE(guide->text().isEmpty());
  EXPECT_NE(guide->text(), guidance);  // it asks for a list on each side
}

// Without word lists the analyser says where they go.
TEST(WordTableAnalyser, WithoutListsItSaysWhereTheyGo) {
  ProgramFolderKit kit;
  TFmDict_wdTbCompare analyser;
  EXPECT_EQ(analyser.lbsrc1->count(), 0);
  auto *guide = analyser.findChild<QLabel *>(QStringLiteral("lbGuide"));
  ASSERT_NE(guide, nullptr);
  EXPECT_TRUE(guide->text().contains(FilterTableFolder(true)));
  EXPECT_TRUE(guide->text().contains(FilterTableFolder(false)));
  kit.Write("dict filter/simple/b.txt", "box\r\n");
  // One file in the simple folder is enough for the guide to stop naming the folder, once the
  // refresh has read the lists again.
  analyser.btnRefreshFilesClick();
  EXPECT_FALSE(guide->text().contains(FilterTableFolder(true)));
}

}  // namespace
