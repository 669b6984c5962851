#pragma once

#include <QObject>
#include <QString>

class TUndoManager;

// One undoable step. The manager that holds it owns it. Main thread only.
class TUndoObject : public QObject {
 public:
  explicit TUndoObject(QObject *owner = nullptr) : QObject(owner) {}

  // True when done; false keeps the step (and the older ones) where it is.
  virtual bool Undo() { return true; }
  virtual bool Redo() { return true; }

  QString Description;  // shown after the manager's menu text
  TUndoManager *Manager = nullptr;
};
