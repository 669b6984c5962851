/*
 * Produces and reshapes the coverage mask of a text line. Render measures the text, sizes the
 * mask, has the line drawn Scale times larger and averages it down; for an outline it first widens
 * the ink in a second work image. The Apply and Mirror methods then change the finished data in
 * place, so they belong after rendering and their order matters. Width, height, row length and
 * data must agree, which SetSize and Assign ensure.
 */
#include "aatext/TAAMaskW.h"

#include "aatext/AARandom.h"
#include "aatext/AAWorkBitmap.h"
#include "aatext/TAACanvas.h"
#include "aatext/TAAFontW.h"

#include <QFontMetrics>
#include <QImage>

#include <cmath>
#include <cstring>

namespace {

int scaleOf(quint8 quality) {
  switch (quality) {
    case aqHigh:
      return 4;
    case aqNormal:
      return 3;
    case aqLow:
      return 2;
    default:
      return 1;
  }
}

// Gives the padded row length: 5 becomes 8, and 8 stays 8.
int roundUp4(int v) { return (v + 3) & ~3; }

// Round half to even, as the settings' arithmetic has always rounded.
int roundEven(double v) { return int(std::nearbyint(v)); }

// Rotates the w x h box by the escapement and returns the rotated box and the
// rotated top-left corner relative to the box's top-left.
TAAMeasure rotateBox(int width, int height, int escapement) {
  // The minus sign makes a positive escapement turn counter-clockwise, as y grows downwards. A 100
  // x 20 box at 900 becomes 20 x 100, and its old top-left corner lands at (0, 100), so the text
  // reads upwards from the bottom.
  const double phi = -escapement * M_PI / 1800.0;
  const double a = width / 2.0;
  const double b = height / 2.0;
  const double cx[4] = {-a, a, -a, a};
  const double cy[4] = {-b, -b, b, b};
  int xs[4];
  int ys[4];
  for (int i = 0; i < 4; ++i) {
    xs[i] = roundEven(cx[i] * std::cos(phi) - cy[i] * std::sin(phi));
    ys[i] = roundEven(cx[i] * std::sin(phi) + cy[i] * std::cos(phi));
  }
  const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
  const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
  TAAMeasure m;
  m.Size = QSize(*maxX - *minX, *maxY - *minY);
  m.Start = QPoint(m.Size.width() / 2 + xs[0], m.Size.height() / 2 + ys[0]);
  return m;
}

}  // namespace

TAAMaskW::TAAMaskW(TAAFontW *owner) : FOwner(owner) {}

void TAAMaskW::Assign(const TAAMaskW &source) {
  if (&source == this) return;
  CopySettings(&source);
  FData = source.FData;
}

void TAAMaskW::CopySettings(const TAAMaskW *source) {
  if (!source || source == this) return;
  // Takes over the dimensions but not the data, so the caller has to render or copy the data
  // before touching rows.
  FWidth = source->FWidth;
  FHeight = source->FHeight;
  SetQuality(source->FQuality);
  FRowLength = source->FRowLength;
  FWorkRowLength = source->FWorkRowLength;
  FOutSkin.Assign(source->FOutSkin);
}

void TAAMaskW::SetQuality(quint8 quality) {
  FQuality = quality;
  // Only the scale follows the quality; the work row length stays as it was until the next
  // SetSize.
  FScale = scaleOf(quality);
}

quint8 *TAAMaskW::RowAt(int y) {
  if (y < 0 || y >= FHeight) throw EInvalidLine();
  return FData.data() + size_t(y) * FRowLength;
}

const quint8 *TAAMaskW::RowAt(int y) const {
  if (y < 0 || y >= FHeight) throw EInvalidLine();
  return FData.data() + size_t(y) * FRowLength;
}

void TAAMaskW::SetSize(int width, int height) {
  FWidth = std::max(0, width);
  FHeight = std::max(0, height);
  FRowLength = roundUp4(FWidth);
  FWorkRowLength = roundUp4(FWidth * FScale);
  FData.assign(size_t(FRowLength) * FHeight, 0);
}

