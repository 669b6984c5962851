/*
 * Checks the mask's pixel operations on small grids, and text rendering and measuring through
 * TAAFontW. Grids are written with fill, changed in place by one operation and copied back with
 * read, so whole results can be compared at once. Expected values are worked out by hand or
 * computed here by a second route. The text tests share a TAACanvas with the font engine, which
 * holds a pointer to it, so the canvas must outlive the engine and later changes to it affect the
 * next measurement.
 */
#include "aatext/TAAMaskW.h"

#include "aatext/AARandom.h"
#include "aatext/AAWorkBitmap.h"
#include "aatext/TAACanvas.h"
#include "aatext/TAAFontW.h"

#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Grid = std::vector<std::vector<int>>;

// The width comes from the first row, so the grid needs at least one row and all rows must be
// equally long. Values must lie in 0 to 255, or the cast to quint8 wraps them.
void fill(TAAMaskW &mask, const Grid &grid) {
  mask.SetSize(int(grid[0].size()), int(grid.size()));
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) mask.RowAt(y)[x] = quint8(grid[size_t(y)][size_t(x)]);
}

// Copies Width() samples per row and not RowLength(), so padding bytes at the end of a row stay
// out of the comparison.
Grid read(const TAAMaskW &mask) {
  Grid grid(size_t(mask.Height()), std::vector<int>(size_t(mask.Width())));
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) grid[size_t(y)][size_t(x)] = mask.RowAt(y)[x];
  return grid;
}

// The blur as written: 25 clamped samples, average rounded, weight rounded to even.
Grid referenceBlur(const Grid &g, int amount) {
  const int h = int(g.size());
  const int w = int(g[0].size());
  const int k = int(std::nearbyint(amount * 255.0 / 100.0));
  Grid out = g;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Clamping repeats the edge pixels, so even a corner sums 25 samples and the divisor stays
      // fixed. A lone pixel of 200 gives 5000 / 25 = 200 and is unchanged.
      int s = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
          s += g[size_t(std::clamp(y + dy, 0, h - 1))][size_t(std::clamp(x + dx, 0, w - 1))];
      const int average = int(std::lround(s / 25.0));
      const int v = g[size_t(y)][size_t(x)];
      // Weight 255 needs its own case because the divisor is 256: going from 0 to an average of 10
      // would give floor(10 * 255 / 256) = 9. The floor also takes negative differences downwards:
      // -1 at weight 128 is -0.5 and becomes -1, where an integer division would give 0.
      out[size_t(y)][size_t(x)] =
          k == 255 ? average : v + int(std::floor((average - v) * k / 256.0));
    }
  return out;
}

const Grid kSample = {
    {0, 0, 0, 0, 0, 0},
    {0, 255, 255, 40, 0, 0},
    {0, 255, 255, 200, 9, 0},
    {0, 0, 130, 255, 255, 0},
};

}  // namespace

TEST(TAAMaskW, QualitySelectsTheScale) {
  struct Row {
    quint8 quality;
    int scale;
  };
  // The values 7 and 255 must fall back to scale 1, the same as aqNone, and raise no error.
  for (const Row row :
       {Row{aqHigh, 4}, Row{aqNormal, 3}, Row{aqLow, 2}, Row{aqNone, 1}, Row{7, 1}, Row{255, 1}}) {
    SCOPED_TRACE(int(row.quality));
    TAAMaskW mask(nullptr);
    mask.SetQuality(row.quality);
    EXPECT_EQ(mask.Scale(), row.scale);
  }
}

TEST(TAAMaskW, RowAtOutsideTheMaskRaisesInvalidLine) {
  TAAMaskW mask(nullptr);
  mask.SetSize(5, 2);
  // Five pixels occupy a row of 8 bytes, so code that walks the mask must not take the row length
  // for the width.
  EXPECT_EQ(mask.RowLength(), 8);
  EXPECT_NO_THROW(mask.RowAt(1));
  // These are the nearest invalid indexes on either side of a two-row mask.
  for (int y : {-1, 2}) {
    SCOPED_TRACE(y);
    try {
      mask.RowAt(y);
      FAIL() << "no exception";
    } catch (const EInvalidLine &e) {
      EXPECT_STREQ(e.what(), "Invalid line!");
    }
  }
}

TEST(TAAMaskW, BlurFollowsTheWrittenFormula) {
  struct Row {
    const char *name;
    Grid grid;
    int amount;
  };
  // The small grids make the window reach past the edges. For "one row", amount 80 weighs 204; the
  // first pixel's window sums 5 * 255 = 1275, average 51, so it becomes 0 + floor(51 * 204 / 256)
  // = 40.
  const std::vector<Row> rows = {
      {"full amount is the plain average", kSample, 100},
      {"half amount weighs 128 (127.5 to even)", kSample, 50},
      {"amount 30 weighs 76 (76.5 to even)", kSample, 30},
      {"amount 7", kSample, 7},
      {"zero changes nothing", kSample, 0},
      {"one pixel", {{200}}, 100},
      {"one row", {{0, 255, 0, 255, 10}}, 80},
      {"two columns", {{255, 0}, {0, 0}, {9, 255}}, 60},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TAAMaskW mask(nullptr);
    fill(mask, row.grid);
    mask.ApplyBlur(row.amount);
    EXPECT_EQ(read(mask), referenceBlur(row.grid, row.amount));
  }
}

