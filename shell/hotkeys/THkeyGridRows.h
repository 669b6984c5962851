#pragma once

#include "foundation/IBergGrid.h"

#include <QList>
#include <QStringList>

// A hot-key table held in memory, without a window: the grid the registry is
// built from at start-up, and the one tests and tools load and save.
class THkeyGridRows : public IBergGrid {
 public:
  THkeyGridRows();

  // Orders the rows by one column (stable), as the window's grid does.
  void Sort(int column, bool ascending);

  int ColumnCount() const override;
  QString ColumnName(int column) const override;
  int ColumnKind(int column) const override;
  ColumnLayout Layout(int column) const override;
  void SetLayout(int column, const ColumnLayout &layout) override;
  int RowCount() const override;
  void SetRowCount(int rows) override;
  QString CellText(int row, int column) const override;
  void SetCellText(int row, int column, const QString &text) override;
  void BeginUpdate() override {}
  void EndUpdate() override {}

 private:
  bool validCell(int row, int column) const;

  QList<ColumnLayout> layouts_;
  QList<QStringList> rows_;
};
