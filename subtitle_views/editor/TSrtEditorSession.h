#pragma once

#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorLine.h"
#include "subtitle_views/editor/TSrtEditorRowAdjust.h"
#include "subtitle_views/editor/TSrtEditorRowOps.h"
#include "subtitle_views/editor/TSrtEdor_compare.h"
#include "subtitles/TsubTAux_manager.h"

#include <QObject>

class ISrtEditorHost;
class TSrtHandle_base;
class TTimeEdValue;

// The subtitle editor without its widgets: bound to the pool's subtitles at
// each reset, it keeps the grid model, the line editor, the comparison, the
// row operations and the multi-row adjustment in step, and runs the
// navigation and play actions. The window shows it and forwards its controls.
// Main thread only.
class TSrtEditorSession : public QObject {
 public:
  TSrtEditorSession(ISrtEditorHost &host, TTimeEdValue &begin, TTimeEdValue &end,
                    QObject *owner = nullptr);

  // Binds to the subtitles (any may be null) and reloads everything.
  void ResetView(TSrtHandle_base *main, TSrtHandle_base *aux1, TSrtHandle_base *aux2);
  // Empties the line editor and the grid (opening a media file failed).
  void ClearLineEditor();
  bool HasRows() const;
  bool EditingAllowed() const { return m_editingAllowed; }
  int EditedRow() const;

  // The row becomes the edited row without asking.
  void SetCurrentRow(int row);
  // Asks about the pending edit first; true when the user cancelled.
  bool SelectRow(int row);
  // After rows were added or removed: the grid reloaded, `row` (clamped) edited.
  void ReloadAndFocus(int row);

  void RowNext();
  void RowPre();
  void RowToCurPlay();
  void RowPlay();
  void RowNextPlayCont();
  void RowNextPlayNext();
  void RowPrePlayPre();
  void SetPlayingLine(int row);

  void InsertRow();
  void AppendRow();
  void DeleteRows(int first, int last);
  void MergeRows(int first, int last);
  void MergeNextRow();
  // The clipboard's text as the row's text, only into the content column and
  // outside the compare view; false when nothing was pasted.
  bool PasteIntoRow(int row, int column, const QString &text);

  // Switches the compare view; on needs a comparison source. False when the
  // view could not be switched on.
  bool SetCompareView(bool on);
  bool CompareView() const { return m_grid.View().CompareView; }

  TSrtEditorGridModel &Grid() { return m_grid; }
  TSrtEditorLine &Line() { return m_line; }
  TSrtEdor_compare &Compare() { return m_compare; }
  TSrtEditorRowOps &RowOps() { return m_rowOps; }
  TSrtEditorRowAdjust &RowAdjust() { return m_rowAdjust; }
  TsubTAux_manager &Alignment() { return m_aux; }

 private:
  void setCompareOption(bool on);

  ISrtEditorHost &m_host;
  TsubTAux_manager m_aux;
  TSrtEdor_compare m_compare;
  TSrtEditorGridModel m_grid;
  TSrtEditorLine m_line;
  TSrtEditorRowOps m_rowOps;
  TSrtEditorRowAdjust m_rowAdjust;
  TSrtHandle_base *m_main = nullptr;
  bool m_editingAllowed = false;
  bool m_errorColumnShown = false;  // the first compare view of a run shows it
};
