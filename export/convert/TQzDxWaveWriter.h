#pragma once

#include "export/convert/TQzDxWriter_Base.h"

// Writes the decoded PCM to a RIFF/WAVE file: the header space (format block
// + 28 bytes) is reserved first and filled at the end of the stream.
class TQzDxWaveWriter : public TQzDxWriter_Base {
 public:
  ~TQzDxWaveWriter() override;

  // PCM wave formats only (what the converters' decoders deliver).
  bool CheckMediaType(const AM_MEDIA_TYPE *mt) override;
  HRESULT SetMediaType(const AM_MEDIA_TYPE *mt) override;
  HRESULT Write(const char *buffer, qint64 bytes, double seconds) override;
  // E_UNEXPECTED when no header was reserved; E_FAIL when it can't be written.
  HRESULT EndOfStream() override;

  qint64 DataBytes() const { return dataBytes_; }

 private:
  qint64 headerBytes_ = 0;
  qint64 dataBytes_ = 0;
  bool writeFailed_ = false;
};
