/*
 * Serves an opened file's bytes by position to whoever is connected to the output pin. Load must
 * succeed first and works only once per filter, as the file is not closed here. Reads, length
 * queries and loading share m_readLock, because they all use the one QFile.
 */
#include "platform/dshow/AsyncReader.h"

#include <QFileInfo>

CAsyncReader::CAsyncReader() : CBaseFilter(CLSID_AsyncReader, u"File Source (Async.)") {
  addPin(u"Output", PINDIR_OUTPUT);
}

void *CAsyncReader::getInterface(REFIID iid) {
  if (iid == IID_IFileSourceFilter) return static_cast<IFileSourceFilter *>(this);
  return CBaseFilter::getInterface(iid);
}

// IAsyncReader is reached through the pin, not through getInterface, although the filter object
// implements it.
void *CAsyncReader::pinInterface(CBasePin *, REFIID iid) {
  return iid == IID_IAsyncReader ? static_cast<IAsyncReader *>(this) : nullptr;
}

HRESULT CAsyncReader::Load(const char16_t *fileName, const AM_MEDIA_TYPE *) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_readLock);
  if (m_file.isOpen()) return E_UNEXPECTED;
  const QString path = QString::fromStdU16String(fileName);
  if (!QFileInfo(path).isFile()) return VFW_E_NOT_FOUND_FILE;
  m_file.setFileName(path);
  if (!m_file.open(QIODevice::ReadOnly)) return E_FAIL;
  // Stored only after the open succeeds, so GetCurFile keeps failing after a failed Load.
  m_name = fileName;
  return S_OK;
}

HRESULT CAsyncReader::GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_readLock);
  *fileName = m_name.empty() ? nullptr : AllocString(m_name);
  if (mt) *mt = AM_MEDIA_TYPE();
  return m_name.empty() ? E_FAIL : S_OK;
}

HRESULT CAsyncReader::SyncRead(int64_t position, LONG length, uint8_t *buffer, LONG *read) {
  if (!buffer) return E_POINTER;
  if (read) *read = 0;
  if (position < 0 || length < 0) return E_INVALIDARG;
  std::lock_guard lock(m_readLock);
  if (!m_file.isOpen()) return E_UNEXPECTED;
  // Seek and read must stay under one lock: another thread's seek between them would move the
  // shared file position.
  if (!m_file.seek(position)) return S_FALSE;
  const qint64 got = m_file.read(reinterpret_cast<char *>(buffer), length);
  if (got < 0) return E_FAIL;
  if (read) *read = LONG(got);
  // A short read is S_FALSE with the count in *read: 100 bytes asked with 40 left gives 40.
  return got == length ? S_OK : S_FALSE;
}

HRESULT CAsyncReader::Length(int64_t *total, int64_t *available) {
  std::lock_guard lock(m_readLock);
  const int64_t size = m_file.isOpen() ? m_file.size() : 0;
  if (total) *total = size;
  if (available) *available = size;
  return m_file.isOpen() ? S_OK : E_UNEXPECTED;
}

HRESULT CAsyncReader::checkMediaType(CBasePin *, const CMediaType &mt) {
  // Only the major type is compared, so any stream subtype connects.
  return mt.majortype == MEDIATYPE_Stream ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CAsyncReader::getMediaType(CBasePin *, int index, CMediaType *mt) {
  if (index != 0) return S_FALSE;
  CMediaType out;
  out.majortype = MEDIATYPE_Stream;
  out.subtype = GUID_NULL;
  *mt = out;
  return S_OK;
}
