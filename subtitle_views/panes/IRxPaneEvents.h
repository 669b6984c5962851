#pragma once

#include <QChar>
#include <QPoint>
#include <Qt>

// What a time-linked pane's widget reports to the model code that owns the
// pane (a note-pane manager). Keys and clicks arrive after the widget's own
// handling only where the answer says so. Main thread only.
class IRxPaneEvents {
 public:
  virtual ~IRxPaneEvents() = default;
  virtual void OnEditorEnter() = 0;
  // True: the key is swallowed before the edit sees it.
  virtual bool OnEditorKeyDown(int key, Qt::KeyboardModifiers modifiers) = 0;
  // A typed character; true when the owner took it (or swallowed it).
  virtual bool OnEditorKeyPress(QChar ch) = 0;
  virtual void OnEditorKeyUp(int key, Qt::KeyboardModifiers modifiers) = 0;
  // After the edit moved its caret; `point` in client coordinates.
  virtual void OnEditorMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                                 const QPoint &point) = 0;
  // The cursor the pane shows over `point`.
  virtual Qt::CursorShape OnEditorMouseMove(const QPoint &point) = 0;
  virtual void OnEditorMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                               const QPoint &point, const QPoint &globalPoint) = 0;
};
