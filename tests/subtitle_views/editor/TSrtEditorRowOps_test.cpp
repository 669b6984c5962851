/*
 * Checks the row operations, the script cutter and the rules that enable the editor's actions.
 * Each row operation runs on a fresh rig: the operation may ask a question, changes the handle,
 * sends one notice and returns the row to focus, and one Undo must bring the old rows back. An
 * empty result stands for an operation that did nothing. The script and action checks need no rig,
 * as they call static functions on plain values.
 */
#include "subtitle_views/editor/TSrtEditorRowOps.h"
#include "subtitle_views/UndoTestRows.h"
#include "subtitle_views/editor/EditorTestPrint.h"
#include "subtitle_views/editor/TSrtEditorActionStates.h"
#include "subtitle_views/editor/TSrtEditorScript.h"
#include "subtitle_views/undo/TFmNote_base_undo.h"
#include "subtitle_views/undo/TUndoManager.h"

#include <gtest/gtest.h>

#include <QObject>

namespace {

// Ten rows with the undo listener hooked; questions and notices recorded.
struct RowOpsRig {
  TSrtHandle h;
  TFmNote_base_undo undo;
  QObject editor;
  TSrtEditorRowOps ops;
  QStringList questions;
  std::vector<int> notices;
  // The answer given to every question; a test sets it to false to refuse.
  bool yes = true;

  RowOpsRig() {
    fillRows(h, 10);
    h.OnBeforeEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.BeforeSubtEdit(s, k, f, l);
    };
    h.OnAfterEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.AfterSubtEdit(s, k, f, l);
    };
    h.OnChanged = [this](QObject *source, int kind, int, int) {
      if (source == &editor) notices.push_back(kind);
    };
    ops.SetHandle(&h, &editor, nullptr);
    ops.Ask = [this](const QString &question) {
      questions.append(question);
      return yes;
    };
  }
};

TEST(SrtEditorRowOps, EachOperationChangesNotifiesAndUndoes) {
  struct Case {
    const char *what;
    std::function<std::optional<int>(TSrtEditorRowOps &)> run;
    int rowsAfter, focus, notice;
    const char *question;
  };
  // The numbers are rows left, row to focus and notice kind. Delete(5, 3) is put in order and
  // removes three rows, leaving 7 with the focus on row 3. Deleting 8 and 9 leaves no row 8, so
  // the focus steps back to 7.
  const Case cases[] = {
      {"insert", [](TSrtEditorRowOps &o) { return o.Insert(4); }, 11, 4, 0, ""},
      {"append", [](TSrtEditorRowOps &o) { return o.Append(); }, 11, 10, 6, ""},
      {"delete 3..5", [](TSrtEditorRowOps &o) { return o.Delete(5, 3); }, 7, 3, 2,
       "Are you sure to delete 3 record? "},
      {"delete the last rows", [](TSrtEditorRowOps &o) { return o.Delete(8, 9); }, 8, 7, 2,
       "Are you sure to delete 2 record? "},
      {"merge 2..4", [](TSrtEditorRowOps &o) { return o.Merge(2, 4); }, 8, 2, 3,
       "Are you sure to merge 3 record? "},
      {"merge with the next", [](TSrtEditorRowOps &o) { return o.MergeNext(8); }, 9, 8, 3,
       "Are you sure to merge with the next row? "},
  };
  for (const Case &c : cases) {
    RowOpsRig rig;
    const RowState before = stateOf(rig.h);
    EXPECT_EQ(c.run(rig.ops), c.focus) << c.what;
    EXPECT_EQ(rig.h.GetCount(), c.rowsAfter) << c.what;
    EXPECT_EQ(rig.notices, std::vector<int>{c.notice}) << c.what;
    // QStringList::value gives an empty string when nothing was asked, so insert and append can
    // share this check with the cases that ask.
    EXPECT_EQ(rig.questions.value(0), QString::fromUtf8(c.question)) << c.what;
    rig.undo.Manager()->Undo();
    EXPECT_EQ(stateOf(rig.h), before) << c.what;
  }
}

