/*
 * Checks one dictionary from header to article. StarDictWriter writes the files into a temporary
 * folder, a TStarDicLib opens them, and the tests compare its headword positions, entry starts and
 * article fields with what was written. The first open with an index scans it and writes a cache;
 * a later open reads that cache, so many tests open the same dictionary twice or alter the cache
 * in between. The helpers rely on the entry list being in the same order as the index file.
 */
#include "dictionary/engine/TStarDicLib.h"
#include "DictionaryTestKit.h"
#include "foundation/ProgramPaths.h"
#include "support/EnvGuard.h"
#include "support/ScriptedMessageBox.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace DictionaryTestKit;
using StarDictWriter::Entry;

namespace {

// Each test keeps the index caches in a cache folder of its own.
class TStarDicLibTest : public ::testing::Test {
 protected:
  QString path(const QString &name) const { return dir.filePath(name); }
  // Where the index cache of the folder's dictionary `base` goes.
  QString cachePath(const QString &base) const {
    return TStarDicLib::IndexCacheFileName(path(base + ".ifo"));
  }
  // Gives an empty array when the file can't be opened, so comparing it with the expected bytes
  // fails instead of stopping the test.
  QByteArray read(const QString &file) const {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // A failed ASSERT here leaves only this helper; the calling test goes on with the failure
  // recorded.
  void write(const QString &file, const QByteArray &bytes) const {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
  }
  QTemporaryDir dir;
  QTemporaryDir cache;
  // Takes its value from cache, so it must be declared after it. The variable has to be set before
  // a test opens a dictionary, because the cache file's place depends on it.
  const EnvGuard cacheHome{"XDG_CACHE_HOME", cache.path().toUtf8()};
};

// Sixteen words, with "apple" before "Apple" on purpose: MeaningEntries has to put them in index
// order, where the capital comes first.
QStringList englishWords() {
  return {"apple", "Apple", "banana", "cat", "cats", "dog",  "dogma", "elephant",
          "fig",   "grape", "house",  "ice", "jam",  "kiwi", "lemon", "zebra"};
}

// Every headword of a generated dictionary is found at its own entry.
void expectAllFound(TStarDicLib &lib, const QList<Entry> &entries) {
  for (int i = 0; i < entries.size(); ++i) {
    qint32 index = -1;
    const QString word = QString::fromUtf8(entries[i].headword);
    ASSERT_TRUE(lib.Lookup(word, index)) << word.toStdString();
    EXPECT_EQ(index, i) << word.toStdString();
  }
}

// Computes where each index entry starts, independently of the reader. An entry is the headword's
// UTF-8 bytes, a 0 byte, and 4 bytes each for the article's offset and size, hence the 9. After
// "Apple" at 0 the next entry starts at 5 + 9 = 14. The size must be counted in bytes, as an
// accented letter takes more than one.
QList<qint32> writerStarts(const QList<Entry> &entries) {
  QList<qint32> starts;
  qint32 at = 0;
  for (const Entry &e : entries) {
    starts.append(at);
    at += qint32(e.headword.size()) + 9;
  }
  return starts;
}

// Only the same-type sequence decides whether a header is valid: a missing or empty one fails,
// while a bad word count just reads as -1. Keys match in any case and as whole names, so
// synwordcount=99 doesn't replace wordcount=16.
TEST_F(TStarDicLibTest, ReadsTheHeader) {
  struct Row {
    const char *name;
    QByteArray ifo;
    bool valid;
    QString book;
    qint32 wordCount;
  } rows[] = {
      {"full header",
       "StarDict's dict ifo file\nversion=2.4.2\nwordcount=16\nsynwordcount=99\n"
       "bookname=Slovn\xc3\xadk\nsametypesequence=tm\n",
       true, QString::fromUtf8("Slovník"), 16},
      {"CR LF lines, keys in capitals",
       "StarDict's dict ifo file\r\nBookName=Caps\r\nWordCount=7\r\nSameTypeSequence=m\r\n", true,
       "Caps", 7},
      {"word count not a number", "bookname=X\nwordcount=many\nsametypesequence=m\n", true, "X",
       -1},
      {"no same-type sequence", "bookname=X\nwordcount=3\n", false, "X", 3},
      {"empty same-type sequence", "bookname=X\nsametypesequence=\n", false, "X", -1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Writes the whole dictionary afresh in each round; only its header is then replaced by the
    // row's.
    const QString ifo = WriteWords(dir.path(), "h", englishWords());
    write(path("h.ifo"), row.ifo);
    TStarDicLib lib;
    lib.Open(ifo, true);
    EXPECT_EQ(lib.IsValid(), row.valid);
    EXPECT_EQ(lib.BookName(), row.book);
    EXPECT_EQ(lib.WordCount(), row.wordCount);
    // Entries are counted from the index and not taken from the header: the second row claims 7
    // words and still gives 16.
    EXPECT_EQ(lib.EntryCount(), row.valid ? 16 : 0);
  }
}

TEST_F(TStarDicLibTest, MissingPartsAndOpeningWithoutIndex) {
  const QString ifo = WriteWords(dir.path(), "d", englishWords());
  {
    TStarDicLib lib;
    // Opening without the index reads the header alone, so there are no entries and no cache is
    // written.
    lib.Open(ifo, false);
    EXPECT_TRUE(lib.IsValid());
    EXPECT_EQ(lib.EntryCount(), 0);
    EXPECT_EQ(lib.Version(), "2.4.2");
    EXPECT_FALSE(QFileInfo::exists(cachePath("d")));
  }
  {
    ScriptedMessageBox box;
    // A missing index is reported to the user but leaves the dictionary valid with no entries. A
    // lookup then fails and sets the index to 0, not leaving the caller's -1 in place.
    QFile::remove(path("d.idx"));
    TStarDicLib lib;
    lib.Open(ifo, true);
    EXPECT_TRUE(lib.IsValid());
    EXPECT_EQ(lib.EntryCount(), 0);
    ASSERT_EQ(box.shown().size(), 1);
    EXPECT_EQ(box.shown()[0].text, "file not found\r\n" + path("d.idx"));
    qint32 index = -1;
    EXPECT_FALSE(lib.Lookup("apple", index));
    EXPECT_EQ(index, 0);
  }
  {
    // A missing data file, unlike a missing index, makes the dictionary invalid.
    QFile::remove(path("d.dict.dz"));
    TStarDicLib lib;
    lib.Open(ifo, true);
    EXPECT_FALSE(lib.IsValid());
  }
}

TEST_F(TStarDicLibTest, LookupFindsHeadwordsAndInsertionPoints) {
  const QList<Entry> entries = MeaningEntries(englishWords());
  const QString ifo = StarDictWriter::Write(dir.path(), "d", entries);
  TStarDicLib lib;
  lib.Open(ifo, true);
  ASSERT_EQ(lib.EntryCount(), 16);
  // Equal when folded: capitals first, as their bytes order.
  EXPECT_EQ(lib.GetWord(0), "Apple");
  EXPECT_EQ(lib.GetWord(1), "apple");
  expectAllFound(lib, entries);
  // For a word that isn't there, index is the entry it would go before: "cow" gives 5, where dog
  // stands, and "dogs" gives 7, elephant. "CAT" gives 3, just before cat, because case matters and
  // capitals come first. Past the last entry the result is kAfterLast and not the entry count of
  // 16.
  struct Row {
    const char *word;
    bool found;
    qint32 index;
  } rows[] = {
      {"aardvark", false, 0}, {"zzz", false, TStarDicLib::kAfterLast},
      {"cow", false, 5},      {"dogs", false, 7},
      {"CAT", false, 3},      {"", false, 0},
      {"_under", false, 0},  // '_' sorts before the lower-case letters
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.word);
    qint32 index = -1;
    EXPECT_EQ(lib.Lookup(QString::fromUtf8(row.word), index), row.found);
    EXPECT_EQ(index, row.index);
  }
}

// An index in the order StarDict's tools write (folded to lower case, then
// bytes), not sorted here: words with letters above 127 and words that differ
// only in case are each found at their own entry, through the first-letter
// narrowing too.
TEST_F(TStarDicLibTest, FindsEveryHeadwordInTheOrderTheIndexWasWritten) {
  const QStringList fileOrder = {"ADSL",
                                 QString::fromUtf8("advokát"),
                                 "Apollo",
                                 "bagr",
                                 QString::fromUtf8("Bahdží"),
                                 "bahno",
                                 "do",
                                 "DOS",
                                 "Magnificence",
                                 "magnificence",
                                 "sir",
                                 "SIRS",
                                 "zebra",
                                 QString::fromUtf8("Ústí"),
                                 QString::fromUtf8("čaj")};
  QList<Entry> entries;
  // Built by hand and not with MeaningEntries, so that the file keeps exactly the order listed
  // above.
  for (const QString &w : fileOrder) entries.append({w.toUtf8(), "meaning of " + w.toUtf8()});
  const QString ifo = StarDictWriter::Write(dir.path(), "written", entries);
  // The first round scans the index and writes the cache, the second reads that cache; both must
  // give the same positions.
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open == 0 ? "index scanned" : "from the cache");
    TStarDicLib lib;
    lib.Open(ifo, true);
    ASSERT_EQ(lib.EntryCount(), fileOrder.size());
    expectAllFound(lib, entries);
  }
}

