/*
 * Tests the centre that joins the dictionaries, the subtitle, the filter tables and the pane. The
 * order is InitDictionaries, then ShowDictPane, which preloads the words of the host's subtitle,
 * then the lookups, which write their articles into the pane. The tests read the page's text, and
 * use the counts of loads, preloads and openings to tell work that was done from work that was
 * skipped. DictPreloadedSubtitle is global and outlives a centre, so a test that counts preloads
 * clears it before opening one.
 */
#include "dictionary/panes/TFmDict_srtCenter.h"
#include "FakeDictionaryHost.h"
#include "PanesTestKit.h"
#include "dictionary/panes/DictDialogRunner.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TDictBrowser.h"
#include "dictionary/panes/TFmDict_FilterTb_set.h"
#include "dictionary/panes/TFmDict_Wb.h"
#include "dictionary/panes/TFmDict_dics_set.h"
#include "foundation/ProgramPaths.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A program folder with two dictionaries ticked in the manager's settings, an
// ignore table and an SRT subtitle.
class CentreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.Dictionary("first", {"apple", "box", "cat", "study", "the", "zebra"});
    kit.Dictionary("second", {"apple", "run"});
    kit.TickAllDictionaries();
    // "the" is in the first dictionary and in the subtitle, yet the preload test expects a word
    // list without it; this table is what takes it out.
    kit.Write("dict filter/system/forbidden.WdTb", WideText("the\n"));
    host.subtitle = kit.Write("lesson.srt",
                              "1\r\n00:00:01,000 --> 00:00:02,000\r\nThe apple box\r\n\r\n"
                              "2\r\n00:00:03,000 --> 00:00:04,000\r\nA cat runs\r\n");
  }
  // Clear DictPreloadedSubtitle before calling this if the test relies on a preload, because
  // ShowDictPane already does it here.
  std::unique_ptr<TFmDict_srtCenter> Opened() {
    auto centre = std::make_unique<TFmDict_srtCenter>(&host);
    centre->InitDictionaries();
    centre->ShowDictPane();
    return centre;
  }
  // The number of pages loaded so far. If it is the same after a lookup, the pane was left alone.
  int Loads(TFmDict_srtCenter &centre) { return centre.Pane()->Browser()->LoadCount(); }

  ProgramFolderKit kit;
  FakeDictionaryHost host;
};

// A clean install: no choice stored yet, two dictionaries in the dictionary
// folder. Every dictionary found is used, so the first lookup shows articles.
TEST(CentreFirstStart, EveryDictionaryFoundIsUsedUntilTheLearnerChooses) {
  // The fixture would store a choice with TickAllDictionaries, so this test does without it and
  // sets up its own kit.
  ProgramFolderKit kit;
  kit.Dictionary("first", {"apple", "box"});
  // This one lies a folder deeper and must be found as well.
  kit.Dictionary("second", {"apple", "cat"}, "dict/more/");
  FakeDictionaryHost host;
  host.subtitle =
      kit.Write("lesson.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nThe apple box\r\n");
  DictPreloadedSubtitle.clear();
  TFmDict_srtCenter centre(&host);
  centre.InitDictionaries();
  centre.ShowDictPane();
  EXPECT_EQ(centre.DictFiles().size(), 2);
  centre.LookupSentence("The apple box");
  const QString page = centre.Pane()->Browser()->toPlainText();
  // apple is in both dictionaries and gets two articles, box only in the first and gets one.
  EXPECT_EQ(page.count("meaning of apple"), 2);
  EXPECT_EQ(page.count("meaning of box"), 1);
}

TEST_F(CentreTest, OpeningTheDictionaryAgainPreloadsEachSubtitleOnce) {
  DictPreloadedSubtitle.clear();
  auto centre = Opened();
  EXPECT_EQ(centre->DictFiles().size(), 2);
  EXPECT_EQ(centre->PreloadCount(), 1);
  EXPECT_TRUE(DictFollowsSubtitle);
  // The subtitle has the lines "The apple box" and "A cat runs". The words come sorted and in the
  // form of the text, so runs is not turned into run; the two articles are missing.
  EXPECT_EQ(centre->DictSet().Set().WordSet1().words.Words(),
            QStringList({"apple", "box", "cat", "runs"}));
  // The subtitle is still the same, so showing the pane again must not preload it a second time.
  centre->ShowDictPane();
  EXPECT_EQ(centre->PreloadCount(), 1);
  host.subtitle = kit.Write("other.lrc", "[00:01.00]zebra study\r\n");
  centre->ShowDictPane();
  EXPECT_EQ(centre->PreloadCount(), 2);
  // The words of the new subtitle replace those of the last one; nothing of apple, box or cat is
  // left.
  EXPECT_EQ(centre->DictSet().Set().WordSet1().words.Words(), QStringList({"study", "zebra"}));
}

