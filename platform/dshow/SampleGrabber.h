#pragma once

#include "platform/dshow/Interfaces.h"
#include "platform/dshow/TransformFilter.h"

// Passes samples through unchanged and shows each to a callback on the
// streaming thread. The media type set with SetMediaType limits what it takes
// (GUID_NULL fields match anything).
class CSampleGrabber final : public CTransformFilter, public ISampleGrabber {
 public:
  CSampleGrabber();
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT SetOneShot(bool oneShot) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE *mt) override;
  HRESULT GetConnectedMediaType(AM_MEDIA_TYPE *mt) override;
  HRESULT SetBufferSamples(bool buffer) override;
  HRESULT GetCurrentBuffer(LONG *size, LONG *buffer) override;
  HRESULT GetCurrentSample(IMediaSample **sample) override;
  HRESULT SetCallback(ISampleGrabberCB *callback, LONG which) override;

 protected:
  void *getInterface(REFIID iid) override;
  HRESULT checkInputType(const CMediaType &mt) override;
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;

 private:
  std::mutex m_grabLock;
  CMediaType m_wanted;
  ComPtr<ISampleGrabberCB> m_callback;
  LONG m_which = 0;
  bool m_oneShot = false;
  bool m_bufferSamples = false;
  bool m_shotTaken = false;
  ComPtr<IMediaSample> m_last;
};
