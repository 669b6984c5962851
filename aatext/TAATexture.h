/*
 * Declares the texture settings; edits go through the setters to the inherited change handler,
 * while Assign copies another texture's values without calling it.
 */
#pragma once

#include "aatext/AAEffectTypes.h"
#include "aatext/TNotifyClass.h"

#include <QImage>

// A picture used as the text's foreground.
class TAATexture : public TEnabledClass {
 public:
  using TEnabledClass::TEnabledClass;

  TTextureMode Mode() const { return FMode; }
  const QImage &Picture() const { return FPicture; }
  void SetMode(TTextureMode value);
  void SetPicture(const QImage &value);
  void Assign(const TNotifyClass &source) override;

 private:
  friend class TAAEffect;
  TTextureMode FMode = tmTiled;
  QImage FPicture;
};
