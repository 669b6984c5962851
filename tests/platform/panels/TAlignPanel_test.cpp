/*
 * Checks how TAlignPanel lays out its children: edge-aligned controls take strips off the panel
 * and the client control gets what is left. Each test builds a panel, adds children through
 * child() and reads their geometry back directly, so alignment has to happen at once, without an
 * event loop. Sizes, positions, limits and visibility are then changed to see that the siblings
 * follow, and the last test checks that a lock holds this back.
 */
#include "platform/panels/TAlignPanel.h"

#include "platform/panels/ControlAlign.h"
#include "platform/panels/TPanelUpdateLock.h"

#include <gtest/gtest.h>

namespace {

// The geometry is set before the align because alignment reads it: the size gives the strip's
// thickness and the position decides the order on a shared edge. The parent owns the control.
QWidget *child(QWidget *parent, TAlign align, QRect geometry) {
  auto *control = new QWidget(parent);
  control->setGeometry(geometry);
  SetAlign(control, align);
  return control;
}

}  // namespace

// Creation order is deliberately mixed. Top and bottom take the full width first, left and right
// share the remaining 200 - 20 - 30 = 150 of height, and the client gets 300 - 40 - 50 = 210 of
// width.
TEST(TAlignPanel, PlacesEdgesInOrderAndClientLast) {
  TAlignPanel panel;
  panel.resize(300, 200);
  QWidget *client = child(&panel, TAlign::Client, {});
  QWidget *left = child(&panel, TAlign::Left, {0, 0, 40, 10});
  QWidget *right = child(&panel, TAlign::Right, {0, 0, 50, 10});
  QWidget *bottom = child(&panel, TAlign::Bottom, {0, 0, 10, 30});
  QWidget *top = child(&panel, TAlign::Top, {0, 0, 10, 20});
  QWidget *loose = child(&panel, TAlign::None, {7, 8, 9, 10});

  EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 20));
  EXPECT_EQ(bottom->geometry(), QRect(0, 170, 300, 30));
  EXPECT_EQ(left->geometry(), QRect(0, 20, 40, 150));
  EXPECT_EQ(right->geometry(), QRect(250, 20, 50, 150));
  EXPECT_EQ(client->geometry(), QRect(40, 20, 210, 150));
  EXPECT_EQ(loose->geometry(), QRect(7, 8, 9, 10));
  EXPECT_EQ(panel.ClientRemainder(), QRect(40, 20, 210, 150));

  panel.show();  // a hidden window follows its own resizes once shown
  panel.resize(400, 100);
  EXPECT_EQ(right->geometry(), QRect(350, 20, 50, 50));
  EXPECT_EQ(client->geometry(), QRect(40, 20, 310, 50));
}

TEST(TAlignPanel, PositionDecidesTheOrderOfOneEdge) {
  TAlignPanel panel;
  panel.resize(200, 100);
  QWidget *column = child(&panel, TAlign::Right, {0, 0, 60, 10});
  // Its right edge is 197 + 3 = 200, equal to that of the column, which by now stands at x = 140
  // with width 60.
  QWidget *splitter = child(&panel, TAlign::Right, {197, 0, 3, 10});
  // The later of two equal right edges goes nearer the edge.
  EXPECT_EQ(splitter->x(), 197);
  EXPECT_EQ(column->x(), 137);
  // The splitter's right edge is now 3, left of the column's 197, so the column takes the panel's
  // edge at 200 - 60 = 140 and the splitter ends at 137.
  SetControlLeft(splitter, 0);  // moved to the left edge: it goes before the column
  EXPECT_EQ(column->x(), 140);
  EXPECT_EQ(splitter->x(), 137);

  QWidget *upper = child(&panel, TAlign::Bottom, {0, 0, 10, 20});
  QWidget *lower = child(&panel, TAlign::Bottom, {0, 80, 10, 20});
  EXPECT_EQ(lower->y(), 80);  // tie: the later one is nearer the bottom
  EXPECT_EQ(upper->y(), 60);
  SetControlTop(lower, 5);  // its bottom is now above the other's
  EXPECT_EQ(upper->y(), 80);
  EXPECT_EQ(lower->y(), 60);

  // On the top edge a tie goes the other way than on the right and bottom: the earlier control
  // stays nearer the edge.
  QWidget *first = child(&panel, TAlign::Top, {0, 0, 10, 10});
  QWidget *second = child(&panel, TAlign::Top, {0, 0, 10, 10});
  EXPECT_EQ(first->y(), 0);  // tie: creation order from the top
  EXPECT_EQ(second->y(), 10);
}

