/*
 * A media sample that owns its byte buffer, along with the times, flags, optional type change and
 * end trim that travel with it. make copies a packet into a buffer of exactly its size; the
 * setters then adjust the details. Yes/no queries answer with S_OK or S_FALSE, so callers must
 * compare against S_OK rather than test for success.
 */
#include "platform/dshow/MediaSample.h"

#include <cstring>

// The buffer is left uninitialised: every sample is filled right after (a
// cleared buffer per packet shows in a decode's profile).
CMediaSample::CMediaSample(size_t capacity)
    : m_buffer(new uint8_t[capacity]), m_capacity(capacity) {}

ComPtr<IMediaSample> CMediaSample::make(const uint8_t *data, size_t len, REFERENCE_TIME start,
                                        REFERENCE_TIME stop) {
  auto *sample = new CMediaSample(len);
  // An empty packet may come with a null data pointer, which memcpy must not be given.
  if (len) std::memcpy(sample->m_buffer.get(), data, len);
  sample->m_actual = LONG(len);
  // An empty or reversed range leaves the sample untimed, and GetTime then returns
  // VFW_E_NOT_FOUND.
  if (stop > start) sample->SetTime(&start, &stop);
  return ComPtr<IMediaSample>::adopt(sample);
}

HRESULT CMediaSample::GetPointer(uint8_t **buffer) {
  if (!buffer) return E_POINTER;
  *buffer = m_buffer.get();
  return S_OK;
}

LONG CMediaSample::GetSize() { return LONG(m_capacity); }

HRESULT CMediaSample::GetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) {
  if (!m_hasTime) return VFW_E_NOT_FOUND;
  if (start) *start = m_start;
  // With only a start known, say 500, the stop is reported as 501 and the result is S_FALSE.
  if (stop) *stop = m_hasStop ? m_stop : m_start + 1;
  return m_hasStop ? S_OK : S_FALSE;
}

// A null start clears both times, even if a stop is given.
HRESULT CMediaSample::SetTime(const REFERENCE_TIME *start, const REFERENCE_TIME *stop) {
  m_hasTime = start != nullptr;
  m_hasStop = start && stop;
  if (start) m_start = *start;
  if (stop) m_stop = *stop;
  return S_OK;
}

HRESULT CMediaSample::IsSyncPoint() { return m_sync ? S_OK : S_FALSE; }

HRESULT CMediaSample::SetSyncPoint(bool sync) {
  m_sync = sync;
  return S_OK;
}

HRESULT CMediaSample::IsPreroll() { return m_preroll ? S_OK : S_FALSE; }

HRESULT CMediaSample::SetPreroll(bool preroll) {
  m_preroll = preroll;
  return S_OK;
}

LONG CMediaSample::GetActualDataLength() { return m_actual; }

HRESULT CMediaSample::SetActualDataLength(LONG len) {
  // The negative check comes first because a negative length cast to size_t would become huge.
  if (len < 0 || size_t(len) > m_capacity) return E_INVALIDARG;
  m_actual = len;
  return S_OK;
}

// The caller gets its own copy and frees it with DeleteMediaType; the sample keeps its type.
HRESULT CMediaSample::GetMediaType(AM_MEDIA_TYPE **type) {
  if (!type) return E_POINTER;
  *type = m_type ? CreateMediaType(m_type.get()) : nullptr;
  return m_type ? S_OK : S_FALSE;
}

// Stores a copy, replacing any earlier type; null removes it.
HRESULT CMediaSample::SetMediaType(const AM_MEDIA_TYPE *type) {
  m_type.reset(type ? new CMediaType(*type) : nullptr);
  return S_OK;
}

HRESULT CMediaSample::IsDiscontinuity() { return m_discontinuity ? S_OK : S_FALSE; }

HRESULT CMediaSample::SetDiscontinuity(bool discontinuity) {
  m_discontinuity = discontinuity;
  return S_OK;
}

// Each cast picks the base matching the requested interface, as the two have different vtables
// behind the void pointer.
void *CMediaSample::getInterface(REFIID iid) {
  if (iid == IID_IMediaSampleTrim) return static_cast<IMediaSampleTrim *>(this);
  return iid == IID_IMediaSample ? static_cast<IMediaSample *>(this) : nullptr;
}

HRESULT CMediaSample::SetEndTrim(uint32_t samples) {
  m_endTrim = samples;
  return S_OK;
}
