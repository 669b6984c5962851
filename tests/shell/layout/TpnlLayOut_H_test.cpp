/*
 * Runs the named layouts on a LayoutRig and compares what is docked, shown and sized with the
 * expected members of each half. checkLayout runs one layout and checks the state of the whole
 * window, then hands each used half to checkHalf for slots, splitters and size limits. Further
 * tests cover finding stored names, restoring at start-up, creating windows through show commands,
 * a window that fails to dock and one that is created late. Windows outlive a layout switch within
 * a rig, so tests that need a fresh state build a new rig for each row.
 */
#include "LayoutRig.h"
#include "LayoutShorthand.h"
#include "platform/panels/TRxSplitter.h"
#include "shell/layout/TpnlLayOut_Base.h"

#include <QAction>

#include <gtest/gtest.h>

namespace {

// The array index is the slot number minus one. An empty halfB means that the lower half must be
// hidden.
struct LayoutRow {
  const char *name;
  TSlotMembers halfA;
  TSlotMembers halfB;
};

// Slot 1 stands beside a column that holds slot 2 above slot 3, so the stacked layouts leave slot
// 1 empty. The order in a name is not always the slot order: ActLout_SrtVw_dict_LR puts the
// dictionary in slot 1.
const LayoutRow kLayouts[] = {
    {"ActLout_Note", {M::Note, N, N}, {}},
    {"ActLout_subtEd", {M::SubtitleEditor, N, N}, {}},
    {"ActLout_dict", {M::Dictionary, N, N}, {}},
    {"ActLout_SrtVw", {M::SubtitleViewer, N, N}, {}},
    {"ActLout_Dict_Note", {M::Dictionary, M::Note, N}, {}},
    {"ActLout_subtEd_Note_LR", {M::SubtitleEditor, M::Note, N}, {}},
    {"ActLout_subtEd_Note_UB", {N, M::SubtitleEditor, M::Note}, {}},
    {"ActLout_subtEd_Note_Cross", {M::Note, N, N}, {M::SubtitleEditor, N, N}},
    {"ActLout_subtEd_Note_dict", {M::SubtitleEditor, M::Note, M::Dictionary}, {}},
    {"ActLout_SrtVw_Note_dict", {M::SubtitleViewer, M::Note, M::Dictionary}, {}},
    {"ActLout_SrtVw_Note_LR", {M::SubtitleViewer, M::Note, N}, {}},
    {"ActLout_SrtVw_Note_UB", {N, M::SubtitleViewer, M::Note}, {}},
    {"ActLout_SrtVw_dict_LR", {M::Dictionary, M::SubtitleViewer, N}, {}},
    {"ActLout_subtEd_dict_LR", {M::Dictionary, M::SubtitleEditor, N}, {}},
    {"ActLout_subtEd_Note_dict_Cross", {M::Note, M::Dictionary, N}, {M::SubtitleEditor, N, N}},
};

bool isEmpty(const TSlotMembers &members) { return members == TSlotMembers{}; }

bool isMemberOf(M member, const LayoutRow &row) {
  for (M m : row.halfA)
    if (m == member) return true;
  for (M m : row.halfB)
    if (m == member) return true;
  return false;
}

// Visibility, docking and geometry of one half against its expected members.
void checkHalf(const LayoutRig &rig, const TpnlLayOut_Base &half, const TSlotMembers &expected) {
  ASSERT_EQ(half.Members(), expected);
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot + 1);
    const bool used = expected[slot] != N;
    EXPECT_EQ(ControlVisible(half.SlotPanel(slot)), used);
    if (!used) continue;
    StandInPane *window = rig.Window(expected[slot]);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->DockedIn(half.SlotPanel(slot)));
    EXPECT_EQ(window->Content->geometry(), half.SlotPanel(slot)->rect());  // fills its slot
    EXPECT_EQ(half.SlotWindow(slot), window);
  }
  const bool slot1 = expected[0] != N;
  const bool slot2 = expected[1] != N;
  const bool slot3 = expected[2] != N;
  TAlignPanel *host = half.Host();
  TAlignPanel *column = half.Column();
  EXPECT_EQ(ControlVisible(column), slot2 || slot3);
  // A splitter shows only with something on both sides of it.
  EXPECT_EQ(ControlVisible(half.ColumnSplitter()), slot1 && (slot2 || slot3));
  EXPECT_EQ(ControlVisible(half.RowSplitter()), slot2 && slot3);
  const QRect inside = host->contentsRect();
  if (slot1 && (slot2 || slot3)) {
    // The splitter's 3 pixels come off first: a host 503 pixels wide inside at 50 percent gives a
    // column of 250, and slot 1 takes the 250 left over.
    EXPECT_EQ(column->width(), PartOf(host->ClientWidth() - 3, half.ColumnPercent));
    EXPECT_EQ(column->geometry().right(), inside.right());
    EXPECT_EQ(half.ColumnSplitter()->x() + 3, column->x());  // right beside the column
    EXPECT_EQ(half.SlotPanel(0)->geometry(),
              QRect(inside.left(), inside.top(), half.ColumnSplitter()->x() - inside.left(),
                    inside.height()));
  } else if (slot1) {
    EXPECT_EQ(half.SlotPanel(0)->geometry(), inside);
  } else {
    EXPECT_EQ(column->geometry(), inside);  // the column fills the host
  }
  if (slot2 && slot3) {
    TAlignPanel *lower = half.SlotPanel(2);
    // RowPercent is the share of the lower pane. In a column 403 pixels high at 50 percent, slot 3
    // gets 200 and starts at 203, the splitter lies at 200 and slot 2 keeps the 200 above it.
    EXPECT_EQ(lower->height(), PartOf(column->ClientHeight() - 3, half.RowPercent));
    EXPECT_EQ(lower->geometry().bottom(), column->rect().bottom());
    EXPECT_EQ(half.RowSplitter()->y() + 3, lower->y());
    EXPECT_EQ(half.SlotPanel(1)->height(), half.RowSplitter()->y());
  } else if (slot2 || slot3) {
    EXPECT_EQ(half.SlotPanel(slot2 ? 1 : 2)->geometry(), column->rect());
  }
  const TSizeConstraints limits = ConstraintsOf(host);
  EXPECT_GE(host->width(), limits.MinWidth);
  if (slot1 && slot2 && !slot3) {
    const int a = half.MinSizes[static_cast<size_t>(expected[0])].width;
    const int d = half.MinSizes[static_cast<size_t>(expected[1])].width;
    EXPECT_EQ(limits.MinWidth, a + d + 3 + 2);
    // The column may grow until slot 1 is down to its minimum a, but the limit never drops below
    // the column's own minimum d, or below 1. With a = 100 and d = 80, a client width of 500 gives
    // 400, while 150 gives 80 instead of 50.
    EXPECT_EQ(ConstraintsOf(column).MaxWidth, std::max({host->ClientWidth() - a, d, 1}));
  }
}

