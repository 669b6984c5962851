/*
 * Keeps a grid as a list of columns and a list of rows, each row one text per column. The
 * accessors by name find the index through Col and pass it to the accessors by index. These check
 * the range, so an unknown name (-1) or a bad row reads as empty text and a write to it does
 * nothing.
 */
#include "dictionary/panes/TDictGridRows.h"

#include <algorithm>

TDictGridRows::TDictGridRows(const QList<Column> &columns) : m_columns(columns) {}

int TDictGridRows::Col(const QString &name) const {
  for (int i = 0; i < m_columns.size(); ++i)
    if (m_columns[i].name == name) return i;
  return -1;
}

QString TDictGridRows::Cell(int row, const QString &column) const {
  return CellText(row, Col(column));
}

void TDictGridRows::SetCell(int row, const QString &column, const QString &text) {
  SetCellText(row, Col(column), text);
}

bool TDictGridRows::Checked(int row, const QString &column) const {
  // Whatever differs from "True" in more than case, an empty or missing cell included, counts as
  // unchecked.
  return Cell(row, column).compare(kTrue, Qt::CaseInsensitive) == 0;
}

void TDictGridRows::SetChecked(int row, const QString &column, bool on) {
  SetCell(row, column, on ? kTrue : kFalse);
}

int TDictGridRows::AppendRow() {
  QStringList row;
  // A new row gets a text for every column at once; SortBy and CellText index into the row without
  // checking its length.
  for (const Column &c : m_columns) row.append(c.kind == kCheckKind ? kFalse : QString());
  m_rows.append(row);
  return int(m_rows.size()) - 1;
}

void TDictGridRows::DeleteRow(int row) {
  if (row >= 0 && row < m_rows.size()) m_rows.removeAt(row);
}

bool TDictGridRows::MoveRow(int from, int to) {
  if (from < 0 || from >= m_rows.size() || to < 0 || to >= m_rows.size()) return false;
  // With rows A, B, C, a move from 0 to 2 gives B, C, A.
  m_rows.move(from, to);
  return true;
}

void TDictGridRows::SortBy(const QString &column) {
  const int c = Col(column);
  if (c < 0) return;
  std::stable_sort(m_rows.begin(), m_rows.end(), [c](const QStringList &a, const QStringList &b) {
    return a[c].compare(b[c], Qt::CaseInsensitive) < 0;
  });
}

QString TDictGridRows::ColumnName(int column) const {
  return column >= 0 && column < m_columns.size() ? m_columns[column].name : QString();
}

int TDictGridRows::ColumnKind(int column) const {
  return column >= 0 && column < m_columns.size() ? m_columns[column].kind : kTextKind;
}

IBergGrid::ColumnLayout TDictGridRows::Layout(int column) const {
  ColumnLayout layout;
  if (column < 0 || column >= m_columns.size()) return layout;
  layout.visible = m_columns[column].visible;
  layout.width = m_columns[column].width;
  layout.position = column;
  return layout;
}

void TDictGridRows::SetLayout(int column, const ColumnLayout &layout) {
  // Takes over the width alone; position and visibility stay as the column list defines them.
  if (column < 0 || column >= m_columns.size()) return;
  m_columns[column].width = layout.width;
}

void TDictGridRows::SetRowCount(int rows) {
  // A negative count empties the grid.
  rows = std::max(rows, 0);
  while (m_rows.size() > rows) m_rows.removeLast();
  while (m_rows.size() < rows) AppendRow();
}

QString TDictGridRows::CellText(int row, int column) const {
  if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size()) return {};
  return m_rows[row][column];
}

void TDictGridRows::SetCellText(int row, int column, const QString &text) {
  if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size()) return;
  m_rows[row][column] = text;
}
