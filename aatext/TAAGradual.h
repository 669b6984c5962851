/*
 * Holds a gradient's direction and two end colours on top of the enabled state of its base;
 * changes made through the setters are reported, while TAAEffect, as a friend, can also write the
 * fields directly.
 */
#pragma once

#include "aatext/AAColor.h"
#include "aatext/AAEffectTypes.h"
#include "aatext/TNotifyClass.h"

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
  friend class TAAEffect;
  TGradualStyle FStyle = gsLeftToRight;
  TColor FStartColor = kClWhite;
  TColor FEndColor = kClBlack;
};
