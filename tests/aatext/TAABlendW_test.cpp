/*
 * Checks how a coverage mask is blended onto a canvas image, in one colour or with a foreground
 * bitmap. Fixture builds image, canvas and font on top of one another; a test fills the font's
 * mask, blends, and reads pixels back. Expected partial blends come from mixed, which repeats the
 * arithmetic with ordinary division. The last tests cover refused foregrounds and a canvas without
 * an image.
 */
#include "aatext/TAABlendW.h"

#include "aatext/TAACanvas.h"
#include "aatext/TAAFontW.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr QRgb kCanvasPixel = 0xFF'C8'64'0A;  // r 200, g 100, b 10
// TColor holds blue in the high byte and red in the low one, the reverse of the QRgb above.
constexpr TColor kBrush = 0x30'20'10;         // r 0x10, g 0x20, b 0x30
constexpr TColor kInk = 0x00'FF'00;           // green

struct Fixture {
  // The order matters because members are initialised in it: canvas takes the image's address and
  // font the canvas's.
  QImage image{4, 3, QImage::Format_RGB32};
  TAACanvas canvas{&image};
  TAAFontW font{&canvas};

  explicit Fixture(TBrushStyle brush) {
    image.fill(kCanvasPixel);
    canvas.BrushStyle = brush;
    canvas.BrushColor = kBrush;
  }
  // A one-pixel mask of coverage m blended at (1, 1).
  QRgb blendOne(int m, int alpha, TColor color = kInk) {
    TAAMaskW &mask = font.Mask();
    mask.SetSize(1, 1);
    mask.RowAt(0)[0] = quint8(m);
    font.Blend().BlendColor(1, 1, mask, alpha, color);
    return image.pixel(1, 1);
  }
};

// c + floor((t - c) * e / 256), written with plain division.
int mixed(int c, int t, int e) {
  const int diff = (t - c) * e;
  // C++ division truncates toward zero, so a falling value is rounded up in size to give the
  // floor. From 10 to 0 at 64, -640 / 256 = -2.5 becomes -3, leaving 7 rather than 8.
  return c + (diff >= 0 ? diff / 256 : -((-diff + 255) / 256));
}

}  // namespace

TEST(TAABlendW, BlendColorWeighsCoverageAndOpacity) {
  struct Row {
    const char *name;
    TBrushStyle brush;
    int m;
    int alpha;
    QRgb expected;
  };
  const QRgb brush = qRgb(0x10, 0x20, 0x30);
  // The opacity k is alpha * 256 / 100 cut to a whole number, and e = k * m / 256: alpha 33 gives
  // 84, and 84 * 200 / 256 is 65. Coverage 255 has to count as full, since a weight of 255 / 256
  // would leave green at 254.
  const std::vector<Row> rows = {
      {"alpha 0 keeps the canvas with a clear brush", TBrushStyle::bsClear, 255, 0, kCanvasPixel},
      {"alpha 0 shows the brush with a solid brush", TBrushStyle::bsSolid, 255, 0, brush},
      {"full coverage at 100 is the exact colour", TBrushStyle::bsClear, 255, 100, qRgb(0, 255, 0)},
      // k = 256, d = 65024: weight 254 of 256.
      {"coverage 254 at 100 blends 254/256", TBrushStyle::bsClear, 254, 100,
       qRgb(mixed(200, 0, 254), mixed(100, 255, 254), mixed(10, 0, 254))},
      // k = 128, d = 128 * 128 = 16384, e = 64; red falls, so the floor matters.
      {"half coverage at 50", TBrushStyle::bsClear, 128, 50,
       qRgb(mixed(200, 0, 64), mixed(100, 255, 64), mixed(10, 0, 64))},
      // k = 2, d = 254 < 256: below one step nothing happens.
      {"a trace of ink leaves the pixel", TBrushStyle::bsClear, 127, 1, kCanvasPixel},
      {"a trace over a solid brush shows the brush", TBrushStyle::bsSolid, 127, 1, brush},
      {"alpha 33: k = 84, d = 84 * 200, e = 65", TBrushStyle::bsSolid, 200, 33,
       qRgb(mixed(0x10, 0, 65), mixed(0x20, 255, 65), mixed(0x30, 0, 65))},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f(row.brush);
    EXPECT_EQ(f.blendOne(row.m, row.alpha), row.expected | 0xFF000000u);
  }
  EXPECT_EQ(mixed(200, 0, 64), 150);
}

