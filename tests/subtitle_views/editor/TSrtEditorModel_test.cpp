/*
 * Checks the line editor, the grid model and the row time shifter against rows held in memory. The
 * rig joins one handle to an undo listener and to a line editor over two time fields, so a test
 * types, nudges or answers a question and then reads the effect from the handle, the recorded
 * notices and the undo count. Row i holds the text "row i", and expected times follow from its 100
 * to 800 ms span: row 4 is 4100..4800. The line keeps its own copy of a row until it is applied,
 * so a row is loaded first and stored later.
 */
#include "subtitle_views/UndoTestRows.h"
#include "subtitle_views/editor/TSrtEditorGridModel.h"
#include "subtitle_views/editor/TSrtEditorLine.h"
#include "subtitle_views/editor/TSrtEditorRowAdjust.h"
#include "subtitle_views/editor/TSrtEdor_compare.h"
#include "subtitle_views/timing/TTimeEdValue.h"
#include "subtitle_views/undo/TFmNote_base_undo.h"
#include "subtitle_views/undo/TUndoManager.h"
#include "subtitles/TsubTAux_manager.h"

#include "subtitle_views/editor/EditorTestPrint.h"
#include "support/EventPump.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QObject>

namespace {

using Answer = TSrtEditorLine::Answer;

// Ten rows (i s + 100 ms to i s + 800 ms), the undo listener hooked as the
// subtitle manager does, and the line editor over two time fields; the notices
// and the questions asked are recorded.
struct EditorRig {
  TSrtHandle h;
  TFmNote_base_undo undo;
  QObject editor;
  // Members are built in the order of declaration, so both time fields have to stand before the
  // line that is constructed from them.
  TTimeEdValue begin, end;
  TSrtEditorLine line{begin, end};
  std::vector<int> notices;
  QStringList questions;
  std::vector<int> refilled;
  Answer answer = Answer::Cancel;
  qint32 mediaLength = 20000;

  EditorRig() {
    fillRows(h, 10);
    // The undo listener needs both halves of an edit: the call before it, while the old rows are
    // still there, and the call after it. With one of them unhooked the undo counts below would
    // not hold.
    h.OnBeforeEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.BeforeSubtEdit(s, k, f, l);
    };
    h.OnAfterEdit = [this](TSrtHandle_base *s, quint8 k, int f, int l) {
      undo.AfterSubtEdit(s, k, f, l);
    };
    h.OnChanged = [this](QObject *source, int kind, int, int) {
      if (source == &editor) notices.push_back(kind);  // undo sends its own
    };
    line.SetHandle(&h, &editor);
    line.MediaLength = [this] { return mediaLength; };
    line.Ask = [this](const QString &question) {
      questions.append(question);
      return answer;
    };
    line.RefillRow = [this](int row) { refilled.push_back(row); };
  }
  void edit(int row) {
    h.CurrentRow = row;
    line.Load(row);
  }
  // One digit typed over the shown time ("00:00:03,100": seconds at 7, hundreds at 9).
  bool typeDigit(TTimeEdValue &field, int caret, char digit) {
    // The digit goes into the time as shown now, so the caret is an index into that string, and
    // the result tells whether the field took the new value.
    return field.TypeDigit(TTimeEdValue::FormatTime(field.Value()), caret, QChar(digit));
  }
};

TEST(SrtEditorLine, FocusedLineQuestionAndItsThreeAnswers) {
  struct Case {
    Answer answer;
    bool result;
    const char *textAfter;
    bool stillModified;
  };
  // Cancel returns false and keeps the typed text pending. No returns true and drops the pending
  // mark without touching the row. Yes is the one answer that writes to the handle and asks for
  // the grid row to be refilled.
  const Case cases[] = {{Answer::Cancel, false, "row 5", true},
                        {Answer::No, true, "row 5", false},
                        {Answer::Yes, true, "typed", false}};
  for (const Case &c : cases) {
    EditorRig rig;
    rig.edit(5);
    rig.line.SetText("typed");
    rig.answer = c.answer;
    EXPECT_EQ(rig.line.ConfirmApplyFocusedLine(), c.result);
    ASSERT_EQ(rig.questions.size(), 1);
    EXPECT_EQ(rig.questions[0],
              "Focused line 6 has been Modified. \r\nDo you want to apply the changes? ");
    EXPECT_EQ(rig.h.GetRawText(5), c.textAfter);
    EXPECT_EQ(rig.line.IsModified(), c.stillModified);
    EXPECT_EQ(rig.refilled.empty(), c.answer != Answer::Yes);
  }
}

