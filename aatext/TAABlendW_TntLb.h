#pragma once

#include "aatext/TAABlendW.h"

// Blends onto a canvas of its own (a plain label's picture) rather than the
// owning font engine's.
class TAABlendW_TntLb : public TAABlendW {
 public:
  explicit TAABlendW_TntLb(TAACanvas *canvas) : TAABlendW(nullptr), FCanvas(canvas) {}

  void BlendColor(int x, int y, const TAAMaskW &mask, int alpha, TColor color) override;

 private:
  TAACanvas *FCanvas;
};