TEST(TAAMaskW, BlurOfHundredIsTheFiveByFiveAverage) {
  // A single full pixel in the middle of a 5 x 5 mask: every pixel's window
  // holds it once, so all become round(255 / 25) = 10.
  Grid grid(5, std::vector<int>(5, 0));
  grid[2][2] = 255;
  TAAMaskW mask(nullptr);
  fill(mask, grid);
  mask.ApplyBlur(100);
  EXPECT_EQ(read(mask), Grid(5, std::vector<int>(5, 10)));
}

TEST(TAAMaskW, EdgeOutlineTakesAQuarterOfTheGradients) {
  TAAMaskW mask(nullptr);
  fill(mask, {{0, 0, 0, 0}, {0, 200, 100, 0}, {0, 0, 0, 0}});
  // The gradients must come from the values before the call. Pixel (2,1) needs its left
  // neighbour's 200; if it read the 25 just stored there, it would end as 25 / 4 = 6 instead of
  // 50.
  mask.ApplyEdgeOutline();
  // (1,1): |0-0| + |0-0| + |100-0| + |0-0| = 100 -> 25.
  // (2,1): |0-0| + |0-0| + |0-200| + |0-0| = 200 -> 50.
  EXPECT_EQ(read(mask), (Grid{{0, 0, 0, 0}, {0, 25, 50, 0}, {0, 0, 0, 0}}));

  // In a 2 x 2 mask every pixel lies on the border, and border pixels keep their values.
  fill(mask, {{10, 250}, {250, 10}});
  mask.ApplyEdgeOutline();
  EXPECT_EQ(read(mask), (Grid{{10, 250}, {250, 10}}));
}

