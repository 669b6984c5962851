/*
 * Checks lookups across several dictionaries at once. The fixture writes two small dictionaries
 * and a table of irregular forms; a test opens them as a set, looks up one word or a list of
 * words, and then reads the state and entry kept for each dictionary. The neighbour lists and
 * pages are asked for after such a lookup. Results are held in the order in which the dictionaries
 * were opened.
 */
#include "dictionary/engine/TStarDicLibS.h"
#include "DictionaryTestKit.h"
#include "dictionary/engine/TStarDicLib.h"
#include "dictionary/engine/TirregularTb.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace DictionaryTestKit;

namespace {

// Entry numbers in the tests are positions in these lists: in first, apple is 0 and study 5; in
// second, box is 0 and zebra 3.
class TStarDicLibSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile f(dir.filePath("irregular_Tb.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("go -> went, gone\r\n");
    f.close();
    // The table is shared, not owned by a set, so it is loaded here before a test looks up "went"
    // and expects "go".
    TirregularTb::ReloadShared(f.fileName());
    first = WriteWords(dir.path(), "first", {"apple", "box", "cat", "go", "Paris", "study"});
    second = WriteWords(dir.path(), "second", {"box", "boxer", "cab", "zebra"});
  }
  QTemporaryDir dir;
  QString first, second;
};

TEST_F(TStarDicLibSTest, OpenKeepsValidDictionariesInOrder) {
  // Without its data file the first dictionary is invalid, so it is left out just like the missing
  // "none.ifo", and second moves up to position 0.
  QFile::remove(dir.filePath("first.dict.dz"));
  TStarDicLibS set(dir.path() + '/');
  set.Open({dir.filePath("none.ifo"), first, second}, true);
  ASSERT_EQ(set.DictCount(), 1);
  EXPECT_EQ(set.Dict(0).IfoFileName(), second);
}

// A headword reached by another case, an ending or an irregular form counts as similar, not exact.
// A word not found still gets an entry, from which neighbours can be listed: "studies" would go
// before zebra at 3 in second, so it gets 2, while "aardvark" stays at 0 and does not go negative.
TEST_F(TStarDicLibSTest, OneWordStatesAndEntries) {
  TStarDicLibS set(dir.path() + '/');
  set.Open({first, second}, true);
  struct Row {
    const char *word;
    TfoundState states[2];
    qint32 entries[2];
  } rows[] = {
      {"box", {fsExact, fsExact}, {1, 0}},
      {"Boxes", {FsSimilar, FsSimilar}, {1, 0}},
      {"went", {FsSimilar, FsNotFound}, {3, 2}},  // before "zebra": insertion point less 1
      {"studies", {FsSimilar, FsNotFound}, {5, 2}},
      {"aardvark", {FsNotFound, FsNotFound}, {0, 0}},
      {"zzz", {FsNotFound, FsNotFound}, {TStarDicLib::kAfterLast, TStarDicLib::kAfterLast}},
      {"paris", {FsSimilar, FsNotFound}, {4, 2}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    set.LookupWord(row.word);
    EXPECT_EQ(set.OneWord().word, row.word);
    EXPECT_EQ(set.OneWord().states, QList<TfoundState>(row.states, row.states + 2));
    EXPECT_EQ(set.OneWord().entries, QList<qint32>(row.entries, row.entries + 2));
  }
}

TEST_F(TStarDicLibSTest, WordSetsLookUpEveryWordWithProgress) {
  TStarDicLibS set(dir.path() + '/');
  set.Open({first, second}, true);
  QList<QList<int>> calls;
  set.SetProgressCallback([&](int w, int d, int dc, int wc) { calls.append({w, d, dc, wc}); });
  QStringList words{"zebra", "cats", "Zebra"};
  for (int i = 0; i < 20; ++i) words << QStringLiteral("w%1").arg(i);
  set.LookupWordSet2(words, TextLanguage());
  const TwordsSetShInfo &result = set.WordSet2();
  ASSERT_EQ(result.words.Count(), 22);  // "Zebra" and "zebra" are one word
  // Each call carries word number, dictionary number, dictionary count and word count. All words
  // are run through one dictionary before the next, with a report at every tenth word starting
  // from 0.
  EXPECT_EQ(calls, QList<QList<int>>({{0, 0, 2, 22},
                                      {10, 0, 2, 22},
                                      {20, 0, 2, 22},
                                      {0, 1, 2, 22},
                                      {10, 1, 2, 22},
                                      {20, 1, 2, 22}}));
  // The 23 words given shrink to 22, so positions in the result are found by word and not taken
  // from the input.
  int cats = -1, zebra = -1;
  ASSERT_TRUE(result.words.Find("cats", cats));
  ASSERT_TRUE(result.words.Find("zebra", zebra));
  EXPECT_EQ(result.State(cats, 0), FsSimilar);
  EXPECT_EQ(result.Entry(cats, 0), 2);
  EXPECT_EQ(result.State(zebra, 1), fsExact);
  EXPECT_EQ(result.levels.size(), 22);
  EXPECT_TRUE(set.WordSet1().words.IsEmpty());
}

TEST_F(TStarDicLibSTest, NeighbourWordsMergeDictionaries) {
  TStarDicLibS set(dir.path() + '/');
  set.Open({first, second}, true);
  QStringList list;
  // The list starts from the entries this lookup stored, so it must come first. "box" is in both
  // dictionaries but is listed once.
  set.LookupWord("box");
  set.ListNeighbourWords("box", list);
  EXPECT_EQ(list, QStringList({"box", "boxer", "cab", "cat", "go", "Paris", "study", "zebra"}));
  // A word that no dictionary holds, or holds in another case, starts at the
  // top of the merged headwords.
  struct Row {
    // "bow" is stored as entry 0 in both, apple and box, and apple sorts first. "Cat" is stored as
    // cat in first and cab in second, so cab leads.
    const char *word, *first;
  } rows[] = {{"bow", "apple"}, {"Box", "box"}, {"Cat", "cab"}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    list.clear();
    set.LookupWord(row.word);
    set.ListNeighbourWords(row.word, list);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first(), row.first);
    EXPECT_FALSE(list.contains(row.word));
  }
}

// A word typed or pasted with its accent as a character of its own finds the
// headword a subtitle's word finds, whichever way it reaches a lookup.
TEST_F(TStarDicLibSTest, AnAccentTypedApartFindsTheComposedHeadword) {
  const QString french = WriteWords(dir.path(), "french", {"abri", "café", "cafés", "zone"});
  const QString typed = QString::fromUtf8("cafe\u0301");
  const QString composed = QString::fromUtf8("café");
  TStarDicLibS set(dir.path() + '/');
  set.Open({french}, true);

  set.LookupWord(typed);
  EXPECT_EQ(set.OneWord().states, QList<TfoundState>({fsExact}));
  QString page;
  ASSERT_TRUE(set.RenderWordHtml(typed, page));
  EXPECT_TRUE(page.contains("meaning of " + composed));
  QStringList neighbours;
  set.ListNeighbourWords(typed, neighbours);
  EXPECT_EQ(neighbours.value(0), composed);

  // The spaces around a word are dropped as well, and the words are kept in composed form.
  set.LookupWordSet2({typed, "  cafe\u0301s "}, TextLanguage());
  EXPECT_EQ(set.WordSet2().words.Words(), QStringList({composed, composed + "s"}));
  EXPECT_EQ(set.WordSet2().states, QList<TfoundState>({fsExact, fsExact}));
  set.LookupWordSet2({composed}, TextLanguage());
  // The set was looked up with the composed spelling, and the page is asked for with the other
  // one.
  ASSERT_TRUE(set.RenderWordSet2Html({typed}, page));
  EXPECT_TRUE(page.contains("meaning of " + composed));
}

}  // namespace
