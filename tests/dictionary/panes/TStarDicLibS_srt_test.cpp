#include "PanesTestKit.h"
#include "dictionary/engine/WordSplit.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TStarDicLibS_srtHandle.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

class CentreSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    first = kit.Dictionary("first", {"apple", "box", "cat", "study", "the", "run"});
    second = kit.Dictionary("second", {"box", "zebra"});
    filter = kit.Write("dict filter/system/forbidden.WdTb", WideText("the\nbox\n"));
  }
  QStringList set1Words(const TStarDicLibS_srt &s) {
    return const_cast<TStarDicLibS_srt &>(s).Set().WordSet1().words.Words();
  }
  ProgramFolderKit kit;
  QString first, second, filter;
};

TEST_F(CentreSetTest, OpensAgainOnlyForAnotherListAndKeepsTheLevelOption) {
  TStarDicLibS_srt set(kit.Root());
  EXPECT_TRUE(set.Open(filter, false, {}, {first, second}));
  EXPECT_EQ(set.Set().DictCount(), 2);
  set.Set().SetShowLevel(true);
  EXPECT_FALSE(set.Open(filter, true, {}, {first.toUpper(), second}));
  EXPECT_TRUE(set.StudyOnly());
  EXPECT_EQ(set.OpenCount(), 1);
  EXPECT_TRUE(set.Open(filter, false, {}, {second}));
  EXPECT_EQ(set.Set().DictCount(), 1);
  EXPECT_TRUE(set.Set().ShowLevel());
  // An empty list opens an empty set once.
  EXPECT_TRUE(set.Open(filter, false, {}, {}));
  EXPECT_FALSE(set.Open(filter, false, {}, {}));
}

TEST_F(CentreSetTest, SubtitlesOfEveryFormatGiveTheirWords) {
  struct Row {
    const char *name;
    const char *file;
    QByteArray bytes;
  } rows[] = {
      {"srt", "a.srt",
       "1\r\n00:00:01,000 --> 00:00:02,000\r\nThe apple box\r\n\r\n"
       "2\r\n00:00:03,000 --> 00:00:04,000\r\nCats study.\r\n\r\n"},
      {"lrc without mark", "a.lrc", "[00:01.00]The apple box\r\n[00:03.00]Cats study.\r\n"},
      {"lrc with mark", "b.lrc", WideText("[00:01.00]The apple box\n[00:03.00]Cats study.\n")},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TStarDicLibS_srtHandle set(kit.Root());
    set.Open(filter, false, {}, {first, second});
    ASSERT_TRUE(set.LoadSubtitle(kit.Write(row.file, row.bytes)));
    set.PreloadSubtitle();
    // The filter table's words are not looked up.
    EXPECT_EQ(set1Words(set), QStringList({"apple", "Cats", "study"}));
    EXPECT_TRUE(set.SubtitleText().contains("Cats study."));
  }
}

// A subtitle without a byte-order mark is read as the player reads it, so its
// accented words are those of the sentences the bar hands over and get their
// articles.
TEST_F(CentreSetTest, AccentedWordsOfAnUnmarkedSubtitleAreTheSentencesWords) {
  const QString french = kit.Dictionary("french", {"dîner", "près"});
  struct Row {
    const char *name;
    QByteArray text;
  } rows[] = {
      {"UTF-8", "Il dort pr\xc3\xa8s du d\xc3\xaener."},
      {"8-bit", "Il dort pr\xe8s du d\xeener."},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TStarDicLibS_srtHandle set(kit.Root());
    set.Open(filter, false, {}, {french});
    ASSERT_TRUE(set.LoadSubtitle(
        kit.Write("lecon.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\n" + row.text + "\r\n")));
    set.PreloadSubtitle();
    const QStringList words = set1Words(set);
    EXPECT_TRUE(words.contains("près") && words.contains("dîner")) << words.join(' ').toStdString();
    QString body;
    ASSERT_TRUE(set.LookupSentenceHtml(QString::fromUtf8("Il dort près du dîner."), body));
    EXPECT_TRUE(body.contains("meaning of près"));
    EXPECT_TRUE(body.contains("meaning of dîner"));
  }
}

TEST_F(CentreSetTest, AnUnreadableSubtitleLeavesNoWords) {
  TStarDicLibS_srtHandle set(kit.Root());
  set.Open(filter, false, {}, {first});
  QString error;
  EXPECT_FALSE(set.LoadSubtitle(kit.Root() + "missing.srt", &error));
  EXPECT_FALSE(error.isEmpty());
  set.PreloadSubtitle();
  EXPECT_EQ(set.Set().WordSet1().words.Count(), 0);
  EXPECT_EQ(set.SubtitleText(), "");
}

