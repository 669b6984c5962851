#pragma once

#include "playback/graph/CFGFilter.h"

// A video renderer made by class id, offered for every video pin.
class CFGFilterVideoRenderer : public CFGFilter {
 public:
  CFGFilterVideoRenderer(uint64_t merit, QString name, const CLSID &clsid);

  // Renderers that need a window of their own creation are refused (E_FAIL).
  HRESULT CreateInstance(ComPtr<IBaseFilter> *filter) override;
};
