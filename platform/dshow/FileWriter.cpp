#include "platform/dshow/FileWriter.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr qint64 kWavHeaderBytes = 44;
constexpr qint64 kMaxWavData = 0xFFFFFFFFLL - kWavHeaderBytes;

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

CFileWriter::~CFileWriter() {
  if (m_file) m_file->cancelWriting();
}

void *CFileWriter::getInterface(REFIID iid) {
  if (iid == IID_IFileSinkFilter) return static_cast<IFileSinkFilter *>(this);
  return CBaseRenderer::getInterface(iid);
}

HRESULT CFileWriter::SetFileName(const char16_t *fileName, const AM_MEDIA_TYPE *) {
  if (!fileName) return E_POINTER;
  std::lock_guard lock(m_lock);
  if (m_state != State_Stopped) return VFW_E_NOT_STOPPED;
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

HRESULT CFileWriter::checkMediaType(CBasePin *, const CMediaType &mt) {
  if (m_kind == Raw) return mt.isValid() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
  const WAVEFORMATEX *wf = mt.waveFormat();
  const bool ok = mt.majortype == MEDIATYPE_Audio && mt.subtype == MEDIASUBTYPE_PCM && wf &&
                  wf->wFormatTag == WAVE_FORMAT_PCM && wf->nChannels > 0 && wf->nBlockAlign > 0;
  return ok ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CFileWriter::Pause() {
  std::lock_guard lock(m_lock);
  if (m_state == State_Stopped) {
    if (m_fileName.isEmpty()) return E_FAIL;
    m_file = std::make_unique<QSaveFile>(m_fileName);
    m_dataBytes = 0;
    m_failed = !m_file->open(QIODevice::WriteOnly);
    if (!m_failed && m_kind == Wav) {
      const CMediaType mt = m_in->mediaType();
      m_failed = m_file->write(wavHeader(*mt.waveFormat(), 0)) != kWavHeaderBytes;
    }
    if (m_failed) {
      m_file.reset();
      return E_FAIL;
    }
  }
  return CBaseRenderer::Pause();
}

HRESULT CFileWriter::render(IMediaSample *sample) {
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const LONG len = sample->GetActualDataLength();
  std::lock_guard lock(m_lock);
  if (!m_file || m_failed || len <= 0) return S_OK;
  if (m_kind == Wav && m_dataBytes + len > kMaxWavData) {
    m_failed = true;  // past what a WAV file can hold
  } else if (m_file->write(reinterpret_cast<const char *>(data), len) != len) {
    m_failed = true;
  } else {
    m_dataBytes += len;
  }
  if (m_failed) notifyEvent(EC_ERRORABORT, E_FAIL, 0);
  return m_failed ? S_FALSE : S_OK;
}

bool CFileWriter::finish() {
  if (!m_file) return true;
  bool ok = !m_failed;
  if (ok && m_kind == Wav) {
    const CMediaType mt = m_in->mediaType();
    ok = m_file->seek(0) &&
         m_file->write(wavHeader(*mt.waveFormat(), m_dataBytes)) == kWavHeaderBytes;
  }
  if (ok) {
    ok = m_file->commit();
  } else {
    m_file->cancelWriting();
  }
  m_file.reset();
  return ok;
}

HRESULT CFileWriter::Stop() {
  const HRESULT hr = CBaseRenderer::Stop();
  std::lock_guard lock(m_lock);
  return finish() ? hr : E_FAIL;
}
