/*
 * Stores incoming samples in a file, either as raw bytes or as PCM behind a WAV header. Pause from
 * the stopped state opens the file, render() writes each sample through writeAt(), and Stop calls
 * finish() to flush the raw file or complete the WAV file. The raw kind also lets a client write
 * and seek through IStream, sharing the one file position with render(). m_lock guards the file
 * and its counters; a failed write sets m_failed, which lasts until the next openFile().
 */
#include "platform/dshow/FileWriter.h"

#include "platform/win/TSafeSaveFile.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace {
constexpr qint64 kWavHeaderBytes = 44;
// Keeps header and data together within 0xFFFFFFFF bytes, so both 32-bit size fields can hold
// their values.
constexpr qint64 kMaxWavData = 0xFFFFFFFFLL - kWavHeaderBytes;
constexpr qint64 kMaxFileBytes = qint64(1) << 40;  // a byte position beyond this is damage

// Builds a plain 44-byte PCM header. For dataBytes = 1000 the RIFF size at offset 4 is 1000 + 44 -
// 8 = 1036, and the data size at offset 40 is 1000.
QByteArray wavHeader(const WAVEFORMATEX &wf, qint64 dataBytes) {
  QByteArray h(kWavHeaderBytes, '\0');
  char *p = h.data();
  std::memcpy(p, "RIFF", 4);
  qToLittleEndian<quint32>(quint32(dataBytes + kWavHeaderBytes - 8), p + 4);
  std::memcpy(p + 8, "WAVEfmt ", 8);
  qToLittleEndian<quint32>(16, p + 16);
  qToLittleEndian<quint16>(wf.wFormatTag, p + 20);
  qToLittleEndian<quint16>(wf.nChannels, p + 22);
  qToLittleEndian<quint32>(wf.nSamplesPerSec, p + 24);
  qToLittleEndian<quint32>(wf.nAvgBytesPerSec, p + 28);
  qToLittleEndian<quint16>(wf.nBlockAlign, p + 32);
  qToLittleEndian<quint16>(wf.wBitsPerSample, p + 34);
  std::memcpy(p + 36, "data", 4);
  qToLittleEndian<quint32>(quint32(dataBytes), p + 40);
  return h;
}
}  // namespace

CFileWriter::CFileWriter(Kind kind)
    : CBaseRenderer(kind == Wav ? CLSID_SnvWavWriter : CLSID_FileWriter,
                    kind == Wav ? u"WAV Writer" : u"File writer"),
      m_kind(kind) {}

CFileWriter::~CFileWriter() { closeFile(); }

void *CFileWriter::getInterface(REFIID iid) {
  if (iid == IID_IFileSinkFilter) return static_cast<IFileSinkFilter *>(this);
  return CBaseRenderer::getInterface(iid);
}

void *CFileWriter::pinInterface(CBasePin *, REFIID iid) {
  return m_kind == Raw && iid == IID_IStream ? static_cast<IStream *>(this) : nullptr;
}

HRESULT CFileWriter::SetFileName(const char16_t *fileName, const AM_MEDIA_TYPE *) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_lock);
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
  // A raw file may still be open from the last run; it must be closed before the name changes.
  closeFile();
  m_fileName = QString::fromStdU16String(fileName);
  return S_OK;
}

HRESULT CFileWriter::GetCurFile(char16_t **fileName, AM_MEDIA_TYPE *mt) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_lock);
  *fileName = m_fileName.isEmpty() ? nullptr : AllocString(m_fileName.toStdU16String());
  if (mt) *mt = AM_MEDIA_TYPE();
  return m_fileName.isEmpty() ? E_FAIL : S_OK;
}

