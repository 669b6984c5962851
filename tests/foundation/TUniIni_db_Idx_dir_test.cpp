/*
 * Checks the table that gives each media folder a short number, and the front coding that keeps
 * its file small. Each line is a folder followed by its code; the lines are sorted and then stored
 * as the difference from the line before. A folder not yet known gets the code after the highest
 * one and the file is written at once, so a second table loaded from it gives the same answers.
 */
#include "foundation/TUniIni_db_Idx_dir.h"

#include "foundation/FileUtils.h"
#include "foundation/TTntstringlist_diff.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The ending of the last line leaves an empty string after the split, which is dropped here.
QStringList storedLines(const QString &path) {
  QStringList lines = LoadWideTextFile(path).split("\r\n");
  lines.removeAll(QString());
  return lines;
}

// Three digits tell how many characters to take from the line before, and the rest follows. After
// /a0000, /ab0001 shares "/a" and becomes 002b0001. The count refers to the full previous line,
// not to its coded form, and the first line is stored whole.
TEST(FrontCodingTest, CodesAgainstThePreviousLineAndExpandsBack) {
  struct Row {
    const char *name;
    QStringList full;
    QStringList coded;
  } rows[] = {
      {"shared prefixes", {"/a0000", "/ab0001", "/b0002"}, {"/a0000", "002b0001", "001b0002"}},
      {"nothing shared", {"x", "y"}, {"x", "000y"}},
      {"line equal to a prefix", {"abc", "ab"}, {"abc", "002"}},
      {"one line", {"/only0000"}, {"/only0000"}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TTntstringlist_diff list;
    list.Lines = row.full;
    list.Transcode(false);
    EXPECT_EQ(list.Lines, row.coded);
    // Starts as true so that a sound list is seen to clear the flag.
    bool damaged = true;
    list.Transcode(true, &damaged);
    EXPECT_EQ(list.Lines, row.full);
    EXPECT_FALSE(damaged);
  }
}

TEST(FrontCodingTest, SharedCountStopsAt999) {
  // Three digits can't hold more than 999, so of 1201 characters 202 are written out: 201 times a
  // and the b.
  const QString longLine(1200, 'a');
  const QString coded = TTntstringlist_diff::FrontCode(longLine, longLine + "b");
  EXPECT_EQ(coded, "999" + QString(201, 'a') + "b");
}

TEST(FrontCodingTest, DamagedCountKeepsTheLineAndReportsIt) {
  TTntstringlist_diff list;
  list.Lines = {"/a0000", "x9/b0001", "002c0002"};
  bool damaged = false;
  list.Transcode(true, &damaged);
  EXPECT_TRUE(damaged);
  // "x9/" is no count, so that line stays as it is and serves as the base for the next: 002 takes
  // "x9" from it, giving x9c0002.
  EXPECT_EQ(list.Lines, QStringList({"/a0000", "x9/b0001", "x9c0002"}));
}

class FolderTableTest : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString tableFile() const { return dir.path() + "/fileOpts.dir"; }
};

TEST_F(FolderTableTest, NewFoldersGetCodesInOrderAndAreSavedAtOnce) {
  TUniIni_db_Idx_dir table;
  table.LoadFolderTable(tableFile());
  EXPECT_EQ(table.FolderCode("/a/"), "0000");
  EXPECT_EQ(storedLines(tableFile()), QStringList({"/a0000"}));
  EXPECT_EQ(table.FolderCode("/b"), "0001");
  EXPECT_EQ(table.FolderCode("/ab/"), "0002");
  EXPECT_EQ(table.FolderCode("/A"), "0000") << "folders are lower-cased";
  EXPECT_EQ(table.FolderCode("/a//"), "0000");
  // Lines are sorted by folder, not by code: /ab0002 comes before /b0001. The counts are therefore
  // worked out anew when a folder lands in the middle.
  EXPECT_EQ(storedLines(tableFile()), QStringList({"/a0000", "002b0002", "001b0001"}));

  TUniIni_db_Idx_dir reloaded;
  reloaded.LoadFolderTable(tableFile());
  EXPECT_EQ(reloaded.FolderCode("/ab"), "0002");
  EXPECT_EQ(reloaded.FolderCode("/b/"), "0001");
  // The last line in the file ends in 0001, so the next code must come from the highest one, 0002.
  EXPECT_EQ(reloaded.FolderCode("/c"), "0003");
}

TEST_F(FolderTableTest, CodesNeverWrapPastTenThousandFolders) {
  TTntstringlist_diff lines;
  // Fills codes 0 to 9998, so the first new folder gets 9999, the last code with four digits, and
  // the next needs five.
  for (int code = 0; code < 9999; ++code)
    lines.Lines.append(TUniIni_db_Idx_dir::TableLine(QString("/f/%1").arg(code), code));
  // Sorting has to come before coding, since each count depends on the neighbour above.
  lines.Lines.sort();
  lines.Transcode(false);
  ASSERT_TRUE(SaveWideTextLines(tableFile(), lines.Lines));

  TUniIni_db_Idx_dir table;
  table.LoadFolderTable(tableFile());
  EXPECT_EQ(table.FolderCode("/f/0"), "0000");
  EXPECT_EQ(table.FolderCode("/g/10000th"), "9999");
  EXPECT_EQ(table.FolderCode("/g/10001st"), "10000");
  EXPECT_EQ(table.FolderCode("/g/10002nd"), "10001");

  TUniIni_db_Idx_dir reloaded;
  reloaded.LoadFolderTable(tableFile());
  EXPECT_EQ(reloaded.FolderCode("/g/10001st"), "10000");
  EXPECT_EQ(reloaded.FolderCode("/g/10000th"), "9999");
  EXPECT_EQ(reloaded.FolderCode("/g/new"), "10002");
}

TEST_F(FolderTableTest, TableLinesSplitIntoFolderAndCode) {
  // The last four characters are the code, so /x/a10000 is folder /x/a1 with code 0. A longer code
  // is set off by a double slash, as in /x/a//10000; with just four digits after it, the slashes
  // belong to the folder. Four characters that are no number give INT_MAX, and a line shorter than
  // four is refused.
  struct Row {
    const char *line;
    bool ok;
    const char *folder;
    int code;
  } rows[] = {
      {"/a0001", true, "/a", 1},
      {"0000", true, "", 0},
      {"/x/a10000", true, "/x/a1", 0},
      {"/x/a//10000", true, "/x/a", 10000},
      {"/x/a//1234", true, "/x/a//", 1234},
      {"/x/abcd", true, "/x/", INT_MAX},
      {"abc", false, "", 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.line);
    QString folder;
    int code = 0;
    ASSERT_EQ(TUniIni_db_Idx_dir::SplitTableLine(row.line, &folder, &code), row.ok);
    if (!row.ok) continue;
    EXPECT_EQ(folder, row.folder);
    EXPECT_EQ(code, row.code);
  }
}

TEST_F(FolderTableTest, DamagedTableNeverHandsOutACodeInUse) {
  ASSERT_TRUE(SaveWideTextLines(tableFile(), {"/a0005", "zz/b0001"}));
  TUniIni_db_Idx_dir table;
  table.LoadFolderTable(tableFile());
  EXPECT_EQ(table.FolderCode("/a"), "0005");
  // The unreadable line must not disturb the count: the highest code read is 5, so the new folder
  // gets 6.
  EXPECT_EQ(table.FolderCode("/new"), "0006");
}

}  // namespace
