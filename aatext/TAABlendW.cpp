/*
 * Mixes a colour or a picture into a 32-bit image, weighted by mask coverage and opacity. Both
 * public blends end in BlendOnto, which clips the mask to the image and picks a base and a goal
 * for each pixel. With a solid brush the base is the brush colour, so pixels without coverage are
 * overwritten too.
 */
#include "aatext/TAABlendW.h"

#include "aatext/TAACanvas.h"
#include "aatext/TAAFontW.h"
#include "aatext/TAAMaskW.h"

namespace {

int mix(int c, int target, int e) { return c + (((target - c) * e) >> 8); }

}  // namespace

void TAABlendW::BlendColor(int x, int y, const TAAMaskW &mask, int alpha, TColor color) {
  BlendOnto(FOwner ? FOwner->Canvas() : nullptr, x, y, mask, alpha, color, nullptr);
}

void TAABlendW::BlendForeground(int x, int y, const TAAMaskW &mask, int alpha) {
  if (ForegroundBitmap.format() != QImage::Format_RGB888 ||
      ForegroundBitmap.width() != mask.Width() || ForegroundBitmap.height() != mask.Height())
    throw EInvalidForeBmp();
  BlendOnto(FOwner ? FOwner->Canvas() : nullptr, x, y, mask, alpha, 0, &ForegroundBitmap);
}

void TAABlendW::BlendOnto(TAACanvas *canvas, int x, int y, const TAAMaskW &mask, int alpha,
                          TColor color, const QImage *foreground) {
  if (!canvas || !canvas->Image || canvas->Image->isNull()) return;
  QImage &dest = *canvas->Image;
  if (dest.depth() != 32) dest.convertTo(QImage::Format_RGB32);
  // Opacity becomes 0..256 rather than 0..255, so 100 % with a mask byte of 255 gives exactly
  // 65280, the value that selects the pure goal colour below.
  const int k = std::clamp(alpha, 0, 100) * 256 / 100;
  const QRgb target = ColorToQRgb(color);
  const bool solid = canvas->BrushStyle == TBrushStyle::bsSolid;
  const QRgb brush = ColorToQRgb(canvas->BrushColor);
  const int x0 = std::max(0, x);
  const int x1 = std::min(dest.width(), x + mask.Width());
  for (int my = std::max(0, -y); my < mask.Height() && y + my < dest.height(); ++my) {
    const quint8 *m = mask.RowAt(my);
    auto *out = reinterpret_cast<QRgb *>(dest.scanLine(y + my));
    const uchar *fg = foreground ? foreground->constScanLine(my) : nullptr;
    for (int dx = x0; dx < x1; ++dx) {
      const int mx = dx - x;
      const QRgb base = solid ? brush : out[dx];
      const QRgb goal = fg ? qRgb(fg[3 * mx], fg[3 * mx + 1], fg[3 * mx + 2]) : target;
      const int d = k * m[mx];
      QRgb result = base;
      if (d >= 65280) {
        result = goal;
      } else if (d >= 256) {
        // At 50 % k is 128; a mask byte of 255 gives d = 32640 and e = 127, which takes a channel
        // from 0 towards 255 to 126.
        const int e = d >> 8;
        result = qRgb(mix(qRed(base), qRed(goal), e), mix(qGreen(base), qGreen(goal), e),
                      mix(qBlue(base), qBlue(goal), e));
      }
      out[dx] = result | 0xFF000000u;
    }
  }
}
