/*
 * Lets an application watch a stream that passes through unchanged. For a sample it takes,
 * transform may keep a reference in m_last, calls the callback and then delivers the same sample
 * downstream. The settings and m_last are shared by the calling threads and the streaming thread
 * under m_grabLock, which is held neither during the callback nor during delivery.
 */
#include "platform/dshow/SampleGrabber.h"

#include <cstring>

CSampleGrabber::CSampleGrabber() : CTransformFilter(CLSID_SampleGrabber, u"SampleGrabber") {}

void *CSampleGrabber::getInterface(REFIID iid) {
  if (iid == IID_ISampleGrabber) return static_cast<ISampleGrabber *>(this);
  return CTransformFilter::getInterface(iid);
}

// Also re-arms the grabber: once a shot is taken, transform refuses further samples in one-shot
// mode until this clears m_shotTaken.
HRESULT CSampleGrabber::SetOneShot(bool oneShot) {
  std::lock_guard lock(m_grabLock);
  m_oneShot = oneShot;
  m_shotTaken = false;
  return S_OK;
}

HRESULT CSampleGrabber::SetMediaType(const AM_MEDIA_TYPE *mt) {
  std::lock_guard lock(m_grabLock);
  m_wanted = mt ? CMediaType(*mt) : CMediaType();
  return S_OK;
}

HRESULT CSampleGrabber::GetConnectedMediaType(AM_MEDIA_TYPE *mt) {
  if (!mt) return E_POINTER;
  return m_in->ConnectionMediaType(mt);
}

HRESULT CSampleGrabber::SetBufferSamples(bool buffer) {
  std::lock_guard lock(m_grabLock);
  m_bufferSamples = buffer;
  if (!buffer) m_last.reset();
  return S_OK;
}

// A null buffer asks for the size in bytes; otherwise *size gives the room in buffer. If that is
// too small, nothing is copied and *size stays as passed.
HRESULT CSampleGrabber::GetCurrentBuffer(LONG *size, LONG *buffer) {
  if (!size) return E_POINTER;
  std::lock_guard lock(m_grabLock);
  if (!m_last) return VFW_E_WRONG_STATE;
  const LONG len = m_last->GetActualDataLength();
  if (!buffer) {
    *size = len;
    return S_OK;
  }
  if (*size < len) return E_OUTOFMEMORY;
  uint8_t *data = nullptr;
  m_last->GetPointer(&data);
  std::memcpy(buffer, data, size_t(len));
  *size = len;
  return S_OK;
}

HRESULT CSampleGrabber::GetCurrentSample(IMediaSample **sample) {
  if (!sample) return E_POINTER;
  // The reference is added under the lock, or the streaming thread could replace m_last and
  // release the sample first.
  std::lock_guard lock(m_grabLock);
  *sample = m_last.get();
  if (!*sample) return VFW_E_WRONG_STATE;
  (*sample)->AddRef();
  return S_OK;
}

HRESULT CSampleGrabber::SetCallback(ISampleGrabberCB *callback, LONG which) {
  if (which != 0 && which != 1) return E_INVALIDARG;
  std::lock_guard lock(m_grabLock);
  m_callback = callback;
  m_which = which;
  return S_OK;
}

HRESULT CSampleGrabber::checkInputType(const CMediaType &mt) {
  std::lock_guard lock(m_grabLock);
  if (!mt.isValid()) return VFW_E_TYPE_NOT_ACCEPTED;
  return MediaTypeMatchesPartial(mt, m_wanted.isValid() ? &m_wanted : nullptr)
             ? S_OK
             : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CSampleGrabber::getOutputType(int index, CMediaType *mt) {
  // The one type on offer is the input's own, so the output cannot connect with a different one.
  if (index != 0) return S_FALSE;
  *mt = m_in->mediaType();
  return S_OK;
}

HRESULT CSampleGrabber::transform(IMediaSample *sample) {
  ComPtr<ISampleGrabberCB> callback;
  LONG which = 0;
  {
    std::lock_guard lock(m_grabLock);
    if (m_oneShot && m_shotTaken) return S_FALSE;
    m_shotTaken = true;
    if (m_bufferSamples) m_last = sample;
    // The copy keeps the callback alive if SetCallback replaces it meanwhile, and lets it run
    // without the lock. A callback that calls GetCurrentBuffer would otherwise deadlock.
    callback = m_callback;
    which = m_which;
  }
  if (callback) {
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    // Times are in 100 ns units: 15000000 becomes 1.5 seconds.
    const double seconds = double(start) / 1e7;
    if (which == 0) {
      callback->SampleCB(seconds, sample);
    } else {
      uint8_t *data = nullptr;
      sample->GetPointer(&data);
      callback->BufferCB(seconds, data, sample->GetActualDataLength());
    }
  }
  const HRESULT hr = m_out->deliver(sample);
  bool oneShot = false;
  {
    // Read again, because SetOneShot may have run while the lock was free.
    std::lock_guard lock(m_grabLock);
    oneShot = m_oneShot;
  }
  if (oneShot) {
    // End of stream follows the sample, so downstream finishes with it; S_FALSE then tells
    // upstream to send no more.
    m_out->deliverEndOfStream();
    notifyEvent(EC_COMPLETE, S_OK, 0);
    return S_FALSE;
  }
  return hr;
}
