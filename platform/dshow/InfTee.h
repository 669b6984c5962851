#pragma once

#include "platform/dshow/BaseFilter.h"

// Sends its input to every connected output ("Output1", "Output2"...); one
// unconnected output is always offered, so any number of branches can hang on it.
class CInfTee final : public CBaseFilter {
 public:
  CInfTee();

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT getMediaType(CBasePin *pin, int index, CMediaType *mt) override;
  HRESULT completeConnect(CBasePin *pin, IPin *peer) override;
  HRESULT receive(CBasePin *pin, IMediaSample *sample) override;
  HRESULT endOfStream(CBasePin *pin) override;
  HRESULT beginFlush(CBasePin *pin) override;
  HRESULT endFlush(CBasePin *pin) override;
  HRESULT newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop,
                     double rate) override;

 private:
  template <class Fn>
  HRESULT forEachOutput(Fn fn);

  CBasePin *m_in;
  int m_outputs = 0;
};