TEST_F(TStarDicLibTest, LargeIndexFromScanAndFromCache) {
  QStringList words;
  // The first letters cycle through a to z, so after sorting each letter has a run of over 400
  // entries for the first-letter table to narrow down to. At 19 bytes an entry the index is about
  // 228,000 bytes long.
  for (int i = 0; i < 12000; ++i)
    words << QStringLiteral("%1word%2").arg(QChar(u'a' + i % 26)).arg(i, 5, 10, QChar(u'0'));
  words << QString::fromUtf8("čas") << QString::fromUtf8("élan") << "Zulu"
        << "9lives";
  const QList<Entry> entries = MeaningEntries(words);
  const QString ifo = StarDictWriter::Write(dir.path(), "big", entries);
  TStarDicLib scanned;
  scanned.Open(ifo, true);
  // The second open below is meaningful only if this one left a cache behind.
  ASSERT_TRUE(QFileInfo::exists(cachePath("big")));
  EXPECT_EQ(scanned.EntryStarts(), writerStarts(entries));
  expectAllFound(scanned, entries);

  TStarDicLib cached;
  cached.Open(ifo, true);
  EXPECT_EQ(cached.EntryStarts(), scanned.EntryStarts());
  // A shorter cached table must stop the test here, because the loop reads both tables at the same
  // position.
  ASSERT_EQ(cached.FirstLetters().Count(), scanned.FirstLetters().Count());
  for (int i = 0; i < cached.FirstLetters().Count(); ++i) {
    EXPECT_EQ(cached.FirstLetters().At(i).text, scanned.FirstLetters().At(i).text);
    EXPECT_EQ(cached.FirstLetters().At(i).number, scanned.FirstLetters().At(i).number);
  }
  expectAllFound(cached, entries);
  // The cache is used without the index's scan: its letters are in index order.
  const QByteArray cacheBytes = read(cachePath("big"));
  // The cache starts with the entry count as 4 bytes, low byte first, and ends with a CR LF in
  // two-byte characters.
  EXPECT_EQ(qFromLittleEndian<qint32>(cacheBytes.constData()), entries.size());
  EXPECT_TRUE(cacheBytes.endsWith(QByteArray("\r\0\n\0", 4)));
}

