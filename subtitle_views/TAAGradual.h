/*
 * Keeps a gradient's style and its two colours on top of the TEnabledClass base, whose
 * constructors it inherits.
 */
#pragma once

#include "subtitle_views/AAColor.h"
#include "subtitle_views/AAEffectTypes.h"
#include "subtitle_views/TNotifyClass.h"

// Colour gradient used as the text's foreground.
class TAAGradual : public TEnabledClass {
 public:
  using TEnabledClass::TEnabledClass;

  TGradualStyle Style() const { return FStyle; }
  TColor StartColor() const { return FStartColor; }
  TColor EndColor() const { return FEndColor; }
  void SetStyle(TGradualStyle value);
  void SetStartColor(TColor value);
  void SetEndColor(TColor value);
  void Assign(const TNotifyClass &source) override;

 private:
  // TAAEffect can reach the fields directly, past the setters.
  friend class TAAEffect;
  // Until set, the gradient runs from white to black.
  TGradualStyle FStyle = gsLeftToRight;
  TColor FStartColor = kClWhite;
  TColor FEndColor = kClBlack;
};
