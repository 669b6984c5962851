/*
 * Keeps a hot-key table as plain string lists, one list of cell texts per row, beside a layout
 * record per column that starts from kHkeyColumns. A caller sets the size with SetRowCount and
 * then fills cells by index. Sort moves whole rows and notes the sorted column in the layouts.
 */
#include "shell/hotkeys/THkeyGridRows.h"

#include "shell/hotkeys/HkeyTable.h"

#include <algorithm>

THkeyGridRows::THkeyGridRows() {
  for (int c = 0; c < Hkey::kColumnCount; ++c) {
    ColumnLayout layout;
    layout.position = c;
    layout.width = kHkeyColumns[c].width;
    layout.visible = kHkeyColumns[c].visible;
    layouts_.append(layout);
  }
}

void THkeyGridRows::Sort(int column, bool ascending) {
  if (column < 0 || column >= Hkey::kColumnCount) return;
  // Descending order swaps the two cells instead of negating the result. The comparison stays a
  // strict ordering that way, and rows with equal cells keep their earlier order in both
  // directions.
  std::stable_sort(rows_.begin(), rows_.end(), [&](const QStringList &a, const QStringList &b) {
    return ascending ? HkeyCellLess(column, a[column], b[column])
                     : HkeyCellLess(column, b[column], a[column]);
  });
  for (int c = 0; c < layouts_.size(); ++c) {
    layouts_[c].sorted = c == column;
    if (c == column) layouts_[c].sortAscending = ascending;
  }
}

int THkeyGridRows::ColumnCount() const { return Hkey::kColumnCount; }

QString THkeyGridRows::ColumnName(int column) const {
  return QString::fromLatin1(kHkeyColumns[column].name);
}

int THkeyGridRows::ColumnKind(int column) const { return kHkeyColumns[column].kind; }

IBergGrid::ColumnLayout THkeyGridRows::Layout(int column) const { return layouts_[column]; }

void THkeyGridRows::SetLayout(int column, const ColumnLayout &layout) { layouts_[column] = layout; }

int THkeyGridRows::RowCount() const { return rows_.size(); }

// A negative count empties the table. New rows get a full set of empty cells, so a column that
// passes validCell exists in each row.
void THkeyGridRows::SetRowCount(int rows) {
  rows = std::max(rows, 0);
  if (rows < rows_.size()) rows_.resize(rows);
  while (rows_.size() < rows) rows_.append(QStringList(Hkey::kColumnCount, QString()));
}

bool THkeyGridRows::validCell(int row, int column) const {
  return row >= 0 && row < rows_.size() && column >= 0 && column < Hkey::kColumnCount;
}

QString THkeyGridRows::CellText(int row, int column) const {
  return validCell(row, column) ? rows_[row][column] : QString();
}

void THkeyGridRows::SetCellText(int row, int column, const QString &text) {
  if (validCell(row, column)) rows_[row][column] = text;
}
