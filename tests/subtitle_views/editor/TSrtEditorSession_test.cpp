/*
 * Checks the editor session as a whole, with a fake host in place of the window and the player.
 * ResetView binds a handle, fills the grid and loads row 0 into the line. Navigation, row
 * operations, pasting and the compare view then go through the session, which asks the host its
 * questions and hands it the play positions. The tests read the result from three sides: the rows
 * in the handle, the edited row and grid, and what the host recorded.
 */
#include "subtitle_views/editor/TSrtEditorSession.h"
#include "subtitle_views/UndoTestRows.h"
#include "subtitle_views/editor/EditorTestPrint.h"
#include "subtitle_views/editor/FakeEditorHost.h"
#include "subtitle_views/editor/ISrtEditorHost.h"
#include "subtitle_views/timing/TTimeEdValue.h"

#include <gtest/gtest.h>

namespace {

using FakeHost = FakeEditorHostOf<ISrtEditorHost>;

struct SessionRig {
  // The session is constructed from the host and both time fields, so they are declared before it
  // and outlive it.
  FakeHost host;
  TTimeEdValue begin, end;
  TSrtEditorSession session{host, begin, end};
  TSrtHandle h;

  explicit SessionRig(int rows = 10) {
    fillRows(h, rows);
    session.ResetView(&h, nullptr, nullptr);
  }
};

TEST(SrtEditorSession, ResetEditsRowZero) {
  SessionRig rig;
  EXPECT_EQ(rig.session.EditedRow(), 0);
  EXPECT_EQ(rig.session.Line().Text(), "row 0");
  // Playing is set to begin at the start of row 0, 100 ms.
  EXPECT_EQ(rig.host.playFrom, 100);
  EXPECT_TRUE(rig.session.EditingAllowed());
  EXPECT_EQ(rig.session.Grid().rowCount(), 10);
  // Clearing unbinds the grid as well, so no rows are left to show and editing is off until the
  // next reset.
  rig.session.ClearLineEditor();
  EXPECT_EQ(rig.session.Grid().rowCount(), 0);
  EXPECT_FALSE(rig.session.EditingAllowed());
}

TEST(SrtEditorSession, RowNextAsksAboutRowSixAndFollowsTheAnswer) {
  struct Case {
    ISrtEditorHost::Answer answer;
    int editedAfter;
    const char *row5After;
  };
  const Case cases[] = {{ISrtEditorHost::Answer::Cancel, 5, "row 5"},
                        {ISrtEditorHost::Answer::No, 6, "row 5"},
                        {ISrtEditorHost::Answer::Yes, 6, "typed"}};
  for (const Case &c : cases) {
    SessionRig rig;
    // With auto-apply on, the typed text would be stored without a question, so it is switched off
    // to make the answer decide.
    rig.session.Line().AutoApply = false;
    rig.session.SetCurrentRow(5);
    rig.session.Line().SetText("typed");
    rig.host.answer = c.answer;
    rig.session.RowNext();
    ASSERT_EQ(rig.host.questions.size(), 1);
    EXPECT_TRUE(rig.host.questions[0].startsWith("Focused line 6 has been Modified."));
    // Cancel keeps the editor on row 5 with the stored text unchanged. No and Yes both move on to
    // row 6, and they differ in whether row 5 takes the typed text.
    EXPECT_EQ(rig.session.EditedRow(), c.editedAfter);
    EXPECT_EQ(rig.h.GetRawText(5), c.row5After);
  }
}

TEST(SrtEditorSession, NavigationAndPlaying) {
  SessionRig rig;
  rig.session.RowPre();  // on row 0: stays
  EXPECT_EQ(rig.session.EditedRow(), 0);
  rig.session.SetCurrentRow(9);
  rig.session.RowNext();  // on the last row: stays
  EXPECT_EQ(rig.session.EditedRow(), 9);
  // 4500 lies inside row 4 (4100..4800). A position far behind the last row picks the last row
  // instead of none.
  rig.host.position = 4500;
  rig.session.RowToCurPlay();
  EXPECT_EQ(rig.session.EditedRow(), 4);
  rig.host.position = 999999;
  rig.session.RowToCurPlay();
  EXPECT_EQ(rig.session.EditedRow(), 9);

  rig.session.SetCurrentRow(2);
  rig.host.repeatMode = 3;
  // Row 3 becomes the edited and the playing row, but the player is sent to 2800, the end of row
  // 2, so the gap before row 3 is heard too.
  rig.session.RowNextPlayCont();  // store and play on from the row's end
  EXPECT_EQ(rig.session.EditedRow(), 3);
  EXPECT_EQ(rig.session.Grid().PlayingRow(), 3);
  EXPECT_EQ(rig.host.gotos.back(), 2800);
  EXPECT_EQ(rig.host.sentenceNexts, 1);
  // This one jumps to the start of the new row: row 4 at 4100. Going back then plays row 3 from
  // 3100.
  rig.session.RowNextPlayNext();
  EXPECT_EQ(rig.host.gotos.back(), 4100);
  rig.session.RowPrePlayPre();
  EXPECT_EQ(rig.host.gotos.back(), 3100);
  EXPECT_EQ(rig.session.Grid().PlayingRow(), 3);
}

TEST(SrtEditorSession, RowOperationsRefocus) {
  SessionRig rig;
  rig.session.SetCurrentRow(9);
  // The host would agree, so it is the missing next row that stops the merge and not the answer.
  rig.host.yes = true;
  rig.session.MergeNextRow();  // last row: nothing, not even a question
  EXPECT_TRUE(rig.host.questions.isEmpty());
  EXPECT_EQ(rig.h.GetCount(), 10);
  rig.host.yes = false;
  rig.session.DeleteRows(3, 5);
  EXPECT_EQ(rig.h.GetCount(), 10);
  rig.host.yes = true;
  // Both last rows go, so the focus falls back to row 7. The grid must be counted anew with the
  // handle, or it would still show ten rows.
  rig.session.DeleteRows(8, 9);
  EXPECT_EQ(rig.h.GetCount(), 8);
  EXPECT_EQ(rig.session.EditedRow(), 7);
  EXPECT_EQ(rig.session.Grid().rowCount(), 8);
  rig.session.AppendRow();
  EXPECT_EQ(rig.session.EditedRow(), 8);
  EXPECT_EQ(rig.session.Grid().rowCount(), 9);
}

TEST(SrtEditorSession, PasteOnlyIntoTheContentColumn) {
  SessionRig rig;
  rig.session.SetCurrentRow(1);
  EXPECT_FALSE(rig.session.PasteIntoRow(1, TSrtEditorGridModel::col_Bt, "pasted"));
  EXPECT_EQ(rig.h.GetRawText(1), "row 1");
  // A paste writes to the handle and reloads the line, so the line editor can't put the old text
  // back later.
  EXPECT_TRUE(rig.session.PasteIntoRow(1, TSrtEditorGridModel::col_content_htm, "pasted"));
  EXPECT_EQ(rig.h.GetRawText(1), "pasted");
  EXPECT_EQ(rig.session.Line().Text(), "pasted");
  // In compare view the content cells show marked results instead of the row's text, and the same
  // paste is refused.
  ASSERT_TRUE(rig.session.SetCompareView(true));
  EXPECT_FALSE(rig.session.PasteIntoRow(1, TSrtEditorGridModel::col_content_htm, "again"));
}

// A file whose first row starts at 0: the handle plays it from 3 ms (0
// stands for no time), but the grid and the line show the file's own times,
// and a line stored with its times untouched keeps them; a time the learner
// sets is stored as set.
TEST(SrtEditorSession, TimesShowAsTheFileHoldsThem) {
  SessionRig rig;
  ASSERT_TRUE(
      rig.h.LoadFromText("1\r\n00:00:00,000 --> 00:00:01,500\r\nHello\r\n\r\n"
                         "2\r\n00:00:02,000 --> 00:00:03,000\r\nWorld\r\n"));
  // Loading replaced the rows behind the session's back, so it has to be reset before the grid and
  // the line are read.
  rig.session.ResetView(&rig.h, nullptr, nullptr);
  TSrtEditorGridModel &grid = rig.session.Grid();
  TSrtEditorGridModel::ViewOptions view = grid.View();
  view.SimpleTimeFormat = false;
  view.Duration = true;
  grid.SetViewOptions(view);
  const auto cell = [&](int column) { return grid.index(0, column).data().toString(); };
  EXPECT_EQ(cell(TSrtEditorGridModel::col_Bt), "00:00:00,000");
  // The duration counts from the file's 0 and not from the 3 ms used for playing, which would give
  // 1.497.
  EXPECT_EQ(cell(TSrtEditorGridModel::col_TLen), "1.500");
  TSrtEditorLine &line = rig.session.Line();
  EXPECT_EQ(line.Begin(), 0);
  EXPECT_DOUBLE_EQ(line.Duration(), 1.5);

  line.SetText("Hello there");
  line.ApplyLine(0);
  EXPECT_TRUE(rig.h.BuildSrtText(true, -1, true)
                  .startsWith("1\r\n00:00:00,000 --> 00:00:01,500\r\nHello there\r\n"));
  EXPECT_EQ(cell(TSrtEditorGridModel::col_Bt), "00:00:00,000");

  // The nudge starts from the shown 0, so the stored start is 50 and not 53.
  line.Nudge("ActTimeB_Inc");
  line.ApplyLine(0);
  EXPECT_EQ(rig.h.GetStart(0), 50);
  EXPECT_EQ(cell(TSrtEditorGridModel::col_Bt), "00:00:00,050");
}

TEST(SrtEditorSession, LrcRtfSubtitleDisablesEditing) {
  SessionRig rig;
  // ResetView has to run again after this flag is set, because that is where editing gets switched
  // off. With the host answering yes, the ten rows left at the end show that the session itself
  // holds the operations back.
  rig.host.lrcRtf = true;
  rig.session.ResetView(&rig.h, nullptr, nullptr);
  EXPECT_FALSE(rig.session.EditingAllowed());
  rig.host.yes = true;
  rig.session.DeleteRows(0, 0);
  rig.session.AppendRow();
  EXPECT_FALSE(rig.session.PasteIntoRow(0, TSrtEditorGridModel::col_content_htm, "x"));
  EXPECT_EQ(rig.h.GetCount(), 10);
}

TEST(SrtEditorSession, CompareViewRunsAndShowsTheSummary) {
  SessionRig rig(3);
  // When the host has no source ready, the switch fails and leaves no trace: the view stays off
  // and the error column stays hidden.
  rig.host.sourceReady = false;
  EXPECT_FALSE(rig.session.SetCompareView(true));
  EXPECT_FALSE(rig.session.CompareView());
  EXPECT_FALSE(rig.session.Grid().View().ErrorCount);
  rig.host.sourceReady = true;
  ASSERT_TRUE(rig.session.SetCompareView(true));
  EXPECT_TRUE(rig.session.CompareView());
  EXPECT_TRUE(rig.session.Grid().View().ErrorCount);
  // One pause and one summary are counted over the failed and the successful call together.
  EXPECT_EQ(rig.host.pauses, 1);
  ASSERT_EQ(rig.host.summaries.size(), 1);
  EXPECT_EQ(rig.session.Compare().GetRowErrors(0), 0);
  EXPECT_GT(rig.session.Compare().GetRowErrors(1), 0);
  const auto &grid = rig.session.Grid();
  EXPECT_TRUE(grid.data(grid.index(1, TSrtEditorGridModel::col_content_htm), Qt::DisplayRole)
                  .toString()
                  .contains("<strike>"));
  // A reference file deleted since it was chosen: the view stays as it was.
  rig.host.sourceKind = 1;
  // The call still returns true because the view is on, but no second summary comes and the
  // earlier error counts stay.
  ASSERT_TRUE(rig.session.SetCompareView(true));
  EXPECT_EQ(rig.host.summaries.size(), 1);
  EXPECT_GT(rig.session.Compare().GetRowErrors(1), 0);
  // A new reset leaves compare view and drops its results, which belonged to the rows bound
  // before.
  rig.session.ResetView(&rig.h, nullptr, nullptr);
  EXPECT_FALSE(rig.session.CompareView());
  EXPECT_EQ(rig.session.Compare().RowCount(), 0);
}

}  // namespace
