#pragma once

#include <QString>
#include <QStringList>

class IBergGrid;

// The rules of a hot-key table (".Hkey" file): its grid of eleven columns,
// stored through the grid store under the section kHkeyGridSection.

inline const QString kHkeyGridSection = QStringLiteral("TFmHotKeyTb_gdvw1");

// Column indexes, in the order the grid holds its columns.
namespace Hkey {
enum Column {
  col_Id,           // row number, 1-based
  col_HKeyId,       // command id, decimal
  col_IdStr,        // reference "[-<action>-]"
  col_Hkey,         // key text
  col_Hkey_int,     // key as the 16-bit shortcut value, decimal
  col_Place,        // group
  col_funName,      // English description
  col_appareaStr,   // area text: "prog", "srtEditor", "FmNote"
  col_apparea,      // area caption
  col_description,  // hint in the UI language
  col_SortDefault,  // group + "_" + id
  kColumnCount
};
}  // namespace Hkey

struct HkeyColumnSpec {
  const char *name;     // component name, stored in the file
  const char *caption;  // header text (UTF-8), translated by the language file
  int kind;             // grid-store column kind
  int width;
  bool visible;
};
extern const HkeyColumnSpec kHkeyColumns[Hkey::kColumnCount];

// The area texts in the order of the area box, and their codes: 0 counts
// everywhere, -1 only in the subtitle editor (also any unknown text), -2 never.
inline const QStringList kHkeyAreaTexts = {QStringLiteral("prog"), QStringLiteral("srtEditor"),
                                           QStringLiteral("FmNote")};
int AreaCodeOfText(const QString &areaText);
// Position of the text in kHkeyAreaTexts (without case), -1 when absent.
int AreaIndexOfText(const QString &areaText);

// Keys the window never assigns: Ctrl+A, S, F, R, Z, X, C, V.
bool IsReservedHotkey(quint16 shortCut);

// Rows beyond this make a file count as damaged: a table holds one row per
// command (about a hundred) and the window adds none.
constexpr int kMaxHkeyRows = 2000;

// Loads rows and column layout. A missing file, or one whose row count is
// damaged, leaves the grid empty and gives false; damaged cells load as they
// stand (the registry skips what it can't read).
bool LoadHkeyTable(IBergGrid &grid, const QString &fileName);
// Writes the table whole (layout and rows); false when the file can't be written.
bool SaveHkeyTable(IBergGrid &grid, const QString &fileName, QString *reason = nullptr);

// Numbers the rows 1, 2, ... in grid order and recomputes every col_Hkey_int
// from col_Hkey.
void RenumberRows(IBergGrid &grid);

// Order of two cells of a column: numeric columns by number (texts that are no
// number after every number), others by text without case.
bool HkeyCellLess(int column, const QString &a, const QString &b);

// Lines "<col_Id> : <col_funName>" of the rows other than `exceptRow` whose key
// text equals `keyText` without case; none for an empty key text.
QStringList SameKeyRows(const IBergGrid &grid, int exceptRow, const QString &keyText);