TEST(TAlignPanel, ConstraintsLimitAlignedAndSetSizes) {
  TAlignPanel panel;
  panel.resize(300, 100);
  QWidget *client = child(&panel, TAlign::Client, {});
  QWidget *right = child(&panel, TAlign::Right, {0, 0, 100, 10});
  // The four limits are minimum width and height, then maximum width and height; 0 sets no limit.
  SetConstraints(right, {150, 0, 200, 0});
  EXPECT_EQ(right->width(), 150);  // brought within the new limits at once
  SetControlWidth(right, 260);
  EXPECT_EQ(right->width(), 200);
  SetControlWidth(right, -40);
  EXPECT_EQ(right->width(), 150);
  // With the limits gone, a negative width still ends at 0.
  SetConstraints(right, {});
  SetControlWidth(right, -40);
  EXPECT_EQ(right->width(), 0);

  SetControlWidth(right, 100);
  // The room beside the right control is 200 x 100, but the client stops at 120 x 60 and stays in
  // the top left corner.
  SetConstraints(client, {0, 0, 120, 60});
  panel.show();
  EXPECT_EQ(client->geometry(), QRect(0, 0, 120, 60));
  panel.resize(50, 20);  // too small: the client keeps nothing, never a negative size
  // Edge controls keep their width even when the panel is narrower: 50 - 100 puts this one at x =
  // -50.
  EXPECT_EQ(right->geometry(), QRect(-50, 0, 100, 20));
  EXPECT_EQ(client->size(), QSize(0, 20));
}

TEST(TAlignPanel, HiddenControlsGiveTheirRoomAndShowingRealigns) {
  TAlignPanel panel;
  panel.resize(200, 100);
  QWidget *client = child(&panel, TAlign::Client, {});
  QWidget *left = child(&panel, TAlign::Left, {0, 0, 30, 10});
  SetControlVisible(left, false);
  EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));
  left->show();  // plain Qt calls realign too
  EXPECT_EQ(client->geometry(), QRect(30, 0, 170, 100));
  // Deleting a control must realign its siblings too, or the client would keep a gap of 30.
  delete left;
  EXPECT_EQ(client->geometry(), QRect(0, 0, 200, 100));
}

TEST(TAlignPanel, NestedPanelsFollowAndRunTheResizeHandlerAfterAligning) {
  TAlignPanel outer;
  outer.resize(300, 100);
  auto *host = new TAlignPanel(&outer);
  SetAlign(host, TAlign::Right);
  SetControlWidth(host, 120);
  host->SetBevelWidth(1);
  QWidget *inner = child(host, TAlign::Client, {});
  int seenWidth = -1;
  // The handler records the inner width, so 158 proves that it ran after the new layout; before
  // it, the width came from a host of 120.
  host->OnResize = [&] { seenWidth = inner->width(); };
  outer.show();
  SetControlWidth(host, 160);
  EXPECT_EQ(host->geometry(), QRect(140, 0, 160, 100));
  EXPECT_EQ(inner->geometry(), QRect(1, 1, 158, 98));  // inside the bevel
  EXPECT_EQ(seenWidth, 158);
}

TEST(TAlignPanel, UpdateLockDefersAlignmentUntilTheOutermostUnlock) {
  TAlignPanel panel;
  panel.resize(200, 100);
  QWidget *client = child(&panel, TAlign::Client, {});
  QWidget *top = child(&panel, TAlign::Top, {0, 0, 10, 10});
  {
    TPanelUpdateLock outer(&panel);
    {
      TPanelUpdateLock inner(&panel);
      // Changed under two locks: the client must stay at y = 10 after the inner lock ends and move
      // to 40 only after the outer one.
      SetControlHeight(top, 40);
      EXPECT_FALSE(panel.updatesEnabled());
    }
    EXPECT_TRUE(panel.Updating());
    EXPECT_EQ(client->y(), 10);
  }
  EXPECT_FALSE(panel.Updating());
  EXPECT_TRUE(panel.updatesEnabled());
  EXPECT_EQ(client->geometry(), QRect(0, 40, 200, 60));

  QWidget plain;
  auto *inner = new TAlignPanel(&plain);
  {
    TPanelUpdateLock lock(&plain);
    EXPECT_FALSE(plain.updatesEnabled());
    // Locals are destroyed in reverse order, so the inner panel is unlocked while its parent still
    // has updates off. That inherited state must not stick to the panel afterwards.
    TPanelUpdateLock innerLock(inner);  // locked while its window is locked too
  }
  EXPECT_TRUE(plain.updatesEnabled());
  EXPECT_TRUE(inner->updatesEnabled());
}