TEST_F(CentreTest, SentencesAreDroppedUnlessEverythingIsReady) {
  DictPreloadedSubtitle.clear();
  auto centre = Opened();
  TFmDict_Wb *pane = centre->Pane();
  // Each row breaks one condition for showing a sentence and then restores it, so the four are
  // tested one at a time.
  struct Row {
    const char *name;
    std::function<void()> spoil;
    std::function<void()> mend;
  } rows[] = {
      {"auto down", [&] { pane->btnautoChange->setChecked(true); },
       [&] { pane->btnautoChange->setChecked(false); }},
      {"no media", [&] { host.mediaOpen = false; }, [&] { host.mediaOpen = true; }},
      {"timer stopped", [&] { host.timerRunning = false; }, [&] { host.timerRunning = true; }},
      {"another lookup runs", [&] { DictSentenceGuard = kSentenceGuardRunning; },
       [&] { DictSentenceGuard = kSentenceGuardIdle; }},
  };
  int sentence = 0;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    row.spoil();
    const int before = Loads(*centre);
    // The number makes each sentence a new one, so an unchanged count cannot come from a repeated
    // sentence.
    centre->LookupSentence(QString("apple box %1 cat").arg(++sentence));
    EXPECT_EQ(Loads(*centre), before);
    row.mend();
    // Nothing was queued: the next sentence is the one shown.
    centre->LookupSentence("The apple");
    EXPECT_EQ(Loads(*centre), before + 1);
    EXPECT_TRUE(pane->Browser()->toPlainText().contains("meaning of apple"));
    // The dropped sentence contained box. If it had been kept for later, its article would turn up
    // here.
    EXPECT_FALSE(pane->Browser()->toPlainText().contains("meaning of box"));
    // A page equal to the one on view is not loaded again. Without this step "The apple" would
    // still be showing in the next row, and the count there would not rise.
    centre->LookupSentence("box");  // a page of its own, for the next row
  }
  const int before = Loads(*centre);
  // Everything is ready at this point, so it is the blank text alone that is turned away.
  centre->LookupSentence("   ");
  EXPECT_EQ(Loads(*centre), before);
}

// Another lesson comes: the words of the last one's sentence go, so a place
// without a sentence shows none; a word the learner looked up stays.
TEST_F(CentreTest, AnotherLessonTakesTheLastSentencesWordsAway) {
  DictPreloadedSubtitle.clear();
  auto centre = Opened();
  // Despite its name this is the text to look for in the page.
  const QString browser = "meaning of apple";
  centre->LookupSentence("The apple box");
  ASSERT_TRUE(centre->Pane()->Browser()->toPlainText().contains(browser));
  centre->ForgetSentence();
  EXPECT_FALSE(centre->Pane()->Browser()->toPlainText().contains(browser));
  EXPECT_TRUE(centre->Pane()->Browser()->toPlainText().trimmed().isEmpty());
  centre->LookupWord("apple", false);
  // The same call as before, but now the page comes from a word lookup, so it has to stay.
  centre->ForgetSentence();
  EXPECT_TRUE(centre->Pane()->Browser()->toPlainText().contains(browser));
}

TEST_F(CentreTest, SentencesArriveDuringAPreloadAreDropped) {
  DictPreloadedSubtitle.clear();
  auto centre = std::make_unique<TFmDict_srtCenter>(&host);
  centre->InitDictionaries();
  // This preloads the fixture's subtitle before the callback is set; only the second subtitle
  // below is observed.
  centre->ShowDictPane();
  int seen = 0;
  // The progress of a preload lets messages run; a sentence then is dropped.
  centre->DictSet().Set().SetProgressCallback([&](int, int, int, int) {
    // The checks in here run only if the callback is called, so the count is tested after the
    // preload. "apple" has articles and would load a page if it were not dropped.
    ++seen;
    EXPECT_TRUE(centre->Busy());
    const int before = Loads(*centre);
    centre->LookupSentence("apple");
    EXPECT_EQ(Loads(*centre), before);
  });
  host.subtitle = kit.Write("b.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nzebra\r\n");
  centre->ShowDictPane();
  EXPECT_GT(seen, 0);
  // The busy state has to end with the preload, or the sentences after it would be dropped too.
  EXPECT_FALSE(centre->Busy());
  centre->LookupSentence("zebra");
  EXPECT_TRUE(centre->Pane()->Browser()->toPlainText().contains("meaning of zebra"));
}

