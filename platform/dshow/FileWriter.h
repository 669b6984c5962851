#pragma once

#include "platform/dshow/BaseRenderer.h"

#include <memory>

class QFile;
class TSafeSaveFile;

// Writes its input stream to a file.
// The WAV writer makes a RIFF/WAVE file of the PCM it takes, under a temporary
// name that replaces the old file at Stop, so a failed or cancelled run never
// leaves less than the file held.
// The file writer writes the bytes in place, flushed sample by sample, so the
// file can be read while it grows (a recording drawn live). A byte-stream
// sample (MEDIATYPE_Stream) with times lands at its start time taken as a byte
// position; other samples are appended. The file stays open after Stop until
// the next run, a new name or the end of the filter, so the filter upstream can
// write its header through the input pin's IStream.
// A failed write is reported as EC_ERRORABORT (and by Stop's result).
class CFileWriter final : public CBaseRenderer, public IFileSinkFilter, public IStream {
 public:
  enum Kind { Raw, Wav };
  explicit CFileWriter(Kind kind);
  ~CFileWriter() override;
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT SetFileName(const char16_t *fileName, const AM_MEDIA_TYPE *mt) override;
  HRESULT GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) override;

  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  void *pinInterface(CBasePin *pin, REFIID iid) override;

  // The file writer's input pin; any thread.
  HRESULT Write(const void *data, ULONG length, ULONG *written) override;
  HRESULT Seek(int64_t move, uint32_t origin, uint64_t *newPosition) override;

 protected:
  void *getInterface(REFIID iid) override;
  HRESULT render(IMediaSample *sample) override;
  bool holdsWhilePaused() const override { return false; }
  bool drain() override { return true; }

 private:
  bool openFile();
  bool finish();
  void closeFile();
  bool writeAt(qint64 position, const uint8_t *data, qint64 length);

  Kind m_kind;
  QString m_fileName;
  std::unique_ptr<QFile> m_raw;          // the file writer's file
  std::unique_ptr<TSafeSaveFile> m_wav;  // the WAV writer's, under its temporary name
  QFile *m_file = nullptr;               // the one of them in use
  qint64 m_dataBytes = 0;
  bool m_failed = false;
};
