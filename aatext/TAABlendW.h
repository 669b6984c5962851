#pragma once

#include "aatext/AAColor.h"

#include <QImage>

#include <stdexcept>

class TAACanvas;
class TAAFontW;
class TAAMaskW;

class EInvalidForeBmp : public std::runtime_error {
 public:
  EInvalidForeBmp() : std::runtime_error("Invalid foreground bitmap!") {}
};

// Blends a colour or ForegroundBitmap through a mask onto a canvas with an
// opacity of 0-100 %, in exact integer steps of 1/256.
class TAABlendW {
 public:
  explicit TAABlendW(TAAFontW *owner) : FOwner(owner) {}
  virtual ~TAABlendW() = default;
  TAABlendW(const TAABlendW &) = delete;
  TAABlendW &operator=(const TAABlendW &) = delete;

  virtual void BlendColor(int x, int y, const TAAMaskW &mask, int alpha, TColor color);
  // ForegroundBitmap must be RGB888 and exactly the mask's size, else
  // EInvalidForeBmp is raised.
  void BlendForeground(int x, int y, const TAAMaskW &mask, int alpha);

  QImage ForegroundBitmap;

 protected:
  // The blend onto any canvas; `foreground` null means the solid colour.
  static void BlendOnto(TAACanvas *canvas, int x, int y, const TAAMaskW &mask, int alpha,
                        TColor color, const QImage *foreground);

 private:
  TAAFontW *FOwner;
};
