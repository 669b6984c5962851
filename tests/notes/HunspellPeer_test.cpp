#include "notes/PlainEnglishText.h"
#include "notes/TChiParsingEngine.h"
#include "platform/spell/TchiAddictSpell.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Our word scan and checker flag exactly the words the `hunspell` program
// flags in a text of plain words.
TEST(HunspellPeer, FlagsTheSameWordsAsTheHunspellProgram) {
  const QString text = PlainEnglishText(6000);
  if (text.isEmpty()) GTEST_SKIP() << "no en_US Hunspell dictionary";
  QTemporaryDir dir;
  const QString file = dir.filePath("plain.txt");
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
  }
  bool ran = false;
  const QStringList theirs = HunspellProgramMisspelt(file, &ran);
  if (!ran) GTEST_SKIP() << "the hunspell program is not installed";

  TchiAddictSpell checker;
  checker.SetParser(std::make_unique<TChiParsingEngine>());
  ASSERT_TRUE(checker.Dictionary().Load({"/usr/share/hunspell/"}, "en_US"));
  QStringList ours;
  for (const QPair<int, int> &word : checker.Misspelt(text))
    ours << text.mid(word.first, word.second);
  EXPECT_GT(ours.size(), 100);
  EXPECT_EQ(ours, theirs);
}

}  // namespace