TEST(SrtEditorRowOps, RefusedOrImpossibleOperationsChangeNothing) {
  struct Case {
    const char *what;
    std::function<std::optional<int>(TSrtEditorRowOps &)> run;
  };
  const Case cases[] = {
      {"delete answered Cancel", [](TSrtEditorRowOps &o) { return o.Delete(3, 5); }},
      {"merge answered Cancel", [](TSrtEditorRowOps &o) { return o.Merge(3, 5); }},
      {"merge of one row", [](TSrtEditorRowOps &o) { return o.Merge(3, 3); }},
      {"merge-next on the last row", [](TSrtEditorRowOps &o) { return o.MergeNext(9); }},
      {"delete past the rows", [](TSrtEditorRowOps &o) { return o.Delete(9, 12); }},
      {"insert without an edited row", [](TSrtEditorRowOps &o) { return o.Insert(-1); }},
  };
  for (const Case &c : cases) {
    RowOpsRig rig;
    rig.yes = false;
    const RowState before = stateOf(rig.h);
    // Doing nothing has to be complete: no focus row, the same rows, no notice and no undo step,
    // since an empty step would make the next Undo seem to do nothing.
    EXPECT_FALSE(c.run(rig.ops).has_value()) << c.what;
    EXPECT_EQ(stateOf(rig.h), before) << c.what;
    EXPECT_TRUE(rig.notices.empty()) << c.what;
    EXPECT_EQ(rig.undo.Manager()->UndoCount(), 0) << c.what;
  }
  RowOpsRig unasked;
  unasked.yes = false;
  // Without the confirmation Ask isn't called, so the delete goes ahead even though the rig would
  // answer no. Row 0 keeps the focus because nine rows remain.
  unasked.ops.DeleteConfirm = false;
  EXPECT_EQ(unasked.ops.Delete(0, 0), 0);
  EXPECT_TRUE(unasked.questions.isEmpty());
  EXPECT_EQ(unasked.h.GetCount(), 9);
}

TEST(SrtEditorScript, CutsTheTextBeforeTheCaret) {
  QString script = "  Good morning,\r\n\r\n   how are you?  \nFine. Thanks.";
  // The caret stands right behind "Fine.", five characters after its start. Line breaks and the
  // blanks around them shrink to one blank, and the blanks at the front are dropped.
  const int caret = int(script.indexOf("Fine.") + 5);
  EXPECT_EQ(TSrtEditorScript::TakeBeforeCaret(script, caret), "Good morning, how are you? Fine.");
  EXPECT_EQ(script, " Thanks.");
  // A caret past the end takes the rest of the text. The blank left in front of "Thanks." by the
  // first cut is trimmed here.
  EXPECT_EQ(TSrtEditorScript::TakeBeforeCaret(script, 999), "Thanks.");
  EXPECT_TRUE(script.isEmpty());
  EXPECT_EQ(TSrtEditorScript::TakeBeforeCaret(script, 3), "");
  EXPECT_EQ(TSrtEditorScript::AddToLine("", "cut"), "cut");
  EXPECT_EQ(TSrtEditorScript::AddToLine("typed", "cut"), "typed\r\ncut");

  // The first part is 400000 times 5 characters, its last blank and the line break becoming one
  // blank. The second part is 50 characters less the trimmed blank at the end, so 2000000 + 49
  // remain.
  QString big = QString("word ").repeated(400000) + "\n" + QString("@#$% ").repeated(10);
  const QString cut = TSrtEditorScript::TakeBeforeCaret(big, int(big.size()));
  EXPECT_EQ(cut.size(), 2000000 + 49);
}

TEST(SrtEditorActionStates, FollowTheSelection) {
  const auto none = TSrtEditorActionStates::For(0, false, true);
  EXPECT_FALSE(none.Delete);
  EXPECT_FALSE(none.Insert);
  // The first argument is the number of selected rows. Add, Insert and Paste need a single row,
  // Merge and the multi-row shift need several, and Delete works with either but not with none.
  const auto one = TSrtEditorActionStates::For(1, false, true);
  EXPECT_TRUE(one.Delete && one.Add && one.Insert && one.SelectAll && one.Paste);
  EXPECT_FALSE(one.Merge || one.MultiRowAdjShow);
  const auto many = TSrtEditorActionStates::For(3, false, false);
  EXPECT_TRUE(many.Merge && many.MultiRowAdjShow && many.Delete);
  EXPECT_FALSE(many.Add || many.Insert || many.Paste);  // paste outside the content column
  // The second argument alone turns Paste off, even for one row in the content column.
  EXPECT_FALSE(TSrtEditorActionStates::For(1, true, true).Paste);
  EXPECT_TRUE(many.Copy);
}

}  // namespace
