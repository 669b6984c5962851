// The Debian dictionaries stardict-czech (Pango markup) and stardict-xmlittre,
// copied into a temporary folder, against the StarDict console `sdcv`.
#include "DictionaryTestKit.h"
#include "dictionary/engine/TStarDicLib.h"
#include "dictionary/engine/TStarDicLibS.h"
#include "dictionary/engine/TirregularTb.h"
#include "dictionary/engine/WordSplit.h"
#include "foundation/ProgramPaths.h"
#include "support/ChildWait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace DictionaryTestKit;

namespace {

const char *kCzech = "czech-cizi";
const char *kLittre = "XMLittre";

// Words of letters, digits and blanks, as written and in other cases, whose
// order is the same under this program's and StarDict's folding.
const char *kWords[] = {
    "klauza",      "bankomat",     "outgoing",    "glos\xc3\xa1tor",  "kardin\xc3\xa1ln\xc3\xad",
    "filodendron", "skateboard",   "diagnostika", "celebrita",        "hydroxid",
    "freska",      "herpetologie", "vitriol",     "homunkulus",       "don\xc3\xa1tor",
    "Bankomat",    "tamis",        "TAMIS",       "coll\xc3\xa9gien", "renfler",
    "taie",        "disruption",   "dissident",   "traversin",        "ganterie"};

class RealDictionaries : public ::testing::Test {
 protected:
  void SetUp() override {
    dicFolder = dir.filePath("dic");
    QDir().mkpath(dicFolder);
    czech = StarDictWriter::CopyInstalled(kCzech, dicFolder);
    littre = StarDictWriter::CopyInstalled(kLittre, dicFolder);
    if (czech.isEmpty() || littre.isEmpty())
      GTEST_SKIP() << "stardict-czech and stardict-xmlittre are not installed";
    QFile irregular(dir.filePath("irregular_Tb.txt"));
    ASSERT_TRUE(irregular.open(QIODevice::WriteOnly));
    irregular.write("klauza -> klauzy\r\n");
    irregular.close();
    TirregularTb::ReloadShared(irregular.fileName());
    set.Open({czech, littre}, true);
    ASSERT_EQ(set.DictCount(), 2);
  }

  QString headwordFound(int dict) {
    const TfoundState state = set.OneWord().states[dict];
    return state == FsNotFound ? QString() : set.Dict(dict).GetWord(set.OneWord().entries[dict]);
  }

  QTemporaryDir dir;
  QString dicFolder, czech, littre;
  TStarDicLibS set{dir.path() + '/'};
};

// The copies lie outside the program folder, as the installed ones do: their
// caches go to the learner's cache folder.
TEST_F(RealDictionaries, OpensAndCachesInTheLearnersCacheFolder) {
  EXPECT_EQ(set.Dict(0).EntryCount(), set.Dict(0).WordCount());
  EXPECT_EQ(set.Dict(1).EntryCount(), 122910);
  EXPECT_EQ(set.Dict(0).BookName(), QString::fromUtf8("Slovník cizích slov"));
  EXPECT_FALSE(QFileInfo::exists(dicFolder + "/czech-cizi.idx.off"));
  EXPECT_TRUE(QFileInfo::exists(set.Dict(0).CacheFileName()));
  EXPECT_TRUE(set.Dict(0).CacheFileName().startsWith(LearnerCacheDir()));
  EXPECT_FALSE(QFileInfo::exists("/usr/share/stardict/dic/czech-cizi.idx.off"));
  TStarDicLib cached;
  cached.Open(littre, true);
  EXPECT_EQ(cached.EntryStarts(), set.Dict(1).EntryStarts());
}

TEST_F(RealDictionaries, InflectedAndIrregularForms) {
  struct Row {
    const char *word;
    int dict;
    TfoundState state;
    const char *headword;
  } rows[] = {
      {"bankomat", 0, fsExact, "bankomat"},      {"bankomats", 0, FsSimilar, "bankomat"},
      {"Klauza", 0, FsSimilar, "klauza"},        {"klauzy", 0, FsSimilar, "klauza"},
      {"tamis", 1, FsSimilar, "TAMIS"},          {"TAMIS", 1, fsExact, "TAMIS"},
      {"DISSIDENTS", 1, FsSimilar, "DISSIDENT"}, {"xyzzyq", 1, FsNotFound, ""},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    set.LookupWord(QString::fromUtf8(row.word));
    EXPECT_EQ(set.OneWord().states[row.dict], row.state);
    EXPECT_EQ(headwordFound(row.dict), QString::fromUtf8(row.headword));
  }
}

// A lesson's sentences cut into words find the articles of the words whose
// first or last letter is no A to Z, as a typed lookup does.
TEST_F(RealDictionaries, WordsWithAccentedEdgesFindTheirArticles) {
  QStringList words;
  SplitTextToWords(QString::fromUtf8("Où est le café ? Ça, c'est sûr.\n"
                                     "Čakra je absurdní, éra abordáž."),
                   words);
  set.LookupWordSet1(words, TextLanguage());
  const struct {
    const char *word;
    int dict;
    const char *headword;
  } rows[] = {
      {"Où", 1, "OÙ"},   {"café", 1, "CAFÉ"},       {"Ça", 1, "ÇA"},
      {"sûr", 1, "SÛR"}, {"Čakra", 0, "čakra"},     {"absurdní", 0, "absurdní"},
      {"éra", 0, "éra"}, {"abordáž", 0, "abordáž"},
  };
  const TwordsSetShInfo &found = set.WordSet1();
  for (const auto &row : rows) {
    SCOPED_TRACE(row.word);
    int at = -1;
    ASSERT_TRUE(found.words.Find(QString::fromUtf8(row.word), at));
    const qsizetype cell = qsizetype(at) * found.dictCount + row.dict;
    ASSERT_NE(found.states[cell], FsNotFound);
    EXPECT_EQ(set.Dict(row.dict).GetWord(found.entries[cell]), QString::fromUtf8(row.headword));
  }
}

TEST_F(RealDictionaries, PagesKeepWhitelistedMarkupOnly) {
  set.LookupWord("bankomat");
  QString page;
  ASSERT_TRUE(set.RenderWordHtml("bankomat", page));
  EXPECT_TRUE(
      page.contains(QString::fromUtf8("<span class=\"DicName\" >Slovník cizích slov</span>")));
  EXPECT_TRUE(page.contains("<span class=\"Meaning\" >"));
  EXPECT_TRUE(page.contains("<b>"));
  set.LookupWord("tamis");
  ASSERT_TRUE(set.RenderWordHtml("tamis", page));
  EXPECT_TRUE(page.contains("<span class=\"DicName\" >XMLittre</span>"));
  EXPECT_TRUE(page.contains("<font color=\"#"));
  EXPECT_FALSE(page.contains("<span foreground"));
}

// What sdcv prints of a Pango-markup article: the text without its tags, after
// a line break.
QString sdcvText(const QString &article) {
  QString text = article;
  text.remove(QRegularExpression("<[^>]*>"));
  text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
  return '\n' + text.replace("&amp;", "&");
}

// sdcv's exact answers for the words, one JSON array per word, from the one
// dictionary; empty when it failed.
QList<QJsonArray> sdcvExact(const QString &dataDir, const QString &bookName,
                            const QStringList &words) {
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dataDir);
  env.insert("XDG_CACHE_HOME", dataDir + "/cache");
  process.setProcessEnvironment(env);
  // Read from its input, one word a line, it answers each on one line.
  process.start(QStandardPaths::findExecutable("sdcv"),
                {"-e", "-j", "-x", "-u", bookName, "--data-dir", dataDir});
  process.write(words.join('\n').toUtf8() + '\n');
  process.closeWriteChannel();
  if (!WaitForChild(process)) return {};
  QList<QJsonArray> answers;
  for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
    // The other lines echo the word after a prompt.
    if (line.startsWith('[')) answers.append(QJsonDocument::fromJson(line).array());
  }
  return answers;
}

