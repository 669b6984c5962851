#include "dictionary/engine/TextLanguage.h"
#include "DictionaryTestKit.h"

#include <gtest/gtest.h>

namespace {

QStringList words(const char *blankSeparated) {
  return QString::fromUtf8(blankSeparated).split(u' ', Qt::SkipEmptyParts);
}

TEST(TextLanguage, TellsTheLanguageByItsLetters) {
  struct Row {
    const char *name;
    const char *words;
    const char *language;
  } rows[] = {
      {"English", "the learner studies every evening", "en"},
      {"French", "le café de la gare et l'été où", "fr"},
      {"German", "der Fuß die Straße über", "de"},
      {"Spanish", "señor qué mañana", "es"},
      {"Italian", "perché la città così", "it"},
      {"Czech", "čaj řekni kávu", "cs"},
      {"Polish", "łódź zażółć", "pl"},
      {"Russian", "привет сказал он", "ru"},
      {"Ukrainian", "їжак і є", "uk"},
      {"Greek", "καλημέρα κόσμε", "el"},
      {"letters no language here holds", "ᚠᚢᚦ ᚨᚱ", ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TextLanguage::Of(words(row.words)), QString::fromUtf8(row.language));
  }
}

// An English lesson may quote a name or a loanword: one word in fifty with a
// letter beyond A to Z leaves it English, one in forty-nine does not.
TEST(TextLanguage, AFewAccentedWordsLeaveATextEnglish) {
  QStringList text(49, QStringLiteral("word"));
  text.append(QString::fromUtf8("café"));
  EXPECT_TRUE(TextLanguage::IsEnglish(text));
  text.removeFirst();
  EXPECT_FALSE(TextLanguage::IsEnglish(text));
  EXPECT_EQ(TextLanguage::Of(text), "fr");
  EXPECT_TRUE(TextLanguage::IsEnglish({}));
  EXPECT_TRUE(TextLanguage::IsEnglish({"it's", "well-known", "x2"}));
}

}  // namespace
