/*
 * Checks how a lesson's lines and words are judged English or not, which level a word then gets,
 * and which language the letters of a text point to. Most tests go through lesson(), which splits
 * a literal at its newlines and passes listLevel as the word list, so results depend on the few
 * words listed here. Tests that build the object directly leave out the lines or the word list.
 */
#include "dictionary/engine/TextLanguage.h"
#include "DictionaryTestKit.h"
#include "dictionary/engine/TwdFreq.h"

#include <QHash>

#include <gtest/gtest.h>

namespace {

// Lines are judged from the words of their lesson: a word the lesson doesn't
// hold counts as one the English list doesn't hold.

// A small English list: common words (class 20), a long rare one and two
// short rare ones other languages use too.
qint32 listLevel(const QString &word) {
  // Built once, on the first call. Lookups are lower-cased, so keys must be lower case too: "The"
  // finds "the", while a key with a capital would never be found.
  static const QHash<QString, qint32> levels = [] {
    QHash<QString, qint32> out;
    for (const char *w : {"the", "is", "in", "die", "house", "old", "we", "go", "home", "now",
                          "learner", "studies", "every", "evening", "it", "was", "late"})
      out.insert(w, 20000001);
    out.insert("perspicacious", 60000005);
    // Both stand in "le chat de la maison", so a French line holds two listed words of five and
    // must still not pass as English.
    out.insert("de", 80000008);
    out.insert("la", 60000005);
    return out;
  }();
  return levels.value(word.toLower(), TwdFreq::kUnknownLevel);
}

TextLanguage lesson(const char *text) {
  return TextLanguage(QString::fromUtf8(text).split(u'\n'), listLevel);
}

// "the Café is old" has three listed words of four and passes; "Ich gehe in die Stadt" has two of
// five and fails. "perspicacious" alone passes among English lines, while "die Stadt", half of it
// listed, fails in a German lesson.
TEST(TextLanguage, JudgesEachLineByItsWordsInTheLightOfItsLesson) {
  struct Row {
    const char *name;
    const char *lesson;  // lines
    const char *line;
    bool english;
  } rows[] = {
      {"English", "the house is old\nwe go home now", "the house is old", true},
      {"a loanword", "the house is old\nwe go home now", "the Café is old", true},
      {"a name", "the house is old\nwe go home now", "we go home Anna", true},
      {"a long rare word", "the house is old\nthe perspicacious learner",
       "the perspicacious learner", true},
      {"a short line of an English lesson",
       "the house is old\nwe go home now\nit was late\nperspicacious", "perspicacious", true},
      {"German with two common English words", "Ich gehe in die Stadt\nDas Haus ist alt",
       "Ich gehe in die Stadt", false},
      {"a short line of a German lesson",
       "Ich gehe in die Stadt\nDas Haus ist alt\nWir fahren morgen", "die Stadt", false},
      {"short rare English words", "le chat de la maison", "le chat de la maison", false},
      {"French with accents", "où est le café", "où est le café", false},
      {"an English line among German ones",
       "Ich gehe in die Stadt\nDas Haus ist alt\nthe house is old", "the house is old", true},
      {"a line the lesson doesn't hold", "the house is old\nwe go home now", "Stadt Haus alt",
       false},
      {"no words", "the house is old", "1, 2, 3!", false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lesson(row.lesson).IsEnglishLine(QString::fromUtf8(row.line)), row.english);
  }
  // An object without lines doesn't take even a line of common words for English.
  EXPECT_FALSE(TextLanguage().IsEnglishLine("the house is old"));
}

// A word is English where it mostly stands in English lines, and has letters
// A to Z only; only then does it have a level outside an English line.
TEST(TextLanguage, WordsAreEnglishWhereTheyMostlyStand) {
  const TextLanguage mixed = lesson(
      "the old house is in the village\nwe go home now\n"
      "Ich gehe in die Stadt\nDie Stadt ist alt\nWir gehen in die Schule");
  struct Row {
    const char *word;
    bool english;
    qint32 level;
    // The level once the line is known to be English, so the rest of the lesson has no say: "die"
    // stands in three German lines and no English one, yet has its list level here. "Stadt" is not
    // listed and stays unknown either way.
    qint32 inEnglishLine;
  } rows[] = {
      {"house", true, 20000001, 20000001},
      {"The", true, 20000001, 20000001},
      {"die", false, TwdFreq::kUnknownLevel, 20000001},
      {"in", false, TwdFreq::kUnknownLevel, 20000001},  // twice German, once English
      {"Stadt", false, TwdFreq::kUnknownLevel, TwdFreq::kUnknownLevel},
      {"absent", false, TwdFreq::kUnknownLevel, TwdFreq::kUnknownLevel},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(mixed.IsEnglishWord(row.word), row.english);
    EXPECT_EQ(mixed.Level(row.word), row.level);
    EXPECT_EQ(mixed.LevelInEnglishLine(row.word), row.inEnglishLine);
  }
}

// Without a word list (no level table) only the letters tell.
TEST(TextLanguage, WithoutAWordListTheLettersTell) {
  // The empty braces leave the level function unset. One accented word among five leaves a line
  // English, two among four do not.
  const TextLanguage lesson(QString::fromUtf8("the house is old\nwe met at the Café\n"
                                              "où est le café\nIch gehe in die Stadt")
                                .split(u'\n'),
                            {});
  EXPECT_TRUE(lesson.IsEnglishLine("the house is old"));
  EXPECT_TRUE(lesson.IsEnglishLine(QString::fromUtf8("we met at the Café")));
  EXPECT_FALSE(lesson.IsEnglishLine(QString::fromUtf8("où est le café")));
  EXPECT_TRUE(lesson.IsEnglishWord("house"));
  EXPECT_EQ(lesson.Level("house"), TwdFreq::kUnknownLevel);
}

// One accented word among eleven leaves the text "en", while three among eight give "fr". The
// Ukrainian row has ї, і and є, which the Russian alphabet lacks.
TEST(TextLanguage, TellsTheLanguageByItsLetters) {
  struct Row {
    const char *name;
    const char *text;
    const char *language;
  } rows[] = {
      {"English", "the learner studies every evening", "en"},
      {"English with a loanword", "the learner studies every evening\nit was late at the café",
       "en"},
      {"French", "le café de la gare et l'été où", "fr"},
      {"German", "der Fuß die Straße über", "de"},
      {"German without umlauts", "Ich gehe morgen in die Stadt", ""},
      {"Spanish", "señor qué mañana", "es"},
      {"Italian", "perché la città così", "it"},
      {"Czech", "čaj řekni kávu", "cs"},
      {"Polish", "łódź zażółć", "pl"},
      {"Russian", "привет сказал он", "ru"},
      {"Ukrainian", "їжак і є", "uk"},
      {"Greek", "καλημέρα κόσμε", "el"},
      {"letters no language here holds", "ᚠᚢᚦ ᚨᚱ", ""},
      {"no text", "", "en"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(lesson(row.text).Language(), QString::fromUtf8(row.language));
  }
}

// Digits, hyphens and apostrophes are let through. An accent typed as its own mark after a plain e
// is refused just like the single letter é.
TEST(TextLanguage, EnglishLettersAreAToZOnly) {
  struct Row {
    const char *word;
    bool english;
  } rows[] = {
      {"well-known", true}, {"it's", true},        {"x2", true},      {"café", false},
      {"groß", false},      {"cafe\u0301", false}, {"Привет", false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    EXPECT_EQ(TextLanguage::HasOnlyEnglishLetters(QString::fromUtf8(row.word)), row.english);
  }
}

}  // namespace
