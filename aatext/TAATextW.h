#pragma once

#include "aatext/TAACustomTextW.h"
#include "aatext/TTextParamW.h"

#include <QImage>

// Multi-line anti-aliased Unicode text: word wrap, automatic size, row pitch,
// a background, and per-line fonts, effects and alignment chosen by tags.
class TAATextW : public TAACustomTextW {
  Q_OBJECT

 public:
  explicit TAATextW(QWidget *parent = nullptr);

  TTextParamW &Text() { return FText; }
  void SetText(const TTextParamW &value);
  int Border() const { return FBorder; }
  void SetBorder(int value);
  // The last picture drawn while not transparent.
  const QImage &Bitmap() const { return FBitmap; }

  // Fits the control to its lines where AutoSize and the alignment allow.
  void CalcSize();

 protected:
  void PaintCanvas(QPainter &painter) override;
  void AfterLoad() override;
  void Redraw() override;

 private:
  void DrawLines(QImage &image);
  // Applies the line's tags to the canvas font, the engine's effect and
  // `alignment`, and cuts it into pieces to fit `available` when wrapping.
  QStringList PrepareLine(QString line, Qt::Alignment &alignment, int available);
  QStringList FitAndWrap(const QString &line, int available);
  void ResetLineStyle(Qt::Alignment &alignment);

  TTextParamW FText;
  int FBorder = 0;
  QImage FBitmap;
};
