/*
 * Each setter stores and reports only a real change, so setting the same value again causes no
 * redraw.
 */
#include "aatext/TAAGradual.h"

void TAAGradual::SetStyle(TGradualStyle value) {
  if (FStyle == value) return;
  FStyle = value;
  Changed();
}

void TAAGradual::SetStartColor(TColor value) {
  if (FStartColor == value) return;
  FStartColor = value;
  Changed();
}

void TAAGradual::SetEndColor(TColor value) {
  if (FEndColor == value) return;
  FEndColor = value;
  Changed();
}

void TAAGradual::Assign(const TNotifyClass &source) {
  TEnabledClass::Assign(source);
  // A source of another class passes on only what the base Assign takes from it; the colours and
  // style here stay.
  if (auto *other = dynamic_cast<const TAAGradual *>(&source)) {
    FStyle = other->FStyle;
    FStartColor = other->FStartColor;
    FEndColor = other->FEndColor;
  }
}
