/*
 * Finds rows that share a shortcut by sorting pairs of value and row, then comparing neighbours.
 * The grid is held by reference and must outlive this object; Rebuild has to run again once rows
 * move or keys change.
 */
#include "shell/hotkeys/THkeysDuplicated.h"

#include "foundation/IBergGrid.h"

#include <QList>
#include <QPair>

#include <algorithm>

THkeysDuplicated::THkeysDuplicated(const IBergGrid &grid, const QString &shortcutColumn)
    : grid_(grid), column_(shortcutColumn) {}

void THkeysDuplicated::Rebuild() {
  rows_.clear();
  int column = -1;
  for (int c = 0; c < grid_.ColumnCount() && column < 0; ++c)
    if (grid_.ColumnName(c).compare(column_, Qt::CaseInsensitive) == 0) column = c;
  // The old result is already cleared, so without the column no row counts as duplicated.
  if (column < 0) return;

  QList<QPair<int, QString>> keyed;  // shortcut value, row text
  for (int r = 0; r < grid_.RowCount(); ++r) {
    const int value = grid_.CellText(r, column).toInt();
    if (value != 0) keyed.append({value, QString::asprintf("%03d", r)});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto &a, const auto &b) { return a.first < b.first; });
  // Values 65, 66, 65 in rows 0 to 2 sort to 65, 65, 66, which yields "000" and "002".
  for (int i = 0; i < keyed.size(); ++i) {
    const bool sameAsPrevious = i > 0 && keyed[i - 1].first == keyed[i].first;
    const bool sameAsNext = i + 1 < keyed.size() && keyed[i + 1].first == keyed[i].first;
    if (sameAsPrevious || sameAsNext) rows_.append(keyed[i].second);
  }
  // The rows were gathered in value order, but the binary search in IsDuplicated needs them in
  // text order.
  rows_.sort();
}

bool THkeysDuplicated::IsDuplicated(int row) const {
  const QString text = QString::asprintf("%03d", row);
  const auto it = std::lower_bound(rows_.cbegin(), rows_.cend(), text);
  return it != rows_.cend() && *it == text;
}