// Headwords and data bytes cut by the 8192-byte mark at every phase still give
// the writer's entry starts.
TEST_F(TStarDicLibTest, EntriesAcrossTheBlockMark) {
  // The first entry takes pad + 9 bytes and moves all later ones by one byte per round. Fourteen
  // rounds therefore put the mark at each position within a 14-byte entry. With pad 1, "b0584"
  // starts at 10 + 584 * 14 = 8186, so the mark falls 6 bytes into it, right after its 0 byte.
  for (int pad = 1; pad <= 14; ++pad) {  // an entry "b0000" takes 14 bytes
    SCOPED_TRACE(pad);
    QStringList words{QString(pad, u'a')};
    for (int i = 0; i < 700; ++i) words << QStringLiteral("b%1").arg(i, 4, 10, QChar(u'0'));
    const QList<Entry> entries = MeaningEntries(words);
    const QString ifo = StarDictWriter::Write(dir.path(), QStringLiteral("p%1").arg(pad), entries);
    TStarDicLib lib;
    lib.Open(ifo, true);
    ASSERT_EQ(lib.EntryStarts(), writerStarts(entries));
    quint32 offset = 0, size = 0;
    // Entry 600 starts at 8396 or later, so it lies beyond the mark in every round.
    ASSERT_TRUE(lib.GetEntryData(600, offset, size));
    EXPECT_EQ(size, entries[600].article.size());
  }
}

