#pragma once

#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class TUndoObject;

// Undo and redo lists of steps, oldest undo step first and next redo step
// first; a new step empties the redo list and the oldest steps fall off past
// the limit. The controls that follow the lists listen to ControlsChanged.
// Main thread only.
class TUndoManager : public QObject {
  Q_OBJECT

 public:
  explicit TUndoManager(QObject *owner = nullptr);
  ~TUndoManager() override;

  // Takes ownership.
  void Add(TUndoObject *step);
  void Undo();
  // Undoes the newest step down to the one at `index` (undo list order).
  void UndoTo(int index);
  void Redo();
  // Redoes `index` + 1 steps from the front of the redo list.
  void RedoSteps(int index);
  void ClearAll();

  int UndoLimit() const { return m_limit; }
  // Values below 1 are ignored.
  void SetUndoLimit(int limit);

  int UndoCount() const { return static_cast<int>(m_undo.size()); }
  int RedoCount() const { return static_cast<int>(m_redo.size()); }
  TUndoObject *NewestUndo() const { return m_undo.empty() ? nullptr : m_undo.back().get(); }
  TUndoObject *NextRedo() const { return m_redo.empty() ? nullptr : m_redo.front().get(); }
  QStringList GetUndoCaptions() const;
  QStringList GetRedoCaptions() const;

 signals:
  // The lists changed where a bound control shows it.
  void ControlsChanged();

 private:
  void dropOldest();

  int m_limit = 32;
  std::vector<std::unique_ptr<TUndoObject>> m_undo;
  std::vector<std::unique_ptr<TUndoObject>> m_redo;
};
