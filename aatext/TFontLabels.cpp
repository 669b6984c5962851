/*
 * Owns the font labels and applies their tags to a line. Labels report to the collection, which
 * forwards to its callback if one is set.
 */
#include "aatext/TFontLabels.h"

TFontLabel *TFontLabels::GetItem(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FItems[size_t(index)].get();
}

TFontLabel &TFontLabels::Add() {
  // Each label has its own heap object, so returned references survive growth of the vector; Clear
  // ends them.
  FItems.push_back(std::make_unique<TFontLabel>(this));
  Changed();
  return *FItems.back();
}

void TFontLabels::Clear() {
  FItems.clear();
  Changed();
}

int TFontLabels::IndexOfName(const QString &name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[size_t(i)]->Name().compare(name, Qt::CaseInsensitive) == 0) return i;
  return -1;
}

void TFontLabels::Changed() {
  if (FOnChanged) FOnChanged();
}

void TFontLabels::ApplyTags(QString &text, TAATextFont *font, TAAEffect *effect) const {
  for (const auto &label : FItems) {
    const QString tag = '<' + label->Name() + '>';
    const qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
    if (at < 0) continue;
    // List order decides, not position in the text: with Title1 before Text1 in the list,
    // "<Text1><Title1>Hi" becomes "Hi" in Text1's font.
    if (font) *font = label->Font();
    if (effect) effect->Assign(label->Effect());
    text.remove(at, tag.size());
  }
}
