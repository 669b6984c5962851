#pragma once

#include "platform/dshow/BaseFilter.h"

#include <QFile>

#include <mutex>

// The file source for splitters: offers the file's bytes on its "Output" pin
// (MEDIATYPE_Stream, subtype GUID_NULL) through IAsyncReader, read on demand
// from any thread.
class CAsyncReader final : public CBaseFilter, public IFileSourceFilter, public IAsyncReader {
 public:
  CAsyncReader();
  SNV_DECLARE_IUNKNOWN(IBaseFilter)

  HRESULT Load(const char16_t *fileName, const AM_MEDIA_TYPE *mt) override;
  HRESULT GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) override;

  HRESULT SyncRead(int64_t position, LONG length, uint8_t *buffer, LONG *read) override;
  HRESULT Length(int64_t *total, int64_t *available) override;
  HRESULT BeginFlush() override { return S_OK; }
  HRESULT EndFlush() override { return S_OK; }

  HRESULT checkMediaType(CBasePin *pin, const CMediaType &mt) override;
  HRESULT getMediaType(CBasePin *pin, int index, CMediaType *mt) override;
  void *pinInterface(CBasePin *pin, REFIID iid) override;

 protected:
  void *getInterface(REFIID iid) override;

 private:
  std::mutex m_readLock;
  QFile m_file;
  std::u16string m_name;
};
