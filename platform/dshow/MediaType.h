#pragma once

#include "platform/dshow/Com.h"

#include <cstddef>
#include <cstdint>

// The media type record pins negotiate. The format block is allocated with
// malloc, so any module can free a type another module filled.
struct AM_MEDIA_TYPE {
  GUID majortype;
  GUID subtype;
  bool bFixedSizeSamples = false;
  bool bTemporalCompression = false;
  uint32_t lSampleSize = 0;
  GUID formattype;
  IUnknown *pUnk = nullptr;  // unused; kept for the record's shape
  uint32_t cbFormat = 0;
  uint8_t *pbFormat = nullptr;
};

#pragma pack(push, 1)
struct WAVEFORMATEX {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  uint32_t nAvgBytesPerSec;
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  uint16_t cbSize;
};
#pragma pack(pop)

struct RECT {
  int32_t left, top, right, bottom;
};

struct BITMAPINFOHEADER {
  uint32_t biSize;
  int32_t biWidth;
  int32_t biHeight;
  uint16_t biPlanes;
  uint16_t biBitCount;
  uint32_t biCompression;
  uint32_t biSizeImage;
  int32_t biXPelsPerMeter;
  int32_t biYPelsPerMeter;
  uint32_t biClrUsed;
  uint32_t biClrImportant;
};

struct VIDEOINFOHEADER {
  RECT rcSource;
  RECT rcTarget;
  uint32_t dwBitRate;
  uint32_t dwBitErrorRate;
  REFERENCE_TIME AvgTimePerFrame;
  BITMAPINFOHEADER bmiHeader;
};

constexpr uint16_t WAVE_FORMAT_PCM = 1;

// Frees the format block of a type (not the record itself).
void FreeMediaType(AM_MEDIA_TYPE &mt);
// Frees a record allocated with CreateMediaType and its format block.
void DeleteMediaType(AM_MEDIA_TYPE *mt);
// Deep copy; false when memory runs out (dst is then empty).
bool CopyMediaType(AM_MEDIA_TYPE *dst, const AM_MEDIA_TYPE *src);
// A malloc'ed deep copy, freed by DeleteMediaType; nullptr on failure.
AM_MEDIA_TYPE *CreateMediaType(const AM_MEDIA_TYPE *src);

// Owning value wrapper of AM_MEDIA_TYPE.
class CMediaType : public AM_MEDIA_TYPE {
 public:
  CMediaType() = default;
  explicit CMediaType(const AM_MEDIA_TYPE &mt);
  CMediaType(const CMediaType &other);
  CMediaType &operator=(const CMediaType &other);
  ~CMediaType();

  // Replaces the format block with a copy of len bytes.
  void setFormat(const GUID &formatType, const void *data, size_t len);
  bool isValid() const { return !(majortype == GUID_NULL); }
  const WAVEFORMATEX *waveFormat() const;
  const VIDEOINFOHEADER *videoInfo() const;
  bool sameAs(const AM_MEDIA_TYPE &other) const;
};

// 16-bit (or other integer) PCM audio type with a WAVEFORMATEX block.
CMediaType PcmMediaType(int sampleRate, int channels, int bitsPerSample);
