#include "platform/richedit/RichEditView.h"
#include "platform/spell/TSpellLiveMarker.h"
#include "platform/spell/TchiAddictSpell.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Words are runs of ASCII letters: enough to drive the checker and the marker.
struct LetterRuns : ISpellParser {
  bool NextWord(const QString &text, int *pos, int *start, int *length) const override {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
    const QRegularExpressionMatch m = word.match(text, *pos);
    if (!m.hasMatch()) return false;
    *start = int(m.capturedStart());
    *length = int(m.capturedLength());
    *pos = *start + *length;
    return true;
  }
};

class Spelling : public ::testing::Test {
 protected:
  void SetUp() override {
    checker.SetParser(std::make_unique<LetterRuns>());
    if (!checker.LoadDictionary({"/usr/share/hunspell/"}, "en_US"))
      GTEST_SKIP() << "no en_US Hunspell dictionary";
  }
  TchiAddictSpell checker;
};

TEST_F(Spelling, MisspeltWordsOfAText) {
  EXPECT_EQ(checker.Misspelt("The stasion is over there, nxt to the clock."),
            (QList<QPair<int, int>>{{4, 7}, {27, 3}}));
  EXPECT_TRUE(checker.Dictionary().Check("station"));
  EXPECT_TRUE(checker.Dictionary().Suggest("stasion").contains("station"));
  checker.Dictionary().AddWord("Sonvera");
  EXPECT_TRUE(checker.Misspelt("Sonvera").isEmpty());
  // Without a dictionary nothing is flagged.
  TchiAddictSpell none;
  none.SetParser(std::make_unique<LetterRuns>());
  EXPECT_FALSE(none.Dictionary().Load({"/nowhere/"}, "en_US"));
  EXPECT_TRUE(none.Misspelt("zzzq").isEmpty());
}

TEST_F(Spelling, LiveMarksFollowEveryEdit) {
  RichDocument document;
  document.replaceSelection("good wrd\rfine line\rbadd one");
  RichEditView view(&document);
  TSpellLiveMarker marker(checker, view);
  using Marks = QList<std::pair<int, int>>;
  EXPECT_EQ(marker.Marks(), (Marks{{5, 3}, {19, 4}}));
  // A line typed in front moves the marks behind it; the new line is checked.
  document.setSelection(0, 0);
  document.replaceSelection("speling\r");
  EXPECT_EQ(marker.Marks(), (Marks{{0, 7}, {13, 3}, {27, 4}}));
  // Mending a word takes its mark away.
  document.setSelection(14, 14);
  document.replaceSelection("o");
  EXPECT_EQ(marker.Marks(), (Marks{{0, 7}, {28, 4}}));
}

}  // namespace
