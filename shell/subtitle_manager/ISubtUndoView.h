#pragma once

#include <QtGlobal>

class QObject;
class TSrtHandle_base;

// The undo form (TFmNote_base_undo and its TUndoManager), as the subtitle
// manager uses it. The main window registers an implementation while the form
// exists.
class ISubtUndoView {
 public:
  virtual ~ISubtUndoView() = default;
  // An undo step (TUndo_srtH_base or a descendant) as a notice source.
  virtual bool IsUndoStep(const QObject *source) = 0;
  // The events every notifying edit of a hooked handle raises.
  virtual void BeforeSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) = 0;
  virtual void AfterSubtEdit(TSrtHandle_base *handle, quint8 kind, int first, int last) = 0;
  virtual void ClearAll() = 0;
};
