/*
 * Mirrors the two lists of an undo manager in menus, buttons and combos. ControlsChanged from the
 * manager leads to UpdateControls, which reads both caption lists afresh and updates the bound
 * controls; the setters call it too, so a control is right as soon as it is bound. In the other
 * direction, clicks, triggers and combo choices are connected straight to the manager.
 * AttachEvents has to be set before binding, as the setters read it at that moment.
 */
#include "subtitle_views/undo/TUndoControls.h"

#include "subtitle_views/undo/TUndoManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QSignalBlocker>

namespace {

void fillCombo(QComboBox *combo, const QStringList &items) {
  if (!combo) return;
  // Clearing and refilling move the current index; signals are blocked so that listeners don't
  // take this for a choice.
  QSignalBlocker block(combo);
  combo->clear();
  combo->addItems(items);
}

// Undo captions run from oldest to newest, redo captions from the next step onwards, so the step
// to name is last in one list and first in the other.
QString menuCaption(const QString &text, const QStringList &captions, bool newestLast) {
  if (captions.isEmpty()) return text;
  return text + ' ' + (newestLast ? captions.last() : captions.first());
}

}  // namespace

TUndoControls::TUndoControls(TUndoManager *manager, QObject *owner)
    : QObject(owner), m_manager(manager) {
  connect(manager, &TUndoManager::ControlsChanged, this, &TUndoControls::UpdateControls);
}

void TUndoControls::UpdateControls() {
  const QStringList undo = m_manager->GetUndoCaptions();
  const QStringList redo = m_manager->GetRedoCaptions();
  for (QAction *a : {m_undoMenuItem.data(), m_undoAction.data()})
    if (a) a->setEnabled(!undo.isEmpty());
  for (QAction *a : {m_redoMenuItem.data(), m_redoAction.data()})
    if (a) a->setEnabled(!redo.isEmpty());
  if (m_undoMenuItem) m_undoMenuItem->setText(menuCaption(m_undoMenuText, undo, true));
  if (m_redoMenuItem) m_redoMenuItem->setText(menuCaption(m_redoMenuText, redo, false));
  if (m_undoControl) m_undoControl->setEnabled(!undo.isEmpty());
  if (m_redoControl) m_redoControl->setEnabled(!redo.isEmpty());
  fillCombo(m_undoCombo, undo);
  fillCombo(m_redoCombo, redo);
}

void TUndoControls::SetUndoCombo(QComboBox *combo) {
  m_undoCombo = combo;
  attachCombo(combo, true);
  UpdateControls();
}

void TUndoControls::SetRedoCombo(QComboBox *combo) {
  m_redoCombo = combo;
  attachCombo(combo, false);
  UpdateControls();
}

// The item is enabled and captioned, but not connected to the manager, even with AttachEvents.
void TUndoControls::SetUndoMenuItem(QAction *item) {
  m_undoMenuItem = item;
  UpdateControls();
}

void TUndoControls::SetRedoMenuItem(QAction *item) {
  m_redoMenuItem = item;
  UpdateControls();
}

void TUndoControls::SetUndoControl(QWidget *control) {
  m_undoControl = control;
  attachClick(control, true);
  UpdateControls();
}

void TUndoControls::SetRedoControl(QWidget *control) {
  m_redoControl = control;
  attachClick(control, false);
  UpdateControls();
}

void TUndoControls::SetUndoAction(QAction *action) {
  m_undoAction = action;
  attachAction(action, true);
  UpdateControls();
}

void TUndoControls::SetRedoAction(QAction *action) {
  m_redoAction = action;
  attachAction(action, false);
  UpdateControls();
}

void TUndoControls::SetUndoMenuText(const QString &text) {
  m_undoMenuText = text;
  UpdateControls();
}

void TUndoControls::SetRedoMenuText(const QString &text) {
  m_redoMenuText = text;
  UpdateControls();
}

void TUndoControls::attachClick(QWidget *control, bool undo) {
  // A widget that is no button still follows the list in being enabled, but gets no click
  // connection.
  auto *button = qobject_cast<QAbstractButton *>(control);
  if (!AttachEvents || !button) return;
  connect(button, &QAbstractButton::clicked, m_manager,
          undo ? &TUndoManager::Undo : &TUndoManager::Redo);
}

void TUndoControls::attachAction(QAction *action, bool undo) {
  if (!AttachEvents || !action) return;
  connect(action, &QAction::triggered, m_manager, undo ? &TUndoManager::Undo : &TUndoManager::Redo);
}

// The chosen index is a position in the caption list. With five undo steps, choosing 3 undoes
// steps 4 and 3; in the redo combo, choosing 1 redoes entries 0 and 1. activated comes from a
// user's choice, so refilling the combo undoes nothing.
void TUndoControls::attachCombo(QComboBox *combo, bool undo) {
  if (!AttachEvents || !combo) return;
  connect(combo, &QComboBox::activated, m_manager,
          undo ? &TUndoManager::UndoTo : &TUndoManager::RedoSteps);
}
