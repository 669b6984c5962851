#pragma once

#include "aatext/TAAGraphicControlW.h"
#include "aatext/TFontLabels.h"
#include "aatext/TUserLabels.h"

// A text control with font labels and user labels; changes to either redraw.
class TAACustomTextW : public TAAGraphicControlW {
  Q_OBJECT

 public:
  explicit TAACustomTextW(QWidget *parent = nullptr);

  TFontLabels &Fonts() { return FFonts; }
  TUserLabels &Labels() { return FLabels; }

 private:
  TFontLabels FFonts;
  TUserLabels FLabels;
};
