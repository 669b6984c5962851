/*
 * Shows the hot-key table in a Qt table widget and answers the grid interface from it. Cell texts
 * live in the widget's items, while layouts_ holds the recorded widths and the sort state. Header
 * clicks and direct calls both sort through SortByColumn, which ends by emitting columnSorted, so
 * a listener can renew whatever depends on row numbers.
 */
#include "shell/hotkeys/THkeyGridView.h"

#include "shell/hotkeys/HkeyTable.h"

#include <QHeaderView>

#include <algorithm>

namespace {

// A cell that orders by its column's rules (numbers as numbers).
class HkeyCell : public QTableWidgetItem {
 public:
  explicit HkeyCell(const QString &text) : QTableWidgetItem(text) {
    setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }
  // sortItems orders the cells through this operator. The inherited one would compare the texts as
  // text and put "10" before "9".
  bool operator<(const QTableWidgetItem &other) const override {
    return HkeyCellLess(column(), text(), other.text());
  }
};

}  // namespace

THkeyGridView::THkeyGridView(QWidget *parent) : QTableWidget(parent) {
  setColumnCount(Hkey::kColumnCount);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSortIndicatorShown(false);
  for (int c = 0; c < Hkey::kColumnCount; ++c) {
    setHorizontalHeaderItem(c, new QTableWidgetItem(QString::fromUtf8(kHkeyColumns[c].caption)));
    ColumnLayout layout;
    layout.position = c;
    layout.width = kHkeyColumns[c].width;
    layout.visible = kHkeyColumns[c].visible;
    SetLayout(c, layout);
  }
  // Connected after the loop, so the resizes that SetLayout causes there don't reach
  // sectionResized.
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &THkeyGridView::headerClicked);
  connect(horizontalHeader(), &QHeaderView::sectionResized, this, &THkeyGridView::sectionResized);
}

void THkeyGridView::SortByColumn(int column, bool ascending) {
  if (column < 0 || column >= Hkey::kColumnCount) return;
  sortItems(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  // The layouts change before the signal goes out, so a listener that asks for Layout already sees
  // the new sort state.
  for (int c = 0; c < Hkey::kColumnCount; ++c) layouts_[c].sorted = c == column;
  layouts_[column].sortAscending = ascending;
  horizontalHeader()->setSortIndicatorShown(true);
  horizontalHeader()->setSortIndicator(column,
                                       ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  emit columnSorted(column);
}

// The first click on a column sorts it ascending, the second descending, the third ascending
// again. Coming from another column starts with ascending, because that column's sorted flag is
// off.
void THkeyGridView::headerClicked(int column) {
  const ColumnLayout &layout = layouts_[column];
  SortByColumn(column, !(layout.sorted && layout.sortAscending));
}

void THkeyGridView::SelectRow(int row) {
  if (row < 0 || row >= rowCount()) return;
  // Goes by visual place, not by column number, since the header lets columns be moved: the
  // current cell becomes the leftmost one that isn't hidden.
  for (int v = 0; v < Hkey::kColumnCount; ++v) {
    const int c = horizontalHeader()->logicalIndex(v);
    if (!isColumnHidden(c)) {
      setCurrentCell(row, c);
      break;
    }
  }
  scrollToItem(item(row, 0));
}

int THkeyGridView::ColumnCount() const { return Hkey::kColumnCount; }

QString THkeyGridView::ColumnName(int column) const {
  return QString::fromLatin1(kHkeyColumns[column].name);
}

int THkeyGridView::ColumnKind(int column) const { return kHkeyColumns[column].kind; }

// Visibility and place are read from the header, because the user can move columns without
// layouts_ being told. The width comes from the record, as the header reports 0 for a hidden
// column.
IBergGrid::ColumnLayout THkeyGridView::Layout(int column) const {
  ColumnLayout layout = layouts_[column];
  layout.visible = !isColumnHidden(column);
  layout.position = horizontalHeader()->visualIndex(column);
  return layout;
}

void THkeyGridView::SetLayout(int column, const ColumnLayout &layout) {
  // The constructor fills the list through this method, one column at a time, so the entry may not
  // exist yet.
  if (layouts_.size() <= column) layouts_.resize(column + 1);
  layouts_[column] = layout;
  layouts_[column].width = std::max(layout.width, 0);
  setColumnHidden(column, !layout.visible);
  setColumnWidth(column, layouts_[column].width);
  applyPositions();
  if (layout.sorted) {
    horizontalHeader()->setSortIndicatorShown(true);
    horizontalHeader()->setSortIndicator(
        column, layout.sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
  }
}

// Puts the columns at their recorded places, lowest place first; places out of
// range or taken twice (a damaged layout) settle where they fall.
void THkeyGridView::applyPositions() {
  QList<int> order;
  for (int c = 0; c < layouts_.size(); ++c) order.append(c);
  std::stable_sort(order.begin(), order.end(),
                   [this](int a, int b) { return layouts_[a].position < layouts_[b].position; });
  QHeaderView *header = horizontalHeader();
  // Filling the places from the left never disturbs one already filled, because each move shifts
  // just the sections to its right. Columns 0, 1, 2 with positions 2, 0, 1 give the order 1, 2, 0:
  // column 1 moves to place 0, column 2 to place 1, and column 0 is then already last.
  for (int place = 0; place < order.size() && place < header->count(); ++place)
    header->moveSection(header->visualIndex(order[place]), place);
}

// Hiding a column is reported as a resize to 0. Ignoring that keeps the recorded width for when
// the column is shown again.
void THkeyGridView::sectionResized(int column, int, int newSize) {
  if (column < layouts_.size() && newSize > 0) layouts_[column].width = newSize;
}

int THkeyGridView::RowCount() const { return rowCount(); }

void THkeyGridView::SetRowCount(int rows) { setRowCount(std::max(rows, 0)); }

QString THkeyGridView::CellText(int row, int column) const {
  const QTableWidgetItem *cell = item(row, column);
  return cell ? cell->text() : QString();
}

void THkeyGridView::SetCellText(int row, int column, const QString &text) {
  if (row < 0 || row >= rowCount() || column < 0 || column >= Hkey::kColumnCount) return;
  // A cell that was never filled has no item yet. It must be created as an HkeyCell, or it would
  // sort by plain text; the table owns it from then on.
  if (QTableWidgetItem *cell = item(row, column))
    cell->setText(text);
  else
    setItem(row, column, new HkeyCell(text));
}

// Calls nest: repainting stops at the outermost BeginUpdate and resumes at its matching EndUpdate.
// A surplus EndUpdate is ignored, so the depth never falls below 0.
void THkeyGridView::BeginUpdate() {
  if (updateDepth_++ == 0) setUpdatesEnabled(false);
}

void THkeyGridView::EndUpdate() {
  if (updateDepth_ > 0 && --updateDepth_ == 0) setUpdatesEnabled(true);
}

#include "moc_THkeyGridView.cpp"
