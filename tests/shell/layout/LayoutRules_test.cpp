/*
 * Checks the arithmetic and name rules behind the layouts, without creating windows. An action
 * name is cut to its rest and mapped to the members of one half or of both; pixel sizes are turned
 * into percentages and back; minimum sizes become constraints for a half's panels; and splitter
 * moves are allowed or refused. Most tests run a table of named rows, and the name is traced so
 * that a failure shows its row.
 */
#include "shell/layout/LayoutRules.h"
#include "LayoutShorthand.h"

#include <gtest/gtest.h>

TEST(LayoutRules, NamesMapToHalfAMembersWithoutRegardToCase) {
  struct Row {
    const char *name;
    std::optional<TSlotMembers> members;
  };
  // A side-by-side pair (LR) fills the first two slots, a stacked pair (UB) the last two. An empty
  // result means that the name is not a layout for half A alone.
  const Row rows[] = {
      {"ActLout_Note", TSlotMembers{M::Note, N, N}},
      {"ActLout_SUBTED", TSlotMembers{M::SubtitleEditor, N, N}},
      {"ActLout_Dict", TSlotMembers{M::Dictionary, N, N}},
      {"ActLout_srtvw", TSlotMembers{M::SubtitleViewer, N, N}},
      {"ActLout_subtEd_Note_UB", TSlotMembers{N, M::SubtitleEditor, M::Note}},
      {"ActLout_SrtVw_dict_LR", TSlotMembers{M::Dictionary, M::SubtitleViewer, N}},
      {"ActLout_subtEd_dict_LR", TSlotMembers{M::Dictionary, M::SubtitleEditor, N}},
      {"ActLout_subtEd_Note_dict", TSlotMembers{M::SubtitleEditor, M::Note, M::Dictionary}},
      {"ActLout_subtEd_Note_Cross", std::nullopt},  // both halves: see CrossMembers
      {"ActLout_", std::nullopt},
      {"", std::nullopt},
      {"Xyz_1234Note", TSlotMembers{M::Note, N, N}},  // any 8-character prefix goes
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // LayoutNameRest drops the first eight characters, so "ActLout_Note" is looked up as "Note".
    EXPECT_EQ(HalfAMembers(LayoutNameRest(QLatin1String(row.name))), row.members);
  }
  int mapped = 0;
  for (const TLayoutActionInfo &info : kLayoutActions) {
    const QString rest = LayoutNameRest(QLatin1String(info.name));
    // The inequality works as an exclusive or: it adds 1 when exactly one mapping knows the name,
    // and 0 when both or neither do.
    mapped += HalfAMembers(rest).has_value() != CrossMembers(rest).has_value();
  }
  EXPECT_EQ(mapped, 15);  // every layout action maps one way or the other
}

TEST(LayoutRules, CrossLayoutsFillBothHalves) {
  const auto plain = CrossMembers(QStringLiteral("subtEd_Note_cross"));
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->halfA, (TSlotMembers{M::Note, N, N}));
  EXPECT_EQ(plain->halfB, (TSlotMembers{M::SubtitleEditor, N, N}));
  const auto withDict = CrossMembers(QStringLiteral("subtEd_Note_dict_Cross"));
  ASSERT_TRUE(withDict);
  // The dictionary joins the note in half A; half B keeps the editor alone.
  EXPECT_EQ(withDict->halfA, (TSlotMembers{M::Note, M::Dictionary, N}));
  EXPECT_EQ(withDict->halfB, (TSlotMembers{M::SubtitleEditor, N, N}));
  EXPECT_FALSE(CrossMembers(QStringLiteral("subtEd_Note_LR")));
}

TEST(LayoutRules, PercentagesUseIntegerArithmeticAndSurviveEmptyDivisors) {
  struct Row {
    const char *name;
    int part, whole, old, percent;
  };
  // Division cuts off: 298 * 100 / 597 is 49.9 and gives 49. A zero or negative whole keeps the
  // old percentage, here 7, and other results are held within 0 to 100, so 900 of 300 gives 100.
  const Row rows[] = {
      {"half", 298, 597, 7, 49},           {"all", 597, 597, 7, 100},
      {"nothing", 0, 597, 7, 0},           {"collapsed divisor", 120, 0, 7, 7},
      {"negative divisor", 120, -3, 7, 7}, {"part larger than whole", 900, 300, 7, 100},
      {"negative part", -20, 300, 7, 0},   {"large sizes", 2000000, 4000000, 7, 50},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(PercentOf(row.part, row.whole, row.old), row.percent);
  }
  // 597 * 50 / 100 is 298.5, cut to 298. Turned back, 298 gives 49 percent, so a round trip can
  // lose a point.
  EXPECT_EQ(PartOf(597, 50), 298);
  EXPECT_EQ(PartOf(-3, 50), 0);
  EXPECT_EQ(PartOf(597, 100), 597);
  for (int stored : {-50, 0, 37, 100, 250})
    EXPECT_EQ(ClampPercent(stored), std::clamp(stored, 0, 100));
}

