/*
 * Compares the misspelt words our checker reports with those the hunspell program prints for the
 * same text. The checker is given a parser and then a dictionary before it is asked for word
 * ranges, which are cut out of the text and compared as lists, so order and repeats count. The
 * program reads from a file, so the text is written to a temporary folder first. Comparisons that
 * need the program are skipped when it did not run, while the table of expected words is still
 * held against our checker.
 */
#include "notes/PlainEnglishText.h"
#include "notes/SystemText.h"
#include "notes/TChiParsingEngine.h"
#include "platform/spell/TchiAddictSpell.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The note window's checker: its last word counts like any other.
bool loadNoteChecker(TchiAddictSpell &checker, const QString &dictionary) {
  auto parser = std::make_unique<TChiParsingEngine>();
  parser->KeepIncompleteLastWord = true;
  checker.SetParser(std::move(parser));
  return checker.LoadDictionary({"/usr/share/hunspell/"}, dictionary);
}

// Misspelt gives pairs of start and length, not start and end, which is why they can go straight
// to mid.
QStringList ourMisspelt(const TchiAddictSpell &checker, const QString &text) {
  QStringList words;
  for (const QPair<int, int> &word : checker.Misspelt(text))
    words << text.mid(word.first, word.second);
  return words;
}

// What the `hunspell` program flags in the text; *ran false without it.
QStringList theirMisspelt(const QString &text, const QString &dictionary, bool *ran) {
  QTemporaryDir dir;
  const QString file = dir.filePath("text.txt");
  // The file lives only as long as this if statement, so it is flushed and closed before the
  // program opens it by name. The folder itself goes when the function returns, after the
  // program's answer has been collected.
  if (QFile out(file); out.open(QIODevice::WriteOnly)) out.write(text.toUtf8());
  return HunspellProgramMisspelt(file, ran, dictionary);
}

// Our word scan and checker flag exactly the words the `hunspell` program
// flags in a text of plain words.
TEST(HunspellPeer, FlagsTheSameWordsAsTheHunspellProgram) {
  const QString text = PlainEnglishText(6000);
  if (text.isEmpty()) GTEST_SKIP() << "no en_US Hunspell dictionary";
  QTemporaryDir dir;
  const QString file = dir.filePath("plain.txt");
  {
    // The inner block closes the file before the program reads it; otherwise part of the text
    // could still sit in the write buffer.
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
  }
  bool ran = false;
  const QStringList theirs = HunspellProgramMisspelt(file, &ran);
  if (!ran) GTEST_SKIP() << "the hunspell program is not installed";

  TchiAddictSpell checker;
  checker.SetParser(std::make_unique<TChiParsingEngine>());
  ASSERT_TRUE(checker.LoadDictionary({"/usr/share/hunspell/"}, "en_US"));
  QStringList ours;
  for (const QPair<int, int> &word : checker.Misspelt(text))
    ours << text.mid(word.first, word.second);
  // Two empty lists would be equal as well, so a fair number of flagged words is required before
  // the comparison means something.
  EXPECT_GT(ours.size(), 100);
  EXPECT_EQ(ours, theirs);
}

// Apostrophes inside words, the last word, digits and addresses: the words
// flagged are the program's (checked beside it when it is installed).
TEST(HunspellPeer, WordsAsTheProgramTakesThem) {
  struct Row {
    const char *name, *dictionary;
    QString text;
    QStringList flagged;
  } rows[] = {
      {"the typographic apostrophe inside a word",
       "en_US",
       QString::fromUtf8("isn’t doesn’t O’Brien wasn’t dogs’ rock’n’roll\n"),
       {QString::fromUtf8("dogs’"), QString::fromUtf8("rock’n’roll")}},
      {"the last word without a line end", "en_US", "xyzzq qqqz", {"xyzzq", "qqqz"}},
      {"leading digits belong to the word", "en_US", "1er 2nd 10th abc123\n", {"1er", "abc123"}},
      {"web and e-mail addresses and paths are not checked",
       "en_US",
       "see https://github.com/sonvera/bar, write to me@gmail.com, open /usr/share/doc/xyzzq "
       "or C:\\Dir\\Fichier.txt\n",
       {}},
      {"a slash between words is no path",
       "en_US",
       "and/or stasion/platfrom README.md\n",
       {"stasion", "platfrom", "README", "md"}},
      {"French elision and ordinals",
       "fr_FR",
       QString::fromUtf8("aujourd’hui l’homme qu’il 1er 2e xyzzq\n"),
       {"xyzzq"}},
      {"French hyphens and periods",
       "fr_FR",
       QString::fromUtf8("grand-mère c’est-à-dire fin. etc. zzyzx-qq\n"),
       {"zzyzx-qq"}},
  };
  // A missing dictionary fails its own row and the loop goes on, so the rows of the other language
  // are still tested.
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TchiAddictSpell checker;
    if (!loadNoteChecker(checker, row.dictionary)) {
      ADD_FAILURE() << "no " << row.dictionary << " dictionary (hunspell-en-us, hunspell-fr)";
      continue;
    }
    EXPECT_EQ(ourMisspelt(checker, row.text), row.flagged);
    bool ran = false;
    const QStringList theirs = theirMisspelt(row.text, row.dictionary, &ran);
    // The expected words are fixed in the table; the program, when present, confirms that the
    // table itself is right.
    if (ran) {
      EXPECT_EQ(theirs, row.flagged);
    }
  }
}

// On the licence texts the system ships, the flags equal the program's.
TEST(HunspellPeer, LicenceTexts) {
  const QString text = SystemLicenceText();
  if (text.isEmpty()) GTEST_SKIP() << "no licence texts";
  bool ran = false;
  const QStringList theirs = theirMisspelt(text, "en_US", &ran);
  if (!ran) GTEST_SKIP() << "the hunspell program is not installed";
  TchiAddictSpell checker;
  // Loaded with the note window's parser, since the text's last word may have no line end behind
  // it.
  ASSERT_TRUE(loadNoteChecker(checker, "en_US"));
  EXPECT_EQ(ourMisspelt(checker, text), theirs);
}

}  // namespace
