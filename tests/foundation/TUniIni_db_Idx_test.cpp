/*
 * Checks the index that leads from a media path to the number of its record, and the trimming of
 * old records. A key is the folder's code from the folder table plus the lower-cased file name.
 * Beside the index lies a file of stamps: first a running counter, then one stamp for each index
 * line in the same order. Saving a record raises the counter and puts it in that line's place, and
 * trimming uses the stamps to keep the records saved last, in the index, the stamps and the ini
 * alike.
 */
#include "foundation/TUniIni_db_Idx.h"

#include "foundation/FileUtils.h"
#include "foundation/TUniIni_db_Idx_dir.h"
#include "foundation/TUniIni_db_basic.h"
#include "foundation/TUnicIniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QList<qint32> stampsIn(const QString &path) {
  QFile f(path);
  QList<qint32> values;
  if (!f.open(QIODevice::ReadOnly)) return values;
  const QByteArray bytes = f.readAll();
  // Four bytes make one value; a shorter rest at the end is ignored.
  for (int i = 0; i + 4 <= bytes.size(); i += 4)
    values.append(qFromLittleEndian<qint32>(bytes.constData() + i));
  return values;
}

// Writes the layout that stampsIn reads. The file is closed when the helper returns, so the data
// is on disk for the code under test.
void writeStamps(const QString &path, const QList<qint32> &values) {
  QByteArray bytes;
  for (qint32 v : values) {
    char b[4];
    qToLittleEndian(v, b);
    bytes.append(b, 4);
  }
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(bytes);
}

class IndexTest : public ::testing::Test {
 protected:
  void SetUp() override { folders.LoadFolderTable(p("fileOpts.dir")); }
  QString p(const QString &name) const { return dir.path() + '/' + name; }
  // Kept apart from SetUp so that a test can put its own index file in place first.
  void open() { index.Open(p("fileOpts.avi.idx")); }

  QTemporaryDir dir;
  TUniIni_db_Idx_dir folders;
  // Holds a pointer to folders and therefore stays below it, so that it is destroyed first.
  TUniIni_db_Idx index{&folders};
};

