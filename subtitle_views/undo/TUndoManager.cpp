/*
 * Keeps recorded steps in two lists, done and undone. m_undo runs from oldest to newest and m_redo
 * starts with the next step to redo, so a step moves between the end of one and the front of the
 * other. ControlsChanged tells listeners to read the captions again.
 */
#include "subtitle_views/undo/TUndoManager.h"

#include "subtitle_views/undo/TUndoObject.h"

TUndoManager::TUndoManager(QObject *owner) : QObject(owner) {}

TUndoManager::~TUndoManager() {
  // Redo steps go first, newest undo steps before older ones, so a step never
  // outlives one it was recorded after.
  while (!m_redo.empty()) m_redo.pop_back();
  while (!m_undo.empty()) m_undo.pop_back();
}

void TUndoManager::Add(TUndoObject *step) {
  if (!step) return;
  // The list holds the step from here on; a parent must not delete it as well.
  step->setParent(nullptr);
  step->Manager = this;
  m_undo.emplace_back(step);
  dropOldest();
  while (!m_redo.empty()) m_redo.pop_back();
  // Always refreshed: the redo list may just have been emptied.
  emit ControlsChanged();
}

// With no steps the index is -1, which UndoTo ignores.
void TUndoManager::Undo() { UndoTo(UndoCount() - 1); }

void TUndoManager::UndoTo(int index) {
  if (index < 0) return;
  // With five steps, index 3 undoes 4, then 3, and leaves m_redo starting with 3, 4.
  while (UndoCount() > index) {
    // A step that refuses stays in its list and ends the run.
    if (!m_undo.back()->Undo()) return;
    m_redo.insert(m_redo.begin(), std::move(m_undo.back()));
    m_undo.pop_back();
  }
  emit ControlsChanged();
}

void TUndoManager::Redo() { RedoSteps(0); }

void TUndoManager::RedoSteps(int index) {
  for (int i = 0; i <= index && !m_redo.empty(); ++i) {
    if (!m_redo.front()->Redo()) return;
    m_undo.push_back(std::move(m_redo.front()));
    m_redo.erase(m_redo.begin());
  }
  emit ControlsChanged();
}

void TUndoManager::ClearAll() {
  while (!m_redo.empty()) m_redo.pop_back();
  while (!m_undo.empty()) m_undo.pop_back();
  emit ControlsChanged();
}

void TUndoManager::SetUndoLimit(int limit) {
  if (limit < 1) return;
  m_limit = limit;
  dropOldest();
  emit ControlsChanged();
}

QStringList TUndoManager::GetUndoCaptions() const {
  QStringList captions;
  for (const auto &step : m_undo) captions << step->Description;
  return captions;
}

QStringList TUndoManager::GetRedoCaptions() const {
  QStringList captions;
  for (const auto &step : m_redo) captions << step->Description;
  return captions;
}

void TUndoManager::dropOldest() {
  // Signed, since the list may be shorter than the limit: 2 - 10 must give -8 and not wrap.
  const auto excess = static_cast<std::ptrdiff_t>(m_undo.size()) - m_limit;
  if (excess > 0) m_undo.erase(m_undo.begin(), m_undo.begin() + excess);
}

#include "moc_TUndoManager.cpp"
