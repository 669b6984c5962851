/*
 * Checks a hotkey table on its way from file to grid, back to file and into the registry. Cells
 * hold text, and the numeric key value is derived from the key text, so RenumberRows has to follow
 * an edit before the table is saved. Shipped tables are checked for consistency, small made-up
 * ones for exact bytes, and damaged ones for how much of them survives loading. The remaining
 * tests cover sorting, areas, reserved keys and the two ways of finding rows with the same key.
 */
#include "shell/hotkeys/HkeyTable.h"

#include "HotkeyRig.h"
#include "platform/win/ProfileStore.h"
#include "platform/win/VirtualKeys.h"
#include "shell/hotkeys/THkeyGridRows.h"
#include "shell/hotkeys/THkeysDuplicated.h"
#include "shell/hotkeys/THotkeysInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using VirtualKeys::scAlt;
using VirtualKeys::scCtrl;
using VirtualKeys::scShift;

namespace {

// Uses EXPECT because the ASSERT macros of GoogleTest work only in functions returning void. After
// a failed load the test therefore carries on with the grid as the load left it.
THkeyGridRows loaded(const QString &path) {
  THkeyGridRows grid;
  EXPECT_TRUE(LoadHkeyTable(grid, path));
  return grid;
}

// Text of a file written the way the grid store writes ini files.
void writeUtf16(const QString &path, const QString &text) {
  // The damaged tables are all written under one name, so anything the store remembers of the
  // previous text has to go before the new text is written.
  ProfileStore::forget(path);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // FF FE is the byte order mark of little-endian UTF-16. The units after it are written in the
  // machine's own order, two bytes each, and so agree with the mark on a little-endian machine.
  f.write("\xFF\xFE", 2);
  f.write(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Skips the two bytes of the byte order mark and counts the rest in two-byte units: 10 bytes give
// 4 characters. The input must hold at least the mark.
QString utf16Text(const QByteArray &bytes) {
  return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2),
                            (bytes.size() - 2) / 2);
}

}  // namespace

TEST(HkeyTable, TheDefaultTableHoldsEveryCommandOnceWithReadableKeys) {
  const THkeyGridRows grid = loaded(ShippedTable("default.Hkey"));
  ASSERT_GT(grid.RowCount(), 0);
  QSet<QString> ids;
  QSet<int> keys;
  for (int r = 0; r < grid.RowCount(); ++r) {
    SCOPED_TRACE(grid.CellText(r, Hkey::col_HKeyId).toStdString());
    // Row numbers in the table start at 1, while grid rows start at 0.
    EXPECT_EQ(grid.CellText(r, Hkey::col_Id), QString::number(r + 1));
    ids.insert(grid.CellText(r, Hkey::col_HKeyId));
    const QString key = grid.CellText(r, Hkey::col_Hkey);
    const quint16 value = VirtualKeys::TextToShortCut(key);
    EXPECT_EQ(grid.CellText(r, Hkey::col_Hkey_int), QString::number(value));
    // Going from text to value and back must give the same spelling, so a key written in an
    // unusual form in the shipped table fails here.
    EXPECT_EQ(VirtualKeys::ShortCutToText(value), key);
    // Commands without a key all have the value 0, so 0 may repeat while a real key may not.
    if (value) {
      EXPECT_FALSE(keys.contains(value)) << "key twice: " << key.toStdString();
    }
    keys.insert(value);
    EXPECT_GE(AreaIndexOfText(grid.CellText(r, Hkey::col_appareaStr)), 0);
    EXPECT_TRUE(grid.CellText(r, Hkey::col_IdStr).startsWith("[-"));
    EXPECT_FALSE(grid.CellText(r, Hkey::col_description).isEmpty());
  }
  // The set drops repeats, so the sizes agree only if no command id occurs twice.
  EXPECT_EQ(ids.size(), grid.RowCount());
}

