/*
 * Adds lines, effect, row pitch and tag reach to the layout settings, and sends their changes
 * along the same path to the control.
 */
#include "aatext/TCustomTextParamW.h"

TCustomTextParamW::TCustomTextParamW(TAAGraphicControlW *control) : TCustomParamW(control) {
  // Links the effect's reports to this object, so editing it in place also reaches the control.
  FFontEffect.SetOnChanged([this](TNotifyClass *) { Changed(); });
}

void TCustomTextParamW::SetLines(const QStringList &value) {
  FLines = value;
  Changed();
}

void TCustomTextParamW::SetFontEffect(const TAAEffect &value) { FFontEffect.Assign(value); }

void TCustomTextParamW::SetRowPitch(int value) {
  store(FRowPitch, std::clamp(value, kRowPitchMin, kRowPitchMax));
}

void TCustomTextParamW::SetLabelEffect(TLabelEffect value) { store(FLabelEffect, value); }

void TCustomTextParamW::Assign(const TNotifyClass &source) {
  auto *other = dynamic_cast<const TCustomTextParamW *>(&source);
  if (!other || other == this) return;
  // These are copied directly, before the layout setters that may report, so a handler called by
  // those already finds the new lines and effect.
  FLines = other->FLines;
  FFontEffect.Assign(other->FFontEffect);
  FRowPitch = other->FRowPitch;
  FLabelEffect = other->FLabelEffect;
  SetAlignment(other->Alignment());
  SetWordWrap(other->WordWrap());
  SetTransparent(other->Transparent());
  SetBackGround(other->BackGround());
  SetBackGroundMode(other->BackGroundMode());
}