void checkLayout(LayoutRig &rig, const LayoutRow &row) {
  SCOPED_TRACE(row.name);
  const int registrations = rig.HotkeyRegistrations;
  rig.Run(QLatin1String(row.name));
  EXPECT_FALSE(rig.Layout.Busy.IsBusy());
  EXPECT_EQ(rig.HotkeyRegistrations, registrations + 1);
  ASSERT_TRUE(rig.Layout.CurrentLayoutAction);
  EXPECT_EQ(rig.Layout.CurrentLayoutAction->objectName(), QLatin1String(row.name));
  EXPECT_TRUE(rig.Layout.CurrentLayoutAction->isChecked());
  {
    SCOPED_TRACE("half A");
    checkHalf(rig, rig.Layout.HalfA(), row.halfA);
  }
  const bool lower = !isEmpty(row.halfB);
  EXPECT_EQ(ControlVisible(rig.P.PnlB), lower);
  EXPECT_EQ(ControlVisible(rig.P.Spit_PnlAB), lower);
  if (lower) {
    SCOPED_TRACE("half B");
    checkHalf(rig, rig.Layout.HalfB(), row.halfB);
    // The fixed 50 holds because nothing in these tests drags this splitter, while the percentages
    // inside a half are read from the half itself.
    EXPECT_EQ(rig.P.PnlB->height(), PartOf(rig.P.PnlAB_Base->height() - 3, 50));
    EXPECT_EQ(rig.P.Spit_PnlAB->y() + 3, rig.P.PnlB->y());
    EXPECT_EQ(rig.P.PanelRight_B->geometry(), rig.P.PnlB->rect());
  }
  // A member outside the layout may not have been created yet. If it was, its content must be
  // hidden, though the window itself is kept.
  for (M member : {M::Note, M::SubtitleEditor, M::Dictionary, M::SubtitleViewer}) {
    StandInPane *window = rig.Window(member);
    if (window && !isMemberOf(member, row)) {
      EXPECT_TRUE(window->Content->isHidden());
    }
  }
}

}  // namespace

