/*
 * Saves a fake grid's column layout and rows to an ini file in a temporary folder, loads them into
 * other grids and compares. Both are stored under a section name the caller gives, and some tests
 * read or edit the keys through TUnicIniFile to pin the stored form or to damage it. Failing saves
 * are provoked with a size limit and with paths that run through a regular file.
 */
#include "foundation/TIniBergGd.h"

#include "foundation/IBergGrid.h"
#include "foundation/TUnicIniFile.h"
#include "support/FakeBergGrid.h"
#include "support/FileSizeLimit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using FakeGrid = FakeBergGrid;

// A hot-key-table-like grid: row number, key text, action, a date, a check box.
FakeGrid makeGrid() {
  return FakeGrid({{"colNo", 0, {true, true, false, 0, 30}},
                   {"colKey", 7, {true, true, false, 1, 80}},
                   {"colAction", 7, {true, true, false, 2, 120}},
                   {"colDate", 4, {true, true, false, 3, 60}},
                   {"colOn", 3, {true, true, false, 4, 20}}});
}

class GridStoreTest : public ::testing::Test {
 protected:
  QString file() const { return dir.path() + "/grid.ini"; }
  QTemporaryDir dir;
};

TEST_F(GridStoreTest, LayoutRoundTripsOntoAFreshGrid) {
  FakeGrid grid = makeGrid();
  grid.SetLayout(1, {false, true, true, 3, 99});
  grid.SetLayout(3, {true, false, false, 1, 61});
  ASSERT_TRUE(GridSaveLayoutToIni(grid, "TFmHotKeyTb_gdvw1", file(), false));

  TUnicIniFile ini(file());
  EXPECT_EQ(ini.ReadString("TFmHotKeyTb_gdvw1_info", "Sort_Kind_col_colKey", ""), "Descending");
  EXPECT_EQ(ini.ReadString("TFmHotKeyTb_gdvw1_info", "Sizes_col_colKey", ""), "99");
  // The number in colName_ is the column's index, not its place on screen: colDate is column 3
  // although it was just moved to position 1.
  EXPECT_EQ(ini.ReadString("TFmHotKeyTb_gdvw1_info", "colName_3", ""), "colDate");
  EXPECT_EQ(ini.ReadString("TFmHotKeyTb_gdvw1_info", "ColsCount", ""), "5");

  FakeGrid fresh = makeGrid();
  ASSERT_TRUE(GridLoadLayoutFromIni(fresh, "TFmHotKeyTb_gdvw1", file()));
  for (int c = 0; c < grid.ColumnCount(); ++c) {
    SCOPED_TRACE(c);
    const IBergGrid::ColumnLayout a = grid.Layout(c), b = fresh.Layout(c);
    EXPECT_EQ(a.sortAscending, b.sortAscending);
    EXPECT_EQ(a.visible, b.visible);
    EXPECT_EQ(a.sorted, b.sorted);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.width, b.width);
  }

  // A section the file doesn't hold is no failure: the load returns true and the width stays 80.
  FakeGrid untouched = makeGrid();
  ASSERT_TRUE(GridLoadLayoutFromIni(untouched, "OtherGrid", file()));
  EXPECT_EQ(untouched.Layout(1).width, 80);
}

// A grid's rows that the full disk can't take are reported as not saved, with the system's
// reason (the settings windows show it), and the file keeps what it held; so is a file that
// can't be written at all.
TEST_F(GridStoreTest, ASaveThatCantBeWrittenSaysWhy) {
  FakeGrid grid = makeGrid();
  grid.setRows({{"1", "F5", "actPlay", "2020", "1"}});
  ASSERT_TRUE(GridSaveRowsToIni(grid, "S", file(), true, false));
  QFile saved(file());
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray held = saved.readAll();
  saved.close();
  grid.setRows({{"1", "F5", "actPlay", "2020", "1"}, {"2", "Ctrl+Q", "actQuit", "2021", "0"}});
  QString reason;
  {
    // The limit equals the size of the file with one row, so two rows can't fit; the block keeps
    // it to this one save.
    FileSizeLimit diskFull(held.size());
    EXPECT_FALSE(GridSaveRowsToIni(grid, "S", file(), true, false, &reason));
  }
  EXPECT_EQ(reason, "File too large");
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  EXPECT_EQ(saved.readAll(), held);
  ProfileStore::forget(file());

  // Uses the ini file itself as a folder, which the system refuses for another reason; that text
  // must replace the one left from the save above.
  const QString blocked = file() + "/in/a/file.ini";
  EXPECT_FALSE(GridSaveLayoutToIni(grid, "S", blocked, false, &reason));
  EXPECT_EQ(reason, "Not a directory");
}