TEST(HkeyTable, TheDictationTableDiffersOnlyInTheKeysOfIds800AndAbove) {
  const THkeyGridRows full = loaded(ShippedTable("default.Hkey"));
  const THkeyGridRows simple = loaded(ShippedTable("simple_for_dictate.Hkey"));
  // Has to hold before the loop, which reads both tables by the same row index.
  ASSERT_EQ(simple.RowCount(), full.RowCount());
  for (int r = 0; r < full.RowCount(); ++r) {
    // From id 800 up the dictation table has an empty key text and the value 0. All other cells
    // must match the full table.
    const bool cleared = full.CellText(r, Hkey::col_HKeyId).toInt() >= 800;
    for (int c = 0; c < Hkey::kColumnCount; ++c) {
      const bool keyColumn = c == Hkey::col_Hkey || c == Hkey::col_Hkey_int;
      if (cleared && keyColumn)
        EXPECT_EQ(simple.CellText(r, c), c == Hkey::col_Hkey ? "" : "0");
      else
        EXPECT_EQ(simple.CellText(r, c), full.CellText(r, c)) << r << ' ' << c;
    }
  }
}

TEST(HkeyTable, LoadingAndSavingGivesTheSameBytes) {
  QTemporaryDir dir;
  const QString learner = dir.filePath("mine.Hkey");
  // Covers a row with the default area, an editor row with its own name and a row without a key.
  WriteTable(learner,
             {{61, "Ctrl+Q"}, {925, "Alt+Down", "srtEditor", "editor: + TimeB"}, {842, ""}});
  for (const QString &source : {ShippedTable("default.Hkey"), learner}) {
    SCOPED_TRACE(source.toStdString());
    THkeyGridRows grid = loaded(source);
    const QString copy = dir.filePath("copy.Hkey");
    // The second source is saved under the same name, so both the file and what the store
    // remembers of it are removed. Entries of the first table could otherwise end up in the second
    // copy.
    QFile::remove(copy);
    ProfileStore::forget(copy);
    ASSERT_TRUE(SaveHkeyTable(grid, copy));
    EXPECT_EQ(FileBytes(copy), FileBytes(source));
    // Saving over itself changes nothing either.
    ASSERT_TRUE(SaveHkeyTable(grid, copy));
    EXPECT_EQ(FileBytes(copy), FileBytes(source));
  }
}

TEST(HkeyTable, AnEditedTableChangesJustTheEditedCells) {
  QTemporaryDir dir;
  const QString path = dir.filePath("mine.Hkey");
  WriteTable(path, {{61, "Ctrl+Q"}, {62, "Ctrl+W"}, {63, "Ctrl+E"}});
  const QString before = utf16Text(FileBytes(path));
  THkeyGridRows grid = loaded(path);
  grid.SetCellText(1, Hkey::col_Hkey, "Ctrl+Shift+1");
  // The edit touched only the key text. This step brings the numeric value into line, which is why
  // two entries of the file are expected to change.
  RenumberRows(grid);
  ASSERT_TRUE(SaveHkeyTable(grid, path));
  QString expected = before;
  expected.replace("R_1_col_col_Hkey=Ctrl+W", "R_1_col_col_Hkey=Ctrl+Shift+1");
  expected.replace("R_1_col_col_Hkey_int=" + QString::number(scCtrl | 'W'),
                   "R_1_col_col_Hkey_int=" + QString::number(scCtrl | scShift | '1'));
  // If neither replacement found its text, the expectation would equal the old file and the
  // comparison below would prove nothing about the edit.
  ASSERT_NE(expected, before);
  EXPECT_EQ(utf16Text(FileBytes(path)), expected);
}

TEST(HkeyTable, AMissingTableLoadsEmptyAndIsNotCreated) {
  QTemporaryDir dir;
  THkeyGridRows grid;
  // The grid is filled first so that the row count of 0 shows that a failed load clears what was
  // there.
  FillTable(grid, {{61, "Ctrl+Q"}});
  EXPECT_FALSE(LoadHkeyTable(grid, dir.filePath("gone.Hkey")));
  EXPECT_EQ(grid.RowCount(), 0);
  EXPECT_FALSE(QFileInfo::exists(dir.filePath("gone.Hkey")));
}

