/*
 * Runs the scan for StarDict dictionaries over throwaway folders and checks the grid rows it
 * fills. Each test writes dictionaries, starts from NewDictGridRows, lets ScanDictionaries fill
 * the rows, and reads them back by cell, by column or through CheckedDictFiles. The rows are both
 * input and output of a scan: order and ticks already in them have to survive, which is why
 * several tests scan the same rows twice.
 */
#include "dictionary/panes/DictListScan.h"
#include "PanesTestKit.h"
#include "foundation/TIniBergGd.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Reads one column from top to bottom, so a comparison with a list checks the number and the order
// of the rows along with their values.
QStringList column(const TDictGridRows &rows, const QString &name) {
  QStringList out;
  for (int r = 0; r < rows.RowCount(); ++r) out.append(rows.Cell(r, name));
  return out;
}

TEST(DictListScan, FindsDictionariesBelowTheRootAndKeepsRowsCurrent) {
  ProgramFolderKit kit;
  const QString a = kit.Dictionary("alpha", {"apple", "box"});
  // The third argument is a folder relative to the kit's root; this one lies two levels below the
  // dictionary folder.
  const QString b = kit.Dictionary("beta", {"cat"}, "dict/sub/deeper/");
  kit.Write("dict/lonely.ifo", "StarDict's dict ifo file\nbookname=x\nsametypesequence=m\n");
  TDictGridRows rows = NewDictGridRows();
  ScanDictionaries(rows, DictFolder());
  // A header without an index beside it is no dictionary; the one in a
  // sub-folder is found; new rows start unticked.
  EXPECT_EQ(column(rows, "filename_full"), QStringList({a, b}));
  EXPECT_EQ(column(rows, "select"), QStringList({"False", "False"}));
  EXPECT_EQ(column(rows, "issupport"), QStringList({"Y", "Y"}));
  EXPECT_EQ(column(rows, "dicName"), QStringList({"Test dictionary", "Test dictionary"}));
  EXPECT_EQ(column(rows, "wordCount"), QStringList({"2", "1"}));

  // The learner's order and ticks survive a scan; a vanished dictionary loses
  // its row, a new one is appended.
  rows.MoveRow(1, 0);
  // After the move beta is row 0, so this tick belongs to beta, which is about to vanish.
  rows.SetChecked(0, "select", true);
  // The path ends in ".ifo", so chopping four characters leaves the base name its files share.
  // Only the data file goes; the header stays, and the row still has to disappear.
  QFile::remove(b.chopped(4) + ".dict.dz");
  const QString c = kit.Dictionary("gamma", {"dog"});
  ScanDictionaries(rows, DictFolder());
  EXPECT_EQ(column(rows, "filename_full"), QStringList({a, c}));
  // Beta's tick goes with its row. Were ticks kept by position, alpha, now at row 0, would come
  // out ticked.
  EXPECT_EQ(CheckedDictFiles(rows), QStringList());
  rows.SetChecked(1, "select", true);
  rows.SetChecked(0, "select", true);
  // Gamma moves above alpha, and the ticked files come back in that grid order, not in the order
  // of their names.
  rows.MoveRow(1, 0);
  EXPECT_EQ(CheckedDictFiles(rows), QStringList({c, a}));
}

// Without a folder of the learner's own, the program's folder and the desktop's
// StarDict folder are both searched, and a scan keeps the rows of both.
TEST(DictListScan, TheDesktopsStarDictFolderIsSearchedToo) {
  ProgramFolderKit kit;
  const QString own = kit.Dictionary("alpha", {"apple"});
  const QString system = kit.Dictionary("beta", {"cat"}, "system/");
  const QString systemFolder = kit.Root() + "system/";
  // The first argument is the learner's own folder. When it is empty, the program's folder comes
  // first and the desktop's second; when it is set, it alone is searched, and listed once even if
  // it equals the desktop's. A desktop folder that does not exist is left out.
  EXPECT_EQ(DictFolders(QString(), systemFolder), QStringList({DictFolder(), systemFolder}));
  EXPECT_EQ(DictFolders(systemFolder, systemFolder), QStringList({systemFolder}));
  EXPECT_EQ(DictFolders(QString(), kit.Root() + "none/"), QStringList({DictFolder()}));
  TDictGridRows rows = NewDictGridRows();
  ScanDictionaries(rows, DictFolders(QString(), systemFolder));
  // The second scan meets rows from both folders. It may neither append them again nor drop the
  // rows of one folder because they are absent from the other.
  ScanDictionaries(rows, DictFolders(QString(), systemFolder));
  EXPECT_EQ(column(rows, "filename_full"), QStringList({own, system}));
}

