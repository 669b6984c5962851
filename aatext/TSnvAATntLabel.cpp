/*
 * Paints a label as ordinary text and then blends effect layers over it. Each paint builds a
 * background image, draws the caption into it and, on an enabled label with a shadow or outline,
 * turns the caption into masks that are blended in order: shadow, outline, caption. The masks and
 * canvas are members reused by every paint. The finished image reaches the widget in one step.
 */
#include "aatext/TSnvAATntLabel.h"

#include "aatext/TAATextW.h"

#include <QPainter>

TSnvAATntLabel::TSnvAATntLabel(QWidget *parent) : QLabel(parent) {
  FLabelMask.OutSkin().Assign(FOutSkin);
  FTextMask.CopySettings(&FLabelMask);
  FShadowMask.CopySettings(&FLabelMask);
  // Edits to the shadow or outline only schedule a repaint; the masks are rebuilt during that
  // paint.
  const auto refresh = [this](TNotifyClass *) { update(); };
  FShadow.SetOnChanged(refresh);
  FOutSkin.SetOnChanged(refresh);
}

TSnvAATntLabel::~TSnvAATntLabel() = default;

void TSnvAATntLabel::SetAlpha(int value) {
  // A percentage that also scales the shadow's and outline's own alpha.
  FAlpha = std::clamp(value, 0, 100);
  update();
}

TColor TSnvAATntLabel::FontColor() const {
  return RGBToColor(palette().color(QPalette::WindowText).rgb());
}

void TSnvAATntLabel::SetFontColor(TColor value) {
  QPalette p = palette();
  p.setColor(QPalette::WindowText, QColor::fromRgb(ColorToQRgb(value)));
  setPalette(p);
}

TColor TSnvAATntLabel::Color() const { return RGBToColor(palette().color(QPalette::Window).rgb()); }

void TSnvAATntLabel::SetColor(TColor value) {
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor::fromRgb(ColorToQRgb(value)));
  setPalette(p);
}

void TSnvAATntLabel::SetTransparent(bool value) {
  // Transparency has no field of its own: it is the inverse of Qt's autoFillBackground.
  setAutoFillBackground(!value);
  update();
}

void TSnvAATntLabel::SetShowAccelChar(bool value) {
  FShowAccelChar = value;
  update();
}

void TSnvAATntLabel::CopyFromLabel(const QLabel &label) {
  // Reparenting comes first because Qt moves a widget to the origin of its new parent, which would
  // undo the geometry. It also hides the widget, so the caller has to show it again.
  setParent(label.parentWidget());
  setText(label.text());
  setGeometry(label.geometry());
  setFont(label.font());
  setPalette(label.palette());
  setAlignment(label.alignment());
  setLayoutDirection(label.layoutDirection());
  setAutoFillBackground(label.autoFillBackground());
  setWordWrap(label.wordWrap());
  setSizePolicy(label.sizePolicy());
}

void TSnvAATntLabel::AssignEffects(const TSnvAATntLabel &label) {
  setFont(label.font());
  SetFontColor(label.FontColor());
  // Assign does not report, so the repaint for the copied outline and shadow comes from SetAlpha,
  // which must stay last.
  FOutSkin.Assign(label.FOutSkin);
  FShadow.Assign(label.FShadow);
  SetAlpha(label.FAlpha);
}

void TSnvAATntLabel::AssignFromAAText(TAATextW &text) {
  setFont(text.font());
  SetFontColor(text.FontColor());
  FOutSkin.Assign(text.Text().FontEffect().OutSkin());
  FShadow.Assign(text.Text().FontEffect().Shadow());
  SetAlpha(text.Text().FontEffect().Alpha());
}

int TSnvAATntLabel::DrawFlags() const {
  // Layers are built for a caption that starts at the top, so the vertical
  // alignment is not passed on.
  int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  if (wordWrap()) flags |= Qt::TextWordWrap;
  // With this flag "E&xit" shows an underlined x; without it the ampersand is drawn as it stands.
  flags |= FShowAccelChar ? Qt::TextShowMnemonic : 0;
  return flags;
}

QImage TSnvAATntLabel::Background() {
  QImage image(size(), QImage::Format_RGB32);
  image.fill(palette().color(QPalette::Window));
  if (!Transparent() || !parentWidget()) return image;
  // Leaving out DrawChildren keeps this label from being painted again from inside its own paint
  // event; siblings are not drawn either.
  parentWidget()->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
  return image;
}

