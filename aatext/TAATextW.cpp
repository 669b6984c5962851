/*
 * Lays out tagged lines and paints them into an image. Redraw sizes the control and, when it is
 * opaque, renders into FBitmap, which PaintCanvas then copies; a transparent control is rendered
 * over its parent's picture at every paint. Measuring and drawing both send each line through
 * PrepareLine, so they see the same tags, fonts and alignment. The canvas font and the engine's
 * effect are shared working state: each pass starts with ResetLineStyle and puts the base effect
 * back at its end.
 */
#include "aatext/TAATextW.h"

#include "aatext/AAWrapText.h"

#include <QPainter>

#include <cmath>

namespace {

// Points the canvas at an image for one drawing pass.
class CanvasImage {
 public:
  // The image must outlive this object. The destructor clears the pointer even when drawing
  // throws, so the canvas never keeps the address of a finished local image.
  CanvasImage(TAACanvas &canvas, QImage &image) : FCanvas(canvas) { FCanvas.Image = &image; }
  ~CanvasImage() { FCanvas.Image = nullptr; }
  CanvasImage(const CanvasImage &) = delete;
  CanvasImage &operator=(const CanvasImage &) = delete;

 private:
  TAACanvas &FCanvas;
};

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int roundEven(double v) { return int(std::nearbyint(v)); }

}  // namespace

TAATextW::TAATextW(QWidget *parent) : TAACustomTextW(parent), FText(this) { resize(46, 12); }

void TAATextW::SetText(const TTextParamW &value) {
  // Assign copies the lines and effect without a report of their own, so the explicit Changed() is
  // what guarantees a redraw.
  FText.Assign(value);
  Changed();
}

void TAATextW::SetBorder(int value) {
  if (FBorder == value) return;
  FBorder = value;
  Changed();
}

void TAATextW::ResetLineStyle(Qt::Alignment &alignment) {
  FCanvas.Font = font();
  FCanvas.FontColor = FontColor();
  AAFont().Effect().Assign(FText.FontEffect());
  alignment = FText.Alignment();
}

QStringList TAATextW::PrepareLine(QString line, Qt::Alignment &alignment, int available) {
  // With leOnlyALine each line starts from the base style. Otherwise font, effect and alignment
  // carry over from the line before until another tag changes them.
  if (FText.LabelEffect() == leOnlyALine) ResetLineStyle(alignment);
  TAATextFont lineFont{FCanvas.Font, FCanvas.FontColor};
  // Font tags go first, so text inserted by a user label is not searched for font tags. Both kinds
  // must be gone before the width is measured.
  Fonts().ApplyTags(line, &lineFont, &AAFont().Effect());
  FCanvas.Font = lineFont.Font;
  FCanvas.FontColor = lineFont.Color;
  Labels().ApplyUserLabels(line, alignment);
  if (FText.WordWrap() && AAFont().TextWidth(line) > available) return FitAndWrap(line, available);
  // A space stands in for an empty line, so the line still yields a piece to measure and takes up
  // height.
  return {line.isEmpty() ? QStringLiteral(" ") : line};
}

QStringList TAATextW::FitAndWrap(const QString &line, int available) {
  const int width = AAFont().TextWidth(line);
  // First guess from the average letter width: 40 letters measuring 200 with 100 available give
  // 20. The 64-bit product avoids overflow, and a zero width skips the division. The loop then
  // only lowers the guess until the opening letters fit.
  int n = width > 0 ? int(qint64(available) * line.size() / width) : int(line.size());
  while (n > 0 && AAFont().TextWidth(line.left(n)) > available) --n;
  // The limit passed on is at least 2, even when hardly anything fits.
  return WrapText(line, std::max(2, n + 1 - FWrapAdjust));
}

