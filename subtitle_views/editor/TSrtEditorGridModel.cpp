/*
 * Serves the grid's cells on demand from the bound subtitle handle, the auxiliary texts and the
 * comparison. Only the row count is kept, taken in Reload(), so Reload() must follow any change in
 * the number of rows. Changes within rows are announced by the refresh methods, and the setters
 * for view options, playing row and selection announce their own. Views call data(), which checks
 * the row and then hands over to cellText() or the colour methods; these helpers rely on that
 * check.
 */
#include "subtitle_views/editor/TSrtEditorGridModel.h"

#include "subtitle_views/editor/TSrtEdor_compare.h"
#include "subtitles/SubtitleTime.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TsubTAux_manager.h"

namespace {

// Indexed by Column, so the order must follow that enum.
const char *const kHeaders[TSrtEditorGridModel::kColumnCount] = {
    "No", "起點", "終點", "句長", "錯字", "主編輯字幕", "輔助字幕1", "輔助字幕2", "主字幕(編輯)"};

}  // namespace

TSrtEditorGridModel::TSrtEditorGridModel(QObject *owner) : QAbstractTableModel(owner) {}

void TSrtEditorGridModel::Bind(TSrtHandle_base *main, const TsubTAux_manager *aux,
                               const TSrtEdor_compare *compare) {
  m_main = main;
  m_aux = aux;
  m_compare = compare;
  // Old row numbers mean nothing in a new subtitle. View options and header texts are kept.
  m_playingRow = m_selFirst = m_selLast = -1;
  Reload();
}

void TSrtEditorGridModel::Reload() {
  beginResetModel();
  // The count changes between the begin and end calls, so views drop their old indexes before they
  // see the new size.
  m_rows = m_main ? m_main->GetCount() : 0;
  endResetModel();
}

void TSrtEditorGridModel::RefreshRow(int row, bool timesOnly) {
  if (row < 0 || row >= m_rows) return;
  // With timesOnly the range ends at the duration column, so error count and texts are not
  // redrawn.
  emit dataChanged(index(row, col_No), index(row, timesOnly ? col_TLen : kColumnCount - 1));
}

void TSrtEditorGridModel::RefreshAll() {
  if (m_rows > 0) emit dataChanged(index(0, 0), index(m_rows - 1, kColumnCount - 1));
}

void TSrtEditorGridModel::SetViewOptions(const ViewOptions &options) {
  m_view = options;
  RefreshAll();
}

void TSrtEditorGridModel::SetPlayingRow(int row) {
  if (row == m_playingRow) return;
  const int old = m_playingRow;
  m_playingRow = row;
  // Both rows change colour: going from 4 to 5 repaints row 4 without the playing colours and row
  // 5 with them. A value of -1, meaning none, is skipped.
  for (const int r : {old, row})
    if (r >= 0 && r < m_rows) emit dataChanged(index(r, 0), index(r, kColumnCount - 1));
}

void TSrtEditorGridModel::SetSelection(int first, int last) {
  // The ends may come in either order, as when selecting upwards. Passing -1 for both selects
  // nothing, since no real row lies in that range.
  m_selFirst = std::min(first, last);
  m_selLast = std::max(first, last);
  RefreshAll();
}

int TSrtEditorGridModel::EditedRow() const { return m_main ? m_main->CurrentRow : -1; }

quint32 TSrtEditorGridModel::ToRgb(quint32 stored) {
  // Swaps the outer bytes and drops the high one: 0x04E1FDE3 becomes 0xE3FDE1.
  return ((stored & 0xFF) << 16) | (stored & 0xFF00) | ((stored >> 16) & 0xFF);
}

// The first match wins: current, then playing, then selected. TextColour() must test in the same
// order, or a row would mix two states. Current and selected rows share one background and differ
// only in text colour.
quint32 TSrtEditorGridModel::BackgroundColour(int row) const {
  if (m_main && row == m_main->CurrentRow) return kCurrentBack;
  if (row == m_playingRow) return kPlayingBack;
  if (selected(row)) return kSelectedBack;
  return kOtherBack;
}

quint32 TSrtEditorGridModel::TextColour(int row, int column) const {
  if (m_main && row == m_main->CurrentRow) return kCurrentText;
  if (row == m_playingRow) return kPlayingText;
  if (selected(row)) return kSelectedText;
  return column == col_Bt ? kOtherStartText : kOtherText;
}

int TSrtEditorGridModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int TSrtEditorGridModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant TSrtEditorGridModel::data(const QModelIndex &index, int role) const {
  const int row = index.row();
  // The handle is asked again because it may have lost rows since the last Reload(); such rows
  // show empty instead of being read past the end.
  if (!index.isValid() || !m_main || row >= m_rows || row >= m_main->GetCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return cellText(row, index.column());
    case BackgroundColourRole:
      return ToRgb(BackgroundColour(row));
    case TextColourRole:
      return ToRgb(TextColour(row, index.column()));
    // Qt's standard colour roles get nothing, so the row colours appear only through a delegate
    // that asks for the two custom roles.
    default:
      return {};
  }
}

QVariant TSrtEditorGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
      section >= kColumnCount)
    return {};
  return m_headers[section].isEmpty() ? QString::fromUtf8(kHeaders[section]) : m_headers[section];
}

void TSrtEditorGridModel::SetHeaderText(int column, const QString &text) {
  if (column < 0 || column >= kColumnCount || m_headers[column] == text) return;
  m_headers[column] = text;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

QString TSrtEditorGridModel::timeText(qint32 ms) const {
  return m_view.SimpleTimeFormat ? FormatTimeTenths(ms) : FormatSrtTime(ms);
}

bool TSrtEditorGridModel::textHidden(int row) const {
  // The current row itself is hidden too: with row 5 current, rows 0 to 4 keep their text and 5
  // onwards are blank.
  return m_view.ShowLimitFocus && row >= m_main->CurrentRow;
}

QString TSrtEditorGridModel::cellText(int row, int column) const {
  const qint32 start = m_main->SavedStart(row);
  const qint32 end = m_main->SavedEnd(row);
  switch (column) {
    case col_No:
      return QString::number(row + 1);
    case col_Bt:
      return timeText(start);
    case col_Et:
      return m_view.EndTime ? timeText(end) : QString();
    case col_TLen:
      // Dividing by 1000.0 keeps the fraction: 1500 to 4250 ms gives 2.750.
      return m_view.Duration ? QString::asprintf("%4.3f", (end - start) / 1000.0) : QString();
    case col_errC: {
      const int errors = m_compare && m_view.ErrorCount ? m_compare->GetRowErrors(row) : 0;
      // Zero errors leave the cell blank, just like a column that is switched off.
      return errors > 0 ? QString::number(errors) : QString();
    }
    case col_content_htm:
      if (textHidden(row)) return {};
      // Without a bound comparison the raw text is shown even in comparison view.
      return m_view.CompareView && m_compare ? m_compare->GetRowResult(row)
                                             : m_main->GetRawText(row);
    case col_aux1:
      return m_view.Aux1 && m_aux && !textHidden(row) ? " " + m_aux->GetAux1TextForRow(row)
                                                      : QString();
    case col_aux2:
      return m_view.Aux2 && m_aux && !textHidden(row) ? " " + m_aux->GetAux2TextForRow(row)
                                                      : QString();
    // col_content ends up here, so this model supplies no text for it.
    default:
      return {};
  }
}
