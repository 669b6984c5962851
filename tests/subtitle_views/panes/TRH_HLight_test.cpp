/*
 * Drives time-based highlighting of the time tags in a note and checks both the chosen marks and
 * the colours that end up in the text. The fixture loads five tagged lines, builds the index and
 * binds the highlighter to editor and index. Apply(ms) picks the marks for a time and returns true
 * when there is nothing to repaint; after a false, Recolour paints the new marks and gives the old
 * ones their tag colour back. When the text is edited, MarkAllDone has to come before the index is
 * rebuilt, since stored positions no longer fit.
 */
#include "subtitle_views/panes/TRH_HLight.h"

#include "PaneTestSupport.h"
#include "subtitle_views/panes/IRxScrollView.h"
#include "subtitles/TRxLrcLinkNoting_note.h"

#include <gtest/gtest.h>

namespace {

// Four different values, so a colour read back tells which role painted the tag; kAuto is what
// untouched text gives.
constexpr TColor kTag = 0xFE0000, kHigh = 0xFE, kAhead = 0xFF00FE, kAuto = clWindowText;
const THLColors kColors{kTag, kHigh, kAhead};

struct Owner : TRH_HLight::IOwner {
  TColor TagColor() const override { return kTag; }
};

// Records what a recolouring asks of the view, and in which order.
struct FakeScrollView : IRxScrollView {
  void SaveScrollPos() override { calls += "save "; }
  void RestoreScrollPos() override { calls += "restore "; }
  void SetRedraw(bool on) override { calls += on ? "redraw " : "noredraw "; }
  void Invalidate() override { calls += "invalidate "; }
  bool UserScrolling() const override { return false; }
  bool Loading() const override { return false; }
  void SetLoading(bool) override {}
  // Each entry ends in a space, so several recolourings compare directly with a repeated() string.
  QString calls;
};

// A note with five tags: 0:01, three at 0:02 and 0:05.
class HighlightMarks : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPaneText(edit, "[0:01.00] one\n[0:02.00] two\n[0:02.00] too\n[0:02.00] to\n[0:05.00] five");
    engine.BuildIndex();
    engine.Ready = true;
    light.Bind(&edit, &engine);
    light.SetOwnerManager(&owner);
  }
  // The times and ahead flags of the current marks, as "t" or "t!".
  QStringList marks() const {
    QStringList out;
    for (int i = 0; i < light.MarkCount(); ++i)
      out << QString::number(light.GetMark(i).Time) + (light.GetMark(i).Ahead ? "!" : "");
    return out;
  }
  // Reads one character per tag. ColorAt moves the selection, so a test that cares about the
  // selection must set it again afterwards.
  QList<TColor> tagColors() {
    QList<TColor> out;
    for (const PosRange &tag : std::as_const(engine.TagRanges)) out << ColorAt(edit, tag.first);
    return out;
  }

  // Declaration order matters: engine and light hold pointers to members above them, and light is
  // destroyed first.
  TTntRichEdit_Rx edit;
  TRxLrcLinkNoting_note engine{nullptr, &edit};
  Owner owner;
  TRH_HLight light;
};

