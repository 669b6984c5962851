#pragma once

#include "platform/dshow/Interfaces.h"

#include <memory>

// A sample owning its buffer. Filters make one per delivery; there is no
// allocator negotiation because every buffer lives in our own process.
class CMediaSample final : public CUnknown, public IMediaSample, public IMediaSampleTrim {
 public:
  explicit CMediaSample(size_t capacity);
  SNV_DECLARE_IUNKNOWN(IMediaSample)

  // A new sample holding a copy of len bytes, times set when stop > start.
  static ComPtr<IMediaSample> make(const uint8_t *data, size_t len, REFERENCE_TIME start,
                                   REFERENCE_TIME stop);

  HRESULT GetPointer(uint8_t **buffer) override;
  LONG GetSize() override;
  HRESULT GetTime(REFERENCE_TIME *start, REFERENCE_TIME *stop) override;
  HRESULT SetTime(const REFERENCE_TIME *start, const REFERENCE_TIME *stop) override;
  HRESULT IsSyncPoint() override;
  HRESULT SetSyncPoint(bool sync) override;
  HRESULT IsPreroll() override;
  HRESULT SetPreroll(bool preroll) override;
  LONG GetActualDataLength() override;
  HRESULT SetActualDataLength(LONG len) override;
  HRESULT GetMediaType(AM_MEDIA_TYPE **type) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE *type) override;
  HRESULT IsDiscontinuity() override;
  HRESULT SetDiscontinuity(bool discontinuity) override;
  HRESULT SetEndTrim(uint32_t samples) override;
  uint32_t GetEndTrim() override { return m_endTrim; }

 protected:
  void *getInterface(REFIID iid) override;

 private:
  std::unique_ptr<uint8_t[]> m_buffer;
  size_t m_capacity;
  LONG m_actual = 0;
  REFERENCE_TIME m_start = 0;
  REFERENCE_TIME m_stop = 0;
  bool m_hasTime = false;
  bool m_hasStop = false;
  bool m_sync = false;
  bool m_preroll = false;
  bool m_discontinuity = false;
  uint32_t m_endTrim = 0;
  std::unique_ptr<CMediaType> m_type;
};
