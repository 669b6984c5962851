/*
 * Keeps one ownership rule for media type records: the format block comes from malloc and pUnk
 * holds a reference, so letting go of a record means freeing the one and releasing the other.
 * CMediaType applies the same free and copy functions in its constructors, assignment and
 * destructor, while setFormat swaps just the block. PcmMediaType uses setFormat to build types
 * that waveFormat can read back.
 */
#include "platform/dshow/MediaType.h"

#include "platform/dshow/Uuids.h"

#include <cstdlib>
#include <cstring>

// Clears what it frees, so a second call on the same record does nothing.
void FreeMediaType(AM_MEDIA_TYPE &mt) {
  std::free(mt.pbFormat);
  mt.pbFormat = nullptr;
  mt.cbFormat = 0;
  if (mt.pUnk) {
    mt.pUnk->Release();
    mt.pUnk = nullptr;
  }
}

void DeleteMediaType(AM_MEDIA_TYPE *mt) {
  if (!mt) return;
  FreeMediaType(*mt);
  std::free(mt);
}

// Overwrites dst without freeing what it held, so dst must own nothing yet; operator= frees first
// for this reason. The block pointer is cleared before malloc, or a failed copy would leave dst
// sharing src's block and both would free it.
bool CopyMediaType(AM_MEDIA_TYPE *dst, const AM_MEDIA_TYPE *src) {
  *dst = *src;
  dst->pbFormat = nullptr;
  dst->cbFormat = 0;
  if (dst->pUnk) dst->pUnk->AddRef();
  if (src->cbFormat && src->pbFormat) {
    dst->pbFormat = static_cast<uint8_t *>(std::malloc(src->cbFormat));
    if (!dst->pbFormat) return false;
    std::memcpy(dst->pbFormat, src->pbFormat, src->cbFormat);
    dst->cbFormat = src->cbFormat;
  }
  return true;
}

AM_MEDIA_TYPE *CreateMediaType(const AM_MEDIA_TYPE *src) {
  auto *mt = static_cast<AM_MEDIA_TYPE *>(std::malloc(sizeof(AM_MEDIA_TYPE)));
  if (!mt) return nullptr;
  if (!CopyMediaType(mt, src)) {
    DeleteMediaType(mt);
    return nullptr;
  }
  return mt;
}

CMediaType::CMediaType(const AM_MEDIA_TYPE &mt) : AM_MEDIA_TYPE() { CopyMediaType(this, &mt); }

CMediaType::CMediaType(const CMediaType &other) : AM_MEDIA_TYPE() { CopyMediaType(this, &other); }

CMediaType &CMediaType::operator=(const CMediaType &other) {
  if (this != &other) {
    FreeMediaType(*this);
    CopyMediaType(this, &other);
  }
  return *this;
}

CMediaType::~CMediaType() { FreeMediaType(*this); }

// data must not point into this type's own block, which is freed before the copy. With len 0, or
// when malloc fails, the new formattype stays with an empty block.
void CMediaType::setFormat(const GUID &formatType, const void *data, size_t len) {
  std::free(pbFormat);
  pbFormat = nullptr;
  cbFormat = 0;
  formattype = formatType;
  if (!len) return;
  pbFormat = static_cast<uint8_t *>(std::malloc(len));
  if (!pbFormat) return;
  std::memcpy(pbFormat, data, len);
  cbFormat = uint32_t(len);
}

// The pointer leads into this type's own block, so it is valid until the next setFormat,
// assignment or destruction.
const WAVEFORMATEX *CMediaType::waveFormat() const {
  if (!(formattype == FORMAT_WaveFormatEx) || cbFormat < sizeof(WAVEFORMATEX)) return nullptr;
  return reinterpret_cast<const WAVEFORMATEX *>(pbFormat);
}

const VIDEOINFOHEADER *CMediaType::videoInfo() const {
  if (!(formattype == FORMAT_VideoInfo) || cbFormat < sizeof(VIDEOINFOHEADER)) return nullptr;
  return reinterpret_cast<const VIDEOINFOHEADER *>(pbFormat);
}

// Compares the three ids and the format bytes; lSampleSize, the two flags and pUnk do not count.
bool CMediaType::sameAs(const AM_MEDIA_TYPE &o) const {
  return majortype == o.majortype && subtype == o.subtype && formattype == o.formattype &&
         cbFormat == o.cbFormat &&
         (cbFormat == 0 || std::memcmp(pbFormat, o.pbFormat, cbFormat) == 0);
}

CMediaType PcmMediaType(int sampleRate, int channels, int bitsPerSample) {
  CMediaType mt;
  mt.majortype = MEDIATYPE_Audio;
  mt.subtype = MEDIASUBTYPE_PCM;
  mt.bFixedSizeSamples = true;
  WAVEFORMATEX wf{};
  wf.wFormatTag = WAVE_FORMAT_PCM;
  wf.nChannels = uint16_t(channels);
  wf.nSamplesPerSec = uint32_t(sampleRate);
  wf.wBitsPerSample = uint16_t(bitsPerSample);
  // 2 channels of 16 bits give 2 * 16 / 8 = 4 bytes a frame, and at 48000 Hz 192000 bytes a
  // second.
  wf.nBlockAlign = uint16_t(channels * bitsPerSample / 8);
  wf.nAvgBytesPerSec = wf.nSamplesPerSec * wf.nBlockAlign;
  mt.lSampleSize = wf.nBlockAlign;
  mt.setFormat(FORMAT_WaveFormatEx, &wf, sizeof wf);
  return mt;
}