TEST(SrtEditorLine, PendingEditRulesWithoutQuestion) {
  EditorRig rig;
  rig.edit(2);
  EXPECT_TRUE(rig.line.ConfirmApplyFocusedLine());  // unmodified: nothing asked
  EXPECT_TRUE(rig.questions.isEmpty());

  rig.line.SetText("kept in the line only");
  // With the question switched off and auto-apply off, the caller may go on, yet the text is
  // neither stored nor dropped: the row keeps "row 2" and the line stays modified.
  rig.line.ModifyConfirm = false;
  EXPECT_TRUE(rig.line.ConfirmApplyFocusedLine());
  EXPECT_EQ(rig.h.GetRawText(2), "row 2");
  EXPECT_TRUE(rig.line.IsModified());

  rig.line.AutoApply = true;
  EXPECT_TRUE(rig.line.ConfirmApplyFocusedLine());
  EXPECT_EQ(rig.h.GetRawText(2), "kept in the line only");
  EXPECT_FALSE(rig.line.IsModified());

  // A nested question answers true without asking.
  rig.line.AutoApply = false;
  rig.line.ModifyConfirm = true;
  rig.line.SetText("again");
  // The callback asks again while the first question is still open. The inner call has to return
  // true without calling Ask, or the two would call each other without end; the outer call still
  // gets Cancel and returns false.
  rig.line.Ask = [&rig](const QString &) {
    EXPECT_TRUE(rig.line.ConfirmApplyFocusedLine());
    return Answer::Cancel;
  };
  EXPECT_FALSE(rig.line.ConfirmApplyFocusedLine());
}

TEST(SrtEditorLine, SrtBeginRefusedDigitByDigitLrcEndRipples) {
  EditorRig rig;
  // Auto-apply sends an accepted digit straight to the handle, which is why the row's start can be
  // checked after each key without an apply.
  rig.line.AutoApply = true;
  rig.edit(3);                                     // 3100..3800, previous row 2100..2800
  EXPECT_FALSE(rig.typeDigit(rig.begin, 7, '2'));  // 2100: before the previous end
  EXPECT_EQ(rig.begin.Value(), 3100);
  // Typing 0 at the hundreds turns 3100 into 3000, still after the previous end of 2800. A 2 at
  // the seconds would then give 2000, so it is refused and the row stays at 3000.
  EXPECT_TRUE(rig.typeDigit(rig.begin, 9, '0'));
  EXPECT_EQ(rig.h.GetStart(3), 3000);
  EXPECT_FALSE(rig.typeDigit(rig.begin, 7, '2'));
  EXPECT_EQ(rig.h.GetStart(3), 3000);
  EXPECT_EQ(rig.h.GetEnd(2), 2800);

  EditorRig lrc;
  lrc.h.IsLrc = true;
  lrc.line.AutoApply = true;
  lrc.edit(3);
  EXPECT_FALSE(lrc.typeDigit(lrc.begin, 7, '2'));  // 2100: not after the previous start
  EXPECT_TRUE(lrc.typeDigit(lrc.begin, 9, '5'));
  // In LRC mode the begin may move into the previous row as long as it stays later than that row's
  // start. 3500 becomes 2500, after 2100, and the previous end is pulled back to 2500 - 1 = 2499
  // so that the rows don't overlap.
  EXPECT_TRUE(lrc.typeDigit(lrc.begin, 7, '2'));  // 2500: inside the previous row
  EXPECT_EQ(lrc.h.GetStart(3), 2500);
  EXPECT_EQ(lrc.h.GetEnd(2), 2499);
  EXPECT_EQ(lrc.notices.back(), 1);
}

