#pragma once

#include <QTableWidget>

#include <functional>

class TDictGridRows;

// Shows grid rows in a table: hidden columns hidden, check-box columns as
// check boxes, rows striped in the managers' two colours and the selected
// row's text blue. Edits of check boxes and editable text columns go back into
// the rows; a check box can be refused by the veto.
class TDictGridView : public QTableWidget {
 public:
  // (row, column name, new state): false refuses the change.
  using CheckVeto = std::function<bool(int, const QString &, bool)>;

  TDictGridView(TDictGridRows &rows, const QStringList &editableColumns, QWidget *parent = nullptr);

  // Shows the rows again (after a scan, a load or a move).
  void Refresh();
  void SetCheckVeto(CheckVeto veto) { m_veto = std::move(veto); }
  int SelectedRow() const;
  void SelectRow(int row);

  // Row backgrounds as red, green, blue.
  static QColor OddRowColour();
  static QColor EvenRowColour();

 private:
  void OnItemChanged(QTableWidgetItem *item);
  void Recolour();

  TDictGridRows &m_rows;
  QStringList m_editable;
  CheckVeto m_veto;
  bool m_filling = false;
  bool m_widthsSet = false;
};