TEST(TpnlLayOut_H, SwitchesThroughEveryLayoutBothWays) {
  LayoutRig rig;
  ASSERT_EQ(rig.Layout.LayoutActions.size(), 15);
  for (const LayoutRow &row : kLayouts) checkLayout(rig, row);
  // The reverse pass enters the layouts from their other neighbour and starts by running the last
  // one a second time, which must also work. By then the windows exist, so they are reused.
  for (auto row = std::rbegin(kLayouts); row != std::rend(kLayouts); ++row) checkLayout(rig, *row);
}

// The stacked layouts stand as their captions say ("Viewer above notes"):
// the first pane's content lies wholly above the second's on the screen.
TEST(TpnlLayOut_H, StackedLayoutsPutTheNamedPaneOnTop) {
  const struct {
    const char *layout;
    M upper, lower;
  } rows[] = {
      {"ActLout_SrtVw_Note_UB", M::SubtitleViewer, M::Note},
      {"ActLout_subtEd_Note_UB", M::SubtitleEditor, M::Note},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.layout);
    LayoutRig rig;
    rig.Run(QLatin1String(row.layout));
    const QWidget *upper = rig.Window(row.upper)->Content;
    const QWidget *lower = rig.Window(row.lower)->Content;
    ASSERT_FALSE(upper->isHidden());
    ASSERT_FALSE(lower->isHidden());
    // The two contents lie in different slot panels, so their own y values cannot be compared, but
    // screen coordinates can. bottomLeft is the last row inside the widget, so even touching panes
    // pass the strict comparison.
    const int upperBottom = upper->mapToGlobal(upper->rect().bottomLeft()).y();
    const int lowerTop = lower->mapToGlobal(lower->rect().topLeft()).y();
    EXPECT_LT(upperBottom, lowerTop);
  }
}

TEST(TpnlLayOut_H, CreatesMissingMembersThroughTheirShowCommandsAndKeepsThem) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_Note"));
  EXPECT_TRUE(rig.ShowCommands.empty());  // the note window always exists
  rig.Run(QStringLiteral("ActLout_subtEd_Note_dict"));
  EXPECT_FALSE(rig.Editor->LastSameParent);  // moved out of its own window
  using V = std::vector<M>;
  // Missing ones are created first, then every one of them is shown.
  EXPECT_EQ(rig.ShowCommands,
            (V{M::SubtitleEditor, M::Dictionary, M::SubtitleEditor, M::Dictionary}));
  // The raw pointer shows later that the same window was hidden and kept, not created again.
  StandInPane *editor = rig.Editor.get();
  rig.ShowCommands.clear();
  rig.Run(QStringLiteral("ActLout_Note"));
  ASSERT_EQ(rig.Editor.get(), editor);
  EXPECT_TRUE(rig.Editor->Content->isHidden());
  EXPECT_TRUE(rig.Dict->Content->isHidden());
  EXPECT_FALSE(rig.Note->Content->isHidden());
  EXPECT_TRUE(rig.ShowCommands.empty());
  rig.Run(QStringLiteral("ActLout_subtEd_Note_dict"));
  EXPECT_EQ(rig.ShowCommands, (V{M::SubtitleEditor, M::Dictionary}));
  EXPECT_TRUE(rig.Editor->LastSameParent);  // hidden in its slot, docked there again
}

