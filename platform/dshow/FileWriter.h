#pragma once

#include "platform/dshow/BaseRenderer.h"

#include <QSaveFile>

#include <memory>

// Writes its input stream to a file: the raw bytes (file writer), or for the
// WAV writer a RIFF/WAVE file of the PCM it takes. The file is written under a
// temporary name and replaces the old one at Stop, so a failed or cancelled run
// never leaves less than the file held; a failed save is reported as
// EC_ERRORABORT (and by Stop's result).
class CFileWriter final : public CBaseRenderer, public IFileSinkFilter {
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

 protected:
  void *getInterface(REFIID iid) override;
  HRESULT render(IMediaSample *sample) override;
  bool holdsWhilePaused() const override { return false; }
  bool drain() override { return true; }

 private:
  bool finish();

  Kind m_kind;
  QString m_fileName;
  std::unique_ptr<QSaveFile> m_file;
  qint64 m_dataBytes = 0;
  bool m_failed = false;
};