TEST(LayoutRules, ConstraintsOfAHalf) {
  const TMemberMinSizes sizes = DefaultMemberMinSizes();
  const auto min = [&](M member) { return sizes[static_cast<size_t>(member)]; };
  EXPECT_EQ(min(M::Note).width, 25);
  EXPECT_EQ(min(M::SubtitleEditor).width, 120);
  EXPECT_EQ(min(M::Dictionary).width, 0);

  TConstraintInput lr;  // editor | note
  lr.slot1 = min(M::SubtitleEditor);
  lr.slot2 = min(M::Note);
  lr.slot1Visible = lr.columnVisible = lr.columnSplitterVisible = true;
  lr.hostClientWidth = 400;
  lr.columnClientHeight = 300;
  lr.columnSplitterWidth = 3;
  TConstraintPlan plan = PlanConstraints(lr);
  // The fields are minimum width and height, then maximum width and height, with 0 for no limit.
  // The column may grow until the editor is down to its minimum: 400 - 120 = 280.
  EXPECT_EQ(plan.column, (TSizeConstraints{25, 0, 280, 0}));
  // 120 for the editor, 25 for the note and 3 for the splitter make 148; 2 more give 150.
  EXPECT_EQ(plan.host, (TSizeConstraints{150, 2, 0, 0}));
  EXPECT_EQ(plan.slot3, TSizeConstraints{});

  TConstraintInput ub;  // column only: note above editor
  ub.slot2 = min(M::Note);
  ub.slot3 = min(M::SubtitleEditor);
  ub.columnVisible = ub.rowSplitterVisible = true;
  ub.hostClientWidth = 400;
  ub.columnClientHeight = 300;
  plan = PlanConstraints(ub);
  EXPECT_EQ(plan.column, TSizeConstraints{});
  // The lower slot may grow to the column's full height of 300.
  EXPECT_EQ(plan.slot3, (TSizeConstraints{0, 0, 0, 300}));
  EXPECT_EQ(plan.host, (TSizeConstraints{27, 2, 0, 0}));  // the smaller positive width

  TConstraintInput single;  // editor alone
  single.slot1 = min(M::SubtitleEditor);
  single.slot1Visible = true;
  // Without the column the host needs just the editor's 120, with no extra 2 in either direction.
  EXPECT_EQ(PlanConstraints(single).host, (TSizeConstraints{120, 0, 0, 0}));

  lr.hostClientWidth = 60;  // tiny: the maximum never drops below the minimum
  // 60 - 120 is negative, so the maximum is raised to the column's minimum of 25.
  EXPECT_EQ(PlanConstraints(lr).column, (TSizeConstraints{25, 0, 25, 0}));
  lr.slot2 = {};
  lr.hostClientWidth = 0;  // nor to 0, which would mean no limit
  // With the note's sizes cleared the minimum is 0 as well, so the maximum stops at 1.
  EXPECT_EQ(PlanConstraints(lr).column, (TSizeConstraints{0, 0, 1, 0}));
}

TEST(LayoutRules, TheVideoKeepsTwentyPixels) {
  struct Row {
    const char *name;
    int offset, film;
    bool filmSplitter, leftSplitter;
  };
  // The two splitters read the offset with opposite signs: the film splitter leaves film + offset,
  // the left one film - offset. More than 20 pixels must remain: 300 - 279 = 21 is allowed, 300 -
  // 280 = 20 is refused. In the last row 15 and 5 would remain, so both refuse.
  const Row rows[] = {
      {"small moves", -10, 300, true, true},
      {"right panel takes all but 21", -279, 300, true, true},
      {"right panel takes all but 20", -280, 300, false, true},
      {"left panel takes all but 20", 280, 300, true, false},
      {"left panel takes all but 21", 279, 300, true, true},
      {"below 20 pixels every move is refused", 5, 10, false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(FilmSplitterAllows(row.offset, row.film), row.filmSplitter);
    EXPECT_EQ(LeftSplitterAllows(row.offset, row.film), row.leftSplitter);
  }
}
