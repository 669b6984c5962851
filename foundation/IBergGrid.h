#pragma once

#include <QString>

// What the grid layout store needs of a grid control: named columns of a kind,
// each with a layout, and rows of cell texts. The grid widget implements it.
class IBergGrid {
 public:
  // Column kinds: 0 row number, 2 graphic, 3 check box, 4 date, 5 numeric or
  // progress, 6 image or rate, 7 text, combo box or HTML.
  static bool KindCarriesValues(int kind) {
    return kind == 3 || kind == 5 || kind == 6 || kind == 7;
  }

  struct ColumnLayout {
    bool sortAscending = true;
    bool visible = true;
    bool sorted = false;
    int position = 0;
    int width = 0;
  };

  virtual ~IBergGrid() = default;
  virtual int ColumnCount() const = 0;
  virtual QString ColumnName(int column) const = 0;
  virtual int ColumnKind(int column) const = 0;
  virtual ColumnLayout Layout(int column) const = 0;
  virtual void SetLayout(int column, const ColumnLayout &layout) = 0;
  virtual int RowCount() const = 0;
  virtual void SetRowCount(int rows) = 0;
  virtual QString CellText(int row, int column) const = 0;
  virtual void SetCellText(int row, int column, const QString &text) = 0;
  // Brackets a bulk change, so the grid repaints once.
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
};
