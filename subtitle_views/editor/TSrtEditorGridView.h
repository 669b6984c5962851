#pragma once

#include <QPointer>
#include <QTableView>

#include <functional>

class QScrollBar;
class TSrtEditorGridModel;

// The editor's grid: one full row selected or a dragged range, rows coloured
// by the model's stored colours (the view's own selection highlight is not
// drawn), comparison results drawn as marked text, and the vertical scroll
// bar on the left. Clicks in a time column and double clicks play the row.
// Main thread only.
class TSrtEditorGridView : public QTableView {
 public:
  explicit TSrtEditorGridView(QWidget *parent = nullptr);

  void SetGridModel(TSrtEditorGridModel *model);
  TSrtEditorGridModel *GridModel() const { return m_model; }
  // `bar` (beside the grid, on its left) drives and follows the grid's rows.
  void PutScrollBarLeft(QScrollBar *bar);

  // The selected range (-1 when none) and its size.
  int SelFirst() const;
  int SelLast() const;
  int SelCount() const;
  // Selects rows first..last, keeping the current cell.
  void SelectRange(int first, int last);
  // Puts the current cell on `row` (same column) without asking anything, and
  // the row into view (ScrollToRow).
  void GoToRow(int row);
  // Scrolls the rows alone: the columns stay where the learner left them, so
  // the number and time columns shown stay shown, however narrow the pane.
  void ScrollToRow(int row);
  bool IsTimeColumn(int column) const;
  // Brings the cell's row into view; the columns move only when the cell's
  // start is out of view. The text column is far wider than the pane, and
  // showing it whole would push the times out or show only its empty end.
  void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

  // The row being left (before the grid takes another one).
  std::function<void(int row)> RowLeaving;
  // A cell became current: its row, its column, and whether the left button
  // is held (a mouse selection).
  std::function<void(int row, int column, bool leftHeld)> CellSelected;
  // The selected rows changed.
  std::function<void()> SelectionMoved;
  // A time cell was clicked or a row double clicked: play it.
  std::function<void(int row)> PlayRow;
  // Opens the grid's pop-up menu at the global point.
  std::function<void(const QPoint &global)> PopUp;

 protected:
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

 private:
  int dragRowAt(int y) const;

  TSrtEditorGridModel *m_model = nullptr;
  QPointer<QScrollBar> m_leftBar;
  int m_dragAnchor = -1;
  bool m_leftHeld = false;
  bool m_moving = false;  // GoToRow: no leaving hook, no cell event
};
