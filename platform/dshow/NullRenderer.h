#pragma once

#include "platform/dshow/BaseRenderer.h"

// Takes any stream and drops it, at the clock's pace when the graph has a clock.
class CNullRenderer final : public CBaseRenderer {
 public:
  CNullRenderer();
  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;

 protected:
  HRESULT render(IMediaSample *sample) override;
};
