/*
 * Stores the outline's alpha, colour and depth, and reports a change only when the stored value
 * really differs.
 */
#include "aatext/TAAOutSkin.h"

#include "aatext/AAEffectTypes.h"

void TAAOutSkin::SetAlpha(int value) {
  value = ClampAlpha(value);
  if (FAlpha == value) return;
  FAlpha = value;
  Changed();
}

void TAAOutSkin::SetColor(TColor value) {
  if (FColor == value) return;
  FColor = value;
  Changed();
}

void TAAOutSkin::SetDepth(int value) {
  // Clamped before the comparison, so an out-of-range value that ends at the current limit counts
  // as no change.
  value = std::clamp(value, kOutSkinDepthMin, kOutSkinDepthMax);
  if (FDepth == value) return;
  FDepth = value;
  Changed();
}

void TAAOutSkin::Assign(const TNotifyClass &source) {
  TEnabledClass::Assign(source);
  if (auto *other = dynamic_cast<const TAAOutSkin *>(&source)) {
    FAlpha = other->FAlpha;
    FColor = other->FColor;
    FDepth = other->FDepth;
  }
}
