/*
 * Edits a named style and tells the owning collection after each change, including changes made
 * inside the effect.
 */
#include "aatext/TFontLabel.h"

#include "aatext/EDuplicateString.h"
#include "aatext/TFontLabels.h"

TFontLabel::TFontLabel(TFontLabels *collection) : FCollection(collection) {
  FEffect.SetOnChanged([this](TNotifyClass *) { Notify(); });
}

void TFontLabel::SetName(const QString &value) {
  // A new spelling of the label's own name skips the search, which would find the label itself:
  // "title1" can become "Title1". Without a collection, duplicates are not checked.
  if (value.compare(FName, Qt::CaseInsensitive) != 0 && FCollection &&
      FCollection->IndexOfName(value) >= 0)
    throw EDuplicateString();
  FName = value;
  Notify();
}

void TFontLabel::SetFont(const TAATextFont &value) {
  FFont = value;
  Notify();
}

void TFontLabel::SetEffect(const TAAEffect &value) {
  FEffect.Assign(value);
  Notify();
}

QString TFontLabel::DisplayName() const { return FName; }

void TFontLabel::Notify() {
  if (FCollection) FCollection->Changed();
}