TEST(SrtEditorLine, NudgesAreClampedAndNotified) {
  EditorRig rig;
  rig.edit(4);  // 4100..4800
  // One nudge is 50 ms, so the begin goes from 4100 to 4150 and the end from 4800 to 4750.
  rig.line.Nudge("ActTimeB_Inc");
  EXPECT_EQ(rig.begin.Value(), 4150);
  rig.line.Nudge("ActTimeE_Dec");
  EXPECT_EQ(rig.end.Value(), 4750);
  rig.begin.SetTimeMs(4749);
  rig.line.Nudge("ActTimeB_Inc");  // already at end - 1
  EXPECT_EQ(rig.begin.Value(), 4749);
  rig.edit(0);
  // 20 - 50 would be negative, so the begin stops at 0.
  rig.begin.SetTimeMs(20);
  rig.line.Nudge("ActTimeB_Dec");
  EXPECT_EQ(rig.begin.Value(), 0);
  EXPECT_GE(rig.notices.size(), 4u);
  EXPECT_TRUE(std::all_of(rig.notices.begin(), rig.notices.end(), [](int k) { return k == 1; }));
  EXPECT_EQ(rig.h.GetStart(0), 100);  // without auto-apply the row waits
}

TEST(SrtEditorLine, AutoAppliedNudgesOfOneRowAreOneUndoStep) {
  EditorRig rig;
  rig.line.AutoApply = true;
  rig.edit(4);
  // Three nudges add 150 ms to 4100. They join into one undo step, so a single Undo goes back over
  // the whole series and not just the last 50 ms.
  for (int i = 0; i < 3; ++i) rig.line.Nudge("ActTimeB_Inc");
  EXPECT_EQ(rig.h.GetStart(4), 4250);
  EXPECT_EQ(rig.undo.Manager()->UndoCount(), 1);
  rig.undo.Manager()->Undo();
  EXPECT_EQ(rig.h.GetStart(4), 4100);
}

TEST(SrtEditorLine, LastRowEndBoundFollowsTheMediaLength) {
  EditorRig rig;
  rig.edit(9);  // 9100..9800
  // Both are outputs. The upper bound is filled in on a refusal too, as the check of 6099 below
  // relies on.
  qint32 low = 0, high = 0;
  EXPECT_TRUE(rig.line.ValidateLineTime(false, 15000, low, high));
  EXPECT_EQ(high, 20000);
  EXPECT_FALSE(rig.line.ValidateLineTime(false, 25000, low, high));
  // A length of -99 or 0 means it isn't known, so the last row has no upper bound and 25000
  // passes. Stepping the end down must still leave it after the begin.
  for (const qint32 unknown : {-99, 0}) {
    rig.mediaLength = unknown;
    EXPECT_TRUE(rig.line.ValidateLineTime(false, 25000, low, high)) << unknown;
    EXPECT_TRUE(rig.end.Step(false));
    EXPECT_GT(rig.end.Value(), rig.begin.Value());
  }
  rig.edit(5);
  // An inner row is bound by its neighbour and not by the media: row 6 starts at 6100, so row 5
  // may end at 6099 at the latest, although the media length is still 0 here.
  EXPECT_FALSE(rig.line.ValidateLineTime(false, 6100, low, high));
  EXPECT_EQ(high, 6099);
}

TEST(SrtEditorLine, FixedDurationAndDurationField) {
  EditorRig rig;
  rig.edit(2);  // 2100..2800
  // With a fixed duration the end follows the begin: 2100..2800 becomes 2050..2750, still 700 ms.
  // Setting 0.5 s then moves the end alone, to 2050 + 500 = 2550.
  rig.line.FixedDuration = true;
  rig.line.Nudge("ActTimeB_Dec");
  EXPECT_EQ(rig.begin.Value(), 2050);
  EXPECT_EQ(rig.end.Value(), 2750);
  rig.line.SetDuration(0.5);
  EXPECT_EQ(rig.end.Value(), 2550);
  rig.line.FixedDuration = false;
  rig.line.Nudge("ActTimeE_Inc");
  EXPECT_DOUBLE_EQ(rig.line.Duration(), 0.55);
}

