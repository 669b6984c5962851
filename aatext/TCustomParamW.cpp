/*
 * Turns changes of layout settings into calls of the control's Changed(), through the handler
 * installed by the constructor.
 */
#include "aatext/TCustomParamW.h"

TCustomParamW::TCustomParamW(TAAGraphicControlW *control)
    : TNotifyClass([control](TNotifyClass *) { control->Changed(); }), FControl(control) {}

void TCustomParamW::SetAlignment(Qt::Alignment value) {
  // Vertical bits are dropped before comparing, so a value differing only in those reports
  // nothing.
  store(FAlignment, value & Qt::AlignHorizontal_Mask);
}

void TCustomParamW::SetWordWrap(bool value) { store(FWordWrap, value); }

void TCustomParamW::SetTransparent(bool value) { store(FTransparent, value); }

void TCustomParamW::SetBackGround(const QImage &value) {
  FBackGround = value;
  Changed();
}

void TCustomParamW::SetBackGroundMode(TBackGroundMode value) { store(FBackGroundMode, value); }

void TCustomParamW::SetQuality(quint8 value) {
  // Quality is read from and written to the control's mask; no copy is kept here.
  if (Quality() == value) return;
  FControl->AAFont().Mask().SetQuality(value);
  Changed();
}
