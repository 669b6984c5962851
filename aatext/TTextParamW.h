#pragma once

#include "aatext/TCustomTextParamW.h"

// The published text parameters of a TAATextW; a new one holds a short tagged
// sample, so a fresh control shows something.
class TTextParamW : public TCustomTextParamW {
 public:
  explicit TTextParamW(TAAGraphicControlW *control);
};
