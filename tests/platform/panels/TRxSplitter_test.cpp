/*
 * Checks that TRxSplitter resizes the control beside it on the same edge, both through MoveBy()
 * and through mouse drags. Each test builds a Rig, whose panel realigns after a move, so the
 * splitter travels with the size it changes. A move first passes the size limits or the
 * OnPosChanging handler, and MoveBy() returns the offset really applied, which is 0 for a refused
 * move.
 */
#include "platform/panels/TRxSplitter.h"

#include "platform/panels/TAlignPanel.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A 300 x 200 panel with a client control and, on one edge, a sized control
// followed by its splitter.
struct Rig {
  // The sized control is added before the splitter, which for left and top already gives the right
  // order, as ties there follow creation. The 80 x 80 size matters in one direction only; the
  // panel sets the other.
  explicit Rig(TAlign align) {
    panel.resize(300, 200);
    client = new QWidget(&panel);
    SetAlign(client, TAlign::Client);
    sized = new QWidget(&panel);
    sized->resize(80, 80);
    SetAlign(sized, align);
    splitter = new TRxSplitter(&panel);
    splitter->SetAlign(align);
    // Behind the sized control in the edge's order.
    if (align == TAlign::Right) SetControlLeft(splitter, 0);
    // On the right and bottom a later control with an equal edge would land nearer the edge,
    // outside the sized one. Moving it to 0 puts it on the inner side.
    if (align == TAlign::Bottom) SetControlTop(splitter, 0);
  }
  int size() const { return splitter->Vertical() ? sized->width() : sized->height(); }

  // The panel is the Qt parent of the three controls and deletes them, so the plain pointers are
  // valid as long as the Rig.
  TAlignPanel panel;
  QWidget *client = nullptr;
  QWidget *sized = nullptr;
  TRxSplitter *splitter = nullptr;
};

}  // namespace

TEST(TRxSplitter, MovesSizeTheControlOnItsEdge) {
  struct Row {
    const char *name;
    TAlign align;
    // Positive offsets go right or down whatever the edge, so on the right and bottom the size
    // changes the opposite way: 80 - (-20) = 100.
    int offset;
    int size;
  };
  const Row rows[] = {{"left grows rightwards", TAlign::Left, 20, 100},
                      {"right grows leftwards", TAlign::Right, -20, 100},
                      {"top shrinks upwards", TAlign::Top, -30, 50},
                      {"bottom shrinks downwards", TAlign::Bottom, 30, 50}};
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Rig rig(row.align);
    ASSERT_EQ(rig.splitter->Control(), rig.sized);
    int changed = 0;
    rig.splitter->OnPosChanged = [&] { ++changed; };
    EXPECT_EQ(rig.splitter->MoveBy(row.offset), row.offset);
    EXPECT_EQ(rig.size(), row.size);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(rig.splitter->Control(), rig.sized);  // still beside it after realigning
  }
}

TEST(TRxSplitter, PositionChangingCanRefuseAMove) {
  Rig rig(TAlign::Right);
  int asked = 0;
  int changed = 0;
  rig.splitter->OnPosChanging = [&](int offset, bool &allow) {
    asked = offset;
    // The answer goes back through the reference: -60 is refused and leaves size and OnPosChanged
    // untouched, -40 passes.
    allow = offset > -50;
  };
  rig.splitter->OnPosChanged = [&] { ++changed; };
  EXPECT_EQ(rig.splitter->MoveBy(-60), 0);
  EXPECT_EQ(asked, -60);
  EXPECT_EQ(rig.size(), 80);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(rig.splitter->MoveBy(-40), -40);
  EXPECT_EQ(rig.size(), 120);
  EXPECT_EQ(changed, 1);
}

TEST(TRxSplitter, MovesStopAtTheLimits) {
  Rig rig(TAlign::Left);
  SetConstraints(rig.sized, {50, 0, 150, 0});
  EXPECT_EQ(rig.splitter->MoveBy(-100), -30);  // down to the sized control's minimum
  EXPECT_EQ(rig.splitter->MoveBy(500), 100);   // up to its maximum
  SetConstraints(rig.sized, {});
  SetConstraints(rig.client, {100, 0, 0, 0});
  // 300 = 150 sized + 3 splitter + client, which keeps 100.
  EXPECT_EQ(rig.splitter->MoveBy(500), 47);
  EXPECT_EQ(rig.client->width(), 100);
  rig.splitter->MinSize = 40;
  // The last move left the control 197 wide, and MinSize stops it at 40: 40 - 197 = -157.
  EXPECT_EQ(rig.splitter->MoveBy(-500), -157);
  EXPECT_EQ(rig.sized->width(), 40);
  EXPECT_EQ(rig.splitter->MoveBy(-1), 0);
}

TEST(TRxSplitter, DraggingFollowsTheMouseWithinWhatIsAllowed) {
  Rig rig(TAlign::Left);
  rig.panel.show();
  // Allows widths up to 120, so 80 + 30 passes and 110 + 30 does not.
  rig.splitter->OnPosChanging = [&](int offset, bool &allow) {
    allow = rig.sized->width() + offset <= 120;
  };
  // Mouse points are relative to the splitter, and the grab point x = 1 is what later moves are
  // measured from: 31 - 1 = 30, and -24 - 1 = -25.
  QTest::mousePress(rig.splitter, Qt::LeftButton, {}, QPoint(1, 10));
  QTest::mouseMove(rig.splitter, QPoint(31, 10));  // 30 to the right
  EXPECT_EQ(rig.sized->width(), 110);
  QTest::mouseMove(rig.splitter, QPoint(31, 10));  // the bar moved along: 30 more, refused
  EXPECT_EQ(rig.sized->width(), 110);
  QTest::mouseMove(rig.splitter, QPoint(-24, 10));  // 25 left of where the bar is
  EXPECT_EQ(rig.sized->width(), 85);
  QTest::mouseRelease(rig.splitter, Qt::LeftButton, {}, QPoint(1, 10));
}
