/*
 * Passes audio on with byte offsets in place of times, and fills in the header once the length is
 * known. A start from stopped fixes the header size and zeroes the count, transform advances the
 * count, and Stop builds the header from both. m_streamLock guards these two numbers; where m_lock
 * is needed too, it is taken first.
 */
#include "audio_analysis/followread/TWavDestFilter.h"

#include "platform/dshow/MediaSample.h"

#include <QtEndian>

#include <cstring>
#include <limits>

namespace {
// Seven fields of 4 bytes; with a 16-byte format block the header is 44.
constexpr uint32_t kHeaderOverFormat = 28;  // RIFF, size, WAVE, "fmt ", size, "data", size
constexpr uint32_t kPcmFormatBytes = 16;

QByteArray le32(uint32_t value) {
  QByteArray bytes(4, '\0');
  qToLittleEndian<quint32>(value, bytes.data());
  return bytes;
}

bool isPcm(const WAVEFORMATEX &wf) { return wf.wFormatTag == WAVE_FORMAT_PCM; }
}  // namespace

TWavDestFilter::TWavDestFilter()
    : CTransformFilter(CLSID_WavDest, u"WavDest filter", u"In", u"Out") {}

HRESULT TWavDestFilter::checkInputType(const CMediaType &mt) {
  return mt.formattype == FORMAT_WaveFormatEx && mt.waveFormat() ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT TWavDestFilter::getOutputType(int index, CMediaType *mt) {
  if (index != 0) return S_FALSE;
  *mt = CMediaType();
  mt->majortype = MEDIATYPE_Stream;
  mt->subtype = MEDIASUBTYPE_WAVE;
  return S_OK;
}

QByteArray TWavDestFilter::formatBlock() const {
  const CMediaType mt = m_in->mediaType();
  const auto *wf = mt.waveFormat();
  if (!wf) return {};
  // For PCM the trailing cbSize field of WAVEFORMATEX is left out.
  const uint32_t size = isPcm(*wf) ? kPcmFormatBytes : mt.cbFormat;
  return QByteArray(reinterpret_cast<const char *>(mt.pbFormat), qsizetype(size));
}

HRESULT TWavDestFilter::Pause() {
  std::lock_guard lock(m_lock);
  // Read before the base call changes it; pausing a running graph must keep the counts, or later
  // samples would overwrite earlier ones.
  const bool starting = m_state == State_Stopped;
  const HRESULT hr = CTransformFilter::Pause();
  // A start that failed keeps the counts of the last run.
  if (starting && SUCCEEDED(hr)) {
    std::lock_guard stream(m_streamLock);
    m_headerSize = uint32_t(formatBlock().size()) + kHeaderOverFormat;
    m_bytesWritten = 0;
  }
  return hr;
}

HRESULT TWavDestFilter::transform(IMediaSample *sample) {
  uint8_t *data = nullptr;
  sample->GetPointer(&data);
  const LONG length = sample->GetActualDataLength();
  std::lock_guard lock(m_streamLock);
  // With a 44-byte header and 1000 bytes written, a 500-byte sample spans 1044 to 1544 and the
  // count becomes 1500. The sums are 64-bit so that the limit check sees an overflow.
  const uint64_t start = uint64_t(m_headerSize) + m_bytesWritten;
  const uint64_t stop = start + uint64_t(std::max<LONG>(length, 0));
  if (stop > std::numeric_limits<uint32_t>::max()) return E_FAIL;  // beyond what RIFF can size
  REFERENCE_TIME outStart = REFERENCE_TIME(start), outStop = REFERENCE_TIME(stop);
  ComPtr<IMediaSample> out = CMediaSample::make(data, size_t(std::max<LONG>(length, 0)), 0, 0);
  out->SetTime(&outStart, &outStop);
  out->SetSyncPoint(sample->IsSyncPoint() == S_OK);
  out->SetPreroll(sample->IsPreroll() == S_OK);
  AM_MEDIA_TYPE *changed = nullptr;
  if (sample->GetMediaType(&changed) == S_OK && changed) {
    out->SetMediaType(changed);
    // GetMediaType hands over an allocated copy that the caller has to free.
    DeleteMediaType(changed);
  }
  m_bytesWritten = uint32_t(stop - m_headerSize);
  return m_out->deliver(out.get());
}

bool TWavDestFilter::writeHeader() {
  ComPtr<IPin> peer;
  if (FAILED(m_out->ConnectedTo(peer.put())) || !peer) return false;
  // The connected pin must offer IStream; without it Stop returns E_FAIL.
  auto stream = peer.as<IStream>(IID_IStream);
  if (!stream) return false;
  const QByteArray format = formatBlock();
  // The RIFF size leaves out its own first 8 bytes: 1500 + 44 - 8 is 1536.
  QByteArray header = QByteArrayLiteral("RIFF") + le32(m_bytesWritten + m_headerSize - 8) +
                      QByteArrayLiteral("WAVEfmt ") + le32(uint32_t(format.size())) + format +
                      QByteArrayLiteral("data") + le32(m_bytesWritten);
  ULONG written = 0;
  return SUCCEEDED(stream->Seek(0, STREAM_SEEK_SET, nullptr)) &&
         SUCCEEDED(stream->Write(header.constData(), ULONG(header.size()), &written)) &&
         written == ULONG(header.size());
}

HRESULT TWavDestFilter::Stop() {
  std::lock_guard lock(m_lock);
  const bool streaming = m_state != State_Stopped;
  // Comes before taking m_streamLock, which a transform still delivering holds.
  const HRESULT hr = CTransformFilter::Stop();
  // A repeated Stop does not write the header again.
  if (!streaming) return hr;
  std::lock_guard stream(m_streamLock);
  return writeHeader() ? hr : E_FAIL;
}
