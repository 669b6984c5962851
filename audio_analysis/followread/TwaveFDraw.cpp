#include "audio_analysis/followread/TwaveFDraw.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kRecordingHeaderBytes = 44;

}  // namespace

void TwaveFDraw::SetRecordingHeader(const TWavHeaderRec &header) {
  m_recordingHeader = header;
  m_recording = true;
}

void TwaveFDraw::ClearPeaks() {
  m_peaks.clear();
  m_stats = TPeakStats();
  m_built = false;
}

bool TwaveFDraw::OpenWav(const QString &fileName) {
  m_ready = false;
  m_built = false;
  m_frames = 0;
  m_durationMs = 0;
  m_file.close();
  m_fileName = fileName;
  m_file.setFileName(fileName);
  // QFile reads without locking, so the recorder keeps writing beside us.
  if (!m_file.open(QIODevice::ReadOnly)) return false;
  return takeFormat();
}

// The data starts where the header reader stopped (after an 18-byte fmt or a
// "fact" chunk too), not at a fixed 44.
bool TwaveFDraw::takeFormat() {
  const qint64 size = m_file.size();
  if (m_recording) {
    m_header = m_recordingHeader;
    m_dataOffset = kRecordingHeaderBytes;
  } else if (size > kRecordingHeaderBytes) {
    ReadWavHeader(m_file, m_header);
    if (!IsValidWavHeader(m_header)) return false;
    m_dataOffset = m_file.pos();
  } else {
    m_header = TWavHeaderRec();
  }
  if (size <= m_dataOffset) {
    m_ready = true;  // nothing recorded yet: 0 frames
    return true;
  }
  if (m_header.SampleRate == 0 || m_header.BlockAlign == 0 || m_header.BitsPerSample < 8)
    return false;
  m_blockAlign = m_header.BlockAlign;
  qint64 dataBytes = size - m_dataOffset;
  // A finished file may carry chunks after its data.
  if (!m_recording && m_header.DataSize > 0)
    dataBytes = std::min<qint64>(dataBytes, m_header.DataSize);
  m_frames = dataBytes / m_blockAlign;
  m_durationMs = dataBytes * 1000 / m_blockAlign / m_header.SampleRate;
  m_sampleOffset = m_header.BitsPerSample == 16 ? 128 : 0;
  m_sampleByte = std::min<int>(m_header.BitsPerSample / 8 - 1, m_blockAlign - 1);
  m_ready = true;
  return true;
}

bool TwaveFDraw::Build(qint64 pixelsPerSecondX1000, int height, qint32 gain) {
  m_built = false;
  if (!m_ready || !ReadPeaks(pixelsPerSecondX1000)) return false;
  PeakStats();
  ScaleToHeight(height, gain);
  m_built = true;
  return true;
}

// One read for all columns: a 30 s recording is under a megabyte.
bool TwaveFDraw::ReadPeaks(qint64 pixelsPerSecondX1000) {
  m_peaks.clear();
  if (pixelsPerSecondX1000 <= 0 || m_blockAlign == 0) return false;
  m_samplesPerPixel = qint64(m_header.SampleRate) * 1000 / pixelsPerSecondX1000;
  if (m_samplesPerPixel <= 0) return false;
  const qint64 count = m_frames / m_samplesPerPixel;
  if (count <= 0) return false;
  const qint64 bytesPerPixel = m_samplesPerPixel * m_blockAlign;
  if (!m_file.seek(m_dataOffset)) return false;
  const QByteArray data = m_file.read(count * bytesPerPixel);
  const qint64 columns = data.size() / bytesPerPixel;
  if (columns <= 0) return false;
  m_peaks.reserve(size_t(2 * columns));
  const bool signedSamples = m_sampleOffset != 0;
  for (qint64 c = 0; c < columns; ++c) {
    qint32 largest = std::numeric_limits<qint32>::min();
    qint32 smallest = std::numeric_limits<qint32>::max();
    const char *p = data.constData() + c * bytesPerPixel + m_sampleByte;
    for (qint64 s = 0; s < m_samplesPerPixel; ++s, p += m_blockAlign) {
      const qint32 v = signedSamples ? qint32(static_cast<qint8>(*p)) + m_sampleOffset
                                     : qint32(static_cast<quint8>(*p));
      largest = std::max(largest, v);
      smallest = std::min(smallest, v);
    }
    m_peaks.push_back(largest);
    m_peaks.push_back(smallest);
  }
  return true;
}
