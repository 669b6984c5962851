/*
 * Passes one input stream on to several outputs without converting it. The input's connected type
 * is the one type the outputs offer and accept, so the input has to be connected first. Each
 * completed output connection makes sure a free output remains, and samples and stream events then
 * go to the connected outputs in pin order.
 */
#include "platform/dshow/InfTee.h"

#include <QString>

namespace {
std::u16string outputName(int n) { return QStringLiteral("Output%1").arg(n).toStdU16String(); }
}  // namespace

CInfTee::CInfTee()
    : CBaseFilter(CLSID_InfTee, u"Infinite Pin Tee Filter"), m_in(addPin(u"Input", PINDIR_INPUT)) {
  addPin(outputName(++m_outputs), PINDIR_OUTPUT);
}

HRESULT CInfTee::checkMediaType(CBasePin *pin, const CMediaType &mt) {
  if (pin == m_in) return mt.isValid() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  if (!m_in->isConnected()) return VFW_E_NOT_CONNECTED;
  return m_in->mediaType().sameAs(mt) ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CInfTee::getMediaType(CBasePin *pin, int index, CMediaType *mt) {
  if (pin == m_in || index != 0 || !m_in->isConnected()) return S_FALSE;
  *mt = m_in->mediaType();
  return S_OK;
}

HRESULT CInfTee::completeConnect(CBasePin *pin, IPin *) {
  if (pin == m_in) return S_OK;
  // With Output1 connected and Output2 free nothing is added; once both are connected, Output3
  // appears. m_outputs only grows, so a pin name is not used twice.
  for (int i = 0; i < pinCount(); ++i) {
    if (this->pin(i)->direction() == PINDIR_OUTPUT && !this->pin(i)->isConnected()) return S_OK;
  }
  addPin(outputName(++m_outputs), PINDIR_OUTPUT);
  return S_OK;
}

// Returns the last failure after visiting every connected output. Success codes such as S_FALSE
// are not passed on.
template <class Fn>
HRESULT CInfTee::forEachOutput(Fn fn) {
  HRESULT result = S_OK;
  for (int i = 0; i < pinCount(); ++i) {
    CBasePin *p = pin(i);
    if (p->direction() != PINDIR_OUTPUT || !p->isConnected()) continue;
    // One branch refusing (stopped on its own) must not starve the others.
    const HRESULT hr = fn(p);
    if (FAILED(hr)) result = hr;
  }
  return result;
}

// Branch failures are dropped here, unlike in the stream events below, so upstream sees S_OK even
// when an output refuses the sample.
HRESULT CInfTee::receive(CBasePin *, IMediaSample *sample) {
  forEachOutput([&](CBasePin *p) { return p->deliver(sample); });
  return S_OK;
}

HRESULT CInfTee::endOfStream(CBasePin *) {
  return forEachOutput([](CBasePin *p) { return p->deliverEndOfStream(); });
}

HRESULT CInfTee::beginFlush(CBasePin *) {
  return forEachOutput([](CBasePin *p) { return p->deliverBeginFlush(); });
}

HRESULT CInfTee::endFlush(CBasePin *) {
  return forEachOutput([](CBasePin *p) { return p->deliverEndFlush(); });
}

HRESULT CInfTee::newSegment(CBasePin *, REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
  return forEachOutput([&](CBasePin *p) { return p->deliverNewSegment(start, stop, rate); });
}
