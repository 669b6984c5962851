/*
 * Checks that actions, buttons, a menu item and a combo box follow the undo and redo lists of a
 * manager. Changes in the lists refresh the controls, and using a control calls back into the
 * manager. A step that merely counts its undos shows how many were carried out.
 */
#include "subtitle_views/undo/TUndoControls.h"

#include "subtitle_views/undo/TUndoManager.h"
#include "subtitle_views/undo/TUndoObject.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct CountingStep : TUndoObject {
  CountingStep(const QString &text, int &undone) : undone(undone) { Description = text; }
  // Counts through a reference to the test's own variable, so the total covers all steps.
  bool Undo() override { return ++undone, true; }
  int &undone;
};

}  // namespace

TEST(TUndoControls, ControlsFollowTheLists) {
  TUndoManager manager;
  TUndoControls controls(&manager);
  controls.AttachEvents = true;
  QAction undoAction, redoAction, undoItem;
  QPushButton redoButton;
  QComboBox undoCombo;
  controls.SetUndoAction(&undoAction);
  controls.SetRedoAction(&redoAction);
  controls.SetUndoMenuItem(&undoItem);
  controls.SetUndoMenuText("Undo");
  controls.SetRedoControl(&redoButton);
  controls.SetUndoCombo(&undoCombo);
  EXPECT_FALSE(undoAction.isEnabled());
  EXPECT_FALSE(redoButton.isEnabled());
  EXPECT_EQ(undoItem.text(), "Undo");

  int undone = 0;
  manager.Add(new CountingStep("first", undone));
  manager.Add(new CountingStep("second", undone));
  EXPECT_TRUE(undoAction.isEnabled());
  EXPECT_EQ(undoItem.text(), "Undo second");
  EXPECT_EQ(undoCombo.count(), 2);

  undoAction.trigger();
  EXPECT_EQ(undone, 1);
  EXPECT_TRUE(redoButton.isEnabled());
  EXPECT_TRUE(redoAction.isEnabled());
  redoButton.click();
  EXPECT_FALSE(redoButton.isEnabled());
  // Emitted by hand, because Qt sends this signal only for a choice by the user.
  emit undoCombo.activated(0);  // down to the first step
  // One undo came from the action; the combo box adds two, as both steps are in the list again
  // after the redo.
  EXPECT_EQ(undone, 3);
  EXPECT_FALSE(undoAction.isEnabled());
}

TEST(TUndoControls, AFreedControlDropsOut) {
  TUndoManager manager;
  TUndoControls controls(&manager);
  auto *action = new QAction;
  controls.SetUndoAction(action);
  // Deleted while still attached, so the refresh caused by the next Add meets a control that is
  // gone.
  delete action;
  int undone = 0;
  manager.Add(new CountingStep("x", undone));  // must not touch the freed action
  EXPECT_EQ(manager.UndoCount(), 1);
}