TAAMeasure TAAMaskW::MeasureText(const QString &text) {
  const TAACanvas *canvas = FOwner ? FOwner->Canvas() : nullptr;
  if (!canvas) return {};
  const QImage device(1, 1, QImage::Format_Grayscale8);
  const QFontMetrics metrics(ScaledWorkFont(canvas->Font, FScale), &device);
  // Rounds up to whole target pixels so no ink is cut off: an advance of 100 samples at scale 3
  // gives 34.
  int width = (metrics.horizontalAdvance(text) + FScale - 1) / FScale;
  const int height = (metrics.height() + FScale - 1) / FScale;
  // Leaves room for the slant of the last letter, 30% of the average letter width: 10 letters over
  // 100 pixels add 3. The empty test also prevents a division by zero.
  if (canvas->Font.italic() && !text.isEmpty())
    width += roundEven(double(width) / text.length() * 0.3);
  if (canvas->FontEscapement != 0) return rotateBox(width, height, canvas->FontEscapement);
  return {QSize(width, height), QPoint()};
}

void TAAMaskW::RenderMask(const QString &text) { Render(text, false); }

void TAAMaskW::RenderOutlinedMask(const QString &text) { Render(text, true); }

namespace {

// The last line drawn on this thread, kept so that the outline pass of the
// same line (drawn right after its plain pass) only has to copy it.
struct LastRendering {
  QString text;
  QFont font;
  QSize size;
  QPoint start;
  int escapement = 0;
  bool valid = false;

  const QImage &get(const QString &t, const QFont &f, QSize s, QPoint p, int e) {
    // Image 0 holds the plain samples, and Render dilates a copy in image 1, so the kept line
    // stays usable for the next call.
    QImage &samples = WorkImage(0, s);
    // All inputs of the drawing are compared; one left out would let an outdated picture through.
    if (!valid || t != text || s != size || p != start || e != escapement || !(f == font)) {
      RenderWorkBitmap(samples, t, f, s.width(), s.height(), p, e);
      text = t;
      font = f;
      size = s;
      start = p;
      escapement = e;
      valid = true;
    }
    return samples;
  }
};

}  // namespace

void TAAMaskW::Render(const QString &text, bool outlined) {
  const TAACanvas *canvas = FOwner ? FOwner->Canvas() : nullptr;
  if (!canvas) return;
  const TAAMeasure box = MeasureText(text);
  SetSize(box.Size.width(), box.Size.height());
  // The start is measured in target pixels, while the work image counts samples.
  const QPoint start = canvas->FontEscapement != 0 ? box.Start * FScale : QPoint();
  thread_local LastRendering last;
  const QImage &samples = last.get(text, ScaledWorkFont(canvas->Font, FScale),
                                   QSize(FWidth, FHeight) * FScale, start, canvas->FontEscapement);
  // SetSize has already zeroed the data, so the mask is then blank.
  if (samples.isNull()) return;
  if (!outlined) {
    DownSample(samples, FScale, FWidth, FHeight, FRowLength, FData);
    return;
  }
  QImage &work = WorkImage(1, samples.size());
  std::memcpy(work.bits(), samples.constBits(), size_t(samples.sizeInBytes()));
  LoadWorkBitmap(work, true);
}

void TAAMaskW::LoadWorkBitmap(QImage &work, bool outlined) {
  if (outlined && FWidth > 0) {
    // Converts the depth from pixels to samples. Width 10 at scale 3 has a work row of 32, and 32
    // / 10 = 3, so depth 2 dilates by 6 samples.
    const int radius = std::max(1, FWorkRowLength / FWidth) * FOutSkin.Depth();
    DilateOutline(work, radius);
  }
  DownSample(work, FScale, FWidth, FHeight, FRowLength, FData);
}

