#pragma once

#include "aatext/TFontLabel.h"

#include <functional>
#include <memory>
#include <vector>

// The font labels of a text control; any change calls the control back.
class TFontLabels {
 public:
  explicit TFontLabels(std::function<void()> onChanged = {}) : FOnChanged(std::move(onChanged)) {}

  int Count() const { return int(FItems.size()); }
  TFontLabel *GetItem(int index) const;
  TFontLabel &Add();
  void Clear();
  // Index of the label with that name, ignoring case; -1 when none.
  int IndexOfName(const QString &name) const;
  void Changed();

  // For each label in order, the first "<Name>" in the text (ignoring case)
  // is removed and the label's font and effect are handed out.
  void ApplyTags(QString &text, TAATextFont *font, TAAEffect *effect) const;

 private:
  std::function<void()> FOnChanged;
  std::vector<std::unique_ptr<TFontLabel>> FItems;
};