// The WAV branch must insist on a wave format, because openFile() and finish() dereference
// waveFormat() without testing it.
HRESULT CFileWriter::checkMediaType(CBasePin *, const CMediaType &mt) {
  if (m_kind == Raw) return mt.isValid() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  const WAVEFORMATEX *wf = mt.waveFormat();
  const bool ok = mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_PCM && wf &&
                  wf->wFormatTag == WAVE_FORMAT_PCM && wf->nChannels > 0 && wf->nBlockAlign > 0;
  return ok ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

bool CFileWriter::openFile() {
  closeFile();
  m_dataBytes = 0;
  m_failed = false;
  if (m_kind == Raw) {
    m_raw = std::make_unique<QFile>(m_fileName);
    if (!m_raw->open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    m_file = m_raw.get();
    return true;
  }
  m_wav = std::make_unique<TSafeSaveFile>(m_fileName);
  const CMediaType mt = m_in->mediaType();
  // The header for zero bytes reserves the first 44 bytes, so samples appended at size() start
  // right behind it; finish() overwrites it with the real length.
  if (!m_wav->Open() || m_wav->File().write(wavHeader(*mt.waveFormat(), 0)) != kWavHeaderBytes)
    return false;
  m_file = &m_wav->File();
  return true;
}

// An unfinished WAV file is dropped with its temporary name.
void CFileWriter::closeFile() {
  m_file = nullptr;
  m_raw.reset();
  m_wav.reset();
}

HRESULT CFileWriter::Pause() {
  std::lock_guard lock(m_lock);
  // Only a start from stopped opens the file. Pausing a running filter must not, as openFile()
  // would begin the file anew.
  if (m_state == State_Stopped) {
    if (m_fileName.isEmpty()) return E_FAIL;
    if (!openFile()) {
      closeFile();
      return E_FAIL;
    }
  }
  return CBaseRenderer::Pause();
}

// The caller holds m_lock and has checked m_file.
bool CFileWriter::writeAt(qint64 position, const uint8_t *data, qint64 length) {
  if (position < 0 || position > kMaxFileBytes || !m_file->seek(position) ||
      m_file->write(reinterpret_cast<const char *>(data), length) != length)
    return false;
  return m_kind == Wav || m_file->flush();  // readers see the file grow
}

HRESULT CFileWriter::render(IMediaSample *sample) {
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const LONG len = sample->GetActualDataLength();
  std::lock_guard lock(m_lock);
  // After a failure further samples are accepted and dropped, so EC_ERRORABORT is raised once per
  // run and not once per sample.
  if (!m_file || m_failed || len <= 0) return S_OK;
  qint64 position = m_file->size();
  REFERENCE_TIME start = 0, stop = 0;
  if (m_kind == Raw && m_in->mediaType().majortype == MEDIATYPE_Stream &&
      SUCCEEDED(sample->GetTime(&start, &stop)))
    position = start;
  if (m_kind == Wav && m_dataBytes + len > kMaxWavData) {
    m_failed = true;  // past what a WAV file can hold
  } else if (!writeAt(position, data, len)) {
    m_failed = true;
  } else {
    m_dataBytes += len;
  }
  if (m_failed) notifyEvent(EC_ERRORABORT, E_FAIL, 0);
  return m_failed ? S_FALSE : S_OK;
}

bool CFileWriter::finish() {
  // Also the case when the WAV writer is stopped twice, since the first finish() closed its file.
  if (!m_file) return true;
  if (m_kind == Raw) return !m_failed && m_file->flush();  // stays open for IStream
  bool ok = !m_failed;
  if (ok) {
    const CMediaType mt = m_in->mediaType();
    ok = m_file->seek(0) &&
         m_file->write(wavHeader(*mt.waveFormat(), m_dataBytes)) == kWavHeaderBytes;
  }
  // Commit is reached only once the header carries the final length; after any earlier failure
  // closeFile() drops the temporary file instead.
  ok = ok && m_wav->Commit();
  closeFile();
  return ok;
}

HRESULT CFileWriter::Stop() {
  const HRESULT hr = CBaseRenderer::Stop();
  std::lock_guard lock(m_lock);
  return finish() ? hr : E_FAIL;
}

HRESULT CFileWriter::Write(const void *data, ULONG length, ULONG *written) {
  if (written) *written = 0;
  if (!data && length) return E_POINTER;
  std::lock_guard lock(m_lock);
  if (!m_file || m_kind != Raw) return E_UNEXPECTED;
  // Continues at the shared file position, which render() moves as well, so a client that wants a
  // fixed place must Seek first.
  if (!writeAt(m_file->pos(), static_cast<const uint8_t *>(data), qint64(length))) return E_FAIL;
  if (written) *written = length;
  return S_OK;
}

HRESULT CFileWriter::Seek(int64_t move, uint32_t origin, uint64_t *newPosition) {
  std::lock_guard lock(m_lock);
  if (!m_file || m_kind != Raw) return E_UNEXPECTED;
  qint64 base = 0;
  if (origin == STREAM_SEEK_CUR) {
    base = m_file->pos();
  } else if (origin == STREAM_SEEK_END) {
    base = m_file->size();
  } else if (origin != STREAM_SEEK_SET) {
    return E_INVALIDARG;
  }
  // In a 100-byte file, STREAM_SEEK_END with a move of -20 gives 80.
  const qint64 target = base + move;
  if (target < 0 || target > kMaxFileBytes || !m_file->seek(target)) return E_INVALIDARG;
  if (newPosition) *newPosition = uint64_t(target);
  return S_OK;
}