void TSnvAATntLabel::paintEvent(QPaintEvent *) {
  QImage image = Background();
  // A label with no width or height gives a null image, which a painter cannot draw on.
  if (image.isNull()) return;
  try {
    DoDrawText(image, rect(), DrawFlags());
  } catch (const std::exception &e) {
    // The image is still shown after a failure, with whatever was drawn before it.
    qWarning("label layers not drawn: %s", e.what());
  }
  QPainter(this).drawImage(0, 0, image);
}

void TSnvAATntLabel::DoDrawText(QImage &image, const QRect &rect, int flags) {
  const QString caption = text().isEmpty() ? QStringLiteral(" ") : text();
  {
    // The inner block ends this painter before PaintLayers works on the same image.
    QPainter painter(&image);
    painter.setFont(font());
    if (isEnabled()) {
      painter.setPen(palette().color(QPalette::WindowText));
      painter.drawText(rect, flags, caption);
    } else {
      // Disabled text looks engraved: a highlight copy one pixel down and right, then the shadow
      // colour over it. The reverse order would cover the main text.
      painter.setPen(QColor::fromRgb(ColorToQRgb(kClBtnHighlight)));
      painter.drawText(rect.translated(1, 1), flags, caption);
      painter.setPen(QColor::fromRgb(ColorToQRgb(kClBtnShadow)));
      painter.drawText(rect, flags, caption);
    }
  }
  if (isEnabled()) PaintLayers(image, caption, flags);
}

void TSnvAATntLabel::BuildMasks(const QString &text, int flags, int height) {
  const QSize size(width(), height);
  FLabelMask.SetLabelSize(size);
  FLabelMask.OutSkin().Assign(FOutSkin);
  QImage bitmap(size, QImage::Format_Grayscale8);
  bitmap.fill(0);
  {
    // The painter must be finished before the pixels are changed through scanLine.
    QPainter painter(&bitmap);
    painter.setFont(font());
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(), size), flags, text);
  }
  // Ink is whatever differs from the black fill; the corner pixel can't be
  // trusted as background, since a glyph may cover it.
  for (int y = 0; y < bitmap.height(); ++y) {
    quint8 *row = bitmap.scanLine(y);
    // Even the faintest grey of a smoothed edge becomes full ink: 1 turns into 255, and only 0
    // stays background.
    for (int x = 0; x < bitmap.width(); ++x) row[x] = row[x] != 0 ? 255 : 0;
  }
  FLabelMask.LoadLabelBitmap(bitmap, false);
  // The plain caption is copied before the second load, which is made with true for the outline;
  // swapping these steps would put the outline into FTextMask as well.
  FTextMask.Assign(FLabelMask);
  if (FOutSkin.Enabled()) FLabelMask.LoadLabelBitmap(bitmap, true);
}

void TSnvAATntLabel::PaintLayers(QImage &image, const QString &text, int flags) {
  if (!FShadow.Enabled() && !FOutSkin.Enabled()) return;
  // The 20 is only a starting height: the bounding rectangle grows with the text, so wrapped
  // captions get masks tall enough for all their rows.
  const int height = fontMetrics().boundingRect(QRect(0, 0, width(), 20), flags, text).height();
  BuildMasks(text, flags, height);
  FCanvas.Image = &image;
  FCanvas.BrushStyle = TBrushStyle::bsClear;
  if (FShadow.Enabled()) {
    FShadowMask.Assign(FTextMask);
    // Alphas multiply as percentages and round down: shadow 70 with label 55 gives 3850 / 100 =
    // 38. A label alpha of 0 makes it 0.
    FBlend.BlendColor(FShadow.OffsetX(), FShadow.OffsetY(), FShadowMask,
                      FShadow.Alpha() * FAlpha / 100, FShadow.Color());
  }
  if (FOutSkin.Enabled())
    FBlend.BlendColor(0, 0, FLabelMask, FOutSkin.Alpha() * FAlpha / 100, FOutSkin.Color());
  // Comes last so the caption's ink lies over both layers.
  FBlend.BlendColor(0, 0, FTextMask, FAlpha, FontColor());
  FCanvas.Image = nullptr;
}

#include "moc_TSnvAATntLabel.cpp"
