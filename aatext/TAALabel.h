/*
 * Declares a single-line label whose caption and border trigger a redraw when they change.
 * Effect() supplies placement, background and transparency, while the drawing goes through the
 * inherited AAFont().
 */
#pragma once

#include "aatext/TAAFontEffect.h"
#include "aatext/TAAGraphicControlW.h"

#include <QImage>

// One line of anti-aliased text without tags or wrapping.
class TAALabel : public TAAGraphicControlW {
  Q_OBJECT

 public:
  explicit TAALabel(QWidget *parent = nullptr);

  const QString &Caption() const { return FCaption; }
  void SetCaption(const QString &value);
  int Border() const { return FBorder; }
  void SetBorder(int value);
  TAAFontEffect &Effect() { return FEffect; }
  // Filled only by an opaque redraw; a transparent label leaves it as it was.
  const QImage &Bitmap() const { return FBitmap; }

 protected:
  void PaintCanvas(QPainter &painter) override;
  void AfterLoad() override;
  void Redraw() override;

 private:
  void FitSize();
  void DrawCaption(QImage &image, TBrushStyle brush);

  QString FCaption;
  int FBorder = 0;
  TAAFontEffect FEffect;
  QImage FBitmap;
};