TEST(TAABlendW, SolidBrushPaintsTheWholeMaskRectangle) {
  Fixture f(TBrushStyle::bsSolid);
  TAAMaskW &mask = f.font.Mask();
  mask.SetSize(2, 2);
  // Only this sample is set; the brush expected at the other three relies on SetSize leaving them
  // 0.
  mask.RowAt(0)[0] = 255;
  f.font.Blend().BlendColor(1, 0, mask, 100, kInk);
  const QRgb brush = qRgb(0x10, 0x20, 0x30);
  EXPECT_EQ(f.image.pixel(1, 0), qRgb(0, 255, 0));
  EXPECT_EQ(f.image.pixel(2, 0), brush);
  EXPECT_EQ(f.image.pixel(1, 1), brush);
  EXPECT_EQ(f.image.pixel(2, 1), brush);
  EXPECT_EQ(f.image.pixel(0, 0), kCanvasPixel);
  EXPECT_EQ(f.image.pixel(3, 1), kCanvasPixel);
  EXPECT_EQ(f.image.pixel(1, 2), kCanvasPixel);
}

TEST(TAABlendW, MasksReachingOutsideTheCanvasAreClipped) {
  Fixture f(TBrushStyle::bsClear);
  TAAMaskW &mask = f.font.Mask();
  mask.SetSize(3, 3);
  for (int y = 0; y < 3; ++y) std::fill_n(mask.RowAt(y), 3, 255);
  // At x = -2 just the mask's last column falls on the canvas, and at y = 2 just its first row, so
  // one pixel is inked.
  f.font.Blend().BlendColor(-2, 2, mask, 100, kInk);
  EXPECT_EQ(f.image.pixel(0, 2), qRgb(0, 255, 0));
  EXPECT_EQ(f.image.pixel(1, 2), kCanvasPixel);
  EXPECT_EQ(f.image.pixel(0, 1), kCanvasPixel);
}

TEST(TAABlendW, ForegroundBlendsPixelByPixel) {
  Fixture f(TBrushStyle::bsClear);
  TAAMaskW &mask = f.font.Mask();
  mask.SetSize(2, 1);
  mask.RowAt(0)[0] = 255;
  mask.RowAt(0)[1] = 128;
  QImage fg(2, 1, QImage::Format_RGB888);
  fg.setPixel(0, 0, qRgb(1, 2, 3));
  fg.setPixel(1, 0, qRgb(0, 0, 255));
  f.font.Blend().ForegroundBitmap = fg;
  // The second pixel ends as (100, 50, 132): blue rises by 245 * 128 / 256 = 122.
  f.font.Blend().BlendForeground(0, 0, mask, 100);
  EXPECT_EQ(f.image.pixel(0, 0), qRgb(1, 2, 3));
  // d = 256 * 128 = 32768, e = 128.
  EXPECT_EQ(f.image.pixel(1, 0), qRgb(mixed(200, 0, 128), mixed(100, 0, 128), mixed(10, 255, 128)));
}

TEST(TAABlendW, ForegroundOfTheWrongShapeIsRefused) {
  struct Row {
    const char *name;
    QImage foreground;
  };
  // The mask below is 2 x 1, so a usable foreground is 2 x 1 in RGB888; each row breaks the size,
  // the format or both.
  const std::vector<Row> rows = {
      {"too narrow", QImage(1, 1, QImage::Format_RGB888)},
      {"32-bit", QImage(2, 1, QImage::Format_RGB32)},
      {"absent", QImage()},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Fixture f(TBrushStyle::bsClear);
    f.font.Mask().SetSize(2, 1);
    f.font.Blend().ForegroundBitmap = row.foreground;
    try {
      f.font.Blend().BlendForeground(0, 0, f.font.Mask(), 100);
      ADD_FAILURE() << "accepted";
    } catch (const EInvalidForeBmp &e) {
      EXPECT_STREQ(e.what(), "Invalid foreground bitmap!");
    }
  }
}

TEST(TAABlendW, WithoutAnImageNothingHappens) {
  TAACanvas canvas;
  TAAFontW font(&canvas);
  font.Mask().SetSize(2, 2);
  EXPECT_NO_THROW(font.Blend().BlendColor(0, 0, font.Mask(), 100, kInk));
}