// Every headword of both dictionaries looked up exactly finds its own entry
// (neither another word's article nor nothing), and shows the text sdcv -e
// shows for it: all of the Czech dictionary and a spread of Littre's.
TEST_F(RealDictionaries, EveryHeadwordFindsItsOwnArticleAsSdcvDoes) {
  const bool haveSdcv = !QStandardPaths::findExecutable("sdcv").isEmpty();
  const struct {
    int dict;
    int sdcvStride;
  } rows[] = {{0, 1}, {1, 9}};
  for (const auto &row : rows) {
    TStarDicLib &lib = set.Dict(row.dict);
    SCOPED_TRACE(lib.BookName().toStdString());
    int missed = 0;
    QStringList sampled;
    QList<qint32> sampledEntries;
    for (qint32 entry = 0; entry < lib.EntryCount(); ++entry) {
      const QString word = lib.GetWord(entry);
      qint32 index = -1;
      if ((!lib.Lookup(word, index) || index != entry) && ++missed <= 5)
        ADD_FAILURE() << word.toStdString() << " (entry " << entry << ") gives " << index;
      if (entry % row.sdcvStride == 0) {
        sampled << word;
        sampledEntries << entry;
      }
    }
    EXPECT_EQ(missed, 0);
    if (!haveSdcv) continue;
    const QList<QJsonArray> theirs = sdcvExact(dir.path(), lib.BookName(), sampled);
    ASSERT_EQ(theirs.size(), sampled.size());
    int differ = 0;
    for (int i = 0; i < sampled.size(); ++i) {
      ASSERT_TRUE(lib.LoadArticle(sampledEntries[i]));
      const QJsonArray &answer = theirs[i];
      const bool same =
          answer.size() == 1 && answer[0]["word"].toString() == sampled[i] &&
          answer[0]["definition"].toString() == sdcvText(lib.ArticleFields().value(0));
      if (!same && ++differ <= 5) ADD_FAILURE() << sampled[i].toStdString() << " differs from sdcv";
    }
    EXPECT_EQ(differ, 0);
  }
}

TEST_F(RealDictionaries, HeadwordsMatchSdcv) {
  const QString sdcv = QStandardPaths::findExecutable("sdcv");
  if (sdcv.isEmpty()) GTEST_SKIP() << "sdcv is not installed";
  QStringList words;
  for (const char *w : kWords) words << QString::fromUtf8(w);
  QProcess process;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", dir.path());  // sdcv keeps its history and caches there
  env.insert("XDG_CACHE_HOME", dir.filePath("cache"));
  process.setProcessEnvironment(env);
  process.start(sdcv, QStringList{"-n", "-x", "-j", "--data-dir", dir.path()} + words);
  ASSERT_TRUE(WaitForChild(process));
  const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
  ASSERT_EQ(lines.size(), words.size());
  for (int i = 0; i < words.size(); ++i) {
    SCOPED_TRACE(words[i].toStdString());
    QMap<QString, QString> theirs;
    for (const QJsonValue &v : QJsonDocument::fromJson(lines[i]).array())
      theirs.insert(v["dict"].toString(), v["word"].toString());
    ASSERT_FALSE(theirs.isEmpty());
    set.LookupWord(words[i]);
    for (int d = 0; d < 2; ++d)
      if (theirs.contains(set.Dict(d).BookName())) {
        EXPECT_EQ(headwordFound(d), theirs.value(set.Dict(d).BookName()));
      }
  }
}

}  // namespace