TEST_F(GridStoreTest, RowsKeepOnlyValueColumns) {
  FakeGrid grid = makeGrid();
  grid.setRows({{"1", "F5", "actPlay", "2020", "1"}, {"2", "Ctrl+Q", "actQuit", "2021", "0"}});
  ASSERT_TRUE(GridSaveRowsToIni(grid, "S", file(), true, true));
  TUnicIniFile ini(file());
  EXPECT_EQ(ini.ReadString("S", "R_1_col_colAction", ""), "actQuit");
  // The "-" default tells an absent key from one stored empty: colNo and colDate were not written,
  // so they load as empty cells below.
  EXPECT_EQ(ini.ReadString("S", "R_0_col_colNo", "-"), "-");
  EXPECT_EQ(ini.ReadString("S", "R_0_col_colDate", "-"), "-");

  FakeGrid fresh = makeGrid();
  ASSERT_TRUE(GridLoadRowsFromIni(fresh, "S", file(), true));
  EXPECT_EQ(fresh.rows(), (std::vector<std::vector<QString>>{{"", "F5", "actPlay", "", "1"},
                                                             {"", "Ctrl+Q", "actQuit", "", "0"}}));
  EXPECT_EQ(fresh.updates, 1);

  struct Row {
    const char *name;
    const char *count;
  } damaged[] = {{"none", "0"}, {"negative", "-5"}, {"absurd", "2000000000"}};
  for (const Row &row : damaged) {
    SCOPED_TRACE(row.name);
    // Damages just the count; the six cells stay in the section. The load still succeeds and must
    // drop the row the grid already had, which is why g starts with one.
    ini.WriteString("S", "rowscount", row.count);
    ini.UpdateFile();
    FakeGrid g = makeGrid();
    g.setRows({{"1", "a", "b", "c", "d"}});
    ASSERT_TRUE(GridLoadRowsFromIni(g, "S", file(), false));
    EXPECT_EQ(g.RowCount(), 0);
  }
  // A count within bounds but past the rows the section holds builds no empty rows.
  ini.WriteString("S", "rowscount", "900000");
  ini.UpdateFile();
  FakeGrid g = makeGrid();
  ASSERT_TRUE(GridLoadRowsFromIni(g, "S", file(), false));
  // Two rows of three stored columns (colKey, colAction, colOn) make the six cells; with the count
  // that is seven keys, the bound for the rows built.
  EXPECT_LE(g.RowCount(), 7) << "the section holds the count and six cells";
  EXPECT_EQ(g.rows()[1], (std::vector<QString>{"", "Ctrl+Q", "actQuit", "", "0"}));
}

TEST_F(GridStoreTest, FillingByKeyTouchesOnlyMatchedRowsAndListedColumns) {
  FakeGrid saved = makeGrid();
  saved.setRows({{"", "F5", "actPlay", "", "1"}, {"", "F6", "actStop", "", "0"}});
  ASSERT_TRUE(GridSaveRowsToIni(saved, "S", file(), true, true));

  FakeGrid grid = makeGrid();
  grid.setRows(
      {{"", "", "ACTSTOP", "", ""}, {"", "x", "actNew", "", "y"}, {"", "", "actPlay", "d", ""}});
  // ACTSTOP finds the saved actStop whatever the case and gets F6, but keeps its own spelling.
  // actNew has no match and keeps x and y. No date was saved, so d stays; colMissing is no column
  // and is passed over; colOn isn't listed, so its saved values aren't loaded.
  ASSERT_TRUE(GridLoadRowsByKeyFromIni(grid, "S", file(), false,
                                       {"colKey", "colDate", "colMissing"}, "colAction"));
  EXPECT_EQ(grid.rows(), (std::vector<std::vector<QString>>{{"", "F6", "ACTSTOP", "", ""},
                                                            {"", "x", "actNew", "", "y"},
                                                            {"", "F5", "actPlay", "d", ""}}));
}

TEST_F(GridStoreTest, UnwritableFileIsReported) {
  QFile blocker(dir.path() + "/blocker");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  FakeGrid grid = makeGrid();
  EXPECT_FALSE(GridSaveLayoutToIni(grid, "S", dir.path() + "/blocker/inside/x.ini", false));
}

}  // namespace
