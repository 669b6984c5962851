/*
 * Paints a line of text onto the canvas image as blended layers. PaintText holds the rotation for
 * the whole call, while PaintLayers renders one shared mask, alters it step by step and blends
 * shadow, outline skin and text in that order, so later layers cover earlier ones. PaintFace
 * chooses the text's colouring, and the Build methods fill the blender's ForegroundBitmap to the
 * mask's size, so the mask has to be rendered first.
 */
#include "aatext/TAAFontWEx.h"

#include "aatext/AARandom.h"
#include "aatext/TAABlendW.h"
#include "aatext/TAACanvas.h"

#include <QPainter>

#include <vector>

namespace {

// Makes the canvas font rotated by the effect's angle for one call and puts
// the previous rotation back on every way out.
class RotationGuard {
 public:
  // The escapement counts tenths of a degree, so angle 45 is stored as 450. Angle 0 leaves the
  // rotation the canvas already has.
  RotationGuard(TAACanvas *canvas, int angle) : FCanvas(canvas), FKept(canvas->FontEscapement) {
    if (angle != 0) FCanvas->FontEscapement = angle * 10;
  }
  ~RotationGuard() { FCanvas->FontEscapement = FKept; }
  RotationGuard(const RotationGuard &) = delete;
  RotationGuard &operator=(const RotationGuard &) = delete;

 private:
  TAACanvas *FCanvas;
  int FKept;
};

int noisy(int value, int amount) {
  return std::clamp(value + AARandom(amount) - amount / 2, 0, 255);
}

// Multiplying before dividing keeps the fraction in integer arithmetic; n must not be 0. From 0 to
// 255 with n = 4, step 3 gives 3 * 255 / 4 = 191, so b is not reached while i stays below n.
QRgb lerp(QRgb a, QRgb b, int i, int n) {
  const auto ch = [&](int ca, int cb) { return ca + i * (cb - ca) / n; };
  return qRgb(ch(qRed(a), qRed(b)), ch(qGreen(a), qGreen(b)), ch(qBlue(a), qBlue(b)));
}

void putPixel(uchar *p, QRgb c) {
  p[0] = uchar(qRed(c));
  p[1] = uchar(qGreen(c));
  p[2] = uchar(qBlue(c));
}

}  // namespace

TAAMeasure TAAFontWEx::MeasureText(const QString &text) {
  TAAMeasure m;
  if (Canvas()) {
    RotationGuard rotation(Canvas(), FEffect.Angle());
    m = TAAFontW::MeasureText(text);
  }
  // Added after the rotated box is known, because the shadow shifts along the canvas axes whatever
  // the angle. Offset (3, -2) adds 3 to the width and 2 to the height.
  if (FEffect.Shadow().Enabled())
    m.Size += QSize(std::abs(FEffect.Shadow().OffsetX()), std::abs(FEffect.Shadow().OffsetY()));
  return m;
}

void TAAFontWEx::PaintText(int x, int y, const QString &text) {
  if (!Canvas() || text.isEmpty()) return;
  RotationGuard rotation(Canvas(), FEffect.Angle());
  PaintLayers(x, y, text);
}

void TAAFontWEx::PaintLayers(int x, int y, const QString &text) {
  TAACanvas *canvas = Canvas();
  const TAAShadow &shadow = FEffect.Shadow();
  const TAAOutSkin &skin = FEffect.OutSkin();
  QPoint textAt(x, y);
  QPoint shadowAt(x, y);
  if (shadow.Enabled()) {
    const int ox = shadow.OffsetX();
    const int oy = shadow.OffsetY();
    // A negative offset moves the text instead of the shadow, so neither leaves the box at (x, y).
    // Offset (-3, 2) puts the text at (x + 3, y) and the shadow at (x, y + 2).
    textAt += QPoint(ox < 0 ? -ox : 0, oy < 0 ? -oy : 0);
    shadowAt += QPoint(ox > 0 ? ox : 0, oy > 0 ? oy : 0);
  }
  TAAMaskW &mask = Mask();
  // The outline mask below copies its settings from this one, so the skin's depth has to be in
  // place first.
  mask.OutSkin().Assign(skin);
  mask.RenderMask(text);
  if (!skin.Enabled() && FEffect.Outline()) mask.ApplyEdgeOutline();
  if (FEffect.Spray() != 0) mask.ApplySpray(FEffect.Spray());
  if (FEffect.HorzMirror()) mask.MirrorHorizontally();
  if (FEffect.VertMirror()) mask.MirrorVertically();

  const TBrushStyle keptBrush = canvas->BrushStyle;
  if (shadow.Enabled()) {
    TAAMaskW copy(this);
    // The shadow's copy already has the edge outline, spray and mirroring, but not the text's own
    // blur, which is applied further down.
    copy.Assign(mask);
    if (shadow.Blur() != 0) copy.ApplyBlur(shadow.Blur());
    Blend().BlendColor(shadowAt.x(), shadowAt.y(), copy, FEffect.Alpha() * shadow.Alpha() / 100,
                       shadow.Color());
    canvas->BrushStyle = TBrushStyle::bsClear;
  }
  if (skin.Enabled()) {
    TAAMaskW outline(this);
    outline.CopySettings(&mask);
    outline.RenderOutlinedMask(text);
    Blend().BlendColor(textAt.x(), textAt.y(), outline, skin.Alpha() * FEffect.Alpha() / 100,
                       skin.Color());
    canvas->BrushStyle = TBrushStyle::bsClear;
  }
  if (FEffect.Blur() != 0) mask.ApplyBlur(FEffect.Blur());
  PaintFace(textAt);
  if (shadow.Enabled()) canvas->BrushStyle = keptBrush;
}

