/*
 * Routes pin calls to the hooks of a derived filter and passes stream events from the input pin to
 * the output pin. Output types derive from the input's, so the input has to be connected first.
 * Samples go to transform, which does its own delivery.
 */
#include "platform/dshow/TransformFilter.h"

CTransformFilter::CTransformFilter(const CLSID &clsid, std::u16string name, std::u16string inPin,
                                   std::u16string outPin)
    : CBaseFilter(clsid, std::move(name)),
      m_in(addPin(std::move(inPin), PINDIR_INPUT)),
      m_out(addPin(std::move(outPin), PINDIR_OUTPUT)) {}

HRESULT CTransformFilter::checkMediaType(CBasePin *pin, const CMediaType &mt) {
  if (pin == m_in) return checkInputType(mt);
  if (!m_in->isConnected()) return VFW_E_NOT_CONNECTED;
  return checkOutputType(mt);
}

HRESULT CTransformFilter::checkOutputType(const CMediaType &mt) {
  CMediaType offered;
  // Ends at the first result other than S_OK, so getOutputType must run out of types at some
  // index. A match is exact, format block included.
  for (int i = 0; getOutputType(i, &offered) == S_OK; ++i) {
    if (offered.sameAs(mt)) return S_OK;
  }
  return VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CTransformFilter::getMediaType(CBasePin *pin, int index, CMediaType *mt) {
  if (pin == m_in || !m_in->isConnected()) return S_FALSE;
  return getOutputType(index, mt);
}

HRESULT CTransformFilter::completeConnect(CBasePin *pin, IPin *) {
  if (pin == m_in) inputConnected();
  return S_OK;
}

HRESULT CTransformFilter::receive(CBasePin *, IMediaSample *sample) { return transform(sample); }

HRESULT CTransformFilter::endOfStream(CBasePin *) {
  // Held-back data has to leave first, since downstream expects no samples after the end of
  // stream.
  drainOutput();
  return m_out->deliverEndOfStream();
}

// State is reset in endFlush and not here, because a streaming call may still be running when a
// flush begins.
HRESULT CTransformFilter::beginFlush(CBasePin *) { return m_out->deliverBeginFlush(); }

HRESULT CTransformFilter::endFlush(CBasePin *) {
  resetStream();
  return m_out->deliverEndFlush();
}

HRESULT CTransformFilter::newSegment(CBasePin *, REFERENCE_TIME start, REFERENCE_TIME stop,
                                     double rate) {
  m_segmentStart = start;
  m_segmentRate = rate;
  resetStream();
  return m_out->deliverNewSegment(start, stop, rate);
}
