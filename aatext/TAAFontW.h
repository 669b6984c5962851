#pragma once

#include "aatext/TAAMaskW.h"

#include <QString>

#include <memory>

class TAABlendW;
class TAACanvas;

// Ties a mask and a blender to the canvas they draw on. Without a canvas
// measuring gives 0 x 0 and drawing does nothing.
class TAAFontW {
 public:
  explicit TAAFontW(TAACanvas *canvas);
  virtual ~TAAFontW();
  TAAFontW(const TAAFontW &) = delete;
  TAAFontW &operator=(const TAAFontW &) = delete;

  TAACanvas *Canvas() const { return FCanvas; }
  void SetCanvas(TAACanvas *canvas) { FCanvas = canvas; }
  TAAMaskW &Mask() { return *FMask; }
  TAABlendW &Blend() { return *FBlend; }

  virtual TAAMeasure MeasureText(const QString &text);
  int TextHeight(const QString &text) { return MeasureText(text).Size.height(); }
  int TextWidth(const QString &text) { return MeasureText(text).Size.width(); }

 private:
  TAACanvas *FCanvas;
  std::unique_ptr<TAAMaskW> FMask;
  std::unique_ptr<TAABlendW> FBlend;
};
