#include "dictionary/panes/ArticleProfile.h"
#include "PanesTestKit.h"
#include "dictionary/engine/TfilterWordS.h"
#include "dictionary/engine/TwdFreq.h"
#include "dictionary/panes/FilterTables.h"
#include "dictionary/panes/TFmDict_FilterTb_set.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/TIniBergGd.h"
#include "platform/win/TextEncoding.h"

#include <QHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace ArticleProfile;

class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit.WriteLevels({"run", "study", "apple", "zeal"}, {20000005, 40000123, 10000001, 88000002});
  }
  ProgramFolderKit kit;
};

TEST_F(ProfileTest, InflectedFormsFoldOntoTheirBaseWithSummedCounts) {
  Options options;
  options.showLevels = false;
  const Result r = Profile("Runs running run. RUN", TwdFreq(kit.Root()), options);
  ASSERT_EQ(r.sourceWords.size(), 1);
  EXPECT_EQ(r.sourceWords[0].word, "run");
  EXPECT_EQ(r.sourceWords[0].value, 4);
  EXPECT_EQ(r.lines, QStringList({"run"}));
}

TEST_F(ProfileTest, OrdersLabelsAndChartsByLevel) {
  const QString text = "zeal apple studies apple study qwerty apple";
  struct Row {
    Order order;
    QStringList lines;
  } rows[] = {
      {Order::Letter,
       {"apple (Most common)", "qwerty (unknown)", "study (Common)", "zeal (Very rare)"}},
      {Order::LevelDown,
       {"qwerty (unknown)", "zeal (Very rare)", "study (Common)", "apple (Most common)"}},
      {Order::LevelUp,
       {"apple (Most common)", "study (Common)", "zeal (Very rare)", "qwerty (unknown)"}},
  };
  for (const Row &row : rows) {
    Options options;
    options.order = row.order;
    const Result r = Profile(text, TwdFreq(kit.Root()), options);
    EXPECT_EQ(r.lines, row.lines);
  }
  Options counted;
  counted.countInSource = true;
  const Result r = Profile(text, TwdFreq(kit.Root()), counted);
  ASSERT_EQ(r.levelNames.size(), 4);
  EXPECT_EQ(r.levelNames[0].word, "Most common");
  EXPECT_EQ(r.levelNames[0].value, 10);
  // Counts from the source: apple 3, studies + study 2; class 88 charts as 80.
  using Bar = QPair<QString, int>;
  EXPECT_EQ(r.chart,
            QList<Bar>({{"Most common", 3}, {"unknown", 1}, {"Common", 2}, {"Very rare", 1}}));
  EXPECT_EQ(LinesOfLevel(r.lines, "Very rare"), QStringList({"zeal (Very rare)"}));
  EXPECT_EQ(LinesOfLevel(r.lines, kAllLevels), r.lines);
}

