#pragma once

#include "platform/dshow/BaseFilter.h"

// Base of one-in, one-out filters (pins "In" and "Out" unless named otherwise). Flushes, segments
// and end of stream travel downstream after the derived filter has seen them.
class CTransformFilter : public CBaseFilter {
 public:
  CTransformFilter(const CLSID &clsid, std::u16string name, std::u16string inPin = u"In",
                   std::u16string outPin = u"Out");

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT getMediaType(CBasePin *pin, int index, CMediaType *mt) override;
  HRESULT receive(CBasePin *pin, IMediaSample *sample) override;
  HRESULT endOfStream(CBasePin *pin) override;
  HRESULT beginFlush(CBasePin *pin) override;
  HRESULT endFlush(CBasePin *pin) override;
  HRESULT newSegment(CBasePin *pin, REFERENCE_TIME start, REFERENCE_TIME stop,
                     double rate) override;
  HRESULT completeConnect(CBasePin *pin, IPin *peer) override;

 protected:
  virtual HRESULT checkInputType(const CMediaType &mt) = 0;
  // The output types for the connected input; S_FALSE past the end.
  virtual HRESULT getOutputType(int index, CMediaType *mt) = 0;
  // Default: the output takes one of the types getOutputType offers.
  virtual HRESULT checkOutputType(const CMediaType &mt);
  // Streaming thread: process one input sample, delivering through m_out.
  virtual HRESULT transform(IMediaSample *sample) = 0;
  // Streaming thread, before end of stream goes on: deliver what is held back.
  virtual void drainOutput() {}
  // No streaming call runs while this is called (the source thread is stopped).
  virtual void resetStream() {}
  virtual void inputConnected() {}

  CBasePin *m_in;
  CBasePin *m_out;
  REFERENCE_TIME m_segmentStart = 0;
  double m_segmentRate = 1.0;
};
