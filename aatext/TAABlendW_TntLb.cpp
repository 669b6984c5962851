/*
 * Sends colour blends to FCanvas, because the base class has no owner here.
 */
#include "aatext/TAABlendW_TntLb.h"

void TAABlendW_TntLb::BlendColor(int x, int y, const TAAMaskW &mask, int alpha, TColor color) {
  BlendOnto(FCanvas, x, y, mask, alpha, color, nullptr);
}