TEST(HkeyTable, DamagedTablesLoadAsFarAsTheyGo) {
  const QString head = "[TFmHotKeyTb_gdvw1]\r\n";
  // Each case gives the file text, the row count expected after loading and some shortcuts to look
  // up. A declared count of 3 with one row described still gives 3 rows, whereas a count that is
  // negative, huge or no number gives none.
  struct Row {
    const char *name;
    QString text;
    int rows;
    // The registry answers the id of the table plus 1524, so row 61 is found as 1585, and -1 means
    // that no command has the shortcut. Looking up bare Ctrl after "Ctrl+Banana" makes sure that
    // an unreadable key does not leave its modifier registered.
    std::vector<std::pair<quint16, qint32>> lookups;  // shortcut, expected id
  } rows[] = {
      {"rows missing at the end",
       head + "rowscount=3\r\nR_0_col_col_HKeyId=61\r\nR_0_col_col_Hkey=Ctrl+Q\r\n",
       3,
       {{scCtrl | 'Q', 61 + 1524}}},
      {"a key that is no key",
       head + "rowscount=2\r\nR_0_col_col_HKeyId=61\r\nR_0_col_col_Hkey=Ctrl+Banana\r\n"
              "R_1_col_col_HKeyId=62\r\nR_1_col_col_Hkey=Ctrl+W\r\n",
       2,
       {{scCtrl, -1}, {scCtrl | 'W', 62 + 1524}}},
      {"an id that is no number, then a good row with the same key",
       head + "rowscount=2\r\nR_0_col_col_HKeyId=sixty\r\nR_0_col_col_Hkey=F5\r\n"
              "R_1_col_col_HKeyId=485\r\nR_1_col_col_Hkey=F5\r\n",
       2,
       {{0x74, 485 + 1524}}},
      {"an id beyond any number",
       head + "rowscount=1\r\nR_0_col_col_HKeyId=99999999999\r\nR_0_col_col_Hkey=F5\r\n",
       1,
       {{0x74, -1}}},
      {"duplicate ids keep both rows",
       head + "rowscount=2\r\nR_0_col_col_HKeyId=61\r\nR_0_col_col_Hkey=F1\r\n"
              "R_1_col_col_HKeyId=61\r\nR_1_col_col_Hkey=F2\r\n",
       2,
       {{0x70, 61 + 1524}, {0x71, 61 + 1524}}},
      {"an unknown area",
       head + "rowscount=1\r\nR_0_col_col_HKeyId=1\r\nR_0_col_col_Hkey=F3\r\n"
              "R_0_col_col_appareaStr=everywhere\r\n",
       1,
       {{0x72, 1 + 1524}}},
      {"a row count that is no number",
       head + "rowscount=lots\r\nR_0_col_col_Hkey=F1\r\n",
       0,
       {{0x70, -1}}},
      {"a negative row count", head + "rowscount=-4\r\n", 0, {}},
      {"a huge row count",
       head + "rowscount=2000000000\r\nR_0_col_col_Hkey=F1\r\n",
       0,
       {{0x70, -1}}},
      {"a huge row count in hex", head + "rowscount=$7FFFFFFF\r\n", 0, {}},
      {"no rows section", "[other]\r\nx=1\r\n", 0, {}},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = dir.filePath("damaged.Hkey");
    writeUtf16(path, row.text);
    THkeyGridRows grid;
    // The result is not checked, because what matters here is how many rows arrive and which keys
    // work.
    LoadHkeyTable(grid, path);
    EXPECT_EQ(grid.RowCount(), row.rows);
    THotkeysInfo registry;
    registry.LoadInfoFromGrid(grid);
    for (const auto &[shortCut, id] : row.lookups) EXPECT_EQ(registry.IdOfShortcut(shortCut), id);
  }
}

TEST(HkeyTable, RenumberingNumbersRowsAndRecomputesKeyValues) {
  THkeyGridRows grid;
  grid.SetRowCount(3);
  grid.SetCellText(0, Hkey::col_Hkey, "Alt+/");
  // Whatever stood in the number and value columns is overwritten: "garbage" becomes the value of
  // Alt+/, and 77 becomes 2. A missing or unreadable key gives 0.
  grid.SetCellText(0, Hkey::col_Hkey_int, "garbage");
  grid.SetCellText(1, Hkey::col_Id, "77");
  grid.SetCellText(2, Hkey::col_Hkey, "no key");
  RenumberRows(grid);
  EXPECT_EQ(grid.CellText(0, Hkey::col_Id), "1");
  EXPECT_EQ(grid.CellText(1, Hkey::col_Id), "2");
  EXPECT_EQ(grid.CellText(2, Hkey::col_Id), "3");
  EXPECT_EQ(grid.CellText(0, Hkey::col_Hkey_int), QString::number(scAlt | 0xBF));
  EXPECT_EQ(grid.CellText(1, Hkey::col_Hkey_int), "0");
  EXPECT_EQ(grid.CellText(2, Hkey::col_Hkey_int), "0");
}

