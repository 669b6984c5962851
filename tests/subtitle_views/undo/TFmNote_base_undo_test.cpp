/*
 * Checks that edits to a subtitle handle can be undone and redone through a listener hooked to the
 * callbacks before and after each edit. The callback before an edit opens a step and the one after
 * it completes the step, which then sits in the manager's list. Repeated edits of the same row
 * join into one step, while edits of different rows stay apart. The tests compare snapshots of the
 * rows, taken before and after.
 */
#include "subtitle_views/undo/TFmNote_base_undo.h"

#include "subtitle_views/UndoTestRows.h"
#include "subtitle_views/undo/TUndoManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The tests pass these kinds to the callbacks by hand, to play the part of a drag or a deletion on
// the waveform.
constexpr quint8 kDragStarted = 6;
constexpr quint8 kWaveDeleted = 9;

// A real SRT handle hooked to the undo listener as the subtitle manager does,
// with the notices it sends recorded.
struct UndoRig {
  // The callbacks capture this rig, so it must not move while the handle is in use. Row i starts
  // at i * 1000 + 100 and ends at i * 1000 + 800, which leaves a gap of 300 ms before the next
  // row.
  TSrtHandle h;
  TFmNote_base_undo undo;
  std::vector<QObject *> noticeSources;

  explicit UndoRig(int rows = 10) {
    fillRows(h, rows);
    h.OnBeforeEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.BeforeSubtEdit(s, k, f, l);
    };
    h.OnAfterEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.AfterSubtEdit(s, k, f, l);
    };
    // The source of a notice tells an undo or redo apart from an ordinary edit.
    h.OnChanged = [this](QObject *source, int, int, int) { noticeSources.push_back(source); };
  }
  TUndoManager &manager() { return *undo.Manager(); }
  void nudgeStart(int row, qint32 ms) { h.SetRowTimes(row, h.GetStart(row) + ms, h.GetEnd(row)); }
};

struct EditCase {
  const char *name;
  std::function<void(UndoRig &)> edit;
  int rowsAfter;
  int currentAfterUndo;  // -1: not checked
};

// The times are picked against the row layout. Time 4400 lies inside row 4 (4100 to 4800), so that
// row is split, while 4900 falls into the gap after it and gives a new row. Dragging the end of
// row 2 to 4500 swallows rows 3 and 4, leaving 8 of 10. Dragging the start of row 6 back to 3500
// swallows rows 3 to 5, leaving 7.
const EditCase kEditCases[] = {
    {"times of a row", [](UndoRig &r) { r.h.SetRowTimes(2, 2100, 2700); }, 10, -1},
    {"shift of a range", [](UndoRig &r) { r.h.ShiftRange(3, 5, 40, 0, true); }, 10, -1},
    {"insert", [](UndoRig &r) { r.h.InsertRowNotify(4); }, 11, -1},
    {"append", [](UndoRig &r) { r.h.AppendRowNotify(); }, 11, -1},
    {"delete rows 5..7", [](UndoRig &r) { r.h.DeleteRowsNotify(5, 7); }, 7, -1},
    {"delete one row", [](UndoRig &r) { r.h.DeleteRowNotify(0); }, 9, -1},
    {"merge", [](UndoRig &r) { r.h.MergeRowsNotify(3, 5); }, 8, 3},
    {"times and text", [](UndoRig &r) { r.h.SetRowTimesAndText(6, 6050, 6500, "new"); }, 10, -1},
    {"edge at a time", [](UndoRig &r) { r.h.SetEdgeAtTime(true, 4300); }, 10, -1},
    {"split at a time", [](UndoRig &r) { r.h.AddRowAtTime(4400, 500); }, 11, 4},
    {"row in a gap", [](UndoRig &r) { r.h.AddRowAtTime(4900, 50); }, 11, -1},
    {"row after the last", [](UndoRig &r) { r.h.AddRowAtTime(9900, 300); }, 11, -1},
    {"drag moving an end",
     [](UndoRig &r) {
       // The start event opens the step, so both moves that follow belong to it and one Undo takes
       // back the entire drag.
       r.h.OnBeforeEdit(&r.h, kDragStarted, 2, 2);
       r.h.MoveBoundary(2, false, 2850, false, true);
       r.h.MoveBoundary(2, false, 2900, false, true);
     },
     10, 2},
    {"drag of an end over later rows",
     [](UndoRig &r) {
       r.h.OnBeforeEdit(&r.h, kDragStarted, 2, 2);
       r.h.MoveBoundary(2, false, 4500, true, true);
     },
     8, 2},
    {"drag of a start back over earlier rows",
     [](UndoRig &r) {
       r.h.OnBeforeEdit(&r.h, kDragStarted, 6, 6);
       r.h.MoveBoundary(6, true, 3500, true, true);
     },
     7, 3},
    {"merge by a drag without its start event",
     [](UndoRig &r) { r.h.MoveBoundary(2, false, 4500, true, true); }, 8, 2},
    {"row deleted on the waveform",
     [](UndoRig &r) {
       r.h.OnBeforeEdit(&r.h, kDragStarted, 8, 8);
       r.h.DeleteRow(8);
       // DeleteRow is bracketed by hand here: the drag start supplies the state before, and this
       // call completes the step.
       r.h.OnAfterEdit(&r.h, kWaveDeleted, 8, 8);
     },
     9, -1},
};

}  // namespace

