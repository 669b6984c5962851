#pragma once

#include "aatext/AAColor.h"
#include "aatext/TNotifyClass.h"

// Outline skin: a dilated copy of the text drawn under it. Setters clamp.
class TAAOutSkin : public TEnabledClass {
 public:
  using TEnabledClass::TEnabledClass;

  int Alpha() const { return FAlpha; }
  TColor Color() const { return FColor; }
  int Depth() const { return FDepth; }
  void SetAlpha(int value);
  void SetColor(TColor value);
  void SetDepth(int value);
  void Assign(const TNotifyClass &source) override;

 private:
  friend class TAAEffect;
  int FAlpha = 100;
  TColor FColor = 0x444444;
  int FDepth = 2;
};