TEST_F(IndexTest, KeysAreFolderCodeAndLowerCasedName) {
  open();
  // Codes are given in the order of the rows: /m/ gets 0000, and /M/ counts as the same folder.
  // Only the last extension is cut, so film.en.avi keeps "film.en".
  struct Row {
    const char *path;
    const char *key;
  } rows[] = {
      {"/m/Film.AVI", "0000film"}, {"/m/film.en.avi", "0000film.en"}, {"/M/noext", "0000noext"},
      {"/other/x.avi", "0001x"},   {"/top.avi", "0002top"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(index.MakeKey(row.path), row.key);
  }
}

TEST_F(IndexTest, NewRecordsAreIndexedAndFoundAgain) {
  open();
  // Asking for the number does not use it up: the record added next still becomes 1.
  EXPECT_EQ(index.NewId(), "1");
  EXPECT_EQ(index.FindKey("/m/film.avi"), -1);
  ASSERT_TRUE(index.Touch("/m/film.avi", -1));
  EXPECT_EQ(index.FindId("/m/FILM.avi"), "1");
  ASSERT_TRUE(index.Touch("/n/film.avi", -1));
  EXPECT_EQ(index.FindId("/n/film.avi"), "2");
  // The second argument is the line found for the path, or -1 to add a new one.
  ASSERT_TRUE(index.Touch("/m/film.avi", 0));

  EXPECT_EQ(LoadWideTextFile(p("fileOpts.avi.idx")), "0000film,1\r\n0001film,2\r\n");
  EXPECT_EQ(stampsIn(p("fileOpts.avi.vOrd")), QList<qint32>({3, 3, 2}));

  TUniIni_db_Idx reopened(&folders);
  reopened.Open(p("fileOpts.avi.idx"));
  EXPECT_EQ(reopened.FindId("/n/film.avi"), "2");
  EXPECT_EQ(reopened.NewId(), "3");
}

TEST_F(IndexTest, HighestIdComesFromTheLinesRead) {
  // The highest number, 7, is neither on the last line nor equal to the line count, so the next
  // must be 8. A line without a comma is dropped, while one with an unreadable number still
  // counts, which leaves 3 lines.
  ASSERT_TRUE(
      SaveWideTextLines(p("fileOpts.avi.idx"), {"0000a,7", "0000b,x", "no comma", "0000c,4"}));
  open();
  EXPECT_EQ(index.NewId(), "8");
  EXPECT_EQ(index.Count(), 3);
  EXPECT_EQ(index.FindId("/a/c.avi"), "4");
}

TEST_F(IndexTest, LostStampFileNeverShiftsLaterStamps) {
  open();
  for (const char *media : {"/m/a.avi", "/m/b.avi", "/m/c.avi"})
    ASSERT_TRUE(index.Touch(media, -1));
  QFile::remove(p("fileOpts.avi.vOrd"));
  ASSERT_TRUE(index.Touch("/m/b.avi", 1));
  ASSERT_TRUE(index.Touch("/m/d.avi", -1));
  EXPECT_EQ(stampsIn(p("fileOpts.avi.vOrd")), QList<qint32>({2, 0, 1, 0, 2}));
}

class TrimTest : public IndexTest {
 protected:
  // Records 1..count, where record i was saved with stamp stamps[i-1].
  void makeDatabase(const QList<qint32> &stamps) {
    QStringList index, ini{"; kept preamble"};
    for (int i = 1; i <= stamps.size(); ++i) {
      index.append(QString("0000m%1,%1").arg(i));
      ini << QString("[%1]").arg(i) << QString("stMF=.s%1.srt").arg(i);
    }
    ASSERT_TRUE(SaveWideTextLines(p("fileOpts.avi.idx"), index));
    ASSERT_TRUE(SaveWideTextLines(p("fileOpts.avi.ini"), ini));
    // The counter comes first and equals the number of records; the stamps follow in line order.
    QList<qint32> file{qint32(stamps.size())};
    file += stamps;
    writeStamps(p("fileOpts.avi.vOrd"), file);
  }
};

TEST_F(TrimTest, KeepsTheMostRecentlySavedRecordsEverywhere) {
  makeDatabase({5, 1, 9, 2, 7, 3});
  // Record 6 lost its stamp slot (the file was cut short): it counts as oldest.
  QFile stamps(p("fileOpts.avi.vOrd"));
  // Leaves 24 bytes, the counter and five stamps, so the sixth record has no slot.
  ASSERT_TRUE(stamps.resize(4 * 6));

  TUniIni_db_basic db;
  db.Open(p("fileOpts.ini"), ".avi");
  EXPECT_TRUE(db.TrimIfOver(6, 2));  // keeps 3: stamps 9, 7, 5
  EXPECT_EQ(LoadWideTextFile(p("fileOpts.avi.idx")), "0000m1,1\r\n0000m3,3\r\n0000m5,5\r\n");
  // The counter stays at 6, and the stamps kept are in line order for records 1, 3 and 5, not
  // sorted by age.
  EXPECT_EQ(stampsIn(p("fileOpts.avi.vOrd")), QList<qint32>({6, 5, 9, 7}));
  EXPECT_EQ(
      LoadWideTextFile(p("fileOpts.avi.ini")),
      "; kept preamble\r\n[1]\r\nstMF=.s1.srt\r\n[3]\r\nstMF=.s3.srt\r\n[5]\r\nstMF=.s5.srt\r\n");
  // The open ini and index must show the trimmed state too, not only the files on disk.
  EXPECT_EQ(db.Ini().ReadString("3", "stMF", "-"), ".s3.srt");
  EXPECT_EQ(db.Ini().ReadString("2", "stMF", "-"), "-");
  // /x/ is the first folder asked for and so gets 0000, the code used in the prepared keys.
  EXPECT_EQ(db.Index().FindId("/x/m5.avi"), "5");
  EXPECT_EQ(db.Index().FindId("/x/m6.avi"), "");
}

TEST_F(TrimTest, BelowTheLimitNothingChanges) {
  makeDatabase({1, 2, 3});
  TUniIni_db_basic db;
  db.Open(p("fileOpts.ini"), ".avi");
  // The result is true although nothing was removed, so it does not tell whether records were
  // trimmed. Three records are below the limit of 4, while six at a limit of 6 were trimmed above.
  EXPECT_TRUE(db.TrimIfOver(4, 1));
  EXPECT_EQ(db.Index().Count(), 3);
}

}  // namespace