TEST(TpnlLayOut_H, FindsStoredNamesAndFallsBackToTheDefaultLayout) {
  LayoutRig rig;
  struct Row {
    const char *stored;
    const char *found;
  };
  const Row rows[] = {
      {"ActLout_subtEd_Note_dict_Cross", "ActLout_subtEd_Note_dict_Cross"},
      {"actlout_SRTVW_note_ub", "ActLout_SrtVw_Note_UB"},
      {"", "ActLout_subtEd_Note_LR"},
      {"ActLout_Nothing", "ActLout_subtEd_Note_LR"},
      {"ActLoutO_opt_showFmCaption", "ActLout_subtEd_Note_LR"},  // not a layout action
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.stored);
    // The lookup ignores case and falls back to the default layout for names that match no layout
    // action, options included, so it finds an action once the actions were collected.
    QAction *action = rig.Layout.FindLayoutAction(QLatin1String(row.stored));
    ASSERT_TRUE(action);
    EXPECT_EQ(action->objectName(), QLatin1String(row.found));
  }
  rig.Layout.RunLayoutAction(QStringLiteral("broken name"));
  EXPECT_EQ(rig.Layout.CurrentLayoutName(), QStringLiteral("ActLout_subtEd_Note_LR"));
  EXPECT_EQ(rig.Layout.HalfA().Members(), (TSlotMembers{M::SubtitleEditor, M::Note, N}));

  TpnlLayOut_H bare;  // before the actions were collected nothing runs
  // With no actions even the fallback has nothing to return, and RunLayoutAction must still leave
  // Busy released.
  EXPECT_EQ(bare.FindLayoutAction(QStringLiteral("ActLout_Note")), nullptr);
  bare.RunLayoutAction(QStringLiteral("ActLout_Note"));
  EXPECT_FALSE(bare.Busy.IsBusy());
}

TEST(TpnlLayOut_H, StartUpTakesTheStoredLayoutAndNotePaneChoice) {
  struct Row {
    const char *stored;
    int choice;
    const char *layout;
    const char *notePane;
    int applied;
  };
  const Row rows[] = {
      {"ActLout_subtEd_Note_dict_Cross", 1, "ActLout_subtEd_Note_dict_Cross",
       "ActLoutO_NotePnl_Dcta", 1},
      {"", 2, "ActLout_subtEd_Note_LR", "ActLoutO_NotePnl_Both", 2},
      {"ActLout_Note", 7, "ActLout_Note", "ActLoutO_NotePnl_Note", 0},
      {"ActLout_SrtVw", -1, "ActLout_SrtVw", "ActLoutO_NotePnl_Note", 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.stored);
    LayoutRig rig;
    rig.Run(QStringLiteral("ActLout_subtEd_Note_dict"));  // both splitters of half A show
    const int registrations = rig.HotkeyRegistrations;
    // Restoring marks the stored layout as current and checked, hides both splitters of half A and
    // applies the note pane choice, but does not run the layout. A choice outside 0 to 2, such as
    // 7 or -1, becomes 0.
    rig.Layout.RestoreStartupLayout(QLatin1String(row.stored), row.choice);
    EXPECT_EQ(rig.Layout.CurrentLayoutName(), QLatin1String(row.layout));
    EXPECT_TRUE(rig.Action(QLatin1String(row.layout))->isChecked());
    EXPECT_TRUE(rig.Action(QLatin1String(row.notePane))->isChecked());
    EXPECT_EQ(rig.NotePaneChoice, row.applied);
    EXPECT_TRUE(rig.Layout.HalfA().ColumnSplitter()->isHidden());
    EXPECT_TRUE(rig.Layout.HalfA().RowSplitter()->isHidden());
    EXPECT_EQ(rig.HotkeyRegistrations, registrations);  // nothing ran yet
  }
}

