#pragma once

#include "platform/dshow/TransformFilter.h"
#include "platform/dshow/Uuids.h"

#include <QByteArray>

#include <cstdint>
#include <mutex>

inline constexpr GUID CLSID_WavDest{
    0x3C78B8E2, 0x6C4D, 0x11D1, {0xAD, 0xE2, 0x00, 0x00, 0xF8, 0x75, 0x4B, 0x99}};

// Turns a PCM stream into the bytes of a WAV file for a file writer that
// places byte-stream samples at their start time: each sample is stamped with
// its byte offset after the header, and the header is written at the front
// through the downstream pin's IStream when streaming stops, so the file is a
// valid WAV only after Stop. PCM gets a 16-byte fmt chunk (a 44-byte header),
// which every WAV reader takes; other formats keep their whole format block.
class TWavDestFilter final : public CTransformFilter {
 public:
  TWavDestFilter();

  HRESULT Stop() override;
  HRESULT Pause() override;

 protected:
  HRESULT checkInputType(const CMediaType &mt) override;
  HRESULT getOutputType(int index, CMediaType *mt) override;
  HRESULT transform(IMediaSample *sample) override;

 private:
  QByteArray formatBlock() const;
  bool writeHeader();

  std::mutex m_streamLock;  // the streaming thread's sample against the header at Stop
  uint32_t m_headerSize = 0;
  uint32_t m_bytesWritten = 0;
};
