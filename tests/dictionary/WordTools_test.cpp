/*
 * Checks how text is cut into words and counted, how a word list drops or keeps words together
 * with their inflected forms, and how such forms fold onto a base word. The table of irregular
 * forms is shared by the whole process, so the filter and folding tests first reload it from a
 * path that holds no file; otherwise a table loaded by an earlier test could change their results.
 */
#include "DictionaryTestKit.h"
#include "dictionary/engine/TfilterWordS.h"
#include "dictionary/engine/TirregularTb.h"
#include "dictionary/engine/TwdListSimilerCheck.h"
#include "dictionary/engine/WordSplit.h"
#include "foundation/FileUtils.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Single letters drop out: "a", "x" and "y" give no word, and the last row, cut at each sign into
// eight single letters, gives an empty list. Digits and hyphens are trimmed from the ends, so
// "123abc456" becomes "abc", while the hyphen inside "well-known" stays.
TEST(WordSplit, CutsLinesIntoWords) {
  struct Row {
    const char *text;
    QStringList words;
  } rows[] = {
      {"Hello, world! It's a test.", {"Hello", "world", "It's", "test"}},
      {"  well-known  (x) [y] z<b>  ", {"well-known"}},
      {"\"quoted\" 123abc456 --dash--", {"quoted", "abc", "dash"}},
      {"line one\r\n\r\nline two\nend", {"line", "one", "line", "two", "end"}},
      {"a/b.c?d%e&f!g\\h", {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.text);
    QStringList words;
    SplitTextToWords(QString::fromUtf8(row.text), words);
    EXPECT_EQ(words, row.words);
  }
}

// A word begins and ends with a letter of its own script, accented or not;
// Chinese, Japanese and Korean text stays out of the word lists.
TEST(WordSplit, WordsKeepTheirLettersInEveryScript) {
  // Accents typed apart are composed where a single letter exists: e with U+0301 becomes é, but q
  // has no such letter and keeps its mark, even at the end of the word. The curly apostrophe in
  // "l’homme" stays as typed. A change to Chinese script ends a word without a blank.
  struct Row {
    const char *name;
    const char *text;
    const char *words;  // blank-separated
  } rows[] = {
      {"French", "L'été, où est le café ? Ça va.", "L'été où est le café Ça va"},
      {"French inner apostrophes and hyphens", "aujourd'hui, peut-être l’homme «déjà»",
       "aujourd'hui peut-être l’homme déjà"},
      {"Russian", "«Привет», — сказал он.", "Привет сказал он"},
      {"Greek", "Καλημέρα, τι κάνεις;", "Καλημέρα τι κάνεις"},
      {"Czech", "Čaj, nebo kávu? Řekni „ano“.", "Čaj nebo kávu Řekni ano"},
      {"German", "Fuß, Straße, Über groß öde.", "Fuß Straße Über groß öde"},
      {"Spanish", "¿Qué tal? ¡Olé! Señor, ñu.", "Qué tal Olé Señor ñu"},
      {"accents typed apart", "cafe\u0301 e\u0301te\u0301 q\u0301q\u0301",
       "café été q\u0301q\u0301"},
      {"Chinese", "我們今天去北京。 你好", ""},
      {"Japanese", "コーヒーを ーー 飲みます", ""},
      {"Korean", "한국어 문장", ""},
      {"English beside Chinese", "Hello你好 世界world 中", "Hello world"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QStringList words;
    SplitTextToWords(QString::fromUtf8(row.text), words);
    // Skipping empty parts makes a blank expectation an empty list; a plain split would give one
    // empty word.
    EXPECT_EQ(words, QString::fromUtf8(row.words).split(u' ', Qt::SkipEmptyParts));
  }
}

// A long piece without a blank, of letters with their accents typed apart or
// of marks piled on one letter, is split in time that grows with its length:
// a tenth of a second here, far below the bound (splitting that grew with the
// square of the length took 40 to 80 s for each of these).
TEST(WordSplit, ALongPieceWithoutABlankSplitsInLinearTime) {
  // In the first row each e and its accent become one é, so the word has 1 + 1,048,576 characters.
  // The second puts 131,072 marks on one "a", alternating above and below it; their canonical
  // order puts the lower ones first, so they need sorting.
  struct Row {
    const char *name;
    const char *unit;
    int count;          // of units after one letter
    qsizetype letters;  // of the one word it gives, -1 for any
  } rows[] = {
      {"4 MB of accents typed apart", "e\u0301", 1024 * 1024, 1024 * 1024 + 1},
      {"marks piled on one letter", "\u0301\u0316", 64 * 1024, -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString piece = QStringLiteral("a") + QString::fromUtf8(row.unit).repeated(row.count);
    QElapsedTimer clock;
    clock.start();
    QStringList words;
    SplitTextToWords(piece, words);
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_EQ(words.size(), 1);
    if (row.letters >= 0) {
      EXPECT_EQ(words[0].size(), row.letters);
    }
  }
}

// Case is ignored and the first spelling is kept: "The", "the" and "the" make 3 under "The".
// Summing a list adds the values it brings, so "run" 2 and "Run" 5 give 7.
TEST(WordSplit, CountsInFirstOccurrenceOrder) {
  TWordValueList counted;
  CountTextWords("The cat saw the CAT. A dog; the end", counted);
  ASSERT_EQ(counted.size(), 5);
  EXPECT_EQ(counted[0].word, "The");
  EXPECT_EQ(counted[0].value, 3);
  EXPECT_EQ(counted[1].word, "cat");
  EXPECT_EQ(counted[1].value, 2);
  EXPECT_EQ(counted[3].word, "dog");
  EXPECT_EQ(counted[4].word, "end");

  TWordValueList summed;
  CountListWords({{"run", 2}, {"Run", 5}, {"go", 1}}, summed, false);
  ASSERT_EQ(summed.size(), 2);
  EXPECT_EQ(summed[0].word, "run");
  EXPECT_EQ(summed[0].value, 7);
}

class FilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TirregularTb::ReloadShared(dir.filePath("none.txt"));
    ASSERT_TRUE(SaveWideTextLines(dir.filePath("list.WdTb"), {"run", "box", "Cat", "happy"}));
  }
  TfilterWordS filter(bool keepOnly) {
    TfilterWordS f;
    f.LoadFromFile(dir.filePath("list.WdTb"), keepOnly);
    return f;
  }
  QTemporaryDir dir;
};

TEST_F(FilterTest, DropModeRemovesListedWordsAndTheirForms) {
  QStringList words{"cat", "running", "boxes", "happiest", "zebra", "Runs", "apple"};
  filter(false).FilterList(words, true);
  EXPECT_EQ(words, QStringList({"zebra", "apple"}));
  // With false as the second argument "running" passes, though its base word is listed and the
  // call above removed it.
  EXPECT_FALSE(filter(false).Rejects("running", false));
}

TEST_F(FilterTest, KeepOnlyModeKeepsListedWordsAndTheirForms) {
  QStringList words{"cat", "running", "boxes", "zebra", "apple"};
  filter(true).FilterList(words, true);
  EXPECT_EQ(words, QStringList({"cat", "running", "boxes"}));
  EXPECT_FALSE(filter(true).Rejects("zebra", false));
  // A list that can't be loaded stays empty but is still keep-only, so even "cat" is rejected.
  TfilterWordS missing;
  missing.LoadFromFile(dir.filePath("absent.WdTb"), true);
  EXPECT_TRUE(missing.Words().IsEmpty());
  EXPECT_TRUE(missing.Rejects("cat", true));
}

// A filter list written with its accents apart still names the words a
// subtitle gives.
TEST_F(FilterTest, AListWithAccentsTypedApartNamesComposedWords) {
  // The list holds e followed by a separate mark and the queries hold the single letter é, so
  // comparing the strings as they stand would find nothing.
  ASSERT_TRUE(
      SaveWideTextLines(dir.filePath("accents.WdTb"),
                        {QString::fromUtf8("cafe\u0301"), QString::fromUtf8("e\u0301te\u0301")}));
  TfilterWordS f;
  f.LoadFromFile(dir.filePath("accents.WdTb"), false);
  EXPECT_TRUE(f.Rejects(QString::fromUtf8("café"), true));
  EXPECT_TRUE(f.Rejects(QString::fromUtf8("été"), true));
  EXPECT_FALSE(f.Rejects(QString::fromUtf8("cafés"), false));
}

TEST(TwdListSimilerCheck, FoldsOntoBaseFormsInTheList) {
  TirregularTb::ReloadShared(QStringLiteral("/nonexistent/irregular_Tb.txt"));
  // "runs" and "running" fold onto "run" although it comes after them. "Cats" and "dogs" stay, as
  // neither "cat" nor "dog" is in the list. Folding only renames: five entries remain with their
  // own values, and CountListWords then joins the three "run" entries into 1 + 1 + 1 = 3.
  TWordValueList words{{"runs", 1}, {"running", 1}, {"run", 1}, {"Cats", 2}, {"dogs", 4}};
  TwdListSimilerCheck::ReduceToBaseForms(words);
  QStringList result;
  for (const TWordValue &w : words) result << w.word;
  EXPECT_EQ(result, QStringList({"run", "run", "run", "Cats", "dogs"}));
  EXPECT_EQ(words[3].value, 2);
  TWordValueList merged;
  CountListWords(words, merged, false);
  ASSERT_FALSE(merged.isEmpty());
  EXPECT_EQ(merged[0].word, "run");
  EXPECT_EQ(merged[0].value, 3);
}

}  // namespace
