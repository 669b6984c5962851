#include "platform/widgets/TWindowPlacer.h"

#include "platform/widgets/StayOnTop.h"

#include <QDialog>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(TWindowPlacer, CentresOnTheAnchorInsideTheScreen) {
  const QRect screen(0, 0, 1600, 1000);
  const struct {
    const char *name;
    QRect anchor;
    QSize size;
    QPoint corner;
  } rows[] = {
      {"centred", {300, 160, 800, 600}, {400, 200}, {500, 360}},
      {"wider than the anchor", {300, 160, 200, 100}, {600, 300}, {100, 60}},
      {"would stick out on the left and top", {0, 0, 100, 100}, {400, 400}, {0, 0}},
      {"would stick out on the right and bottom", {1500, 900, 100, 100}, {400, 400}, {1200, 600}},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TWindowPlacer::PlaceOver(row.anchor, row.size, screen), row.corner);
  }
}

// Centres agree within a pixel (odd frame sizes round down).
void expectCentredOn(const QWidget &window, const QWidget &anchor) {
  const QPoint offset = window.frameGeometry().center() - anchor.frameGeometry().center();
  EXPECT_LE(offset.manhattanLength(), 2) << offset.x() << "," << offset.y();
}

TEST(TWindowPlacer, WindowsWithoutAPlaceOpenOverTheAnchorOthersKeepTheirs) {
  QWidget anchor;  // inside the offscreen screen of 800 x 600
  anchor.setGeometry(100, 50, 600, 500);
  anchor.show();
  new TWindowPlacer(&anchor);

  QWidget tips;
  tips.resize(400, 200);
  tips.show();
  expectCentredOn(tips, anchor);

  QWidget placed;
  placed.resize(400, 200);
  placed.move(20, 30);
  placed.show();
  EXPECT_EQ(placed.pos(), QPoint(20, 30));

  QWidget tool(&anchor, Qt::Tool);  // put on top before it was first shown
  tool.resize(300, 100);
  SetStayOnTop(&tool, true);
  tool.show();
  expectCentredOn(tool, anchor);

  QDialog message;
  message.resize(300, 150);
  message.show();
  expectCentredOn(message, anchor);
}

// A window kept on top (the tips at the first start) never hides a question
// the learner must answer first: while a modal window blocks it, it is not on
// top; once the question is answered it is again, as it is when it was put on
// top during the question.
TEST(StayOnTop, AWindowOnTopStepsBackUnderAModalQuestion) {
  QWidget main;
  main.setGeometry(100, 50, 600, 500);
  main.show();
  const auto onTop = [](const QWidget &w) {
    return w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
  };
  for (const bool putDuringQuestion : {false, true}) {
    SCOPED_TRACE(putDuringQuestion);
    QWidget tips(&main, Qt::Tool);
    tips.resize(300, 100);
    if (!putDuringQuestion) {
      SetStayOnTop(&tips, true);
      tips.show();
      EXPECT_TRUE(onTop(tips));
    }
    QDialog question(&main);
    question.setWindowModality(Qt::ApplicationModal);
    question.show();
    if (putDuringQuestion) {
      SetStayOnTop(&tips, true);
      tips.show();
    }
    EXPECT_FALSE(onTop(tips)) << "under the question";
    EXPECT_TRUE(tips.isVisible());
    question.hide();
    EXPECT_TRUE(onTop(tips)) << "on top again";
    EXPECT_TRUE(tips.isVisible());
    SetStayOnTop(&tips, false);
    EXPECT_FALSE(onTop(tips));
  }
}

}  // namespace