TEST_F(CentreSetTest, SentencePagesComeFromTheSubtitlesWords) {
  TStarDicLibS_srtHandle set(kit.Root());
  set.Open(filter, false, {}, {first, second});
  set.LoadSubtitle(
      kit.Write("a.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nThe apple box runs\r\n"));
  set.PreloadSubtitle();
  QString body;
  ASSERT_TRUE(set.LookupSentenceHtml("An apple, the box!", body));
  EXPECT_TRUE(body.contains("meaning of apple"));
  EXPECT_FALSE(body.contains("meaning of box"));  // filtered at preload
  // Words filtered out or not in the subtitle give a page without entries.
  ASSERT_TRUE(set.LookupSentenceHtml("the box zebra", body));
  EXPECT_FALSE(body.contains("DicName"));
  // A long sentence is no trouble.
  QString many;
  for (int i = 0; i < 500; ++i) many += "apple runs ";
  ASSERT_TRUE(set.LookupSentenceHtml(many, body));
  EXPECT_EQ(body.count("meaning of run"), 1);
}

TEST_F(CentreSetTest, TextWordsAreWordSetTwoFilteredWhenAsked) {
  TStarDicLibS_srt set(kit.Root());
  set.Open(filter, false, {}, {first});
  set.LoadTextWords("box\napple zebra\nApple", false);
  EXPECT_EQ(set.Set().WordSet2().words.Words(), QStringList({"apple", "box", "zebra"}));
  set.LoadTextWords("box\napple zebra\nApple", true);
  EXPECT_EQ(set.Set().WordSet2().words.Words(), QStringList({"apple", "zebra"}));
  // Keep-only mode keeps only the table's words.
  set.Open(filter, true, {}, {first});
  set.LoadTextWords("box apple", true);
  EXPECT_EQ(set.Set().WordSet2().words.Words(), QStringList({"box"}));
}

// The words of a sentence page's head line, in order, each with its level
// name when levels are shown.
QStringList headLine(const QString &page) {
  static const QRegularExpression word(
      QStringLiteral("<font class=\"Line1Wd\" >([^<]*)</font>"
                     "(?:<font class=\"Line1WdExpn\" > \\(([^<]*)\\)</font>)?"));
  const QString head = page.left(page.indexOf(QStringLiteral("</span>")));
  QStringList words;
  for (auto it = word.globalMatch(head); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    words.append(m.captured(2).isEmpty() ? m.captured(1)
                                         : m.captured(1) + " (" + m.captured(2) + ")");
  }
  return words;
}

// With the levels and the easy-word filter the program folder ships: a
// sentence's words keep the English levels only in an English line, the easy
// English words are left out, and the words of other languages stay (German
// "Die", "groß", "Maß" are no English list words), in the order of their
// language, hardest first.
TEST(ShippedLevelsSentences, EachLineShowsTheWordsOfItsLanguage) {
  ProgramFolderKit kit;
  const QString shipped = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  const QString easyWords = shipped + "dict filter/system/forbidden.WdTb";
  struct Row {
    const char *name;
    const char *lesson;    // subtitle lines
    const char *sentence;  // one of them
    const char *head;      // the head line's words, '|'-separated
  } rows[] = {
      {"English with a loanword",
       "We met at the little Café near the station.\n"
       "The perspicacious waiter remembered every order.",
       "The perspicacious waiter remembered every order.",
       "perspicacious (Uncommon)"},  // "waiter" a form of the easy "wait"
      {"a loanword in its line", "We met at the little Café near the station.\nIt was late.",
       "We met at the little Café near the station.", "Café (unknown)"},
      {"German without umlauts", "Ich gehe morgen in die Stadt.\nDie Stadt ist gross und sehr alt.",
       "Ich gehe morgen in die Stadt.",
       "die (unknown)|gehe (unknown)|Ich (unknown)|in (unknown)|morgen (unknown)|Stadt (unknown)"},
      {"German", "Die Straße ist groß.\nDas Maß ist voll.", "Die Straße ist groß.",
       "Die (unknown)|groß (unknown)|ist (unknown)|Straße (unknown)"},
      {"French", "Ça va bien, merci.\nEt vous, ça va ?", "Ça va bien, merci.",
       "bien (unknown)|Ça (unknown)|merci (unknown)|va (unknown)"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString lesson = QString::fromUtf8(row.lesson);
    QStringList words;
    SplitTextToWords(lesson, words);
    words.removeDuplicates();
    TStarDicLibS_srtHandle set(shipped);
    set.Open(easyWords, false, {}, {kit.Dictionary("all", words)});
    set.Set().SetShowLevel(true);
    QString srt;
    int n = 0;
    for (const QString &line : lesson.split(u'\n'))
      srt +=
          QStringLiteral("%1\r\n00:00:0%1,000 --> 00:00:0%1,900\r\n%2\r\n\r\n").arg(++n).arg(line);
    ASSERT_TRUE(set.LoadSubtitle(kit.Write("lesson.srt", srt.toUtf8())));
    set.PreloadSubtitle();
    QString page;
    ASSERT_TRUE(set.LookupSentenceHtml(QString::fromUtf8(row.sentence), page));
    EXPECT_EQ(headLine(page).join(u'|'), QString::fromUtf8(row.head));
  }
}

}  // namespace
