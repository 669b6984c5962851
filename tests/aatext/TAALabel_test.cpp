/*
 * Lays out and paints labels without showing a window, then compares the results with a separate
 * TAAFontW that measures the same text in the same font. In both tests the label gets its font,
 * border, layout and caption first and Loaded() last, and only then are size() or Bitmap() read.
 * The comparison holds only while label and canvas use equal fonts.
 */
#include "aatext/TAALabel.h"

#include <gtest/gtest.h>

namespace {

QFont sized(int px) {
  QFont f("DejaVu Sans");
  f.setPixelSize(px);
  return f;
}

// Unites one-pixel boxes. Uniting with a null QRect yields the other rectangle, so the first hit
// starts the box and an image without ink returns an empty one. The comparison is exact, so faint
// smoothed edge pixels count as ink too.
QRect inkBox(const QImage &image, QRgb background) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

TEST(TAALabel, AutoSizeAddsTheBorderOnEachSide) {
  TAALabel label;
  label.SetTextFont({sized(18), kClBlack});
  label.SetBorder(4);
  label.SetCaption("Skip the pause");
  label.Loaded();
  TAACanvas canvas;
  canvas.Font = sized(18);
  TAAFontW engine(&canvas);
  EXPECT_EQ(label.size(),
            QSize(engine.TextWidth("Skip the pause") + 8, engine.TextHeight("Skip the pause") + 8));
}

TEST(TAALabel, AlignmentAndLayoutPlaceTheLine) {
  struct Row {
    const char *name;
    Qt::Alignment alignment;
    Qt::Alignment layout;
    std::function<bool(const QRect &ink, const QRect &box)> placed;
  };
  // `box` is where the line's box must lie in a 240 x 80 label with border 6.
  const std::vector<Row> rows = {
      {"left and top", Qt::AlignLeft, Qt::AlignTop,
       [](const QRect &ink, const QRect &) {
         // QRect's right() and bottom() are inclusive, the last pixel inside. The limits 120 and
         // 40 are half the label, so a short word has to stay in its own quarter.
         return ink.left() >= 6 && ink.top() >= 6 && ink.right() < 120 && ink.bottom() < 40;
       }},
      {"right and bottom", Qt::AlignRight, Qt::AlignBottom,
       [](const QRect &ink, const QRect &) {
         return ink.right() <= 240 - 6 && ink.bottom() <= 80 - 6 && ink.left() > 120 &&
                ink.top() > 40;
       }},
      {"centre and middle", Qt::AlignHCenter, Qt::AlignVCenter,
       [](const QRect &ink, const QRect &box) { return box.contains(ink); }},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TAALabel label;
    label.SetAutoSize(false);
    label.resize(240, 80);
    label.SetBorder(6);
    label.SetColor(kClWhite);
    label.SetTextFont({sized(16), kClBlack});
    label.Effect().SetAlignment(row.alignment);
    label.Effect().SetLayout(row.layout);
    label.SetCaption("Wait");
    label.Loaded();
    TAACanvas canvas;
    canvas.Font = sized(16);
    TAAFontW engine(&canvas);
    const QSize text(engine.TextWidth("Wait"), engine.TextHeight("Wait"));
    // Integer division rounds an odd remainder down: a text 41 wide starts at (240 - 41) / 2 = 99.
    const QRect centred(QPoint((240 - text.width()) / 2, (80 - text.height()) / 2), text);
    const QRect ink = inkBox(label.Bitmap(), qRgb(255, 255, 255));
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(row.placed(ink, centred))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
  }
}
