#include "dictionary/engine/TwdFreq.h"
#include "DictionaryTestKit.h"
#include "dictionary/engine/DictTables.h"
#include "dictionary/engine/TBuildBasicwdFreqTb.h"
#include "dictionary/engine/TWordLevelSource.h"
#include "dictionary/engine/TextLanguage.h"
#include "dictionary/engine/TirregularTb.h"
#include "dictionary/engine/WordSplit.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "foundation/UiLanguage.h"
#include "support/EnvGuard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

bool setModified(const QString &path, const QDateTime &time) {
  QFile f(path);
  return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

QByteArray le32(const QList<qint32> &values) {
  QByteArray out(values.size() * 4, '\0');
  for (int i = 0; i < values.size(); ++i) qToLittleEndian(values[i], out.data() + 4 * i);
  return out;
}

// The levels of the words of one English line.
QList<qint32> lineLevels(const TwdFreq &levels, const QStringList &words) {
  const TextLanguage line = levels.JudgeText({words.join(u' ')});
  QList<qint32> out;
  for (const QString &word : words) out.append(line.Level(word));
  return out;
}

// A program folder and a learner's cache folder of the test's own.
class LevelTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = dir.path() + '/';
    QDir(root).mkpath("dict/system");
    QDir(root).mkpath("dict filter/pro");
    TirregularTb::ReloadShared(root + "none.txt");
  }
  void writeText(const QString &name, const QByteArray &text) {
    QFile f(root + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QTemporaryDir dir;
  QString root;
  QTemporaryDir cache;
  const EnvGuard cacheHome{"XDG_CACHE_HOME", cache.path().toUtf8()};
};

TEST_F(LevelTablesTest, TableWithValuesKeepsLineNumbers) {
  // Blank lines count for the values; a short value file leaves 0.
  writeText("t.txt", "alpha\r\n\r\n Beta \r\ngamma\r\nalpha\r\n");
  writeText("t_ord.bin", le32({5, 6, 7}));
  TWordTable table;
  LoadTableWithValues(table, root + "t.txt");
  ASSERT_EQ(table.Words(), QStringList({"alpha", "Beta", "gamma"}));
  EXPECT_EQ(table.Value(0), 5);
  EXPECT_EQ(table.Value(1), 7);
  EXPECT_EQ(table.Value(2), 0);
}

TEST_F(LevelTablesTest, LevelsOfWordsAndInflectedForms) {
  writeText("dict/system/wdFreqTb.txt", "study\r\nthe\r\n");
  writeText("dict/system/wdFreqTb_ord.bin", le32({40000123, 20000001}));
  EXPECT_EQ(lineLevels(TwdFreq(root), {"studies", " the ", "zebra", "Study"}),
            QList<qint32>({40000123, 20000001, TwdFreq::kUnknownLevel, 40000123}));
  EXPECT_EQ(lineLevels(TwdFreq(root + "missing/"), {"the"}),
            QList<qint32>({TwdFreq::kUnknownLevel}));
}

// The interface language, as the main window registers it (forms are not
// translated here).
class UiLanguageOnly : public IUiLanguage {
 public:
  explicit UiLanguageOnly(int id) : m_id(id), m_previous(SetUiLanguage(this)) {}
  ~UiLanguageOnly() override { SetUiLanguage(m_previous); }
  int UiLangId() override { return m_id; }
  void ApplyLangToForm(QWidget *) override {}

 private:
  int m_id;
  IUiLanguage *m_previous;
};

// The shipped levels are SCOWL's frequency sizes: each class is named by how
// common its words are, in the three languages, and no name claims an exam
// list. Every class of the table keeps a name; others have none.
TEST(LevelNames, NameHowCommonTheWordsAreInEachLanguage) {
  const QString savedProgramDir = ProgramDir;
  ProgramDir = QStringLiteral(SONVERA_PROGRAM_DIR "/");
  struct Row {
    qint32 value;
    const char *names[3];  // English, Simplified, Traditional Chinese
  } rows[] = {
      {10000001, {"Most common", "最常用", "最常用"}},
      {20000001, {"Most common", "最常用", "最常用"}},
      {39999999, {"Very common", "很常用", "很常用"}},
      {40123456, {"Common", "常用", "常用"}},
      {50000004, {"Less common", "次常用", "次常用"}},
      {66000006, {"Uncommon", "不常用", "不常用"}},
      {75000009, {"Rare", "少见", "少見"}},
      {80000008, {"Very rare", "罕见", "罕見"}},
      {TwdFreq::kUnknownLevel, {"unknown", "未知", "未知"}},
      {91000000, {"", "", ""}},
      {5, {"", "", ""}},
  };
  for (int lang : {kUiLangEng, kUiLangChs, kUiLangCht}) {
    const UiLanguageOnly language(lang);
    TWordValueList names;
    TwdFreq::ListLevelNames(names);
    for (const Row &row : rows) {
      SCOPED_TRACE(testing::Message() << "language " << lang << ", value " << row.value);
      EXPECT_EQ(TwdFreq::LevelName(names, row.value), QString::fromUtf8(row.names[lang]));
    }
  }
  ProgramDir = savedProgramDir;
  EXPECT_EQ(TwdFreq::LevelClass(-5), -5);
}

TEST_F(LevelTablesTest, RebuildFromClassListsAndFrequencies) {
  writeText("dict filter/pro/class.ifo",
            "40,cet4.txt\r\n20,Middle.TXT\r\nnot a line\r\nx,cet4.txt\r\n30,missing.txt\r\n"
            "50,../escape.txt\r\n");
  writeText("dict filter/pro/cet4.txt", "study\r\nabandon\r\n");
  writeText("dict filter/pro/middle.txt", "study\r\nthe\r\napple\r\n");
  writeText("dict filter/escape.txt", "secret\r\n");
  writeText("dict/system/BasicwdFreqTb.txt", "the\r\nstudy\r\nrare\r\nzebra\r\n");
  writeText("dict/system/BasicwdFreqTb_ord.bin", le32({1, 3, 15, 1}));
  ASSERT_TRUE(TBuildBasicwdFreqTb(root).Build());

  // The tables go to the learner's cache folder; the program folder is only read.
  EXPECT_EQ(QDir(root + "dict/system").entryList(QDir::Files),
            QStringList({"BasicwdFreqTb.txt", "BasicwdFreqTb_ord.bin"}));
  const QString built = LearnerCacheDir() + "dict/system/";
  ASSERT_TRUE(built.startsWith(cache.path() + '/'));
  TWordTable table;
  LoadTableWithValues(table, built + "wdFreqTb.txt");
  auto value = [&](const char *w) {
    int i = -1;
    return table.Find(w, i) ? table.Value(i) : -1;
  };
  EXPECT_EQ(value("study"), 40000003);  // the first class list wins
  EXPECT_EQ(value("the"), 20000001);
  EXPECT_EQ(value("zebra"), 20000001);  // band 1 without a class
  EXPECT_EQ(value("rare"), 95000015);
  EXPECT_EQ(value("abandon"), 40999999);  // a class without a band
  EXPECT_EQ(value("apple"), 20999999);
  EXPECT_EQ(value("secret"), -1);
  EXPECT_EQ(LoadTextLines(built + "wdFreqTb.txt"),
            QStringList({"the", "zebra", "apple", "study", "abandon", "rare"}));
  EXPECT_EQ(LoadTextLines(built + "wdFreqTb_ord.txt").value(0), "00020000001");
  EXPECT_EQ(ReadFileBytes(built + "BasicwdClassTb_ord.bin"), QByteArray("\x14\x14\x28\x28", 4));
  // The rebuilt table counts at once.
  EXPECT_EQ(lineLevels(TwdFreq(root), {"studies"}), QList<qint32>({40000003}));
}

// A table the learner rebuilt counts for them while it is not older than the
// shipped one: a newer program's newer table replaces it.
TEST_F(LevelTablesTest, TheLearnersRebuiltTableCountsUntilANewerOneShips) {
  writeText("dict/system/wdFreqTb.txt", "study\r\n");
  writeText("dict/system/wdFreqTb_ord.bin", le32({40000001}));
  const QString rebuilt = LearnerCacheDir() + "dict/system/wdFreqTb.txt";
  const QDateTime now = QDateTime::currentDateTime();
  const struct {
    const char *name;
    int rebuiltAgeSeconds;  // -1: none rebuilt
    int shippedAgeSeconds;
    qint32 level;
  } rows[] = {
      {"none rebuilt", -1, 60, 40000001},
      {"rebuilt after the shipped one", 60, 3600, 50000001},
      {"rebuilt with it", 60, 60, 50000001},
      {"a newer one shipped since", 3600, 60, 40000001},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(rebuilt);
    QFile::remove(ValuesFileName(rebuilt));
    if (row.rebuiltAgeSeconds >= 0) {
      ASSERT_TRUE(QDir().mkpath(FolderOf(rebuilt)));
      ASSERT_TRUE(SaveAnsiLines(rebuilt, {"study"}));
      ASSERT_TRUE(SaveFileBytes(ValuesFileName(rebuilt), le32({50000001})));
      ASSERT_TRUE(setModified(rebuilt, now.addSecs(-row.rebuiltAgeSeconds)));
    }
    ASSERT_TRUE(
        setModified(root + "dict/system/wdFreqTb.txt", now.addSecs(-row.shippedAgeSeconds)));
    EXPECT_EQ(lineLevels(TwdFreq(root), {"study"}), QList<qint32>({row.level}));
  }
}

TEST(TBuildBasicwdFreqTb, BandClasses) {
  const int expected[] = {20, 20, 20, 40, 47, 57, 59, 66, 69, 88, 89, 90, 90, 90, 90, 90, 95};
  for (int band = -1; band <= 15; ++band)
    EXPECT_EQ(TBuildBasicwdFreqTb::ClassOfBand(band), expected[band + 1]) << band;
}

// SCOWL's graded lists become class lists and frequency bands: a word takes
// the class and band of the smallest size it is listed in, plain ASCII words
// only, and sizes past the graded ones stay unknown.
TEST_F(LevelTablesTest, ScowlListsBecomeClassListsAndLevels) {
  QDir(root).mkpath("scowl");
  writeText("scowl/english-words.10", "study\nthe\nability's\ncaf\xc3\xa9\n");
  writeText("scowl/american-words.10", "color\n");
  writeText("scowl/british-words.10", "colour\n");
  writeText("scowl/english-words.35", "abandon\nThe\n");
  writeText("scowl/english-words.70", "abacus\n");
  writeText("scowl/english-words.80", "zyzzyva\n");
  ASSERT_TRUE(TWordLevelSource(root + "scowl", root).Make());

  EXPECT_EQ(LoadTextLines(root + "dict filter/pro/class.ifo"),
            QStringList({"20,scowl-10.txt", "40,scowl-35.txt", "80,scowl-70.txt"}));
  EXPECT_EQ(LoadTextLines(root + "dict filter/pro/scowl-10.txt"),
            QStringList({"study", "the", "color", "colour"}));
  EXPECT_EQ(
      lineLevels(TwdFreq(root), {"studies", "the", "colour", "abandon", "abacus", "zyzzyva"}),
      QList<qint32>({20000001, 20000001, 20000001, 40000003, 80000008, TwdFreq::kUnknownLevel}));
  EXPECT_FALSE(TWordLevelSource(root + "missing", root + "other/").Make());

  // The most common size is the word filter's easy words: a list of the
  // filter's default folder, merged into the shipped ignore table. A build
  // makes that table whole again, whatever an older run left in its place.
  const QString ignore = root + "dict filter/system/forbidden.WdTb";
  EXPECT_EQ(LoadTextLines(root + "dict filter/simple/scowl-10.txt"),
            QStringList({"study", "the", "color", "colour"}));
  EXPECT_EQ(ReadFileBytes(ignore).left(2), QByteArray("\xFF\xFE"));
  EXPECT_EQ(LoadTextLines(ignore), QStringList({"color", "colour", "study", "the"}));
  ASSERT_TRUE(SaveWideTextLines(ignore, {}));
  ASSERT_TRUE(TWordLevelSource(root + "scowl", root).Make());
  EXPECT_EQ(LoadTextLines(ignore), QStringList({"color", "colour", "study", "the"}));
}

// The program folder holds the level data made from SCOWL at build time: a
// common word and a rare one get named levels, the common one the easier.
TEST(ShippedLevelTable, CommonAndRareWordsHaveNamedLevels) {
  const QList<qint32> levels = lineLevels(TwdFreq(QStringLiteral(SONVERA_PROGRAM_DIR "/")),
                                          {"the", "studies", "abacus", "perspicacious"});
  TWordValueList names;
  TwdFreq::ListLevelNames(names);
  ASSERT_EQ(levels.size(), 4);
  for (qint32 level : levels) {
    EXPECT_NE(level, TwdFreq::kUnknownLevel);
    EXPECT_NE(TwdFreq::LevelName(names, level), QStringLiteral("unknown"));
  }
  EXPECT_LT(TwdFreq::LevelClass(levels[0]), TwdFreq::LevelClass(levels[2]));
  EXPECT_EQ(TwdFreq::LevelName(names, levels[0]), QStringLiteral("Most common"));
  EXPECT_EQ(TwdFreq::LevelName(names, levels[3]), QStringLiteral("Uncommon"));
}

// The level data is English: the words of a line in another language have no
// level, though some of them ("de", "et", "die", "in") are English list words
// too, and a word with a letter beyond A to Z has none in an English line
// either ("groß" is no "GROSS", "Maß" no "MASS").
TEST(ShippedLevelTable, OnlyEnglishWordsOfEnglishLinesHaveLevels) {
  struct Row {
    const char *name;
    const char *line;
    const char *leveled;  // blank-separated
  } rows[] = {
      {"French", "Il prend le train de la gare et va au café où il lit.", ""},
      {"German", "Die Straße ist groß und das Maß ist voll.", ""},
      {"German without umlauts", "Ich gehe morgen in die Stadt und kaufe Brot.", ""},
      {"Spanish", "El señor de la casa dice qué pasa.", ""},
      {"Czech", "Je to čaj nebo káva?", ""},
      {"Russian", "Привет, сказал он.", ""},
      {"Greek", "Καλημέρα κόσμε.", ""},
      {"English", "The study of the abacus is fun.", "The study of the abacus is fun"},
      {"English with a loanword and a German word", "The café was gross, said the Maß.",
       "The was gross said the"},
  };
  const TwdFreq shipped(QStringLiteral(SONVERA_PROGRAM_DIR "/"));
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString line = QString::fromUtf8(row.line);
    const TextLanguage lesson = shipped.JudgeText({line});
    QStringList words;
    SplitTextToWords(line, words);
    QStringList leveled;
    for (const QString &word : words)
      if (lesson.Level(word) != TwdFreq::kUnknownLevel) leveled.append(word);
    EXPECT_EQ(leveled.join(u' '), QString::fromUtf8(row.leveled));
  }
}

}  // namespace
