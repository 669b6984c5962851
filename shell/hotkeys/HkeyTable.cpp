/*
 * Loads, saves, orders and checks the rows of a hot-key table held in a grid. Loading first tests
 * that the file exists and that its row count is believable, and only then hands it to the grid
 * store. The key text is the source from which RenumberRows derives the numeric key, so code that
 * reads the number depends on that step having run after a change. The column table supplies the
 * kind that decides how cells are compared.
 */
#include "shell/hotkeys/HkeyTable.h"

#include "foundation/IBergGrid.h"
#include "foundation/TIniBergGd.h"
#include "platform/win/ProfileStore.h"
#include "platform/win/VirtualKeys.h"

#include <QDebug>
#include <QFileInfo>

namespace {

// Read past the ini class, which would warn a second time about a file without
// its mark. Our tables write the count in decimal; the ini class also reads hex.
bool RowCountPlausible(const QString &fileName) {
  const QString count = ProfileStore::readString(fileName, ProfileStore::Flavor::Unicode,
                                                 kHkeyGridSection, "rowscount", "0");
  bool decimal = false;
  const qlonglong rows = count.toLongLong(&decimal);
  // A count in hex is refused whatever its value; other text that is no decimal number is left to
  // the loader.
  if (decimal) return rows <= kMaxHkeyRows;
  return !count.startsWith('$') && !count.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
}

}  // namespace

const HkeyColumnSpec kHkeyColumns[Hkey::kColumnCount] = {
    {"col_Id", "id", 5, 50, true},
    {"col_HKeyId", "HKeyId", 5, 60, false},
    {"col_IdStr", "idstr", 7, 220, false},
    {"col_Hkey", "鍵值", 7, 110, true},
    {"col_Hkey_int", "col_Hkey_int", 5, 80, false},
    {"col_Place", "位置", 7, 170, true},
    {"col_funName", "名稱", 7, 300, true},
    {"col_appareaStr", "appareaStr", 7, 80, false},
    {"col_apparea", "應用範圍", 7, 100, false},
    {"col_description", "描述", 7, 300, true},
    {"col_SortDefault", "SortDefault", 7, 170, false},
};

int AreaIndexOfText(const QString &areaText) {
  for (int i = 0; i < kHkeyAreaTexts.size(); ++i)
    if (areaText.compare(kHkeyAreaTexts[i], Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int AreaCodeOfText(const QString &areaText) {
  switch (AreaIndexOfText(areaText)) {
    case 0:
      return 0;
    case 2:
      return -2;
    default:
      return -1;
  }
}

bool IsReservedHotkey(quint16 shortCut) {
  // A letter's virtual-key code is its upper-case ASCII code, so adding the Ctrl bit gives the
  // complete shortcut. The test is for equality, so Ctrl+Shift+S is not reserved.
  for (char letter : {'A', 'S', 'F', 'R', 'Z', 'X', 'C', 'V'})
    if (shortCut == (VirtualKeys::scCtrl | letter)) return true;
  return false;
}

bool LoadHkeyTable(IBergGrid &grid, const QString &fileName) {
  // The grid store would create a missing file; a missing table stays missing.
  if (!QFileInfo(fileName).isFile()) {
    grid.SetRowCount(0);
    return false;
  }
  if (!RowCountPlausible(fileName)) {
    qWarning().noquote() << "hot-key table" << fileName << "has a damaged row count";
    grid.SetRowCount(0);
    return false;
  }
  return GridLoadRowsFromIni(grid, kHkeyGridSection, fileName, true);
}

bool SaveHkeyTable(IBergGrid &grid, const QString &fileName, QString *reason) {
  return GridSaveRowsToIni(grid, kHkeyGridSection, fileName, true, true, reason);
}

void RenumberRows(IBergGrid &grid) {
  for (int r = 0; r < grid.RowCount(); ++r) {
    grid.SetCellText(r, Hkey::col_Id, QString::number(r + 1));
    // Any number the row held before is overwritten, so marks built on col_Hkey_int have to be
    // rebuilt afterwards.
    const quint16 value = VirtualKeys::TextToShortCut(grid.CellText(r, Hkey::col_Hkey));
    grid.SetCellText(r, Hkey::col_Hkey_int, QString::number(value));
  }
}

bool HkeyCellLess(int column, const QString &a, const QString &b) {
  // Kind 5 marks the numeric columns: there "9" comes before "10", while as text "10" would come
  // first.
  if (column >= 0 && column < Hkey::kColumnCount && kHkeyColumns[column].kind == 5) {
    bool aNumber = false, bNumber = false;
    const qlonglong x = a.toLongLong(&aNumber), y = b.toLongLong(&bNumber);
    if (aNumber && bNumber) return x < y;
    // Exactly one cell is a number here and it goes first; two non-numbers fall through to the
    // text comparison, which keeps the order consistent for sorting.
    if (aNumber != bNumber) return aNumber;
  }
  return a.compare(b, Qt::CaseInsensitive) < 0;
}

QStringList SameKeyRows(const IBergGrid &grid, int exceptRow, const QString &keyText) {
  QStringList lines;
  // Without this exit an empty key would match every row that has no key.
  if (keyText.isEmpty()) return lines;
  for (int r = 0; r < grid.RowCount(); ++r)
    if (r != exceptRow &&
        grid.CellText(r, Hkey::col_Hkey).compare(keyText, Qt::CaseInsensitive) == 0)
      lines << grid.CellText(r, Hkey::col_Id) + " : " + grid.CellText(r, Hkey::col_funName);
  return lines;
}
