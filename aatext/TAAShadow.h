#pragma once

#include "aatext/AAColor.h"
#include "aatext/TNotifyClass.h"

// Drop shadow of anti-aliased text. Setters clamp to the published ranges.
class TAAShadow : public TEnabledClass {
 public:
  using TEnabledClass::TEnabledClass;

  int Blur() const { return FBlur; }
  int Alpha() const { return FAlpha; }
  TColor Color() const { return FColor; }
  int OffsetX() const { return FOffsetX; }
  int OffsetY() const { return FOffsetY; }
  void SetBlur(int value);
  void SetAlpha(int value);
  void SetColor(TColor value);
  void SetOffsetX(int value);
  void SetOffsetY(int value);
  void Assign(const TNotifyClass &source) override;

 private:
  friend class TAAEffect;  // loads from an ini without notifying
  int FBlur = 80;
  int FAlpha = 70;
  TColor FColor = 0x444444;
  int FOffsetX = 2;
  int FOffsetY = 2;
};
