/*
 * Checks a bar that waits above the top edge of a window and drops in, and a panel that can be
 * gripped with the mouse. The fixture gives the bar an 800 by 600 window, a menu with one entry
 * and a 90 pixel high panel to take over. DropIn and HideCheck are called directly with chosen
 * positions, so no test depends on the real mouse or waits for the timer. The grip panel is driven
 * by mouse events made by hand.
 */
#include "shell/dialogs/TFmSideBar.h"

#include "shell/dialogs/TjvPanel_GripEvent.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

struct SideBarFixture {
  SideBarFixture() {
    screen.resize(800, 600);
    screen.show();
    menu.setTitle(QStringLiteral("&File"));
    menu.addAction(QStringLiteral("Open"));
    panel.resize(700, 90);
    bar = new TFmSideBar(&screen, {menu.menuAction()});
    bar->HostControlPanel(&panel);
  }
  // The bar has become the parent of the panel, and a Qt parent deletes its children. The panel is
  // a plain member, so it is detached first and stays the fixture's own to destroy.
  ~SideBarFixture() { panel.setParent(nullptr); }

  QWidget screen;
  QMenu menu;
  QWidget panel;
  TFmSideBar *bar;
};

}  // namespace

TEST(TFmSideBar, ParksAboveTheTopEdgeSpanningTheWindowAndHoldsMenuAndPanel) {
  SideBarFixture f;
  EXPECT_EQ(f.bar->y(), TFmSideBar::kVisibleStrip - f.bar->height());
  // QRect::bottom() is top + height - 1, hence the + 1. With a height of 115 and a strip of 5, the
  // top would be -110 and bottom() 4.
  EXPECT_EQ(f.bar->geometry().bottom() + 1, TFmSideBar::kVisibleStrip);
  EXPECT_EQ(f.bar->width(), 800);
  EXPECT_EQ(f.panel.height(), 90);
  EXPECT_EQ(f.bar->height(), 90 + f.bar->pnlMenu->height() + 2);
  EXPECT_GT(f.bar->pnlMenu->height(), 10);
  EXPECT_EQ(f.panel.parentWidget(), f.bar);
  EXPECT_GT(f.panel.y(), f.bar->pnlMenu->y());
  EXPECT_FALSE(f.bar->Timer1->isActive());

  f.screen.resize(1024, 600);
  QCoreApplication::processEvents();
  EXPECT_EQ(f.bar->width(), 1024);
}

// After dropping in, each check parks the bar only once the mouse is outside
// it and no popup menu is open.
TEST(TFmSideBar, HidesOnlyWhenTheMouseHasLeftAndNoPopupIsOpen) {
  SideBarFixture f;
  f.bar->DropIn();
  EXPECT_TRUE(f.bar->Dropped());
  EXPECT_TRUE(f.bar->Timer1->isActive());
  EXPECT_EQ(f.bar->Timer1->interval(), TFmSideBar::kHideCheckMs);

  // Mapped after DropIn, while the bar is in view; taken from the parked bar, the same point would
  // lie above the window.
  const QPoint inside = f.bar->mapToGlobal(QPoint(20, 10));
  const QPoint outside = f.screen.mapToGlobal(QPoint(400, 500));
  f.bar->HideCheck(inside);
  EXPECT_TRUE(f.bar->Dropped());

  f.menu.popup(f.screen.mapToGlobal(QPoint(10, 40)));
  QCoreApplication::processEvents();
  // Without an active popup nothing would hold the bar, and the check with the outside point would
  // park it, so this part runs only if the menu really opened.
  if (QApplication::activePopupWidget()) {
    f.bar->HideCheck(outside);
    EXPECT_TRUE(f.bar->Dropped());
    f.menu.close();
    QCoreApplication::processEvents();
  }
  f.bar->HideCheck(outside);
  EXPECT_FALSE(f.bar->Dropped());
  EXPECT_EQ(f.bar->y(), TFmSideBar::kVisibleStrip - f.bar->height());
  EXPECT_FALSE(f.bar->Timer1->isActive());
}

TEST(TjvPanel_GripEvent, PressesDoNothingUntilGripIsEnabled) {
  QWidget host;
  host.resize(400, 200);
  auto *panel = new TjvPanel_GripEvent(&host);
  // The press below at x 198 lies two pixels inside the right edge of this 200 wide panel. Its
  // second point, 208 and 40, is the same spot with the panel's offset of 10 added.
  panel->setGeometry(10, 10, 200, 60);
  int starts = 0;
  int ends = 0;
  panel->OnGripStart = [&](QObject *) { ++starts; };
  panel->OnGripEnd = [&](QObject *) { ++ends; };
  const QRect before = panel->geometry();
  // A press on the right border: the size zone.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(198, 30), QPointF(208, 40), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(panel, &press);
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(panel->Gripping());
  EXPECT_EQ(panel->geometry(), before);

  panel->GripEnabled = true;
  QCoreApplication::sendEvent(panel, &press);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(panel->Gripping());
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(198, 30), QPointF(208, 40),
                      Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // The release comes at the spot of the press, so nothing was dragged and the bounds saved below
  // still equal those from before.
  QCoreApplication::sendEvent(panel, &release);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(panel->Gripping());

  panel->SaveBounds(true);
  EXPECT_EQ(panel->AlternateBounds, before);
  EXPECT_FALSE(panel->NormalBounds.isValid());
}