void TAAFontWEx::PaintFace(QPoint at) {
  const TAATexture &texture = FEffect.Texture();
  const int noise = FEffect.Noise();
  bool foreground = true;
  // Texture wins over gradient, and gradient over plain noise. An enabled texture without a
  // picture falls through to the gradient.
  if (texture.Enabled() && !texture.Picture().isNull()) {
    BuildTextureForeground();
    if (noise != 0) AddForegroundNoise(noise);
  } else if (FEffect.Gradual().Enabled()) {
    BuildGradientForeground();
    if (noise != 0) AddForegroundNoise(noise);
  } else if (noise != 0) {
    BuildNoiseForeground();
  } else {
    foreground = false;
  }
  if (foreground)
    Blend().BlendForeground(at.x(), at.y(), Mask(), FEffect.Alpha());
  else
    Blend().BlendColor(at.x(), at.y(), Mask(), FEffect.Alpha(), Canvas()->FontColor);
}

QImage &TAAFontWEx::SizedForeground() {
  QImage &fg = Blend().ForegroundBitmap;
  const QSize size(Mask().Width(), Mask().Height());
  // A bitmap that already fits is reused with its old pixels, so each builder has to write the
  // whole area.
  if (fg.size() != size || fg.format() != QImage::Format_RGB888)
    fg = QImage(size, QImage::Format_RGB888);
  return fg;
}

void TAAFontWEx::BuildGradientForeground() {
  const TAAGradual &g = FEffect.Gradual();
  if (!Canvas() || !g.Enabled()) return;
  QImage &fg = SizedForeground();
  const TGradualStyle style = g.Style();
  const bool horizontal = style == gsLeftToRight || style == gsRightToLeft || style == gsCenterToLR;
  const bool centre = style == gsCenterToLR || style == gsCenterToTB;
  const int length = horizontal ? fg.width() : fg.height();
  // Centre styles compute half the line, rounded up, and mirror it. Length 5 gives 3 steps, with
  // the blend at 0, 1/3, 2/3, 1/3, 0 from edge to edge.
  const int steps = centre ? (length + 1) / 2 : length;
  if (steps <= 0) return;
  const bool forward = style == gsLeftToRight || style == gsTopToBottom;
  // The centre styles count as not forward, so the end colour lies at the edges and the start
  // colour towards the middle.
  const QRgb a = ColorToQRgb(forward ? g.StartColor() : g.EndColor());
  const QRgb b = ColorToQRgb(forward ? g.EndColor() : g.StartColor());
  std::vector<QRgb> line(static_cast<size_t>(length));
  for (int i = 0; i < steps; ++i) line[size_t(i)] = lerp(a, b, i, steps);
  if (centre)
    for (int i = 0; i < steps; ++i) line[size_t(length - 1 - i)] = line[size_t(i)];
  for (int r = 0; r < fg.height(); ++r) {
    uchar *row = fg.scanLine(r);
    for (int c = 0; c < fg.width(); ++c) putPixel(row + 3 * c, line[size_t(horizontal ? c : r)]);
  }
}

void TAAFontWEx::BuildTextureForeground() {
  const TAATexture &texture = FEffect.Texture();
  if (!Canvas() || !texture.Enabled() || texture.Picture().isNull()) return;
  QImage &fg = SizedForeground();
  // The font colour shows wherever a centred or unscaled picture doesn't reach.
  fg.fill(QColor::fromRgb(ColorToQRgb(Canvas()->FontColor)));
  if (fg.isNull()) return;
  const QImage &picture = texture.Picture();
  QPainter painter(&fg);
  switch (texture.Mode()) {
    case tmTiled:
      // The <= adds a tile for the remainder: width 100 with a 30 wide picture draws 4 tiles, and
      // the image edge cuts the last.
      for (int ty = 0; ty <= fg.height() / picture.height(); ++ty)
        for (int tx = 0; tx <= fg.width() / picture.width(); ++tx)
          painter.drawImage(tx * picture.width(), ty * picture.height(), picture);
      break;
    case tmStretched:
      painter.drawImage(fg.rect(), picture);
      break;
    case tmCenter:
      painter.drawImage((fg.width() - picture.width()) / 2, (fg.height() - picture.height()) / 2,
                        picture);
      break;
    case tmNormal:
      painter.drawImage(0, 0, picture);
      break;
  }
}

void TAAFontWEx::BuildNoiseForeground() {
  QImage &fg = SizedForeground();
  const QRgb base = Canvas() ? ColorToQRgb(Canvas()->FontColor) : qRgb(0, 0, 0);
  const int noise = FEffect.Noise();
  for (int r = 0; r < fg.height(); ++r) {
    uchar *p = fg.scanLine(r);
    for (int c = 0; c < fg.width(); ++c, p += 3) {
      p[0] = uchar(noisy(qRed(base), noise));
      p[1] = uchar(noisy(qGreen(base), noise));
      p[2] = uchar(noisy(qBlue(base), noise));
    }
  }
}

void TAAFontWEx::AddForegroundNoise(int amount) {
  QImage &fg = Blend().ForegroundBitmap;
  for (int r = 0; r < fg.height(); ++r) {
    uchar *p = fg.scanLine(r);
    // Works on the bytes of a foreground built beforehand; width * 3 stops before the row padding.
    for (int i = 0; i < fg.width() * 3; ++i) p[i] = uchar(noisy(p[i], amount));
  }
}
