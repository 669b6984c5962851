/*
 * Stores shadow settings and reports real changes. Each setter brings its value into range, then
 * hands it to one helper that compares, stores and notifies.
 */
#include "aatext/TAAShadow.h"

#include "aatext/AAEffectTypes.h"

namespace {

// Comparing happens after clamping, so asking for more than kBlurMax while already there reports
// nothing. Changed() is virtual: a disabled shadow keeps the new value silently.
template <typename T>
void store(TNotifyClass &self, T &field, T value) {
  if (field == value) return;
  field = value;
  self.Changed();
}

}  // namespace

void TAAShadow::SetBlur(int value) { store(*this, FBlur, std::clamp(value, 0, kBlurMax)); }
void TAAShadow::SetAlpha(int value) { store(*this, FAlpha, ClampAlpha(value)); }
void TAAShadow::SetColor(TColor value) { store(*this, FColor, value); }
void TAAShadow::SetOffsetX(int value) {
  store(*this, FOffsetX, std::clamp(value, kOffsetMin, kOffsetMax));
}
void TAAShadow::SetOffsetY(int value) {
  store(*this, FOffsetY, std::clamp(value, kOffsetMin, kOffsetMax));
}

// Fields are written directly, bypassing the setters, so copying raises no report.
void TAAShadow::Assign(const TNotifyClass &source) {
  TEnabledClass::Assign(source);
  if (auto *other = dynamic_cast<const TAAShadow *>(&source)) {
    FBlur = other->FBlur;
    FAlpha = other->FAlpha;
    FColor = other->FColor;
    FOffsetX = other->FOffsetX;
    FOffsetY = other->FOffsetY;
  }
}
