/*
 * Accepts any type whose major type is set and, for a sample that has times, records the stop time
 * as the last one presented; the sample's data is not read.
 */
#include "platform/dshow/NullRenderer.h"

CNullRenderer::CNullRenderer() : CBaseRenderer(CLSID_NullRenderer, u"Null Renderer") {}

HRESULT CNullRenderer::checkMediaType(CBasePin *, const CMediaType &mt) {
  return mt.isValid() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CNullRenderer::render(IMediaSample *sample) {
  REFERENCE_TIME start = 0, stop = 0;
  if (SUCCEEDED(sample->GetTime(&start, &stop))) {
    std::lock_guard lock(m_lock);
    m_lastPresented = stop;
    m_presented = true;
  }
  return S_OK;
}