TEST(SrtEditorLine, EmptySubtitleAndNegativeRowClearTheLine) {
  EditorRig rig;
  rig.edit(3);
  rig.line.Load(-1);
  EXPECT_EQ(rig.line.RowNumberText(), "0");
  EXPECT_EQ(rig.begin.Value(), 0);
  EXPECT_TRUE(rig.line.Text().isEmpty());
  TSrtHandle empty;
  rig.line.SetHandle(&empty, &rig.editor);
  // Applying with no rows must do nothing. Validation then fails for want of a row, while the
  // confirm call still returns true because no edit is pending.
  rig.line.ActApply();
  qint32 low = 0, high = 0;
  EXPECT_FALSE(rig.line.ValidateLineTime(true, 0, low, high));
  EXPECT_TRUE(rig.line.ConfirmApplyFocusedLine());
}

TEST(SrtEditorGrid, CellsColoursAndTheFocusLimit) {
  TSrtHandle main, aux;
  fillRows(main, 4);
  fillRows(aux, 4);
  main.SetRawText(1, "@#$% stays text");
  TsubTAux_manager align;
  align.SetHandles(&main, &aux, nullptr);
  TSrtEdor_compare compare;
  // Results are given for two of the four rows, and rows 2 and 3 go without. The one underlined
  // word in row 1 makes its error count 1; row 0 has no errors and its count cell stays blank
  // rather than showing 0.
  compare.SetRowResults({"<font color=\"#000000\">row 0</font>", "x <u>y</u>"}, 3);
  TSrtEditorGridModel grid;
  TSrtEditorGridModel::ViewOptions view;
  view.Duration = view.ErrorCount = true;
  view.SimpleTimeFormat = false;
  grid.SetViewOptions(view);
  grid.Bind(&main, &align, &compare);
  const auto cell = [&grid](int row, int column) {
    return grid.data(grid.index(row, column), Qt::DisplayRole).toString();
  };
  ASSERT_EQ(grid.rowCount(), 4);
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_No), "2");
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_Bt), "00:00:01,100");
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_Et), "00:00:01,800");
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_TLen), "0.700");
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_content_htm), "@#$% stays text");
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_aux1), " row 1");
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_errC), "1");
  EXPECT_EQ(cell(0, TSrtEditorGridModel::col_errC), "");
  EXPECT_EQ(cell(0, TSrtEditorGridModel::col_content), "");

  view.CompareView = true;
  view.ShowLimitFocus = true;
  view.SimpleTimeFormat = true;
  view.EndTime = false;
  grid.SetViewOptions(view);
  // The grid reads the current row from the handle at each call, so setting it here is enough.
  // With the focus limit on, row 3 below it shows no text.
  main.CurrentRow = 2;
  EXPECT_EQ(cell(1, TSrtEditorGridModel::col_content_htm), "x <u>y</u>");
  EXPECT_EQ(cell(3, TSrtEditorGridModel::col_content_htm), "");  // no result, and hidden
  EXPECT_EQ(cell(2, TSrtEditorGridModel::col_aux1), "");
  // The simple format drops the hours and keeps tenths: 2100 ms reads "00:02,1".
  EXPECT_EQ(cell(2, TSrtEditorGridModel::col_Bt), "00:02,1");
  EXPECT_EQ(cell(2, TSrtEditorGridModel::col_Et), "");
  view.ShowLimitFocus = false;
  grid.SetViewOptions(view);
  EXPECT_EQ(cell(3, TSrtEditorGridModel::col_content_htm), "???");

  grid.SetPlayingRow(3);
  // Current and selected rows share a background, but the current one has its own text colour.
  // Rows 0 and 1 are selected, row 2 is current and row 3 is playing, so the states are told apart
  // on separate rows.
  grid.SetSelection(0, 1);
  const auto colour = [&grid](int row, int column, int role) {
    return grid.data(grid.index(row, column), role).toUInt();
  };
  constexpr int back = TSrtEditorGridModel::BackgroundColourRole;
  constexpr int text = TSrtEditorGridModel::TextColourRole;
  EXPECT_EQ(colour(2, 0, back), 0xEDF56Eu);  // current
  EXPECT_EQ(colour(2, 0, text), 0xFF0000u);
  EXPECT_EQ(colour(3, 0, back), 0xE3FDE1u);  // playing
  EXPECT_EQ(colour(0, 0, back), 0xEDF56Eu);  // selected
  EXPECT_EQ(colour(0, 0, text), 0x000000u);
  // A range of -1, -1 clears the selection. Row 0 then falls back to the plain background, and its
  // text colour depends on the column.
  grid.SetSelection(-1, -1);
  EXPECT_EQ(colour(0, 0, back), 0xC0DCC0u);
  EXPECT_EQ(colour(0, TSrtEditorGridModel::col_Bt, text), 0x0000FFu);
  EXPECT_EQ(colour(0, TSrtEditorGridModel::col_content_htm, text), 0x000000u);
}