TEST_F(TStarDicLibTest, DamagedOrStaleCacheIsRebuilt) {
  const QList<Entry> entries = MeaningEntries(englishWords());
  const QString ifo = StarDictWriter::Write(dir.path(), "d", entries);
  { TStarDicLib().Open(ifo, true); }
  const QByteArray good = read(cachePath("d"));
  const qint32 n = qint32(entries.size());
  // The cache holds the count at byte 0 and then n entry offsets, so offset i stands at 4 + 4 * i.
  // With n = 16 the last one is at 64, and the first letter's entry number is at 8 + 4 * n = 72.
  auto setLe = [](QByteArray &b, int at, qint32 v) { qToLittleEndian(v, b.data() + at); };
  // Each row breaks one rule that a usable cache keeps. For example, 3 at byte 12 replaces the
  // third offset, which must be larger than the second, 14. Chopping 6 bytes takes the closing CR
  // LF and one more two-byte character.
  struct Row {
    const char *name;
    std::function<void(QByteArray &)> damage;
  } rows[] = {
      {"cut short", [](QByteArray &b) { b.chop(b.size() - 20); }},
      {"count larger than the file", [&](QByteArray &b) { setLe(b, 0, 100000); }},
      {"negative count", [&](QByteArray &b) { setLe(b, 0, -3); }},
      {"first offset not 0", [&](QByteArray &b) { setLe(b, 4, 5); }},
      {"offsets not rising", [&](QByteArray &b) { setLe(b, 12, 3); }},
      {"offset past the index", [&](QByteArray &b) { setLe(b, 4 * n, 1 << 20); }},
      {"letter pointing past the entries", [&](QByteArray &b) { setLe(b, 8 + 4 * n, n + 5); }},
      {"last letter missing", [](QByteArray &b) { b.chop(6); }},
      {"garbage", [](QByteArray &b) { b = QByteArray(b.size(), '\xee'); }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QByteArray bad = good;
    row.damage(bad);
    write(cachePath("d"), bad);
    TStarDicLib lib;
    lib.Open(ifo, true);
    expectAllFound(lib, entries);
    // The rebuilt cache must equal the undamaged one byte for byte, which shows that the bad file
    // was replaced and not just passed over.
    EXPECT_EQ(read(cachePath("d")), good);
  }

  // An index that changed after the cache was written is scanned again.
  const QList<Entry> longer = MeaningEntries(englishWords() << "mango"
                                                            << "nut");
  QFile::remove(cachePath("d"));
  // This cache is well formed and fits the old 16 entries, so its content alone shows no damage.
  write(cachePath("d"), good);
  StarDictWriter::Write(dir.path(), "d", longer);
  QFile idx(path("d.idx"));
  ASSERT_TRUE(idx.open(QIODevice::ReadWrite));
  // Both files are written within moments of each other, so the index is dated a minute ahead to
  // be clearly newer than the cache. The file has to be open for its time to be set.
  idx.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
  idx.close();
  TStarDicLib lib;
  lib.Open(ifo, true);
  EXPECT_EQ(lib.EntryCount(), longer.size());
  expectAllFound(lib, longer);
}

TEST_F(TStarDicLibTest, CacheThatCannotBeWrittenStillWorks) {
  const QList<Entry> entries = MeaningEntries(englishWords());
  const QString ifo = StarDictWriter::Write(dir.path(), "d", entries);
  // Opening a folder as a file for writing fails, whoever runs the test. The entries scanned from
  // the index must then serve the lookups by themselves.
  ASSERT_TRUE(QDir().mkpath(cachePath("d")));  // a folder in the cache's place
  TStarDicLib lib;
  lib.Open(ifo, true);
  EXPECT_TRUE(lib.IsValid());
  expectAllFound(lib, entries);
}

// No dictionary gets a cache beside it: the program folder's own ship
// read-only (a run writes nothing there, even where it could), Debian's lie in
// "/usr/share/stardict/dic/", which a learner can't write. The cache goes to
// the learner's cache folder, and the next open reads it there instead of
// scanning.
TEST_F(TStarDicLibTest, EveryDictionaryCachesInTheLearnersCacheFolder) {
  const struct {
    const char *name;
    bool programFolder;
    bool writable;
  } rows[] = {{"the program folder's, writable", true, true},
              {"a system folder's, read-only", false, false}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    QTemporaryDir folder;
    // ProgramDir is shared by the whole process, so it is put back at the end of each round.
    const QString savedProgramDir = ProgramDir;
    if (row.programFolder) ProgramDir = folder.path() + '/';
    const QList<Entry> entries = MeaningEntries(englishWords());
    const QString ifo = StarDictWriter::Write(folder.path(), "d", entries);
    // Taken before the folder is made read-only and restored at the end, as its files can't be
    // deleted without write permission on the folder.
    const QFileDevice::Permissions writable = QFileInfo(folder.path()).permissions();
    if (!row.writable)
      QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther);
    TStarDicLib scanned;
    scanned.Open(ifo, true);
    const QString cacheFile = scanned.CacheFileName();
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).filter(".idx.off"), QStringList());
    EXPECT_TRUE(cacheFile.startsWith(cache.path() + '/')) << cacheFile.toStdString();
    ASSERT_TRUE(QFileInfo::exists(cacheFile));

    // Written an hour ago, after the index: a scan would write it anew.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    // The index is dated a minute before the cache, so the cache counts as up to date. Changing
    // the times works in the read-only folder too: that permission stops files being added or
    // removed, not an existing one being opened. ReadWrite keeps the content, which WriteOnly
    // would cut.
    for (const auto &[file, time] : {std::pair{folder.filePath("d.idx"), written.addSecs(-60)},
                                     std::pair{cacheFile, written}}) {
      QFile f(file);
      ASSERT_TRUE(f.open(QIODevice::ReadWrite));
      ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }
    TStarDicLib cached;
    cached.Open(ifo, true);
    EXPECT_EQ(cached.CacheFileName(), cacheFile);
    EXPECT_EQ(cached.EntryStarts(), scanned.EntryStarts());
    // An unchanged time shows that the second open read the cache and did not write it again.
    EXPECT_EQ(QFileInfo(cacheFile).lastModified(), written);
    expectAllFound(cached, entries);
    QFile::setPermissions(folder.path(), writable);
    ProgramDir = savedProgramDir;
  }
}

