#pragma once

#include "aatext/TAAEffect.h"
#include "aatext/TAAFontW.h"

// Draws one line of text with all its effects, layer by layer: shadow, outline
// skin, then the text itself in its colour, gradient, texture or noise.
class TAAFontWEx : public TAAFontW {
 public:
  explicit TAAFontWEx(TAACanvas *canvas) : TAAFontW(canvas) {}

  TAAEffect &Effect() { return FEffect; }

  // The box includes the rotation and the shadow's offset.
  TAAMeasure MeasureText(const QString &text) override;
  // (x, y) is the top-left of the box MeasureText describes.
  void PaintText(int x, int y, const QString &text);

  // Foregrounds for the text blend, on the blender's ForegroundBitmap sized to
  // the current mask.
  void BuildGradientForeground();
  void BuildTextureForeground();
  void BuildNoiseForeground();
  void AddForegroundNoise(int amount);

 private:
  void PaintLayers(int x, int y, const QString &text);
  void PaintFace(QPoint at);
  QImage &SizedForeground();

  TAAEffect FEffect;
};
