/*
 * Checks three routines on 8-bit grey images: DownSample averages blocks of a larger work bitmap
 * into a mask, DilateOutline thickens ink in place, and FillPathBinary sets the samples inside a
 * path to 255. Small tables of numbers become images through bitmap. Dilation is compared with
 * referenceDilate, a literal scan, on fixed and random pictures, and one test spells out the
 * expected square instead.
 */
#include "aatext/AAWorkBitmap.h"

#include <QImage>
#include <QPainterPath>
#include <QTransform>

#include <gtest/gtest.h>

#include <random>

namespace {

QImage bitmap(const std::vector<std::vector<int>> &rows) {
  // The first row sets the width, so the table must not be empty and no row may be shorter.
  QImage img(int(rows[0].size()), int(rows.size()), QImage::Format_Grayscale8);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.scanLine(y)[x] = uchar(rows[size_t(y)][size_t(x)]);
  return img;
}

// The outline scan written out literally: rows 1..h-2, left to right; an edge
// sample of 255 marks the 0 samples of its square with 60 and becomes 254.
void referenceDilate(QImage &img, int r) {
  const int w = img.width();
  const int h = img.height();
  auto at = [&](int x, int y) -> uchar & { return img.scanLine(y)[x]; };
  for (int y = 1; y <= h - 2; ++y)
    for (int x = 0; x < w; ++x) {
      if (at(x, y) != 255) continue;
      // Left and upper neighbours may already have been visited and turned from 255 to 254; those
      // to the right and below have not, so they must still be 255. The x tests come first and
      // keep the reads inside the row.
      const bool interior = x > 0 && x < w - 1 && at(x - 1, y) >= 254 && at(x, y - 1) >= 254 &&
                            at(x + 1, y) == 255 && at(x, y + 1) == 255;
      if (interior) continue;
      // 60 is neither 0 nor 255, so freshly marked samples are not taken as centres later in the
      // scan and the ink grows by r only.
      for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
        for (int xx = std::max(0, x - r); xx <= std::min(w - 1, x + r); ++xx)
          if (at(xx, yy) == 0) at(xx, yy) = 60;
      at(x, y) = 254;
    }
  // Both marks end as ink. An input sample of 60 or 254 would turn to 255 too; the pictures here
  // hold just 0, 90 and 255.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (at(x, y) == 60 || at(x, y) == 254) at(x, y) = 255;
}

}  // namespace

TEST(DownSample, AveragesEachBlockWithTheQualityWeights) {
  struct Row {
    const char *name;
    int scale;
    std::vector<std::vector<int>> work;
    int expected;
  };
  // Scale 2 divides by 4: 255 / 4 = 63. Scale 3 halves two corners, so its weights add up to 7 + 1
  // = 8 and a shift by 3 divides. Scale 4 divides by 16: 8 * 255 / 16 = 127.
  const std::vector<Row> rows = {
      {"scale 1 keeps the sample", 1, {{77}}, 77},
      {"scale 2 full ink", 2, {{255, 255}, {255, 255}}, 255},
      {"scale 2 one sample of four", 2, {{255, 0}, {0, 0}}, 63},
      // 7 x 255 + 2 x 127 = 2039, >> 3 = 254: the halved corners never reach 255.
      {"scale 3 full ink", 3, {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}}, 254},
      {"scale 3 top-right counts half", 3, {{0, 0, 255}, {0, 0, 0}, {0, 0, 0}}, 127 >> 3},
      {"scale 3 bottom-left counts half", 3, {{0, 0, 0}, {0, 0, 0}, {255, 0, 0}}, 127 >> 3},
      {"scale 3 centre counts whole", 3, {{0, 0, 0}, {0, 255, 0}, {0, 0, 0}}, 255 >> 3},
      {"scale 3 odd corner halves round down", 3, {{0, 0, 3}, {0, 0, 0}, {3, 0, 0}}, 0},
      {"scale 4 full ink", 4, std::vector<std::vector<int>>(4, {255, 255, 255, 255}), 255},
      {"scale 4 half ink", 4, std::vector<std::vector<int>>(4, {255, 255, 0, 0}), 127},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<quint8> mask;
    DownSample(bitmap(row.work), row.scale, 1, 1, 4, mask);
    // One row of stride 4 gives four bytes, though only the first belongs to the single target
    // pixel.
    ASSERT_EQ(mask.size(), 4u);
    EXPECT_EQ(mask[0], row.expected);
  }
}

TEST(DownSample, PlacesBlocksByTheirTopLeftSample) {
  // 6 x 3 samples at scale 3: two target pixels, ink only in the right block.
  const QImage work =
      bitmap({{0, 0, 0, 255, 255, 255}, {0, 0, 0, 255, 255, 255}, {0, 0, 0, 255, 255, 255}});
  std::vector<quint8> mask;
  DownSample(work, 3, 2, 1, 4, mask);
  EXPECT_EQ(mask[0], 0);
  EXPECT_EQ(mask[1], 254);
}