// Words are listed in the order a dictionary of the text's language has them:
// accented letters beside their plain ones, and each language's own letters
// where its alphabet puts them. Words of one level keep that order.
TEST_F(ProfileTest, ListsWordsInTheOrderOfTheirLanguage) {
  struct Row {
    const char *name;
    const char *text;
    Order order;
    const char *lines;  // blank-separated
  } rows[] = {
      {"English", "zebra Apple mango", Order::Letter, "Apple mango zebra"},
      {"French", "zèbre été école abricot", Order::Letter, "abricot école été zèbre"},
      {"French by level", "zèbre été école abricot", Order::LevelDown, "abricot école été zèbre"},
      {"German", "Zug Öl Ofen Äpfel", Order::Letter, "Äpfel Ofen Öl Zug"},
      {"Spanish", "oso ñu nube", Order::Letter, "nube ñu oso"},
      {"Czech", "chata hrad cesta čaj", Order::Letter, "cesta čaj hrad chata"},
      {"Russian", "жук ель ёлка банан", Order::Letter, "банан ёлка ель жук"},
      {"Greek", "άλφα αβγό", Order::Letter, "αβγό άλφα"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Options options;
    options.order = row.order;
    options.showLevels = false;
    EXPECT_EQ(Profile(QString::fromUtf8(row.text), TwdFreq(kit.Root()), options).lines,
              QString::fromUtf8(row.lines).split(u' '));
  }
}

// The level data is English: a French lesson's words are all unknown, also
// those an English list holds.
TEST_F(ProfileTest, WordsOfAnotherLanguageHaveNoEnglishLevel) {
  kit.WriteLevels({"de", "et", "la", "run"}, {20000001, 80000008, 20000002, 20000005});
  const Result r = Profile(QString::fromUtf8("Le café de la gare et l'été. Où?"),
                           TwdFreq(kit.Root()), Options());
  EXPECT_EQ(r.lines.size(), 8);
  for (const QString &line : r.lines) EXPECT_TRUE(line.endsWith("(unknown)")) << line.toStdString();
  EXPECT_EQ(Profile("run de la", TwdFreq(kit.Root()), Options()).lines,
            QStringList({"de (Most common)", "la (Most common)", "run (Most common)"}));
}

TEST_F(ProfileTest, TheFilterTableDropsEasyWords) {
  TfilterWordS filter;
  filter.LoadFromFile(kit.Write("f.WdTb", WideText("apple\nrun\n")), false);
  Options options;
  options.filter = &filter;
  options.showLevels = false;
  EXPECT_EQ(Profile("apples running study", TwdFreq(kit.Root()), options).lines,
            QStringList({"study"}));
}

TEST_F(ProfileTest, UnnamedClassesChartAsNoRecord) {
  // Class 15 has no name of its own but charts with its tens; a value of one
  // digit (a short value file) has neither.
  kit.WriteLevels({"odd", "short"}, {15000001, 5});
  const Result r = Profile("odd short", TwdFreq(kit.Root()), Options());
  EXPECT_EQ(r.lines, QStringList({"odd ()", "short ()"}));
  EXPECT_TRUE(r.levelNames.isEmpty());
  EXPECT_EQ(r.chart, (QList<QPair<QString, int>>{{"Most common", 1}, {kNoRecord, 1}}));
}

TEST(ProfileLookup, AtMostAHundredWordsAreTaken) {
  QString text;
  for (int i = 0; i < 150; ++i) text += QString("word%1 (GRE)\r\n\r\n").arg(i);
  bool tooMany = false;
  const QStringList words = LookupWords(text, 100, &tooMany);
  ASSERT_EQ(words.size(), 100);
  EXPECT_TRUE(tooMany);
  EXPECT_EQ(words.first(), "word0");
  EXPECT_EQ(words.last(), "word99");
  EXPECT_EQ(LookupWords(" apple (x)\n(GRE)\n  \nbox", 100, &tooMany),
            QStringList({"apple", "box"}));
  EXPECT_FALSE(tooMany);
}

// A word of letters no suffix rule reads as an ending.
QString plainWord(int i) {
  static const QString letters = "bcfhjkmpqvwxz";
  QString word = "q";
  for (; i > 0; i /= 13) word += letters[i % 13];
  return word + "a";
}

TEST(ProfileLookup, AHugePastedTextIsProfiled) {
  ProgramFolderKit kit;
  QString text;
  for (int i = 0; i < 100000; ++i) text += plainWord(i % 5000) + " and some running words\r\n";
  const Result r = Profile(text, TwdFreq(kit.Root()), Options());
  EXPECT_EQ(r.sourceWords.size(), 5004);
  EXPECT_EQ(r.lines.size(), 5004);
}

// With the level data the program folder ships, a lesson's words are
// labelled with named levels and charted over more than one level.
TEST(ShippedLevelsProfile, LessonWordsGetNamedLevels) {
  const Result r = Profile("The learner studies the abacus every evening.",
                           TwdFreq(QStringLiteral(SONVERA_PROGRAM_DIR "/")), Options());
  ASSERT_FALSE(r.lines.isEmpty());
  for (const QString &line : r.lines)
    EXPECT_FALSE(line.endsWith("(unknown)")) << line.toStdString();
  EXPECT_GE(r.chart.size(), 2);
}

// Each line is judged by its own words, in the light of its lesson: a loanword
// or a name leaves an English line English, and a line in another language
// gives its words no English level, though some of them ("die", "in",
// "gross", "morgen", "de", "la") are English list words too.
TEST(ShippedLevelsProfile, EachLineKeepsTheLevelsOfItsOwnLanguage) {
  struct Row {
    const char *name;
    const char *text;
    const char *leveled;  // blank-separated words with an English level
    const char *unknown;  // and words without one
  } rows[] = {
      {"English with one loanword",
       "The perspicacious learner drinks a coffee at the Café every morning before class.",
       "The perspicacious learner drinks coffee morning class", "Café"},
      {"a longer English lesson with one loanword",
       "We met at the little Café near the station.\n"
       "The perspicacious waiter remembered every order without writing anything down.\n"
       "He told us about the history of the town and its old bridge.\n"
       "Later we walked along the river until the sun went down behind the hills.\n"
       "It was a quiet evening, and nobody wanted to go home.",
       "met little station perspicacious waiter remembered history bridge river hills quiet "
       "evening nobody",
       "Café"},
      {"German without umlauts",
       "Ich gehe morgen in die Stadt.\nDie Stadt ist gross und sehr alt.\n"
       "Wir haben keine Zeit fuer einen Kaffee.",
       "", "Ich gehe morgen in die Stadt gross und sehr alt haben Zeit"},
      {"German", "Der Bäcker öffnet um sechs Uhr.\nDie Kinder spielen im Garten hinter dem Haus.",
       "", "Der Bäcker öffnet um sechs Uhr Die Kinder spielen im Garten hinter dem Haus"},
      {"French",
       "Le matin, nous prenons le train pour aller au travail.\n"
       "La ville est belle quand il fait beau.",
       "", "Le matin nous prenons train pour aller au travail La ville est belle quand il"},
      {"Spanish", "Mañana vamos a la playa con mis amigos.\nEl agua está fría pero el sol brilla.",
       "", "Mañana vamos la playa con mis amigos El agua está fría pero sol brilla"},
      {"Italian",
       "Oggi il tempo è bello e andiamo al mare.\nLa mia famiglia abita in una piccola casa.", "",
       "Oggi il tempo bello andiamo al mare La mia famiglia abita in una piccola casa"},
      {"Dutch", "Morgen gaan wij naar de markt in het centrum.\nHet weer is vandaag mooi en warm.",
       "", "Morgen gaan wij naar de markt in het centrum weer is vandaag mooi en warm"},
      {"Indonesian",
       "Saya pergi ke pasar setiap pagi bersama ibu saya.\nRumah kami dekat dengan sekolah.", "",
       "Saya pergi ke pasar setiap pagi bersama ibu Rumah kami dekat dengan sekolah"},
      {"English and German lines",
       "The children are playing in the garden behind the house.\n"
       "Die Kinder spielen im Garten hinter dem Haus.\n"
       "We are going to the city tomorrow morning.\n"
       "Wir fahren morgen früh in die Stadt.",
       "children playing garden behind house going city tomorrow morning",
       "Kinder spielen Garten hinter Haus fahren morgen früh die Stadt"},
  };
  const TwdFreq shipped(QStringLiteral(SONVERA_PROGRAM_DIR "/"));
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const Result r = Profile(QString::fromUtf8(row.text), shipped, Options());
    QHash<QString, bool> known;
    for (const QString &line : r.lines) {
      const qsizetype at = line.indexOf(" (");
      known.insert(line.left(at).toLower(), !line.endsWith("(unknown)"));
    }
    for (const QString &word : QString::fromUtf8(row.leveled).split(u' ', Qt::SkipEmptyParts))
      EXPECT_EQ(known.value(word.toLower(), false), true) << word.toStdString();
    for (const QString &word : QString::fromUtf8(row.unknown).split(u' ', Qt::SkipEmptyParts))
      EXPECT_EQ(known.value(word.toLower(), true), false) << word.toStdString();
  }
}

