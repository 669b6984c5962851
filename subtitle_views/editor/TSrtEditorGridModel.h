#pragma once

#include <QAbstractTableModel>

class TSrtEdor_compare;
class TSrtHandle_base;
class TsubTAux_manager;

// The editor's grid over the main subtitle: rows are read from the handle
// when shown (nothing is copied), with the aligned auxiliary texts, the
// comparison results and the row colours. Colours are stored values (low
// three bytes blue, green, red) under their own roles, so this model stays
// free of the GUI library; the grid turns them into brushes.
class TSrtEditorGridModel : public QAbstractTableModel {
 public:
  enum Column {
    col_No,
    col_Bt,
    col_Et,
    col_TLen,
    col_errC,
    col_content_htm,
    col_aux1,
    col_aux2,
    col_content,
    kColumnCount
  };
  enum Role { BackgroundColourRole = Qt::UserRole + 1, TextColourRole };
  enum Colour : quint32 {
    kCurrentBack = 0x046EF5ED,
    kCurrentText = 0x000000FF,
    kPlayingBack = 0x04E1FDE3,
    kPlayingText = 0x04D34528,
    kSelectedBack = 0x046EF5ED,
    kSelectedText = 0x00000000,
    kOtherBack = 0x00C0DCC0,
    kOtherStartText = 0x00FF0000,
    kOtherText = 0x00000000,
    kLineEditorBack = 0x04BFF8F7,
    kLineEditorText = 0x000000FF,
  };
  // What the view's column actions ask for (their defaults).
  struct ViewOptions {
    bool EndTime = true;
    bool Duration = false;
    bool ErrorCount = false;
    bool Aux1 = true;
    bool Aux2 = false;
    bool CompareView = false;
    bool ShowLimitFocus = false;  // rows from the edited one on show no text
    bool SimpleTimeFormat = true;
  };

  explicit TSrtEditorGridModel(QObject *owner = nullptr);

  // None is owned; any may be null.
  void Bind(TSrtHandle_base *main, const TsubTAux_manager *aux, const TSrtEdor_compare *compare);
  // Every row anew (the row count may have changed).
  void Reload();
  // One row anew: its times only, or all its cells.
  void RefreshRow(int row, bool timesOnly);
  void RefreshAll();

  void SetViewOptions(const ViewOptions &options);
  const ViewOptions &View() const { return m_view; }
  void SetPlayingRow(int row);
  int PlayingRow() const { return m_playingRow; }
  const TSrtHandle_base *BoundHandle() const { return m_main; }
  // The handle's current row; -1 when none is bound.
  int EditedRow() const;
  void SetSelection(int first, int last);
  int SelFirst() const { return m_selFirst; }
  int SelLast() const { return m_selLast; }
  // The header as the UI language names it; empty keeps the built-in one.
  void SetHeaderText(int column, const QString &text);

  // 0xRRGGBB of a stored colour (a high byte of 0x04 is ignored).
  static quint32 ToRgb(quint32 stored);
  quint32 BackgroundColour(int row) const;
  quint32 TextColour(int row, int column) const;

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString cellText(int row, int column) const;
  QString timeText(qint32 ms) const;
  bool textHidden(int row) const;
  bool selected(int row) const { return row >= m_selFirst && row <= m_selLast; }

  TSrtHandle_base *m_main = nullptr;
  const TsubTAux_manager *m_aux = nullptr;
  const TSrtEdor_compare *m_compare = nullptr;
  ViewOptions m_view;
  int m_rows = 0;
  int m_playingRow = -1;
  int m_selFirst = -1;
  int m_selLast = -1;
  QString m_headers[kColumnCount];
};
