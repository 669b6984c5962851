#pragma once

#include "foundation/IBergGrid.h"

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the dictionary manager's and the word filter's grids, held
// without a window: named columns (some hidden, some check boxes) and rows of
// cell texts, stored in ini files through the grid store. The dialogs show
// them in a table; the scans and merges work on them directly.
class TDictGridRows : public IBergGrid {
 public:
  static constexpr int kCheckKind = 3;
  static constexpr int kTextKind = 7;
  // A check-box cell's texts.
  static inline const QString kTrue = QStringLiteral("True");
  static inline const QString kFalse = QStringLiteral("False");

  struct Column {
    QString name;
    QString header;
    int kind = kTextKind;
    bool visible = true;
    int width = 80;
  };

  explicit TDictGridRows(const QList<Column> &columns);

  // The column of that name; -1 when there is none.
  int Col(const QString &name) const;
  const Column &ColumnAt(int column) const { return m_columns[column]; }
  QString Cell(int row, const QString &column) const;
  void SetCell(int row, const QString &column, const QString &text);
  bool Checked(int row, const QString &column) const;
  void SetChecked(int row, const QString &column, bool on);

  int AppendRow();
  void DeleteRow(int row);
  // Moves a row to `to`, the others closing up; false for a row out of range.
  bool MoveRow(int from, int to);
  void Clear() { m_rows.clear(); }
  // Orders the rows by a column's text, without case (stable).
  void SortBy(const QString &column);

  int ColumnCount() const override { return int(m_columns.size()); }
  QString ColumnName(int column) const override;
  int ColumnKind(int column) const override;
  ColumnLayout Layout(int column) const override;
  void SetLayout(int column, const ColumnLayout &layout) override;
  int RowCount() const override { return int(m_rows.size()); }
  void SetRowCount(int rows) override;
  QString CellText(int row, int column) const override;
  void SetCellText(int row, int column, const QString &text) override;
  void BeginUpdate() override {}
  void EndUpdate() override {}

 private:
  QList<Column> m_columns;
  QList<QStringList> m_rows;
};
