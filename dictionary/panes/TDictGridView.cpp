/*
 * Mirrors the grid rows into table items and writes the learner's edits back. Refresh rebuilds the
 * items from the rows; OnItemChanged carries a change the other way, asking the veto first for
 * check boxes. Filling and colouring also change items, so both block the table's signals, or they
 * would be taken for edits. The rows are held by reference and must outlive their use here.
 */
#include "dictionary/panes/TDictGridView.h"

#include "dictionary/panes/TDictGridRows.h"

#include <QHeaderView>
#include <QSignalBlocker>

TDictGridView::TDictGridView(TDictGridRows &rows, const QStringList &editableColumns,
                             QWidget *parent)
    : QTableWidget(parent), m_rows(rows), m_editable(editableColumns) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setMinimumSectionSize(8);
  setStyleSheet(QStringLiteral("QTableWidget::item:selected { color: blue; background: %1; }")
                    .arg(QColor(200, 216, 240).name()));
  connect(this, &QTableWidget::itemChanged, this, &TDictGridView::OnItemChanged);
  connect(this, &QTableWidget::itemSelectionChanged, this, &TDictGridView::Recolour);
  Refresh();
}

QColor TDictGridView::OddRowColour() { return QColor(254, 238, 223); }
QColor TDictGridView::EvenRowColour() { return QColor(228, 228, 205); }

void TDictGridView::Refresh() {
  m_filling = true;
  // The blocker silences this widget alone; the model still tells the view what to repaint.
  // Selection changes are silenced too, which is why Recolour is called by hand at the end.
  const QSignalBlocker block(this);
  // Headers are set once, so the language file's texts stay.
  if (columnCount() != m_rows.ColumnCount()) {
    setColumnCount(m_rows.ColumnCount());
    QStringList headers;
    for (int c = 0; c < m_rows.ColumnCount(); ++c) headers.append(m_rows.ColumnAt(c).header);
    setHorizontalHeaderLabels(headers);
  }
  setRowCount(m_rows.RowCount());
  for (int c = 0; c < m_rows.ColumnCount(); ++c) {
    const TDictGridRows::Column &column = m_rows.ColumnAt(c);
    setColumnHidden(c, !column.visible);
    // Widths come from the column list on the first fill only, so widths set later survive a
    // refresh.
    if (!m_widthsSet) setColumnWidth(c, column.width);
    for (int r = 0; r < m_rows.RowCount(); ++r) {
      auto *item = new QTableWidgetItem();
      Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      if (column.kind == TDictGridRows::kCheckKind) {
        flags |= Qt::ItemIsUserCheckable;
        item->setCheckState(m_rows.Checked(r, column.name) ? Qt::Checked : Qt::Unchecked);
      } else {
        item->setText(m_rows.CellText(r, c));
        if (m_editable.contains(column.name)) flags |= Qt::ItemIsEditable;
      }
      item->setFlags(flags);
      // The table takes ownership of the item and deletes the one it replaces.
      setItem(r, c, item);
    }
  }
  m_widthsSet = true;
  m_filling = false;
  Recolour();
}

void TDictGridView::Recolour() {
  const QSignalBlocker block(this);
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem *it = item(r, c)) {
        // Rows count from 0, so the top row gets the even colour.
        it->setBackground(r % 2 ? OddRowColour() : EvenRowColour());
        it->setForeground(r == SelectedRow() ? QColor(Qt::blue) : QColor(Qt::black));
      }
}

int TDictGridView::SelectedRow() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  return ranges.isEmpty() ? -1 : ranges.first().topRow();
}

void TDictGridView::SelectRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  selectRow(row);
  // Without a current cell the column is -1; the first column is used then.
  setCurrentCell(row, currentColumn() < 0 ? 0 : currentColumn());
}

void TDictGridView::OnItemChanged(QTableWidgetItem *item) {
  if (m_filling) return;
  const int r = item->row();
  const TDictGridRows::Column &column = m_rows.ColumnAt(item->column());
  if (column.kind != TDictGridRows::kCheckKind) {
    m_rows.SetCellText(r, item->column(), item->text());
    return;
  }
  const bool on = item->checkState() == Qt::Checked;
  // Nothing to store when the box already agrees with the rows.
  if (on == m_rows.Checked(r, column.name)) return;
  // The veto is asked before the rows change, so it still sees the old state there.
  if (m_veto && !m_veto(r, column.name, on)) {
    // Putting the old tick back changes the item again; without the blocker this method would be
    // entered a second time.
    const QSignalBlocker block(this);
    item->setCheckState(on ? Qt::Unchecked : Qt::Checked);
    return;
  }
  m_rows.SetChecked(r, column.name, on);
}