// "Leave out easy words" with what the program folder ships and no setup (a
// new learner's folders): the centre's default filter table leaves out the most
// common words, and it is the merge of the lists the shipped filter settings
// tick, so OK in the filter dialog keeps it.
TEST(ShippedLevelsProfile, TheDefaultFilterLeavesOutTheMostCommonWords) {
  const QString savedProgramDir = ProgramDir;
  const QString savedUserDir = UserDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  const QTemporaryDir learner;
  UserDir = learner.path() + '/';
  TfilterWordS filter;
  filter.LoadFromFile(TFmDict_FilterTb_set::DefaultFilterTableFile(), false);
  Options options;
  options.filter = &filter;
  options.showLevels = false;
  const Result r = Profile("The cats are at the door; a perspicacious learner studies.",
                           TwdFreq(ProgramDir), options);
  for (const char *easy : {"The", "the", "are", "at", "cats", "door"})
    EXPECT_FALSE(r.lines.contains(easy, Qt::CaseInsensitive)) << easy;
  EXPECT_TRUE(r.lines.contains("perspicacious"));

  const QString folder = FilterTableFolder(false);
  TDictGridRows rows = NewFilterGridRows();
  ASSERT_TRUE(GridLoadRowsFromIni(rows, kFilterGridSection,
                                  folder + "___dict filter setting.big5_basicInfo.ini", false));
  ScanWordLists(rows, folder);
  EXPECT_EQ(MergeTickedLists(rows, "select_forbid", folder),
            TextEncoding::splitLines(LoadWideTextFile(DefaultFilterTableFile())));
  ProgramDir = savedProgramDir;
  UserDir = savedUserDir;
}

}  // namespace
