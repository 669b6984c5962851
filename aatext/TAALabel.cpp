/*
 * Keeps a caption drawn in one of two ways. An opaque label renders background and text into
 * FBitmap during Redraw, and painting only copies it; a transparent one is composed again at each
 * paint over a fresh copy of what lies behind. Both fit the size first, as the images are created
 * from size().
 */
#include "aatext/TAALabel.h"

#include <QPainter>

TAALabel::TAALabel(QWidget *parent) : TAAGraphicControlW(parent), FEffect(this) { resize(46, 12); }

void TAALabel::SetCaption(const QString &value) {
  if (FCaption == value) return;
  FCaption = value;
  Changed();
}

void TAALabel::SetBorder(int value) {
  if (FBorder == value) return;
  FBorder = value;
  Changed();
}

void TAALabel::FitSize() {
  if (!AutoSize()) return;
  // Without the lock, the resize below could come back through resizeEvent and Changed into
  // Redraw, which calls this method.
  TAAUpdateLock lock(*this);
  // The text is measured with the canvas font, so it has to be current before MeasureText.
  FCanvas.Font = font();
  const TAAMeasure box = AAFont().MeasureText(FCaption);
  const bool autoWidth =
      Align() == TAlign::alNone || Align() == TAlign::alLeft || Align() == TAlign::alRight;
  const bool autoHeight =
      Align() == TAlign::alNone || Align() == TAlign::alTop || Align() == TAlign::alBottom;
  resize(autoWidth ? box.Size.width() + 2 * FBorder : width(),
         autoHeight ? box.Size.height() + 2 * FBorder : height());
}

void TAALabel::DrawCaption(QImage &image, TBrushStyle brush) {
  FCanvas.Image = &image;
  FCanvas.Font = font();
  FCanvas.FontColor = FontColor();
  FCanvas.BrushColor = Color();
  FCanvas.BrushStyle = brush;
  const TAAMeasure box = AAFont().MeasureText(FCaption);
  int x = FBorder;
  // Right alignment keeps the border: width 100, border 4 and a 30 wide box give x = 66. Centring
  // leaves the border out and goes negative when the text is wider than the label.
  if (FEffect.Alignment() & Qt::AlignRight)
    x = width() - FBorder - box.Size.width();
  else if (FEffect.Alignment() & Qt::AlignHCenter)
    x = (width() - box.Size.width()) / 2;
  int y = FBorder;
  if (FEffect.Layout() & Qt::AlignVCenter)
    y = (height() - box.Size.height()) / 2;
  else if (FEffect.Layout() & Qt::AlignBottom)
    y = height() - FBorder - box.Size.height();
  try {
    AAFont().PaintText(x, y, FCaption);
  } catch (const std::exception &e) {
    qWarning("anti-aliased label not drawn: %s", e.what());
  }
  // The canvas only borrows the caller's image, so the pointer must not outlast this call.
  FCanvas.Image = nullptr;
}

void TAALabel::Redraw() {
  FitSize();  // in both modes, so painting never resizes
  if (!FEffect.Transparent()) {
    FBitmap = QImage(size(), QImage::Format_RGB32);
    if (FEffect.BackGround().isNull())
      FBitmap.fill(QColor::fromRgb(ColorToQRgb(Color())));
    else
      DrawBackground(FBitmap, FBitmap.rect(), FEffect.BackGroundMode(), FEffect.BackGround(),
                     Color());
    DrawCaption(FBitmap, TBrushStyle::bsSolid);
  }
  update();
}

void TAALabel::PaintCanvas(QPainter &painter) {
  if (!FEffect.Transparent()) {
    painter.drawImage(0, 0, FBitmap);
    return;
  }
  FitSize();
  QImage image = CopyParentImage();
  DrawCaption(image, TBrushStyle::bsClear);
  painter.drawImage(0, 0, image);
}

// Skips the tests in Changed, so the first picture is made even with auto-update off or a lock
// held.
void TAALabel::AfterLoad() { Redraw(); }

#include "moc_TAALabel.cpp"