TEST(SrtEditorGrid, TenThousandRowsAreReadWhenShown) {
  TSrtHandle main;
  fillRows(main, 10000);
  TSrtEditorGridModel grid;
  // The alignment and the comparison may be null; an auxiliary cell is then an empty string.
  grid.Bind(&main, nullptr, nullptr);
  EXPECT_EQ(grid.rowCount(), 10000);
  EXPECT_EQ(grid.data(grid.index(9999, TSrtEditorGridModel::col_content_htm), Qt::DisplayRole),
            "row 9999");
  EXPECT_EQ(grid.data(grid.index(0, TSrtEditorGridModel::col_aux1), Qt::DisplayRole), "");
}

// Held for four steps (the first after kFirstRepeatMs, then one every
// kRepeatMs; timers may fire a little early), never sooner.
TEST(SrtEditorRowAdjust, HoldIsOneUndoStep) {
  EditorRig rig;
  const RowState before = stateOf(rig.h);
  TSrtEditorRowAdjust adjust;
  adjust.SetHandle(&rig.h, &rig.editor);
  adjust.SetRange(3, 5);
  std::vector<std::pair<int, int>> refills;
  adjust.AfterAdjust = [&refills](int first, int last) { refills.push_back({first, last}); };
  adjust.Press();
  QElapsedTimer held;
  held.start();
  // The timer needs a running event loop to fire, and the 20 s limit makes a stuck timer fail the
  // test instead of hanging it.
  ASSERT_TRUE(PumpUntil([&] { return adjust.Ticks() >= 4; }, 20000));
  EXPECT_GE(held.elapsed(),
            (TSrtEditorRowAdjust::kFirstRepeatMs + 3 * TSrtEditorRowAdjust::kRepeatMs) * 95 / 100);
  adjust.Release();
  // More than four ticks may pass before the release, so the real count is used: 20 ms per tick,
  // which makes 3180 after four.
  EXPECT_EQ(rig.h.GetStart(3), 3100 + 20 * adjust.Ticks());
  EXPECT_EQ(int(refills.size()), adjust.Ticks());
  EXPECT_EQ(rig.undo.Manager()->UndoCount(), 1);
  rig.undo.Manager()->Undo();
  EXPECT_EQ(stateOf(rig.h), before);
}

TEST(SrtEditorRowAdjust, ClicksMinusAndEdges) {
  EditorRig rig;
  TSrtEditorRowAdjust adjust;
  adjust.SetHandle(&rig.h, &rig.editor);
  // The range is given backwards and still means rows 4 and 5.
  adjust.SetRange(5, 4);
  adjust.Press();
  adjust.Release();  // a release before the first tick shifts once
  EXPECT_EQ(rig.h.GetStart(4), 4120);
  adjust.Minus = true;
  // The first shift moved both edges, so row 5 ended at 5820. This one takes 20 ms off the ends
  // alone: 5820 goes back to 5800 while the start of row 4 stays at 4120.
  adjust.EdgeMode = TSrtEditorRowAdjust::kEndOnly;
  adjust.AdjustOnce(true);  // the hot key
  EXPECT_EQ(rig.h.GetStart(4), 4120);
  EXPECT_EQ(rig.h.GetEnd(5), 5800);
  EXPECT_EQ(rig.notices, (std::vector<int>{1, 1}));
  EXPECT_EQ(rig.undo.Manager()->UndoCount(), 1);  // shifts of the same rows join
  rig.undo.Manager()->Undo();
  EXPECT_EQ(rig.h.GetStart(4), 4100);
  EXPECT_EQ(rig.h.GetEnd(5), 5800);
  qint32 low = 0, high = 0;
  EXPECT_FALSE(adjust.Delta.Validate(-1, low, high));
}

}  // namespace