TEST_F(CentreTest, WordsAndTypedTextAndTheLevelOption) {
  DictPreloadedSubtitle.clear();
  auto centre = Opened();
  TFmDict_Wb *pane = centre->Pane();
  // Neither dictionary has boxes. The spaces are trimmed and the word is traced back to box, which
  // also appears in the pane's list.
  centre->LookupWord(" boxes ", true);
  EXPECT_TRUE(pane->Browser()->toPlainText().contains("meaning of box"));
  EXPECT_FALSE(pane->dicLb->findItems("box", Qt::MatchExactly).isEmpty());

  centre->LoadTextWords("zebra\nstudy\n", true);
  centre->LookupTypedText("zebra\nstudy\n");
  EXPECT_TRUE(pane->Browser()->toPlainText().contains("meaning of zebra"));
  // The fixture writes no level table, so with the level option on the words are marked as
  // unknown.
  EXPECT_TRUE(pane->Browser()->toPlainText().contains("(unknown)"));
  pane->menu_showWdClass->trigger();  // off, and the typed text is shown again
  EXPECT_FALSE(pane->Browser()->toPlainText().contains("(unknown)"));
  EXPECT_TRUE(pane->Browser()->toPlainText().contains("meaning of zebra"));
}

TEST_F(CentreTest, ANewFilterPreloadsAgainAndRepeatsTheCurrentSentence) {
  DictPreloadedSubtitle.clear();
  auto centre = Opened();
  centre->LookupSentence("The apple box");
  EXPECT_TRUE(centre->Pane()->Browser()->toPlainText().contains("meaning of box"));
  kit.Write("dict filter/simple/easy.txt", "box\r\napple\r\n");
  // The host gives this as the sentence at the current place. The centre needs it to repeat the
  // lookup after the filter has changed.
  host.sentenceAt = "The apple box";
  const DictDialogRunner previous = SetDictDialogRunner([](QDialog &dialog) {
    auto &filter = dynamic_cast<TFmDict_FilterTb_set &>(dialog);
    // Row 0 is easy.txt, the only table in the simple folder. Ticking it as forbidden makes box
    // and apple ignored words.
    filter.Rows().SetChecked(0, "select_forbid", true);
    filter.btnOKClick();
    return dialog.result();
  });
  centre->btnSetFilterTableClick();
  SetDictDialogRunner(previous);
  // The first preload came with Opened(). The second is needed because the words kept from it were
  // chosen with the old table.
  EXPECT_EQ(centre->PreloadCount(), 2);
  EXPECT_EQ(centre->FfilterTbFFname, ForbiddenTableFile());
  const QString page = centre->Pane()->Browser()->toPlainText();
  // Both words of the repeated sentence that had articles are now ignored, so an old page left
  // standing would be noticed here.
  EXPECT_FALSE(page.contains("meaning of box"));
  EXPECT_FALSE(page.contains("meaning of apple"));
  EXPECT_FALSE(centre->Busy());
}

TEST_F(CentreTest, FilterSettingsComeBackAndAnEmptyFileMeansTheDefault) {
  const QString savedSets = SetsIniFile;
  // The settings go to a file inside the kit, and the global is put back at the end of the test.
  SetsIniFile = kit.Root() + "sets.ini";
  {
    // The settings are read when a centre is constructed, so each new one acts like a fresh start
    // of the program. The blocks end one centre before the next begins.
    TFmDict_srtCenter centre(&host);
    EXPECT_EQ(centre.FfilterTbFFname, DefaultFilterTableFile());
    EXPECT_FALSE(centre.FisStudyOnly);
    centre.FisStudyOnly = centre.FIsUseProFtDb = true;
    centre.FfilterTbFFname = StudyOnlyTableFile();
    centre.SaveSettings();
  }
  {
    TFmDict_srtCenter centre(&host);
    EXPECT_TRUE(centre.FisStudyOnly);
    EXPECT_TRUE(centre.FIsUseProFtDb);
    EXPECT_EQ(centre.FfilterTbFFname, StudyOnlyTableFile());
    // Both flags are still true when this is saved. The next centre shows that an empty table name
    // resets them as well, and not just the name.
    centre.FfilterTbFFname.clear();
    centre.SaveSettings();
  }
  TFmDict_srtCenter centre(&host);
  EXPECT_FALSE(centre.FisStudyOnly);
  EXPECT_FALSE(centre.FIsUseProFtDb);
  EXPECT_EQ(centre.FfilterTbFFname, DefaultFilterTableFile());
  SetsIniFile = savedSets;
}

TEST_F(CentreTest, ACancelledManagerChangesNothing) {
  DictPreloadedSubtitle.clear();
  auto centre = Opened();
  const DictDialogRunner previous =
      SetDictDialogRunner([](QDialog &) { return int(QDialog::Rejected); });
  centre->btnSetDictsClick();
  SetDictDialogRunner(previous);
  // Both counts stay at the 1 reached by Opened(): after Cancel the subtitle is not preloaded
  // again and the dictionaries are not reopened.
  EXPECT_EQ(centre->PreloadCount(), 1);
  EXPECT_EQ(centre->DictSet().OpenCount(), 1);
}

}  // namespace
