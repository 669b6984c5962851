#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QComboBox;
class QWidget;
class TUndoManager;

// Keeps the controls bound to an undo manager in step with its lists: actions
// and controls enabled while their list holds steps, menu items captioned
// "<menu text> <description of the next step>", combos listing the steps.
// A freed control simply drops out. With AttachEvents, binding a button-like
// control, an action or a combo also makes it undo or redo. Main thread only.
class TUndoControls : public QObject {
 public:
  explicit TUndoControls(TUndoManager *manager, QObject *owner = nullptr);

  void SetUndoCombo(QComboBox *combo);
  void SetRedoCombo(QComboBox *combo);
  void SetUndoMenuItem(QAction *item);
  void SetRedoMenuItem(QAction *item);
  void SetUndoControl(QWidget *control);
  void SetRedoControl(QWidget *control);
  void SetUndoAction(QAction *action);
  void SetRedoAction(QAction *action);
  void SetUndoMenuText(const QString &text);
  void SetRedoMenuText(const QString &text);

  void UpdateControls();

  bool AttachEvents = false;

 private:
  void attachClick(QWidget *control, bool undo);
  void attachCombo(QComboBox *combo, bool undo);
  void attachAction(QAction *action, bool undo);

  TUndoManager *m_manager;
  QPointer<QComboBox> m_undoCombo, m_redoCombo;
  QPointer<QAction> m_undoMenuItem, m_redoMenuItem, m_undoAction, m_redoAction;
  QPointer<QWidget> m_undoControl, m_redoControl;
  QString m_undoMenuText, m_redoMenuText;
};
