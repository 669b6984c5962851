/*
 * Checks how word lists become the filter tables of a learner. ScanWordLists matches the grid rows
 * to the list files in a folder, ticks in the rows choose lists, and MergeFilterTables writes an
 * ignore table and a study-only table below UserDir. Paths follow the UserDir and program folder
 * in force at the time of the call, so tests switch learners by changing UserDir.
 */
#include "dictionary/panes/FilterTables.h"
#include "PanesTestKit.h"
#include "foundation/FileUtils.h"
#include "foundation/ProgramPaths.h"
#include "platform/win/TextEncoding.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// The line is trimmed before it is cut at a bracket, tab or Chinese character, so "apple [ˈæpl]"
// keeps the blank before its bracket. A line that starts with a bracket gives an empty word.
TEST(FilterTables, WordOfAListLine) {
  struct Row {
    const char *name;
    QString line;
    QString word;
  } rows[] = {
      {"plain", "  apple  ", "apple"},        {"phonetic", "apple [ˈæpl]", "apple "},
      {"tab", "apple\tn.", "apple"},          {"chinese", "apple蘋果", "apple"},
      {"phrase", "look after", "look after"}, {"bracket first", "[x] apple", ""},
      {"latin-1 kept", "café", "café"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WordOfListLine(row.line), row.word);
  }
}

TEST(FilterTables, ScanAddsNewListsAndDropsVanishedOnes) {
  ProgramFolderKit kit;
  const QString folder = FilterTableFolder(false);
  kit.Write("dict filter/simple/b.txt", "x\r\n");
  kit.Write("dict filter/simple/a.TXT", "x\r\n");
  kit.Write("dict filter/simple/notes.doc", "x\r\n");
  TDictGridRows rows = NewFilterGridRows();
  // A row with no file behind it; even its tick does not save it from the scan.
  int gone = rows.AppendRow();
  rows.SetCell(gone, "filename", "gone.txt");
  rows.SetChecked(gone, "select_forbid", true);
  ScanWordLists(rows, folder);
  ASSERT_EQ(rows.RowCount(), 2);
  // The lists come in name order though b.txt was written first, and the extension matches in any
  // case; notes.doc is passed over.
  EXPECT_EQ(rows.Cell(0, "filename"), "a.TXT");
  EXPECT_EQ(rows.Cell(1, "filename"), "b.txt");
  EXPECT_FALSE(rows.Checked(0, "select_forbid"));
  EXPECT_FALSE(rows.Checked(0, "select_only"));
  EXPECT_EQ(rows.Cell(0, "System"), "");
}

TEST(FilterTables, MergeWritesSortedTablesAndABlankStudyOnlyTable) {
  ProgramFolderKit kit;
  const QString folder = FilterTableFolder(true);
  kit.Write("dict filter/pro/easy.txt", "the\r\nApple[ˈæpl]\r\n\r\n  \r\nbox\tn.\r\n");
  kit.Write("dict filter/pro/more.txt", WideText("apple\nzoo\n\xFF\xFE junk"));
  kit.Write("dict filter/pro/hard.txt", "zebra\r\n");
  TDictGridRows rows = NewFilterGridRows();
  ScanWordLists(rows, folder);
  // Ticks both easy lists as words to ignore and leaves hard.txt out.
  for (int r = 0; r < rows.RowCount(); ++r)
    rows.SetChecked(r, "select_forbid", rows.Cell(r, "filename") != "hard.txt");
  FilterMergeResult result = MergeFilterTables(rows, folder);
  EXPECT_TRUE(result.error.isEmpty());
  EXPECT_EQ(result.studyOnlyCount, 0);
  // Apple and apple count as one word, and the order ignores case. The blank lines and the junk
  // line add nothing, which leaves the four words counted below.
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(ForbiddenTableFile())),
            QStringList({"Apple", "box", "the", "zoo"}));
  EXPECT_EQ(result.ignoredCount, 4);
  EXPECT_TRUE(IsUtf16LeFile(StudyOnlyTableFile()));
  // With no study-only list ticked, the table still holds one line with a single blank, while the
  // count stays 0.
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(StudyOnlyTableFile())), QStringList({" "}));

  // Turns the choice round. The second merge has to replace both tables, so no word of the first
  // may remain.
  for (int r = 0; r < rows.RowCount(); ++r) {
    rows.SetChecked(r, "select_forbid", false);
    rows.SetChecked(r, "select_only", rows.Cell(r, "filename") == "hard.txt");
  }
  result = MergeFilterTables(rows, folder);
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(StudyOnlyTableFile())),
            QStringList({"zebra"}));
  // Unlike the study-only table, an ignore table without words reads back with no lines at all.
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(ForbiddenTableFile())), QStringList());

  // The tables are the learner's: in their settings folder, none in the program's.
  for (const QString &table : {ForbiddenTableFile(), StudyOnlyTableFile()})
    EXPECT_TRUE(table.startsWith(UserDir + "dict filter/system/")) << table.toStdString();
  EXPECT_EQ(QDir(kit.Root() + "dict filter/system").entryList(QDir::Files), QStringList());
}

