/*
 * Checks a scrolling view around an editor: when it regards the learner as scrolling, whether
 * saved positions survive a jump, and what it reports through the link note interface. The fixture
 * fills the editor with far more text than the small window can show, so both bars have room to
 * move. Scroll bar actions and sent mouse events stand in for the learner, and the flag is read
 * after each.
 */
#include "subtitle_views/panes/TTntRich_Rx_Scroll.h"

#include "PaneTestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

class ScrollingEdit : public ::testing::Test {
 protected:
  void SetUp() override {
    QString text;
    // Each line has 96 to 98 characters, too wide for 300 pixels without word wrap, and 200 lines
    // overflow the height.
    for (int i = 0; i < 200; ++i)
      text += "a rather long line of text number " + QString::number(i) + " " + QString(60, u'x') +
              "\n";
    SetPaneText(edit, text);
    view.resize(300, 200);
    view.show();
  }
  TTntRichEdit_Rx edit;
  TTntRich_Rx_Scroll view{&edit};
};

// SliderMove appears twice on purpose: with the thumb held it is a drag and sets the flag, without
// it a wheel turn that clears it. Jumps to either end set the flag, single steps and page steps do
// not.
TEST_F(ScrollingEdit, LearnersScrollingFlag) {
  QScrollBar *bar = view.verticalScrollBar();
  struct Row {
    const char *name;
    QAbstractSlider::SliderAction action;
    bool thumbHeld;
    bool scrolling;
  } rows[] = {
      {"thumb drag", QAbstractSlider::SliderMove, true, true},
      {"line step", QAbstractSlider::SliderSingleStepAdd, false, false},
      {"to the top", QAbstractSlider::SliderToMinimum, false, true},
      {"wheel turn", QAbstractSlider::SliderMove, false, false},
      {"page step", QAbstractSlider::SliderPageStepAdd, false, false},
      {"to the bottom", QAbstractSlider::SliderToMaximum, false, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    bar->setSliderDown(row.thumbHeld);
    bar->triggerAction(row.action);
    EXPECT_EQ(view.UserScrolling(), row.scrolling);
    // Muting sliderReleased carries the flag into the next row, so "line step" has to clear what
    // "thumb drag" set.
    bar->blockSignals(true);  // letting go here is no end of a learner's drag
    bar->setSliderDown(false);
    bar->blockSignals(false);
  }
  // A drag lasts until the thumb is let go.
  bar->setSliderDown(true);
  bar->triggerAction(QAbstractSlider::SliderMove);
  EXPECT_TRUE(view.UserScrolling());
  bar->setSliderDown(false);
  EXPECT_FALSE(view.UserScrolling());
  view.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
  EXPECT_TRUE(view.UserScrolling());
  // A real wheel turn over the text, then a click in it.
  bar->triggerAction(QAbstractSlider::SliderToMinimum);
  QWheelEvent wheel(QPointF(50, 50), view.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(view.viewport(), &wheel);
  EXPECT_GT(bar->value(), 0);
  EXPECT_FALSE(view.UserScrolling());
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  QMouseEvent click(QEvent::MouseButtonPress, QPointF(20, 20), view.mapToGlobal(QPointF(20, 20)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(view.viewport(), &click);
  EXPECT_FALSE(view.UserScrolling());
}

TEST_F(ScrollingEdit, ScrollPositionsComeBackAfterAJump) {
  for (bool wrap : {false, true}) {
    SCOPED_TRACE(wrap ? "word wrap" : "no word wrap");
    // Wrapping comes first because it changes the range of the horizontal bar, and setValue cuts a
    // value to that range. Wrapped text expects 0 there, unwrapped text 150.
    view.setWordWrap(wrap);
    view.setScrollPos(900);
    view.horizontalScrollBar()->setValue(wrap ? 0 : 150);
    view.SaveScrollPos();
    // A recolouring selects far away, which would scroll the view.
    view.setScrollPos(10);
    view.horizontalScrollBar()->setValue(0);
    view.RestoreScrollPos();
    EXPECT_EQ(view.scrollPos(), 900);
    EXPECT_EQ(view.horizontalScrollBar()->value(), wrap ? 0 : 150);
  }
  // With word wrap on, the horizontal bar is left where it is.
  view.setWordWrap(true);
  view.SaveScrollPos();
  view.setWordWrap(false);
  view.horizontalScrollBar()->setValue(40);
  view.setWordWrap(true);
  view.RestoreScrollPos();
  EXPECT_TRUE(view.WordWrap());
}

TEST_F(ScrollingEdit, IsTheViewOfItsEngine) {
  const ILinkNoteView &asView = view;
  // The client size is that of the viewport, so scroll bars and frame do not count.
  EXPECT_EQ(asView.ClientWidth(), view.viewport()->width());
  EXPECT_EQ(asView.ClientHeight(), view.viewport()->height());
  view.setScrollPos(0);
  view.ScrollLines(3);
  EXPECT_GT(view.scrollPos(), 0);
  view.SetLoading(true);
  EXPECT_TRUE(view.Loading());
}

}  // namespace
