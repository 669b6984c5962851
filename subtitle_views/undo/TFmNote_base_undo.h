#pragma once

#include <QObject>
#include <QPointer>

class TSrtHandle_base;
class TUndoManager;
class TUndo_srtH_base;

// The program's subtitle undo: turns the before- and after-edit events of the
// hooked subtitle handles into undo steps of its manager. One instance lives
// for the run; the subtitle manager routes every hooked handle's events here
// and the main window binds its undo and redo actions to Manager() (see
// TUndoControls). Main thread only.
class TFmNote_base_undo : public QObject {
 public:
  explicit TFmNote_base_undo(QObject *owner = nullptr);
  ~TFmNote_base_undo() override;

  // kind: SubtitleEditKind, 6 (a boundary drag starts, before only) or 9 (the
  // waveform layer deleted a row, after only).
  void BeforeSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last);
  void AfterSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last);
  // Forgets every step (a new media file, a new subtitle set).
  void ClearAll();
  // True for an undo step sending its change notice.
  static bool IsUndoStep(const QObject *source);

  TUndoManager *Manager() const { return m_manager; }

 private:
  // The open step when it is still the newest undo step of `handle`.
  TUndo_srtH_base *openNewest(TSrtHandle_base *handle) const;
  TUndo_srtH_base *openStep(TSrtHandle_base *handle, quint8 kind);
  void rebuildForMerge(TSrtHandle_base *handle, int first, int last);

  TUndoManager *m_manager;
  QPointer<TUndo_srtH_base> m_open;
};