TEST_F(HighlightMarks, MarksOfATime) {
  struct Row {
    const char *name;
    qint32 ms;
    QStringList marks;
  } rows[] = {
      {"before the first link: the first, ahead", 500, {"1000!"}},
      {"at the first link", 1000, {"1000"}},
      {"a shared time: all three, found last first", 2500, {"2000", "2000", "2000"}},
      {"past the last link", 90000, {"5000"}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // Without marks from the row before, the first Apply of a row is a change; the second one must
    // then report none.
    light.ClearMarks();
    EXPECT_FALSE(light.Apply(row.ms));
    EXPECT_EQ(marks(), row.marks);
    EXPECT_TRUE(light.Apply(row.ms)) << "the same time changes nothing";
  }
  // The three marks of the shared time point at three different tags.
  const QList<THLMark> group = light.CollectMarks(2000);
  // Marks run from the last tag to the first: group[0] is tag 3 and group[2] is tag 1. A tag range
  // includes its last character, while TagEnd lies one past it, hence the + 1.
  ASSERT_EQ(group.size(), 3);
  EXPECT_EQ(group[0].TagStart, engine.TagRanges[3].first);
  EXPECT_EQ(group[2].TagStart, engine.TagRanges[1].first);
  EXPECT_EQ(group[0].TagEnd, engine.TagRanges[3].second + 1);
}

TEST_F(HighlightMarks, FewerThanTwoLinksOrLoadingShowNothing) {
  engine.Ready = false;
  EXPECT_TRUE(light.Apply(2000));
  EXPECT_EQ(light.MarkCount(), 0);
  SetPaneText(edit, "[0:01.00] alone");
  // The text was replaced after the first BuildIndex, so both flags are raised before building
  // again.
  engine.IndexDirty = engine.PlainTextDirty = true;
  engine.BuildIndex();
  engine.Ready = true;
  EXPECT_TRUE(light.Apply(500));
  EXPECT_TRUE(light.Apply(1000));
  EXPECT_EQ(light.MarkCount(), 0);
}

// Time 100 lies before the first link, so link 1000 is marked ahead; at 1000 the same link is
// marked without the flag. Comparing times alone would miss this change. GetLink(0) still shows
// the old mark with its ahead flag.
TEST_F(HighlightMarks, AheadThenAtTheFirstLinkIsAChange) {
  EXPECT_FALSE(light.Apply(100));
  EXPECT_FALSE(light.Apply(1000));
  EXPECT_EQ(marks(), QStringList{"1000"});
  EXPECT_EQ(light.OldMarkCount(), 1);
  EXPECT_TRUE(light.GetLink(0).Ahead);
}

TEST_F(HighlightMarks, RecolouringMovesTheHighlightAndKeepsTheView) {
  edit.setSelection(3, 7);
  FakeScrollView view;
  ASSERT_FALSE(light.Apply(2000));
  light.Recolour(kColors, &view);
  EXPECT_EQ(tagColors(), (QList<TColor>{kAuto, kHigh, kHigh, kHigh, kAuto}));
  // Past the last link only tag 4 is marked, so tags 1 to 3 fall back to kTag. Tag 0 stays kAuto
  // because it has never been highlighted.
  ASSERT_FALSE(light.Apply(6000));
  edit.setSelection(3, 7);
  light.Recolour(kColors, &view);
  EXPECT_EQ(tagColors(), (QList<TColor>{kAuto, kTag, kTag, kTag, kHigh}));
  EXPECT_EQ(light.OldMarkCount(), 0);
  ASSERT_FALSE(light.Apply(0));
  edit.setSelection(3, 7);
  light.Recolour(kColors, &view);
  EXPECT_EQ(tagColors(), (QList<TColor>{kAhead, kTag, kTag, kTag, kTag}));
  // Only tags change colour, and what the learner had stays as it was.
  EXPECT_EQ(ColorAt(edit, engine.TagRanges[1].second + 2), kAuto);
  // Changing colours must not count as an edit, and the flag for programmatic changes must be down
  // again afterwards.
  EXPECT_FALSE(edit.isModified());
  EXPECT_FALSE(engine.ProgrammaticChange);
  // The position is saved before drawing stops and restored before drawing resumes, so the jump is
  // not seen. Three recolourings give three equal runs.
  EXPECT_EQ(view.calls, QString("save noredraw restore redraw invalidate ").repeated(3));
}

TEST_F(HighlightMarks, RecolouringLeavesSelectionAndModifiedFlag) {
  edit.setModified(true);
  edit.setSelection(20, 12);  // caret before anchor
  ASSERT_FALSE(light.Apply(5000));
  light.Recolour(kColors, nullptr);
  EXPECT_EQ(edit.caret(), 12);
  EXPECT_EQ(edit.anchor(), 20);
  EXPECT_TRUE(edit.isModified());
}

TEST_F(HighlightMarks, AfterTypingOldMarksAreUncolouredByTime) {
  ASSERT_FALSE(light.Apply(2000));
  light.Recolour(kColors, nullptr);
  // The learner types in front of everything: the stored positions are void.
  edit.setSelection(0, 0);
  edit.replaceSelection("Title line\n");
  // The inserted title shifts every tag by 11 characters. The marks of 2000 must therefore be
  // found again through their time in the new index, not through their stored positions.
  light.MarkAllDone();
  engine.IndexDirty = engine.PlainTextDirty = true;
  engine.BuildIndex();
  ASSERT_FALSE(light.Apply(5000));
  light.Recolour(kColors, nullptr);
  EXPECT_EQ(tagColors(), (QList<TColor>{kAuto, kTag, kTag, kTag, kHigh}));
  // Nothing but tags was coloured, though the old positions now lie elsewhere.
  for (int pos = 0; pos < edit.length(); ++pos)
    if (engine.IndexOfLinkAtPos(pos) < 0 ||
        pos > engine.TagRanges[engine.IndexOfLinkAtPos(pos)].second) {
      // An index below 0 means the position lies before the first link; a position after the end
      // of its tag is plain text. Both must still have the default colour.
      EXPECT_EQ(ColorAt(edit, pos), kAuto) << pos;
    }
}

TEST_F(HighlightMarks, WithoutOwnerRestoreOnlyDropsTheMarks) {
  light.SetOwnerManager(nullptr);
  ASSERT_FALSE(light.Apply(2000));
  light.Recolour(kColors, nullptr);
  light.MarkAllDone();
  ASSERT_FALSE(light.Apply(5000));
  light.Recolour(kColors, nullptr);
  // With no owner set, tags 1 to 3 keep kHigh beside the newly marked tag 4, yet the list of old
  // marks is emptied.
  EXPECT_EQ(tagColors(), (QList<TColor>{kAuto, kHigh, kHigh, kHigh, kHigh}));
  EXPECT_EQ(light.OldMarkCount(), 0);
}

}  // namespace