void TAAMaskW::ApplyEdgeOutline() {
  if (FHeight < 3 || FWidth < 3) return;
  // Neighbours are read from a copy because the loop overwrites them. The outermost rows and
  // columns keep their coverage.
  const std::vector<quint8> src = FData;
  const auto p = [&](int x, int y) { return int(src[size_t(y) * FRowLength + x]); };
  for (int y = 1; y < FHeight - 1; ++y) {
    quint8 *out = RowAt(y);
    for (int x = 1; x < FWidth - 1; ++x) {
      const int g = std::abs(p(x + 1, y + 1) - p(x - 1, y - 1)) +
                    std::abs(p(x, y + 1) - p(x, y - 1)) + std::abs(p(x + 1, y) - p(x - 1, y)) +
                    std::abs(p(x - 1, y + 1) - p(x + 1, y - 1));
      // Averages four opposite-neighbour differences, so solid areas become 0 and contours stay.
      // Beside a straight vertical edge from 0 to 255 three of them are 255, giving 765 / 4 = 191.
      out[x] = quint8(g / 4);
    }
  }
}

void TAAMaskW::ApplyBlur(int amount) {
  if (FWidth <= 0 || FHeight <= 0) return;
  amount = std::clamp(amount, 0, 100);
  // k = round(amount * 255 / 100), halves to even.
  int k = amount * 255 / 100;
  // Amount 50 gives 12750, so k is 127 with rest 50; 127 is odd and becomes 128.
  const int rest = amount * 255 % 100;
  if (rest > 50 || (rest == 50 && (k & 1))) ++k;
  // The 5 x 5 sum with edge samples repeated, built as a row pass then a
  // column pass; the sums are the same as adding the 25 samples.
  thread_local std::vector<int> across;
  across.resize(size_t(FWidth) * FHeight);
  for (int y = 0; y < FHeight; ++y) {
    const quint8 *row = RowAt(y);
    int *sum = &across[size_t(y) * FWidth];
    const auto clamped = [&](int x) {
      int s = 0;
      for (int d = -2; d <= 2; ++d) s += row[std::clamp(x + d, 0, FWidth - 1)];
      return s;
    };
    // The ends clamp their indices, and the middle loop needs no check. The bounds also hold for
    // rows narrower than 5, where each x is still written once.
    for (int x = 0; x < std::min(2, FWidth); ++x) sum[x] = clamped(x);
    for (int x = 2; x < FWidth - 2; ++x)
      sum[x] = row[x - 2] + row[x - 1] + row[x] + row[x + 1] + row[x + 2];
    for (int x = std::max(2, FWidth - 2); x < FWidth; ++x) sum[x] = clamped(x);
  }
  for (int y = 0; y < FHeight; ++y) {
    const int *r[5];
    for (int d = -2; d <= 2; ++d)
      r[d + 2] = &across[size_t(std::clamp(y + d, 0, FHeight - 1)) * FWidth];
    quint8 *out = RowAt(y);
    for (int x = 0; x < FWidth; ++x) {
      // Adding 12 rounds the division by 25 to the nearest value.
      const int average = (r[0][x] + r[1][x] + r[2][x] + r[3][x] + r[4][x] + 12) / 25;
      const int v = out[x];
      // Full strength takes the average directly, as the shift would fall short: from 0 to 255 it
      // gives 255 * 255 >> 8 = 254.
      out[x] = quint8(k == 255 ? average : v + (((average - v) * k) >> 8));
    }
  }
}

void TAAMaskW::ApplySpray(int amount) {
  for (int y = 0; y < FHeight; ++y) {
    quint8 *out = RowAt(y);
    for (int x = 0; x < FWidth; ++x) {
      const int c = AARandom(amount + 1);
      const int sx = std::clamp(x + c - AARandom(2 * c), 0, FWidth - 1);
      const int sy = std::clamp(y + c - AARandom(2 * c), 0, FHeight - 1);
      // Reads from the mask being rewritten, so a pixel may pick up one that was already moved.
      out[x] = RowAt(sy)[sx];
    }
  }
}

void TAAMaskW::MirrorHorizontally() {
  // Reverses only the visible width; including the padding would shift the text sideways.
  for (int y = 0; y < FHeight; ++y) std::reverse(RowAt(y), RowAt(y) + FWidth);
}

void TAAMaskW::MirrorVertically() {
  // Stops at half the height, since going on would swap the rows back; the middle row of an odd
  // height stays.
  for (int y = 0; y < FHeight / 2; ++y)
    std::swap_ranges(RowAt(y), RowAt(y) + FRowLength, RowAt(FHeight - 1 - y));
}