TEST(HkeyTable, SortingOrdersNumbersAsNumbers) {
  THkeyGridRows grid;
  FillTable(grid, {{900, "F1"}, {61, "F2"}, {100, "F3"}});
  grid.SetCellText(2, Hkey::col_HKeyId, "x");
  // Ascending order puts the cell that is no number after the numbers, and only the column sorted
  // by is flagged as sorted.
  grid.Sort(Hkey::col_HKeyId, true);
  EXPECT_EQ(grid.CellText(0, Hkey::col_HKeyId), "61");
  EXPECT_EQ(grid.CellText(1, Hkey::col_HKeyId), "900");
  EXPECT_EQ(grid.CellText(2, Hkey::col_HKeyId), "x");
  EXPECT_TRUE(grid.Layout(Hkey::col_HKeyId).sorted);
  EXPECT_FALSE(grid.Layout(Hkey::col_Id).sorted);
  grid.Sort(Hkey::col_Hkey, false);
  EXPECT_EQ(grid.CellText(0, Hkey::col_Hkey), "F3");
}

TEST(HkeyTable, AreasReservedKeysAndRowsWithTheSameKey) {
  EXPECT_EQ(AreaCodeOfText("prog"), 0);
  // Area names match in any case. Unknown or empty text gives -1, the same code as the editor's.
  EXPECT_EQ(AreaCodeOfText("SRTEDITOR"), -1);
  EXPECT_EQ(AreaCodeOfText("fmnote"), -2);
  EXPECT_EQ(AreaCodeOfText("anywhere"), -1);
  EXPECT_EQ(AreaCodeOfText(""), -1);

  // Ctrl with one of these eight letters is reserved. Adding Shift or leaving out Ctrl frees the
  // key again.
  for (char c : QByteArray("ASFRZXCV")) EXPECT_TRUE(IsReservedHotkey(scCtrl | c)) << c;
  EXPECT_FALSE(IsReservedHotkey(scCtrl | 'Q'));
  EXPECT_FALSE(IsReservedHotkey(scCtrl | scShift | 'S'));
  EXPECT_FALSE(IsReservedHotkey('S'));

  THkeyGridRows grid;
  FillTable(grid, {{1, "Ctrl+K", "prog", "one"}, {2, "ctrl+k", "prog", "two"}, {3, "F1"}});
  // The row asked about is left out of its own result, and key texts match in any case. Entries
  // show the row number counted from 1 and the name, so grid row 1 appears as "2 : two". An empty
  // key matches nothing, although other rows may lack a key too.
  EXPECT_EQ(SameKeyRows(grid, 0, "Ctrl+K"), QStringList{"2 : two"});
  EXPECT_EQ(SameKeyRows(grid, 2, "Ctrl+K"), QStringList({"1 : one", "2 : two"}));
  EXPECT_TRUE(SameKeyRows(grid, 2, "").isEmpty());
}

TEST(HkeyTable, DuplicatesAreTheRowsSharingANonZeroKeyValue) {
  THkeyGridRows grid;
  FillTable(grid, {{1, "F1"}, {2, ""}, {3, "F2"}, {4, "F1"}, {5, ""}, {6, "F2"}, {7, "F3"}});
  THkeysDuplicated duplicates(grid, "COL_HKEY_INT");
  duplicates.Rebuild();
  // Rows 0 and 3 share F1 and rows 2 and 5 share F2. Rows 1 and 4 share only the value 0, which
  // does not count. Entries are grid rows counted from 0 and padded to three digits.
  EXPECT_EQ(duplicates.Rows(), QStringList({"000", "002", "003", "005"}));
  EXPECT_TRUE(duplicates.IsDuplicated(3));
  EXPECT_FALSE(duplicates.IsDuplicated(1));
  EXPECT_FALSE(duplicates.IsDuplicated(6));
  // The list stays as found until the next rebuild.
  grid.SetCellText(3, Hkey::col_Hkey_int, "0");
  EXPECT_TRUE(duplicates.IsDuplicated(3));
  // With row 3 cleared, row 0 is the only one left with F1, so both drop out of the list.
  duplicates.Rebuild();
  EXPECT_EQ(duplicates.Rows(), QStringList({"002", "005"}));
}
