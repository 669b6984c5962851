/*
 * Keeps the texture's mode and picture, reporting through Changed(), which stays silent while the
 * texture is disabled.
 */
#include "aatext/TAATexture.h"

void TAATexture::SetMode(TTextureMode value) {
  if (FMode == value) return;
  FMode = value;
  Changed();
}

void TAATexture::SetPicture(const QImage &value) {
  // Pictures are not compared, so setting the same one again reports too.
  FPicture = value;
  Changed();
}

void TAATexture::Assign(const TNotifyClass &source) {
  TEnabledClass::Assign(source);
  if (auto *other = dynamic_cast<const TAATexture *>(&source)) {
    FMode = other->FMode;
    FPicture = other->FPicture;
  }
}