// With a same-type sequence the article holds no type letters. A lower-case type runs up to a 0
// byte, an upper-case one starts with a 4-byte size, high byte first, and the last field has
// neither and takes the rest.
TEST_F(TStarDicLibTest, ArticlesSplitByTheSameTypeSequence) {
  StarDictWriter::Options tm;
  tm.sameTypeSequence = "tm";
  StarDictWriter::Options sized;
  sized.sameTypeSequence = "Mt";
  // The size says 0x20 = 32, but only 9 bytes follow. The array needs its explicit length of 4,
  // because a plain literal would end at the first 0 byte.
  const QByteArray tooLong = QByteArray("\0\0\0\x20", 4) + "ten bytes";
  struct Row {
    const char *name;
    StarDictWriter::Options options;
    QByteArray article;
    bool ok;
    QStringList fields;
  } rows[] = {
      {"tm: up to the 0 byte, then the rest",
       tm,
       QByteArray("k\xc3\xa6t\0a cat", 10),
       true,
       {QString::fromUtf8("kæt"), "a cat"}},
      {"tm: no terminator", tm, "only", true, {"only", ""}},
      {"Mt: sized field then text",
       sized,
       StarDictWriter::SizedField("big") + "t",
       true,
       {"big", "t"}},
      {"Mt: length past the end drops the field", sized, tooLong, true, {"", ""}},
      {"Mt: fewer than 4 bytes", sized, "ab", false, {}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedMessageBox box;
    const QString ifo =
        StarDictWriter::Write(dir.path(), "a", {{"word", row.article}}, row.options);
    TStarDicLib lib;
    lib.Open(ifo, true);
    // An oversized length still loads, with both fields empty, so the number of fields matches the
    // sequence. Only an article too short to hold the 4-byte size fails and shows a message.
    EXPECT_EQ(lib.LoadArticle(0), row.ok);
    if (row.ok) {
      EXPECT_EQ(lib.ArticleFields(), row.fields);
      EXPECT_TRUE(box.shown().isEmpty());
    } else {
      ASSERT_EQ(box.shown().size(), 1);
      EXPECT_EQ(box.shown()[0].text, "err");
    }
  }
}

TEST_F(TStarDicLibTest, HeadwordRunsAndDamagedIndexEnds) {
  const QList<Entry> entries = MeaningEntries(englishWords());
  const QString ifo = StarDictWriter::Write(dir.path(), "d", entries);
  TStarDicLib lib;
  lib.Open(ifo, true);
  QStringList run;
  // Asks for 100 words from entry 13, but the run stops at the last entry, 15.
  lib.ReadHeadwords(13, 100, run);
  EXPECT_EQ(run, QStringList({"kiwi", "lemon", "zebra"}));
  // A start outside the entries adds nothing and leaves the list as it was; headwords are
  // appended, so run still holds the three from before.
  lib.ReadHeadwords(-1, 5, run);
  lib.ReadHeadwords(16, 5, run);
  EXPECT_EQ(run.size(), 3);
  EXPECT_EQ(lib.GetWord(99), "");

  // An index whose last entry lost data bytes, then trailing bytes without a 0.
  QByteArray idx = StarDictWriter::IndexBytes(entries);
  // Cutting 3 bytes leaves zebra's entry incomplete, so it is dropped and lemon, the fifteenth,
  // becomes the last. The 8 extra bytes have no 0 to end a headword, so they make no entry and all
  // 16 stay.
  for (const QByteArray &tail : {idx.left(idx.size() - 3), idx + "dangling"}) {
    write(path("d.idx"), tail);
    // Removed so that the altered index is scanned and no earlier cache can answer for it.
    QFile::remove(cachePath("d"));
    TStarDicLib cut;
    cut.Open(ifo, true);
    EXPECT_EQ(cut.EntryCount(), tail.size() < idx.size() ? 15 : 16);
    EXPECT_EQ(cut.GetWord(cut.EntryCount() - 1), tail.size() < idx.size() ? "lemon" : "zebra");
  }
}

}  // namespace
