/*
 * Shows the subtitle rows in a table and turns mouse and cell moves into callbacks set by its
 * owner. A press lets Qt move the current cell, which reports the row left and then the cell
 * taken; a drag selects rows from an anchor. Selection changes are stored in the model as a first
 * and last row, and the range queries read them back from there. The hidden vertical bar and an
 * outside one mirror each other.
 */
#include "subtitle_views/editor/TSrtEditorGridView.h"

#include "subtitle_views/editor/TSrtEditorGridDelegate.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

TSrtEditorGridView::TSrtEditorGridView(QWidget *parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);  // rows are edited in the line editor
  setSortingEnabled(false);
  setWordWrap(false);
  setAutoScroll(true);
  setTabKeyNavigation(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
  verticalHeader()->setFixedWidth(12);  // the indicator column
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsClickable(false);
  // Per item, Qt scrolls a column wider than the pane past its own start.
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

void TSrtEditorGridView::scrollTo(const QModelIndex &index, ScrollHint hint) {
  QScrollBar *columns = horizontalScrollBar();
  const int kept = columns->value();
  // Measured before the base call, which may move the columns. In a pane 300 px wide, a cell
  // starting at 180 gets the old position back, while one starting at 350 keeps the scroll Qt
  // chose. An invalid index gives -1 and restores nothing.
  const int start = index.isValid() ? columnViewportPosition(index.column()) : -1;
  QTableView::scrollTo(index, hint);
  if (start >= 0 && start < viewport()->width()) columns->setValue(kept);
}

void TSrtEditorGridView::SetGridModel(TSrtEditorGridModel *model) {
  // Set before setModel, so a selectionChanged raised during the switch already writes to the new
  // model. The model must not be null, as the delegate takes a reference to it. The view is the
  // delegate's parent because setItemDelegate takes no ownership.
  m_model = model;
  setModel(model);
  setItemDelegate(new TSrtEditorGridDelegate(*model, this));
}

void TSrtEditorGridView::PutScrollBarLeft(QScrollBar *bar) {
  // A second call with the same bar would connect everything twice.
  if (m_leftBar == bar) return;
  m_leftBar = bar;
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QScrollBar *own = verticalScrollBar();
  // Copies the range and steps before the value, because setValue clamps to the range the bar has
  // at that moment.
  const auto follow = [this, own] {
    if (!m_leftBar) return;
    m_leftBar->setRange(own->minimum(), own->maximum());
    m_leftBar->setPageStep(own->pageStep());
    m_leftBar->setSingleStep(own->singleStep());
    m_leftBar->setValue(own->value());
  };
  connect(own, &QScrollBar::rangeChanged, bar, follow);
  // The two bars drive each other without looping, since setValue emits nothing when the value is
  // unchanged.
  connect(own, &QScrollBar::valueChanged, bar, &QScrollBar::setValue);
  connect(bar, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
  follow();
}

int TSrtEditorGridView::SelFirst() const { return m_model ? m_model->SelFirst() : -1; }

int TSrtEditorGridView::SelLast() const { return m_model ? m_model->SelLast() : -1; }

int TSrtEditorGridView::SelCount() const { return SelFirst() < 0 ? 0 : SelLast() - SelFirst() + 1; }

void TSrtEditorGridView::SelectRange(int first, int last) {
  if (!m_model || m_model->rowCount() == 0) return;
  // Accepts the ends in either order and clamps both: with 10 rows, SelectRange(12, 3) selects
  // rows 3 to 9.
  const int top = qBound(0, qMin(first, last), m_model->rowCount() - 1);
  const int bottom = qBound(0, qMax(first, last), m_model->rowCount() - 1);
  // Spans all the columns, because selectedRows() in selectionChanged reports only rows selected
  // in full.
  const QItemSelection range(m_model->index(top, 0),
                             m_model->index(bottom, m_model->columnCount() - 1));
  selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
}

void TSrtEditorGridView::GoToRow(int row) {
  if (!m_model || row < 0 || row >= m_model->rowCount()) return;
  // Silences RowLeaving and CellSelected in currentChanged. The selection still changes, so the
  // model's range is updated and SelectionMoved still fires.
  m_moving = true;
  const int column = currentIndex().isValid() ? currentIndex().column()
                                              : int(TSrtEditorGridModel::col_content_htm);
  const QModelIndex target = m_model->index(row, column);
  // A current cell in the text column, which starts past a narrow pane,
  // would scroll the columns to it.
  const int shownFrom = horizontalScrollBar()->value();
  selectionModel()->setCurrentIndex(
      target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  horizontalScrollBar()->setValue(shownFrom);
  ScrollToRow(row);
  m_moving = false;
}

void TSrtEditorGridView::ScrollToRow(int row) {
  if (!m_model || row < 0 || row >= m_model->rowCount()) return;
  QScrollBar *columns = horizontalScrollBar();
  const int shownFrom = columns->value();
  // Calls the base version, as the columns are put back here whatever the cell's position.
  QTableView::scrollTo(m_model->index(row, TSrtEditorGridModel::col_No));
  columns->setValue(shownFrom);
}

bool TSrtEditorGridView::IsTimeColumn(int column) const {
  return column == TSrtEditorGridModel::col_No || column == TSrtEditorGridModel::col_Bt ||
         column == TSrtEditorGridModel::col_Et;
}

void TSrtEditorGridView::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  // A move within one row skips RowLeaving but still reports the cell. RowLeaving runs before
  // CellSelected, so the old row can be dealt with before the new one is loaded.
  if (m_moving || !current.isValid()) return;
  if (previous.isValid() && previous.row() != current.row() && RowLeaving)
    RowLeaving(previous.row());
  if (CellSelected) CellSelected(current.row(), current.column(), m_leftHeld);
}

void TSrtEditorGridView::selectionChanged(const QItemSelection &selected,
                                          const QItemSelection &deselected) {
  QTableView::selectionChanged(selected, deselected);
  if (!m_model) return;
  // Keeps only the outermost rows, in whatever order Qt lists them: rows 2 and 5 picked apart are
  // stored as 2 to 5. An empty selection stores -1 and -1.
  int first = -1;
  int last = -1;
  for (const QModelIndex &row : selectionModel()->selectedRows()) {
    first = first < 0 ? row.row() : qMin(first, row.row());
    last = qMax(last, row.row());
  }
  m_model->SetSelection(first, last);
  if (SelectionMoved) SelectionMoved();
}

int TSrtEditorGridView::dragRowAt(int y) const {
  const int row = rowAt(y);
  if (row >= 0) return row;
  // Outside the rows, a point above the pane means the first row and one below the last row means
  // the last, so a drag can run past either end.
  return y < 0 ? 0 : m_model->rowCount() - 1;
}

void TSrtEditorGridView::mousePressEvent(QMouseEvent *event) {
  // Set before the base handler, which moves the current cell and so makes currentChanged pass
  // this flag on.
  m_leftHeld = event->button() == Qt::LeftButton;
  const QModelIndex at = indexAt(event->position().toPoint());
  m_dragAnchor = m_leftHeld && at.isValid() ? at.row() : -1;
  QTableView::mousePressEvent(event);
  if (m_leftHeld && at.isValid() && IsTimeColumn(at.column()) && PlayRow) PlayRow(at.row());
}

// Dragging selects from the anchor to the row under the pointer; moving over
// a time column ends the drag.
void TSrtEditorGridView::mouseMoveEvent(QMouseEvent *event) {
  // The base handler is not called, so Qt's own drag selection never competes with SelectRange.
  if (m_dragAnchor < 0 || !(event->buttons() & Qt::LeftButton) || !m_model) return;
  const QPoint point = event->position().toPoint();
  const int column = columnAt(point.x());
  if (column >= 0 && IsTimeColumn(column)) {
    // Without an anchor, further moves are ignored until the next press.
    m_dragAnchor = -1;
    return;
  }
  SelectRange(m_dragAnchor, dragRowAt(point.y()));
}

void TSrtEditorGridView::mouseReleaseEvent(QMouseEvent *event) {
  QTableView::mouseReleaseEvent(event);
  m_leftHeld = false;
  m_dragAnchor = -1;
}

void TSrtEditorGridView::mouseDoubleClickEvent(QMouseEvent *event) {
  // Qt sends the second press of a double click as this event instead of a press, so no drag
  // anchor is set and the row is played from here.
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid() && PlayRow) PlayRow(at.row());
}

void TSrtEditorGridView::contextMenuEvent(QContextMenuEvent *event) {
  if (PopUp) PopUp(event->globalPos());
}
