/*
 * Checks which words the engine cuts out of text that mixes Chinese with alphabetic scripts, first
 * with its defaults and then with its options switched. A helper collects the words by calling
 * NextWord until it returns false.
 */
#include "notes/TChiParsingEngine.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

QStringList words(const TChiParsingEngine &engine, const QString &text) {
  QStringList out;
  // Only pos carries the progress from call to call, so one engine can serve many texts.
  int pos = 0, start = 0, length = 0;
  while (engine.NextWord(text, &pos, &start, &length)) out << text.mid(start, length);
  return out;
}

TEST(TChiParsingEngine, WordsOfMixedText) {
  struct Row {
    const char *name;
    QString text;
    QStringList words;
  } rows[] = {
      {"a line of Chinese holds no word", QString::fromUtf8("请问，二号站台在哪里？\r"), {}},
      {"a word right before Chinese", QString::fromUtf8("platform二号 \r"), {"platform"}},
      {"Chinese splits letters in two", QString::fromUtf8("ab中cd \r"), {"ab", "cd"}},
      {"the word at the text's end is left out", "one two", {"one"}},
      {"a plain word loses its period", "end. \r", {"end"}},
      {"an apostrophe inside stays, at the end goes", "don't dogs' \r", {"don't", "dogs"}},
      {"a combining accent stays with its letter",
       QString::fromUtf8("cafe\u0301 \r"),
       {QString::fromUtf8("cafe\u0301")}},
      {"digits are the dictionary's word characters", "1er x86_64 \r", {"1er", "x86", "64"}},
      {"other scripts' letters are word letters",
       QString::fromUtf8("Straße привет \r"),
       {QString::fromUtf8("Straße"), QString::fromUtf8("привет")}},
      {"full-width letters are double-byte", QString::fromUtf8("ＡＢＣ abc \r"), {"abc"}},
  };
  TChiParsingEngine engine;
  // The underscore is not in this set, so "x86_64" falls apart into "x86" and "64".
  engine.SetWordChars(QString::fromUtf8("0123456789’"));  // as the en_US dictionary has them
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(words(engine, row.text), row.words);
  }
}

TEST(TChiParsingEngine, Options) {
  TChiParsingEngine engine;
  // Options stay set for the checks that follow. By default "two" would be left out, as nothing
  // after it ends the word.
  engine.KeepIncompleteLastWord = true;
  EXPECT_EQ(words(engine, "one two"), (QStringList{"one", "two"}));
  EXPECT_EQ(words(engine, QString::fromUtf8("word中")), QStringList{"word"});
  engine.AllowMidPeriod = true;
  // "U.S.A." keeps its last period because it has inner ones, while "here." loses its own.
  EXPECT_EQ(words(engine, "see U.S.A. and e.g here. \r"),
            (QStringList{"see", "U.S.A.", "and", "e.g", "here"}));
  engine.SkipDoubleByte = false;
  EXPECT_EQ(words(engine, QString::fromUtf8("ab中cd")), (QStringList{"ab", "cd"}));
}

}  // namespace
