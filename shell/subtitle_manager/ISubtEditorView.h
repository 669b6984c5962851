#pragma once

class QObject;

// The subtitle editor (TFmSrtEditor) and its time dialogs, as the subtitle
// manager uses them. The main window registers an implementation while the
// editor exists; tests use fakes. Main thread only.
class ISubtEditorView {
 public:
  virtual ~ISubtEditorView() = default;
  // Notice sources: the editor itself; the time-shift or lengthening dialog.
  virtual bool IsEditor(const QObject *source) = 0;
  virtual bool IsTimeDialog(const QObject *source) = 0;

  virtual void ResetGrid() = 0;  // all rows removed, in one grid update
  virtual void Reload() = 0;
  virtual void RefreshRow() = 0;
  virtual void RefreshAfterInsert() = 0;
  virtual void FollowCurrentRow() = 0;
  virtual void FocusRow(int row) = 0;
  virtual bool PanelVisible() = 0;
  virtual int GridRowCount() = 0;
  // Confirms or drops the pending edit of the focused line.
  virtual void ConfirmApplyFocusedLine(int answer) = 0;
};
