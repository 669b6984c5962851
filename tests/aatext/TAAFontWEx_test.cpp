/*
 * Checks the effects TAAFontWEx adds to drawn text: gradient and noise foregrounds, shadow,
 * outlines and rotation. Foregrounds are built for a mask sized by hand and read pixel by pixel.
 * Shadows are checked by painting text in one Painter, repeating its layers in a second with
 * RenderMask and BlendColor, and comparing the two images. Outline and rotation tests compare
 * whole images or measured sizes.
 */
#include "aatext/TAAFontWEx.h"

#include "aatext/TAABlendW.h"
#include "aatext/TAACanvas.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

struct Painter {
  QImage image{120, 50, QImage::Format_RGB32};
  TAACanvas canvas{&image};
  TAAFontWEx font{&canvas};

  Painter() {
    image.fill(Qt::white);
    canvas.Font = QFont("DejaVu Sans");
    canvas.Font.setPixelSize(20);
    canvas.FontColor = kClBlack;
    // A solid brush would fill the mask's whole rectangle on each blend and so cover the layers
    // below.
    canvas.BrushStyle = TBrushStyle::bsClear;
  }
};

QRgb rgb(TColor c) { return ColorToQRgb(c); }

}  // namespace

TEST(TAAFontWEx, GradientLinesFollowTheirStyle) {
  struct Row {
    const char *name;
    TGradualStyle style;
    QSize size;
    std::vector<QRgb> line;  // along the gradient's direction
  };
  // Start white, end black; entry i = A + i * (B - A) div N, truncated.
  const QRgb w = qRgb(255, 255, 255);
  // Dividing by the full length stops one step short of the end: over 4 the line ends at 255 - 765
  // / 4 = 64, not 0. Centred styles use N = (length + 1) / 2 and mirror the rest, so length 4 has
  // N = 2 and gives 0, 127, 127, 0.
  const std::vector<Row> rows = {
      {"left to right over 4",
       gsLeftToRight,
       {4, 2},
       {w, qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(64, 64, 64)}},
      {"right to left over 4",
       gsRightToLeft,
       {4, 1},
       {qRgb(0, 0, 0), qRgb(63, 63, 63), qRgb(127, 127, 127), qRgb(191, 191, 191)}},
      // N = 3 from End (black) toward Start; entries 3-4 repeat 1 and 0.
      {"centre to sides over 5",
       gsCenterToLR,
       {5, 1},
       {qRgb(0, 0, 0), qRgb(85, 85, 85), qRgb(170, 170, 170), qRgb(85, 85, 85), qRgb(0, 0, 0)}},
      {"top to bottom over 2", gsTopToBottom, {3, 2}, {w, qRgb(128, 128, 128)}},
      {"centre to top and bottom over 4",
       gsCenterToTB,
       {1, 4},
       {qRgb(0, 0, 0), qRgb(127, 127, 127), qRgb(127, 127, 127), qRgb(0, 0, 0)}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    Painter p;
    // Start and end colours are not set here, so the expected greys rest on the defaults, white
    // and black.
    p.font.Effect().Gradual().SetEnabled(true);
    p.font.Effect().Gradual().SetStyle(row.style);
    p.font.Mask().SetSize(row.size.width(), row.size.height());
    p.font.BuildGradientForeground();
    const QImage &fg = p.font.Blend().ForegroundBitmap;
    ASSERT_EQ(fg.size(), row.size);
    // A horizontal gradient is looked up by x and a vertical one by y, so each value must hold
    // across the other direction.
    const bool horizontal = row.line.size() == size_t(row.size.width()) &&
                            row.style != gsTopToBottom && row.style != gsCenterToTB;
    for (int y = 0; y < fg.height(); ++y)
      for (int x = 0; x < fg.width(); ++x)
        EXPECT_EQ(fg.pixel(x, y), row.line[size_t(horizontal ? x : y)]) << x << "," << y;
  }
}

TEST(TAAFontWEx, NegativeShadowOffsetMovesTheTextInstead) {
  Painter shadowed;
  TAAEffect &fx = shadowed.font.Effect();
  fx.Shadow().SetEnabled(true);
  fx.Shadow().SetOffsetX(-3);
  fx.Shadow().SetOffsetY(2);
  // With blur 0 the shadow is the plain mask, so a single BlendColor can repeat it below.
  fx.Shadow().SetBlur(0);
  fx.Shadow().SetAlpha(100);
  fx.Shadow().SetColor(0x0000FF);  // red

  Painter plain;
  const TAAMeasure bare = plain.font.MeasureText("Hi");
  const TAAMeasure grown = shadowed.font.MeasureText("Hi");
  // Each offset widens the box by its absolute value: -3 adds 3 to the width and 2 adds 2 to the
  // height.
  EXPECT_EQ(grown.Size, bare.Size + QSize(3, 2));

  shadowed.font.PaintText(10, 10, "Hi");
  // The same layers by hand: the shadow 2 below (10, 10), the text 3 right.
  plain.font.Mask().RenderMask("Hi");
  plain.font.Blend().BlendColor(10, 12, plain.font.Mask(), 100, 0x0000FF);
  plain.font.Blend().BlendColor(13, 10, plain.font.Mask(), 100, kClBlack);
  EXPECT_EQ(shadowed.image, plain.image);
  EXPECT_EQ(shadowed.canvas.BrushStyle, TBrushStyle::bsClear);
}

TEST(TAAFontWEx, ShadowOpacityIsScaledByTheTextOpacity) {
  // Effect alpha 50 and shadow alpha 70 blend the shadow at 35.
  Painter shadowed;
  TAAEffect &fx = shadowed.font.Effect();
  fx.SetAlpha(50);
  fx.Shadow().SetEnabled(true);
  fx.Shadow().SetBlur(0);
  fx.Shadow().SetAlpha(70);
  fx.Shadow().SetOffsetX(4);
  fx.Shadow().SetOffsetY(0);
  shadowed.font.PaintText(0, 0, "I");

  Painter plain;
  plain.font.Mask().RenderMask("I");
  // 50 * 70 / 100 = 35. The colour 0x444444 is the shadow's default, which this test leaves unset.
  plain.font.Blend().BlendColor(4, 0, plain.font.Mask(), 35, 0x444444);
  plain.font.Blend().BlendColor(0, 0, plain.font.Mask(), 50, kClBlack);
  EXPECT_EQ(shadowed.image, plain.image);
}

TEST(TAAFontWEx, EdgeOutlineGivesWayToTheOutlineSkin) {
  Painter withSkin;
  withSkin.font.Effect().SetOutline(true);
  withSkin.font.Effect().OutSkin().SetEnabled(true);
  withSkin.font.PaintText(5, 5, "Ok");
  Painter skinOnly;
  skinOnly.font.Effect().OutSkin().SetEnabled(true);
  skinOnly.font.PaintText(5, 5, "Ok");
  EXPECT_EQ(withSkin.image, skinOnly.image);

  Painter outlined;
  outlined.font.Effect().SetOutline(true);
  outlined.font.PaintText(5, 5, "Ok");
  Painter bare;
  bare.font.PaintText(5, 5, "Ok");
  // Shows that the edge outline draws something by itself; otherwise the equality above would
  // prove nothing.
  EXPECT_NE(outlined.image, bare.image);
}

TEST(TAAFontWEx, RotationLastsOneCall) {
  Painter p;
  p.canvas.FontEscapement = 0;
  p.font.Effect().SetAngle(30);
  // Each call has to leave FontEscapement at 0, or the next text drawn on this canvas would be
  // turned as well.
  const TAAMeasure turned = p.font.MeasureText("Rotate");
  EXPECT_EQ(p.canvas.FontEscapement, 0);
  p.font.PaintText(0, 0, "Rotate");
  EXPECT_EQ(p.canvas.FontEscapement, 0);
  p.font.Effect().SetAngle(0);
  const TAAMeasure flat = p.font.MeasureText("Rotate");
  EXPECT_GT(turned.Size.height(), flat.Size.height());
  EXPECT_NE(turned.Start, QPoint(0, 0));
}

TEST(TAAFontWEx, NoiseStaysWithinHalfTheAmountOfTheFontColour) {
  Painter p;
  p.canvas.FontColor = 0x808080;
  p.font.Effect().SetNoise(20);
  p.font.Mask().SetSize(6, 4);
  // Amount 20 spans the 20 offsets from -10 to +9, so around 128 the channels may run from 118 to
  // 137. The bounds hold for any random sequence, so no seed is needed.
  p.font.BuildNoiseForeground();
  const QImage &fg = p.font.Blend().ForegroundBitmap;
  for (int y = 0; y < fg.height(); ++y)
    for (int x = 0; x < fg.width(); ++x)
      for (int c : {qRed(fg.pixel(x, y)), qGreen(fg.pixel(x, y)), qBlue(fg.pixel(x, y))}) {
        EXPECT_GE(c, 128 - 10);
        EXPECT_LE(c, 128 + 9);
      }
  EXPECT_EQ(rgb(0x808080), qRgb(128, 128, 128));
}
