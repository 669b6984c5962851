#pragma once

#include "platform/dshow/Interfaces.h"

// Connects a capture filter's pins by category (capture, preview) through
// the graph it is given: the recording graph's builder.
class CCaptureGraphBuilder final : public CUnknown, public ICaptureGraphBuilder2 {
 public:
  SNV_DECLARE_IUNKNOWN(ICaptureGraphBuilder2)

  HRESULT SetFiltergraph(IGraphBuilder *graph) override;
  HRESULT GetFiltergraph(IGraphBuilder **graph) override;
  HRESULT RenderStream(const GUID *category, const GUID *mediaType, IUnknown *source,
                       IBaseFilter *intermediate, IBaseFilter *sink) override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  ComPtr<IGraphBuilder> m_graph;
};