// Until a learner merges tables of their own, the shipped ignore table (the
// easy words) filters for them; a merge changes the filter of that learner
// alone.
TEST(FilterTables, EachLearnerKeepsTheirOwnFilter) {
  ProgramFolderKit kit;
  const QString shipped = kit.Write("dict filter/system/forbidden.WdTb", WideText("the\n"));
  kit.Write("dict filter/simple/easy.txt", "the\r\n");
  const QString first = UserDir;
  EXPECT_EQ(DefaultFilterTableFile(), shipped);
  TDictGridRows rows = NewFilterGridRows();
  ScanWordLists(rows, FilterTableFolder(false));
  // Merging with nothing ticked still writes a table. Though empty, it counts as the learner's own
  // and takes the place of the shipped one.
  ASSERT_TRUE(MergeFilterTables(rows, FilterTableFolder(false)).error.isEmpty());  // none ticked
  EXPECT_EQ(DefaultFilterTableFile(), ForbiddenTableFile());
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(DefaultFilterTableFile())), QStringList());

  // This learner has merged nothing, so the shipped table applies again, and its content shows
  // that the first learner's merge did not touch it.
  UserDir = kit.Root() + "second learner/";
  EXPECT_EQ(DefaultFilterTableFile(), shipped);
  EXPECT_EQ(TextEncoding::splitLines(LoadWideTextFile(shipped)), QStringList({"the"}));
  // Back in the first folder, the table merged there is found again.
  UserDir = first;
  EXPECT_EQ(DefaultFilterTableFile(), ForbiddenTableFile());
}

TEST(FilterTables, WordListsWithLongBlankOrBinaryLinesStillMerge) {
  ProgramFolderKit kit;
  const QString folder = FilterTableFolder(false);
  QByteArray bytes = "good\r\n";
  bytes += QByteArray(200000, 'x') + "\r\n";                // one very long word
  // The length is given because the data starts with a zero byte, where a plain string would end.
  bytes += QByteArray("\x00\x01\xff\xfe\x80", 5) + "\r\n";  // binary junk
  // The last word has no line end after it and must still be read.
  bytes += "\r\n\t\r\nlast";
  kit.Write("dict filter/simple/odd.txt", bytes);
  TDictGridRows rows = NewFilterGridRows();
  ScanWordLists(rows, folder);
  rows.SetChecked(0, "select_forbid", true);
  const FilterMergeResult result = MergeFilterTables(rows, folder);
  EXPECT_TRUE(result.error.isEmpty());
  const QStringList words = TextEncoding::splitLines(LoadWideTextFile(ForbiddenTableFile()));
  EXPECT_TRUE(words.contains("good"));
  EXPECT_TRUE(words.contains("last"));
  // The long word arrives whole, neither cut nor split.
  EXPECT_TRUE(words.contains(QString(200000, u'x')));
  // Compares the count with the table itself, so the test does not fix what becomes of the binary
  // line.
  EXPECT_EQ(result.ignoredCount, words.size());
}

// The rows are the learner's: their first copy comes from the shipped twin of
// the table folder, into the settings folder, and can be saved though the
// twin is read-only.
TEST(FilterTables, SettingsFileComesFromItsTwinWhenMissing) {
  ProgramFolderKit kit;
  for (const bool professional : {false, true}) {
    SCOPED_TRACE(professional ? "pro" : "simple");
    const QString relative = professional ? "dict filter/pro/" : "dict filter/simple/";
    // Each twin holds its own relative path as content, so the bytes of the copy show which twin
    // it came from.
    const QString twin =
        kit.Write(relative + "___dict filter setting.big5_basicInfo.ini", relative.toUtf8());
    // A copy that took over these permissions would fail the writable check below.
    ASSERT_TRUE(QFile::setPermissions(twin, QFileDevice::ReadOwner | QFileDevice::ReadOther));
    // Asking for the path is what makes the copy; no separate call is needed.
    const QString file = FilterSettingsFile(professional);
    EXPECT_EQ(file, UserDir + relative + "___dict filter setting.big5.ini");
    EXPECT_EQ(ReadFileBytes(file), relative.toUtf8());
    EXPECT_TRUE(QFileInfo(file).isWritable());
    // Makes the twin writable again so that its content can be changed.
    ASSERT_TRUE(QFile::setPermissions(twin, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    kit.Write(relative + "___dict filter setting.big5_basicInfo.ini", "changed");
    // Once the learner's file exists, a later change to the twin does not reach it.
    EXPECT_EQ(ReadFileBytes(FilterSettingsFile(professional)), relative.toUtf8());
    // The copy goes only to the settings folder; the program's folder gains no file of that name.
    EXPECT_FALSE(QFileInfo::exists(kit.Root() + relative + "___dict filter setting.big5.ini"));
  }
}

}  // namespace