TEST(DictListScan, HeadersThatDoNotOpenAreListedAsUnsupported) {
  ProgramFolderKit kit;
  // Two kinds of dictionary that do not open: this one is written with its sameTypeSequence
  // cleared, the other has its data file under the wrong name.
  StarDictWriter::Options noSequence;
  noSequence.sameTypeSequence.clear();
  DictionaryTestKit::WriteWords(kit.Root() + "dict", "nosequence", {"a1"}, noSequence);
  const QString plain = kit.Dictionary("plain", {"apple"});
  // Only the name loses ".dz"; the bytes stay as they were written.
  QFile::rename(plain.chopped(4) + ".dict.dz", plain.chopped(4) + ".dict");
  TDictGridRows rows = NewDictGridRows();
  ScanDictionaries(rows, DictFolder());
  // Both still get a row, and the loop below reads rows 0 and 1 directly, so the count has to hold
  // first.
  ASSERT_EQ(rows.RowCount(), 2);
  for (int r = 0; r < 2; ++r) {
    SCOPED_TRACE(rows.Cell(r, "filename").toStdString());
    EXPECT_EQ(rows.Cell(r, "issupport"), "N");
    EXPECT_EQ(rows.Cell(r, "dicName"), "");
    EXPECT_EQ(rows.Cell(r, "wordCount"), "0");
  }
}

TEST(DictListScan, OnlyTheReverseCedictAloneIsTickedByItself) {
  struct Row {
    const char *name;
    QList<QByteArray> books;
    bool ticked;
  } rows[] = {
      {"alone", {"cedict_reverse漢英辭典_反向"}, true},
      {"with another", {"CEDICT_Reverse漢英辭典_反向", "other"}, false},
      {"another alone", {"other"}, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh kit for each case keeps the dictionaries of one case out of the scan of the next.
    ProgramFolderKit kit;
    for (int i = 0; i < row.books.size(); ++i) {
      StarDictWriter::Options options;
      // The files are named d0, d1 and so on, so only the book name inside the header can tell the
      // scan which dictionary is the reverse CEDICT.
      options.bookName = row.books[i];
      DictionaryTestKit::WriteWords(kit.Root() + "dict", QString("d%1").arg(i), {"word"}, options);
    }
    TDictGridRows grid = NewDictGridRows();
    ScanDictionaries(grid, DictFolder());
    EXPECT_EQ(grid.Checked(0, "select"), row.ticked);
  }
}

// Needs a file system that tells upper and lower case apart; elsewhere the second dictionary would
// overwrite the first.
TEST(DictListScan, PathsDifferingOnlyInCaseAreTwoDictionariesHere) {
  ProgramFolderKit kit;
  const QString lower = kit.Dictionary("words", {"apple"});
  const QString upper = kit.Dictionary("Words", {"box"});
  TDictGridRows rows = NewDictGridRows();
  ScanDictionaries(rows, DictFolder());
  EXPECT_EQ(rows.RowCount(), 2);
  // A dictionary renamed only in case keeps its row (and its tick).
  rows.SetChecked(1, "select", true);
  // The path is read from the grid, so the test does not depend on which of the two spellings was
  // listed second.
  const QString moved = rows.Cell(1, "filename_full");
  // The files of a dictionary are found by their shared base name, so they have to be renamed
  // together.
  for (const char *ext : {".ifo", ".idx", ".dict.dz", ".idx.off"})
    QFile::rename(moved.chopped(4) + ext, kit.Root() + "dict/WORDS" + ext);
  ScanDictionaries(rows, DictFolder());
  ASSERT_EQ(rows.RowCount(), 2);
  // WORDS matches the old path only when case is ignored, so a kept tick shows that the row was
  // matched that way and not dropped and appended anew.
  EXPECT_TRUE(rows.Checked(1, "select"));
  // The kept row takes on the new spelling of the path.
  EXPECT_EQ(CheckedDictFiles(rows), QStringList({kit.Root() + "dict/WORDS.ifo"}));
  Q_UNUSED(lower);
  Q_UNUSED(upper);
}

TEST(DictListScan, RowsRoundTripThroughTheSettingsFile) {
  ProgramFolderKit kit;
  const QString a = kit.Dictionary("alpha", {"apple"});
  const QString b = kit.Dictionary("beta", {"box"});
  TDictGridRows rows = NewDictGridRows();
  ScanDictionaries(rows, DictFolder());
  // Puts beta first, so the saved order differs from the one a fresh scan gives and the tick on
  // row 0 is beta's.
  rows.MoveRow(0, 1);
  rows.SetChecked(0, "select", true);
  ASSERT_TRUE(SaveDictRows(rows, nullptr));
  TDictGridRows loaded = NewDictGridRows();
  ASSERT_TRUE(GridLoadRowsFromIni(loaded, kDictGridSection, StoredDictSettingsFile(), false));
  // The scan after loading has to keep the stored order and tick.
  ScanDictionaries(loaded, DictFolder());
  EXPECT_EQ(column(loaded, "filename_full"), QStringList({b, a}));
  EXPECT_EQ(CheckedDictFiles(loaded), QStringList({b}));
}

}  // namespace