void TAATextW::DrawLines(QImage &image) {
  TAAUpdateLock lock(*this);
  CanvasImage target(FCanvas, image);
  FCanvas.BrushColor = Color();
  FCanvas.BrushStyle = TBrushStyle::bsClear;
  Qt::Alignment alignment;
  ResetLineStyle(alignment);
  const int clientWidth = width();
  int y = FBorder;
  for (const QString &line : FText.Lines()) {
    // Checked once per source line: a line that starts inside the area has all its wrapped pieces
    // painted, even those that run past the bottom.
    if (y > height() - FBorder) break;
    for (const QString &piece : PrepareLine(line, alignment, clientWidth - 2 * FBorder)) {
      const int pieceWidth = AAFont().TextWidth(piece);
      int x = FBorder;
      if (alignment & Qt::AlignRight)
        x = clientWidth - FBorder - pieceWidth;
      else if (alignment & Qt::AlignHCenter)
        x = (clientWidth - pieceWidth) / 2;
      AAFont().PaintText(x, y, piece);
      // Row pitch is a percentage added to the text height: height 15 with pitch 20 advances 18,
      // while pitch -100 advances nothing.
      y += roundEven((FText.RowPitch() / 100.0 + 1) * AAFont().TextHeight(piece + ' '));
    }
  }
  AAFont().Effect().Assign(FText.FontEffect());
}

void TAATextW::CalcSize() {
  // Wrapping rules out automatic width, because the wrap itself depends on the current width.
  const bool autoWidth =
      AutoSize() && !FText.WordWrap() &&
      (Align() == TAlign::alNone || Align() == TAlign::alLeft || Align() == TAlign::alRight);
  const bool autoHeight = AutoSize() && (Align() == TAlign::alNone || Align() == TAlign::alTop ||
                                         Align() == TAlign::alBottom);
  if (!autoWidth && !autoHeight) return;
  TAAUpdateLock lock(*this);
  Qt::Alignment alignment;
  ResetLineStyle(alignment);
  int widest = 0;
  int sum = 0;
  const QStringList &lines = FText.Lines();
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QStringList pieces = PrepareLine(lines[i], alignment, width());
    for (qsizetype p = 0; p < pieces.size(); ++p) {
      widest = std::max(widest, AAFont().TextWidth(pieces[p]));
      const int h = AAFont().TextHeight(pieces[p] + ' ');
      sum += h;
      // The pitch is added between pieces but not after the last: two rows of height 15 with pitch
      // 20 need 15 + 3 + 15 = 33, plus a border at each end.
      if (i + 1 < lines.size() || p + 1 < pieces.size())
        sum += roundEven(h * FText.RowPitch() / 100.0);
    }
  }
  AAFont().Effect().Assign(FText.FontEffect());
  resize(autoWidth ? widest + 2 * FBorder : width(), autoHeight ? sum + 2 * FBorder : height());
}

void TAATextW::Redraw() {
  try {
    // Sized here in both modes, so a transparent control's paint finds its
    // size already right and never resizes while painting.
    CalcSize();
    if (!FText.Transparent()) {
      FBitmap = QImage(size(), QImage::Format_RGB32);
      if (FText.BackGround().isNull())
        FBitmap.fill(QColor::fromRgb(ColorToQRgb(Color())));
      else
        DrawBackground(FBitmap, FBitmap.rect(), FText.BackGroundMode(), FText.BackGround(),
                       Color());
      DrawLines(FBitmap);
    }
  } catch (const std::exception &e) {
    // A failed drawing is logged and goes no further; the repaint is still requested.
    qWarning("anti-aliased text not drawn: %s", e.what());
  }
  update();
}

void TAATextW::PaintCanvas(QPainter &painter) {
  if (!FText.Transparent()) {
    painter.drawImage(0, 0, FBitmap);
    return;
  }
  CalcSize();
  QImage image = CopyParentImage();
  DrawLines(image);
  painter.drawImage(0, 0, image);
}

void TAATextW::AfterLoad() { Redraw(); }

#include "moc_TAATextW.cpp"