TEST(TpnlLayOut_H, StackedPanesMoveTheSubtitleBarUnderTheVideoOnlyWithVideo) {
  struct Row {
    const char *layout;
    bool video;
    bool underFilm;
  };
  const Row rows[] = {
      {"ActLout_subtEd_Note_UB", true, true},    {"ActLout_subtEd_Note_UB", false, false},
      {"ActLout_subtEd_Note_Cross", true, true}, {"ActLout_subtEd_Note_dict", true, true},
      {"ActLout_subtEd_Note_LR", true, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(std::string(row.layout) + (row.video ? " with video" : " audio only"));
    LayoutRig rig;
    // Set before the run, because the layout decides by it where the bar goes.
    rig.HasVideo = row.video;
    rig.Run(QLatin1String(row.layout));
    EXPECT_EQ(rig.SubtitleBar->parentWidget(),
              row.underFilm ? static_cast<QWidget *>(rig.P.PanelFilm_btm) : rig.P.pnlbotmLeft);
    EXPECT_EQ(ControlVisible(rig.P.PanelFilm_btm), row.underFilm);
    EXPECT_EQ(rig.Action(QStringLiteral("ActLoutO_Wform_srtBar_FilmBtm"))->isChecked(),
              row.underFilm);
    // The waveform moves too: it takes placement 3, in the panel the bar has left.
    EXPECT_EQ(rig.Action(QStringLiteral("ActWFormPlace3"))->isChecked(), row.underFilm);
    if (row.underFilm) {
      EXPECT_EQ(rig.P.PnlWformMain->parentWidget(), rig.P.pnlbotmLeft);
      EXPECT_EQ(rig.P.PanelFilm_btm->geometry().bottom(), rig.P.PanelFilm->rect().bottom());
      EXPECT_EQ(rig.P.spitPnlFilmBtm->y() + 3, rig.P.PanelFilm_btm->y());
      EXPECT_EQ(rig.SubtitleBarFits, 1);
    }
  }
}

TEST(TpnlLayOut_H, AFailingMemberWindowStopsItsHalfWithABeepOnly) {
  LayoutRig rig;
  rig.Run(QStringLiteral("ActLout_Note"));
  // The editor must exist before its failure can be switched on, so it is created by hand while
  // another layout is active.
  rig.RunShowCommand(M::SubtitleEditor);
  rig.Editor->ThrowOnDock = true;
  const int registrations = rig.HotkeyRegistrations;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  // The exception must not escape Run: Busy is released and the hotkeys are registered as after a
  // normal run.
  EXPECT_FALSE(rig.Layout.Busy.IsBusy());
  EXPECT_EQ(rig.HotkeyRegistrations, registrations + 1);
  // Slot 1 failed, so the note in slot 2 was not docked there either.
  EXPECT_FALSE(rig.Note->DockedIn(rig.Layout.HalfA().SlotPanel(1)));
  // Running the same layout again repairs it, as the earlier failure leaves nothing behind that
  // blocks docking.
  rig.Editor->ThrowOnDock = false;
  rig.Run(QStringLiteral("ActLout_subtEd_Note_LR"));
  EXPECT_TRUE(rig.Note->DockedIn(rig.Layout.HalfA().SlotPanel(1)));
  EXPECT_TRUE(rig.Editor->DockedIn(rig.Layout.HalfA().SlotPanel(0)));
}

TEST(TpnlLayOut_H, ShowMemberDocksAWindowCreatedLaterOnlyWhenTheLayoutUsesIt) {
  LayoutRig rig;
  rig.CreateOnShow = false;  // the editor is not there while the layout runs
  rig.Run(QStringLiteral("ActLout_subtEd_Note_Cross"));
  // The slot is shown even though its window does not exist, so a window created later has a place
  // to go.
  EXPECT_TRUE(ControlVisible(rig.Layout.HalfB().SlotPanel(0)));
  rig.CreateOnShow = true;
  rig.RunShowCommand(M::SubtitleEditor);  // created for another sender, then it asks:
  // The show command only creates the window; ShowMember finds the slot the layout gives it and
  // docks it there.
  rig.Layout.ShowMember(M::SubtitleEditor);
  EXPECT_TRUE(rig.Editor->DockedIn(rig.Layout.HalfB().SlotPanel(0)));
  rig.RunShowCommand(M::SubtitleViewer);
  rig.Layout.ShowMember(M::SubtitleViewer);
  EXPECT_EQ(rig.Viewer->Docks, 0);  // not in this layout
}
