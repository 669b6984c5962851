/*
 * Keeps a grid in memory behind IBergGrid, as a list of columns and rows of text cells. Column
 * names and kinds stay as constructed; layouts and cells can change. Row and column numbers index
 * the vectors directly, so callers must keep them in range.
 */
#pragma once

#include "foundation/IBergGrid.h"

#include <vector>

// A grid of named columns and text cells, for the grid layout store's tests
// and fuzz target.
class FakeBergGrid : public IBergGrid {
 public:
  struct Column {
    QString name;
    int kind;
    ColumnLayout layout;
  };
  explicit FakeBergGrid(std::vector<Column> columns) : columns_(std::move(columns)) {}

  int ColumnCount() const override { return int(columns_.size()); }
  QString ColumnName(int c) const override { return columns_[size_t(c)].name; }
  int ColumnKind(int c) const override { return columns_[size_t(c)].kind; }
  ColumnLayout Layout(int c) const override { return columns_[size_t(c)].layout; }
  void SetLayout(int c, const ColumnLayout &layout) override {
    columns_[size_t(c)].layout = layout;
  }
  int RowCount() const override { return int(cells_.size()); }
  void SetRowCount(int rows) override {
    // Rows that remain keep their text; added ones get an empty cell for each column.
    cells_.resize(size_t(rows), std::vector<QString>(columns_.size()));
  }
  QString CellText(int r, int c) const override { return cells_[size_t(r)][size_t(c)]; }
  void SetCellText(int r, int c, const QString &text) override {
    cells_[size_t(r)][size_t(c)] = text;
  }
  // Counts the updates begun; EndUpdate takes nothing off, so this isn't a nesting depth.
  void BeginUpdate() override { ++updates; }
  void EndUpdate() override {}

  // Rows are taken as given, so each needs a cell for every column that CellText will be asked
  // for.
  void setRows(const std::vector<std::vector<QString>> &rows) { cells_ = rows; }
  std::vector<std::vector<QString>> rows() const { return cells_; }
  int updates = 0;

 private:
  std::vector<Column> columns_;
  std::vector<std::vector<QString>> cells_;
};