TEST(TAAMaskW, MirrorsReverseRowsAndColumns) {
  TAAMaskW mask(nullptr);
  fill(mask, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  mask.MirrorHorizontally();
  EXPECT_EQ(read(mask), (Grid{{3, 2, 1}, {6, 5, 4}, {9, 8, 7}}));
  // This works on the already mirrored mask, so the two together are a half turn: the 1 from the
  // top left ends at the bottom right.
  mask.MirrorVertically();
  EXPECT_EQ(read(mask), (Grid{{9, 8, 7}, {6, 5, 4}, {3, 2, 1}}));
}

TEST(TAAMaskW, SprayTakesValuesFromNearbyPixels) {
  // A fixed seed makes the random picks repeat from run to run. The assertions don't depend on
  // particular picks, only on how far a value may travel.
  AARandomize(11);
  TAAMaskW mask(nullptr);
  fill(mask, kSample);
  mask.ApplySpray(0);
  EXPECT_EQ(read(mask), kSample);

  // A single ink column: with amount 1 a pixel copies from at most one column
  // away, so ink can spread only into columns 1-3 and the rest stays empty.
  Grid column(6, std::vector<int>(8, 0));
  for (auto &r : column) r[2] = 255;
  fill(mask, column);
  mask.ApplySpray(1);
  const Grid sprayed = read(mask);
  for (const auto &r : sprayed)
    for (size_t x = 0; x < r.size(); ++x)
      if (x < 1 || x > 3) {
        EXPECT_EQ(r[x], 0) << "column " << x;
      }
}

TEST(TAAMaskW, WithoutCanvasMeasuresNothingAndRendersNothing) {
  // With a null canvas there is no font to measure with, so the size is zero and RenderMask leaves
  // the mask without width.
  TAAFontW font(nullptr);
  EXPECT_EQ(font.MeasureText("abc").Size, QSize(0, 0));
  font.Mask().RenderMask("abc");
  EXPECT_EQ(font.Mask().Width(), 0);
}

TEST(TAAMaskW, NoneQualityIsTheUnsmoothedRendering) {
  TAACanvas canvas;
  canvas.Font = QFont("DejaVu Sans");
  canvas.Font.setPixelSize(20);
  TAAFontW font(&canvas);
  font.Mask().SetQuality(aqNone);
  font.Mask().RenderMask("Ag");
  const TAAMaskW &mask = font.Mask();
  const QFont raw = ScaledWorkFont(canvas.Font, 1);
  const QImage device(1, 1, QImage::Format_Grayscale8);
  // Passing an image as the paint device ties the metrics to the image's resolution and not the
  // screen's. At scale 1 the mask's size must equal these metrics without any division.
  const QFontMetrics metrics(raw, &device);
  ASSERT_EQ(mask.Width(), metrics.horizontalAdvance("Ag"));
  ASSERT_EQ(mask.Height(), metrics.height());
  QImage direct;
  RenderWorkBitmap(direct, "Ag", raw, mask.Width(), mask.Height(), QPoint(), 0);
  // Two blank pictures would also agree sample by sample, so the ink is counted to prove that
  // something was drawn.
  int ink = 0;
  for (int y = 0; y < mask.Height(); ++y)
    for (int x = 0; x < mask.Width(); ++x) {
      const int v = mask.RowAt(y)[x];
      ASSERT_TRUE(v == 0 || v == 255) << "smoothed sample at " << x << "," << y;
      ASSERT_EQ(v, direct.constScanLine(y)[x]);
      ink += v ? 1 : 0;
    }
  EXPECT_GT(ink, 20);
}

TEST(TAAMaskW, MeasureDividesBySupersamplingAndRotatesTheBox) {
  TAACanvas canvas;
  canvas.Font = QFont("DejaVu Sans");
  canvas.Font.setPixelSize(16);
  TAAFontW font(&canvas);
  const TAAMeasure flat = font.MeasureText("Hello");
  const QImage device(1, 1, QImage::Format_Grayscale8);
  const QFontMetrics big(ScaledWorkFont(canvas.Font, 3), &device);
  // Adding 2 before dividing by 3 rounds up, so the last partly covered pixel is kept: 100 becomes
  // 34, 99 becomes 33. The 3 is the scale in force when no quality has been set.
  EXPECT_EQ(flat.Size.width(), (big.horizontalAdvance("Hello") + 2) / 3);
  EXPECT_EQ(flat.Size.height(), (big.height() + 2) / 3);
  EXPECT_EQ(flat.Start, QPoint(0, 0));

  struct Row {
    int escapement;
  };
  for (const Row row : {Row{900}, Row{450}, Row{-300}, Row{1800}}) {
    SCOPED_TRACE(row.escapement);
    canvas.FontEscapement = row.escapement;
    const TAAMeasure turned = font.MeasureText("Hello");
    // Escapement counts tenths of a degree, so 900 becomes -pi / 2. The sign is negated because y
    // grows downwards in the image while positive escapement turns the text to the left.
    const double phi = -row.escapement * M_PI / 1800.0;
    const double a = flat.Size.width() / 2.0;
    const double b = flat.Size.height() / 2.0;
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    QPoint topLeft;
    for (auto [cx, cy] : {std::pair{-a, -b}, {a, -b}, {-a, b}, {a, b}}) {
      // Each corner is rounded before the extremes are taken; rounding the finished size could
      // differ by a pixel. For a 40 x 20 box at 900, the corner (-20, -10) goes to (-10, 20), the
      // turned box is 20 x 40, and the start is (10 - 10, 20 + 20) = (0, 40).
      const int px = int(std::nearbyint(cx * std::cos(phi) - cy * std::sin(phi)));
      const int py = int(std::nearbyint(cx * std::sin(phi) + cy * std::cos(phi)));
      if (cx < 0 && cy < 0) topLeft = QPoint(px, py);
      minX = std::min(minX, px), maxX = std::max(maxX, px);
      minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    EXPECT_EQ(turned.Size, QSize(maxX - minX, maxY - minY));
    EXPECT_EQ(turned.Start,
              QPoint((maxX - minX) / 2 + topLeft.x(), (maxY - minY) / 2 + topLeft.y()));
  }
  canvas.FontEscapement = 900;
  const TAAMeasure upright = font.MeasureText("Hello");
  // Turned a quarter to the left, the text starts at the bottom-left corner.
  EXPECT_EQ(upright.Start.y(), upright.Size.height());
}

TEST(TAAMaskW, ItalicLinesGetThreeTenthsOfACharacterMore) {
  TAACanvas canvas;
  canvas.Font = QFont("DejaVu Sans");
  canvas.Font.setPixelSize(18);
  canvas.Font.setItalic(true);
  TAAFontW font(&canvas);
  const QString text = "abcdefghij";
  const QImage device(1, 1, QImage::Format_Grayscale8);
  const QFontMetrics big(ScaledWorkFont(canvas.Font, 3), &device);
  const int plain = (big.horizontalAdvance(text) + 2) / 3;
  // The text has ten characters, so plain / 10.0 is the average character width. A plain width of
  // 93 gets nearbyint(2.79) = 3 more and measures 96. The empty string has no characters to
  // average and must still measure 0.
  EXPECT_EQ(font.TextWidth(text), plain + int(std::nearbyint(plain / 10.0 * 0.3)));
  EXPECT_EQ(font.TextWidth(""), 0);
}