TEST(TFmNote_base_undo, EveryEditKindUndoesAndRedoes) {
  for (const EditCase &c : kEditCases) {
    SCOPED_TRACE(c.name);
    UndoRig rig;
    const RowState original = stateOf(rig.h);
    c.edit(rig);
    const RowState edited = stateOf(rig.h);
    ASSERT_EQ(rig.h.GetCount(), c.rowsAfter);
    ASSERT_EQ(rig.manager().UndoCount(), 1);
    // Cleared so that the check after Undo shows that the undo itself marks the subtitle as
    // modified.
    rig.h.Modified = false;

    rig.manager().Undo();
    EXPECT_EQ(stateOf(rig.h), original);
    EXPECT_TRUE(rig.h.Modified);
    if (c.currentAfterUndo >= 0) {
      EXPECT_EQ(rig.h.CurrentRow, c.currentAfterUndo);
      EXPECT_EQ(rig.h.PreviousRow, c.currentAfterUndo);
    }
    rig.manager().Redo();
    EXPECT_EQ(stateOf(rig.h), edited);
    // A second Undo shows that the step still holds the old rows after a full round trip.
    rig.manager().Undo();
    EXPECT_EQ(stateOf(rig.h), original);
    ASSERT_FALSE(rig.noticeSources.empty());
    EXPECT_TRUE(TFmNote_base_undo::IsUndoStep(rig.noticeSources.back()));
  }
}

TEST(TFmNote_base_undo, TenNudgesOfOneRowAreOneStep) {
  UndoRig rig;
  for (int i = 0; i < 10; ++i) rig.nudgeStart(3, 50);
  // Ten nudges of 50 ms move row 3 from 3100 to 3600. The joined step keeps the state before the
  // first nudge and after the last.
  EXPECT_EQ(rig.h.GetStart(3), 3600);
  ASSERT_EQ(rig.manager().UndoCount(), 1);
  rig.manager().Undo();
  EXPECT_EQ(rig.h.GetStart(3), 3100);
  rig.manager().Redo();
  EXPECT_EQ(rig.h.GetStart(3), 3600);
}

TEST(TFmNote_base_undo, NudgesOfDifferentRowsAreSeparateSteps) {
  UndoRig rig;
  rig.nudgeStart(3, 50);
  rig.nudgeStart(4, 50);
  EXPECT_EQ(rig.manager().UndoCount(), 2);
  rig.manager().Undo();
  EXPECT_EQ(rig.h.GetStart(4), 4100);
  EXPECT_EQ(rig.h.GetStart(3), 3150);
}

TEST(TFmNote_base_undo, TheThirtyThirdStepDropsTheFirst) {
  UndoRig rig(40);
  // Each nudge hits another row, so none of them join and 33 steps compete for 32 places.
  for (int row = 0; row < 33; ++row) rig.nudgeStart(row, 10);
  EXPECT_EQ(rig.manager().UndoCount(), 32);
  // The last of these 33 calls finds an empty list and must do nothing.
  for (int i = 0; i < 33; ++i) rig.manager().Undo();
  EXPECT_EQ(rig.h.GetStart(0), 110);  // its step fell off
  for (int row = 1; row < 33; ++row) EXPECT_EQ(rig.h.GetStart(row), row * 1000 + 100);
}

TEST(TFmNote_base_undo, AnEditAfterAnUndoClearsRedoAndCanBeUndone) {
  UndoRig rig;
  rig.nudgeStart(3, 50);
  rig.manager().Undo();
  ASSERT_EQ(rig.manager().RedoCount(), 1);
  // The same rows again: the undone step must not swallow this edit.
  rig.nudgeStart(3, 100);
  EXPECT_EQ(rig.manager().RedoCount(), 0);
  ASSERT_EQ(rig.manager().UndoCount(), 1);
  rig.manager().Undo();
  EXPECT_EQ(rig.h.GetStart(3), 3100);
  rig.manager().Redo();
  EXPECT_EQ(rig.h.GetStart(3), 3200);
}

TEST(TFmNote_base_undo, ShiftingAllRowsInOnePressIsOneStep) {
  UndoRig rig;
  const RowState original = stateOf(rig.h);
  const int last = rig.h.GetCount() - 1;
  // The pair of callbacks around the loop makes one step of the six shifts. Together they add 300
  // ms, so row 0 goes from 100 to 400.
  rig.h.OnBeforeEdit(&rig.h, 0, 0, last);
  for (int tick = 0; tick < 6; ++tick) rig.h.ShiftAll(50, false);
  rig.h.OnAfterEdit(&rig.h, 0, 0, last);
  ASSERT_EQ(rig.manager().UndoCount(), 1);
  rig.manager().Undo();
  EXPECT_EQ(stateOf(rig.h), original);
  rig.manager().Redo();
  EXPECT_EQ(rig.h.GetStart(0), 400);
  EXPECT_EQ(rig.h.GetEnd(last), last * 1000 + 1100);
}

TEST(TFmNote_base_undo, EmptyListsAndClearingDoNothingHarmful) {
  UndoRig rig;
  const RowState original = stateOf(rig.h);
  rig.manager().Undo();
  rig.manager().Redo();
  EXPECT_EQ(stateOf(rig.h), original);
  rig.nudgeStart(1, 50);
  rig.undo.ClearAll();
  EXPECT_EQ(rig.manager().UndoCount(), 0);
  rig.h.OnAfterEdit(&rig.h, 0, 1, 1);  // no open step left: ignored
  // The same row as before the clearing, yet it must open a new step, since there is none left to
  // join.
  rig.nudgeStart(1, 50);
  EXPECT_EQ(rig.manager().UndoCount(), 1);
}
