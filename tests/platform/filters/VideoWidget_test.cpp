/*
 * Checks the rectangle that a 320x240 picture gets under each aspect mode listed, with one widget
 * of fixed size reused for all rows.
 */
#include "platform/filters/VideoWidget.h"

#include <gtest/gtest.h>

TEST(VideoWidget, PlacesThePictureByAspectMode) {
  struct Row {
    const char *name;
    VideoWidget::AspectMode mode;
    // Letterbox scales by 200/240, so the width 320 becomes 266 and x is (400 - 266) / 2 = 67.
    QRect expected;
  };
  // A 320x240 picture in a 400x200 widget.
  const Row rows[] = {
      {"letterbox", VideoWidget::Letterbox, QRect(67, 0, 266, 200)},
      {"native size", VideoWidget::NativeSize, QRect(40, -20, 320, 240)},
      {"crop", VideoWidget::Crop, QRect(0, -50, 400, 300)},
      {"stretch", VideoWidget::Stretch, QRect(0, 0, 400, 200)},
  };
  VideoWidget widget;
  widget.resize(400, 200);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    widget.setAspectMode(row.mode);
    EXPECT_EQ(widget.targetRect(QSize(320, 240)), row.expected);
  }
}
