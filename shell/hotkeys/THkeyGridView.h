#pragma once

#include "foundation/IBergGrid.h"

#include <QList>
#include <QTableWidget>

// The hot-key window's grid: a table of the eleven hot-key columns whose
// layout and rows the grid store saves and restores. Cells are read-only; a
// click on a header sorts by that column (again: the other way round).
class THkeyGridView : public QTableWidget, public IBergGrid {
  Q_OBJECT
 public:
  explicit THkeyGridView(QWidget *parent = nullptr);

  void SortByColumn(int column, bool ascending);
  // Shows the row's first visible cell as the current one.
  void SelectRow(int row);

  int ColumnCount() const override;
  QString ColumnName(int column) const override;
  int ColumnKind(int column) const override;
  ColumnLayout Layout(int column) const override;
  void SetLayout(int column, const ColumnLayout &layout) override;
  int RowCount() const override;
  void SetRowCount(int rows) override;
  QString CellText(int row, int column) const override;
  void SetCellText(int row, int column, const QString &text) override;
  void BeginUpdate() override;
  void EndUpdate() override;

 signals:
  // After every sort, by a header click or by SortByColumn.
  void columnSorted(int column);

 private:
  void headerClicked(int column);
  void sectionResized(int column, int oldSize, int newSize);
  void applyPositions();

  QList<ColumnLayout> layouts_;  // widths of hidden columns live only here
  int updateDepth_ = 0;
};
