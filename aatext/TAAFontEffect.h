#pragma once

#include "aatext/TCustomParamW.h"

class TAAEffect;

// The settings of a TAALabel: layout and alignment of its one line, and the
// font engine's own effect.
class TAAFontEffect : public TCustomParamW {
 public:
  explicit TAAFontEffect(TAAGraphicControlW *control) : TCustomParamW(control) {}

  // Qt::AlignTop, Qt::AlignVCenter or Qt::AlignBottom.
  Qt::Alignment Layout() const { return FLayout; }
  void SetLayout(Qt::Alignment value);
  TAAEffect &FontEffect() { return Control()->AAFont().Effect(); }

 private:
  Qt::Alignment FLayout = Qt::AlignTop;
};
