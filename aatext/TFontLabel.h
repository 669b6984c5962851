#pragma once

#include "aatext/TAAEffect.h"
#include "aatext/TAATextFont.h"

#include <QString>

class TFontLabels;

// A named font and effect; a "<Name>" tag in a line selects them.
class TFontLabel {
 public:
  explicit TFontLabel(TFontLabels *collection);
  TFontLabel(const TFontLabel &) = delete;
  TFontLabel &operator=(const TFontLabel &) = delete;

  const QString &Name() const { return FName; }
  // Raises EDuplicateString when another label already has the name
  // (ignoring case); the name is then unchanged.
  void SetName(const QString &value);
  const TAATextFont &Font() const { return FFont; }
  void SetFont(const TAATextFont &value);
  TAAEffect &Effect() { return FEffect; }
  const TAAEffect &Effect() const { return FEffect; }
  void SetEffect(const TAAEffect &value);
  QString DisplayName() const;

 private:
  void Notify();

  TFontLabels *FCollection;
  QString FName;
  TAATextFont FFont;
  TAAEffect FEffect;
};