TEST(DilateOutline, MatchesTheLiteralScan) {
  struct Row {
    const char *name;
    std::vector<std::vector<int>> work;
    int radius;
  };
  // In the last case the 5 x 3 block grows by one on every side and fills the 7 x 5 picture.
  const std::vector<Row> rows = {
      {"single dot radius 1",
       {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 255, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
       1},
      {"grey samples are left alone",
       {{0, 0, 0, 0, 0}, {0, 90, 0, 0, 0}, {0, 0, 255, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
       2},
      {"ink on the top row is not a centre",
       {{0, 255, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
       1},
      {"solid block: only edges spread",
       {{0, 0, 0, 0, 0, 0, 0},
        {0, 255, 255, 255, 255, 255, 0},
        {0, 255, 255, 255, 255, 255, 0},
        {0, 255, 255, 255, 255, 255, 0},
        {0, 0, 0, 0, 0, 0, 0}},
       1},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QImage ours = bitmap(row.work);
    QImage expected = ours.copy();
    DilateOutline(ours, row.radius);
    referenceDilate(expected, row.radius);
    EXPECT_EQ(ours, expected);
  }
}

TEST(DilateOutline, SingleDotBecomesASquare) {
  QImage img = bitmap(
      {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 255, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
  DilateOutline(img, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      SCOPED_TRACE(testing::Message() << x << "," << y);
      // Stated without referenceDilate, so a mistake shared by both scans would still show. The
      // dot at (2, 2) must fill 1 to 3 both ways.
      const bool inSquare = std::abs(x - 2) <= 1 && std::abs(y - 2) <= 1;
      EXPECT_EQ(img.scanLine(y)[x], inSquare ? 255 : 0);
    }
}

TEST(DilateOutline, RandomInkMatchesTheLiteralScan) {
  // The fixed seed lets a failing round come back on the next run.
  std::mt19937 gen(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    // Widths run from 3 to 32 and heights from 3 to 14; three rows are the least that leave one
    // able to hold a centre. A radius of 4 can reach past such a small picture, which exercises
    // the clipping.
    QImage img(3 + int(gen() % 30), 3 + int(gen() % 12), QImage::Format_Grayscale8);
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < img.width(); ++x) img.scanLine(y)[x] = (gen() % 3 == 0) ? 255 : 0;
    QImage expected = img.copy();
    const int radius = 1 + int(gen() % 4);
    DilateOutline(img, radius);
    referenceDilate(expected, radius);
    EXPECT_EQ(img, expected);
  }
}

TEST(FillPathBinary, InksSamplesWhoseCentresAreInside) {
  struct Row {
    const char *name;
    std::function<QPainterPath()> path;
    QTransform place;
    std::vector<std::vector<int>> expected;
  };
  const auto rect = [](double x, double y, double w, double h) {
    QPainterPath p;
    p.addRect(x, y, w, h);
    return p;
  };
  const std::vector<Row> rows = {
      {"whole pixels",
       [&] { return rect(1, 1, 2, 1); },
       QTransform(),
       {{0, 0, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}}},
      // Centres at 0.5 and 1.5: a rectangle from 0.6 to 2.4 covers only 1.5.
      {"fractions take the centres",
       [&] { return rect(0.6, 0.6, 1.8, 1.8); },
       QTransform(),
       {{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}}},
      {"moved by the placement",
       [&] { return rect(0, 0, 1, 2); },
       QTransform::fromTranslate(3, 1),
       {{0, 0, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 1}}},
      {"clipped at the edges",
       [&] { return rect(-5, -5, 7, 6); },
       QTransform(),
       {{1, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"short edges between sample rows are passed over",
       [&] {
         QPainterPath p;
         // The last points step from 0.3 to 0.2 to 0.1 without crossing a sample row, the first
         // being at 0.5, so these edges must not change the fill.
         p.addPolygon(QPolygonF({QPointF(0, 0.1), QPointF(4, 0.1), QPointF(4, 2.9), QPointF(0, 2.9),
                                 QPointF(0, 0.3), QPointF(0, 0.2)}));
         p.closeSubpath();
         p.setFillRule(Qt::WindingFill);
         return p;
       },
       QTransform(),
       {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
      {"overlapping shapes under the winding rule",
       [&] {
         // Columns 1 and 2 lie in both rectangles; their winding number 2 is not zero, so they are
         // inked.
         QPainterPath p = rect(0, 0, 3, 1);
         p.addRect(1, 0, 3, 1);
         p.setFillRule(Qt::WindingFill);
         return p;
       },
       QTransform(),
       {{1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
      {"overlap cancels under the odd-even rule",
       [&] {
         QPainterPath p = rect(0, 0, 3, 1);
         p.addRect(1, 0, 3, 1);
         // The same two columns are covered twice, an even count, so here they stay blank.
         p.setFillRule(Qt::OddEvenFill);
         return p;
       },
       QTransform(),
       {{1, 0, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    QImage img(4, 3, QImage::Format_Grayscale8);
    // QImage leaves new pixels uninitialised, and samples outside the path are expected to be 0.
    img.fill(0);
    FillPathBinary(img, row.path(), row.place);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_EQ(img.scanLine(y)[x], row.expected[size_t(y)][size_t(x)] ? 255 : 0)
            << x << "," << y;
  }
}
