#include "audio_analysis/followread/TwaveFDraw.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qint64 kRecordingHeaderBytes = 44;
constexpr qint64 kReadBytes = 64 * 1024;  // at most, besides one column

}  // namespace

void TwaveFDraw::SetRecordingHeader(const TWavHeaderRec &header) {
  m_recordingHeader = header;
  m_recording = true;
}

void TwaveFDraw::ClearPeaks() {
  m_peaks.clear();
  m_columns.clear();
  m_stats = TPeakStats();
  m_built = false;
}

bool TwaveFDraw::OpenWav(const QString &fileName) {
  m_ready = false;
  m_built = false;
  m_frames = 0;
  m_durationMs = 0;
  m_file.close();
  const TSampleLayout before = sampleLayout();
  m_fileName = fileName;
  m_file.setFileName(fileName);
  // QFile reads without locking, so the recorder keeps writing beside us.
  const bool ready = m_file.open(QIODevice::ReadOnly) && takeFormat();
  // The columns read stay only for more of the same recording.
  if (!ready || sampleLayout() != before) m_columns.clear();
  return ready;
}

TwaveFDraw::TSampleLayout TwaveFDraw::sampleLayout() const {
  return {m_fileName, m_dataOffset, m_blockAlign, m_channels, m_sampleByte, m_sampleOffset};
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
  m_sampleWidth = std::min<int>(m_header.BitsPerSample / 8, m_blockAlign);
  m_channels = m_blockAlign / m_sampleWidth;
  m_sampleByte = m_sampleWidth - 1;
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

// The columns already read stay, so a recording drawn while it grows is read
// once over, a block of columns at a time: neither the work of a redraw nor
// the memory it takes grows with the length of the recording.
bool TwaveFDraw::ReadPeaks(qint64 pixelsPerSecondX1000) {
  m_peaks.clear();
  if (pixelsPerSecondX1000 <= 0 || m_blockAlign == 0) return false;
  const qint64 samplesPerPixel = qint64(m_header.SampleRate) * 1000 / pixelsPerSecondX1000;
  if (samplesPerPixel <= 0) return false;
  const qint64 count = m_frames / samplesPerPixel;
  // Another scale, or fewer columns than were read (another recording): from the start.
  if (samplesPerPixel != m_samplesPerPixel || qint64(m_columns.size() / 2) > count)
    m_columns.clear();
  m_samplesPerPixel = samplesPerPixel;
  if (count <= 0) return false;
  readColumns(count);
  m_peaks = m_columns;
  return !m_peaks.empty();
}

void TwaveFDraw::readColumns(qint64 count) {
  const qint64 bytesPerPixel = m_samplesPerPixel * m_blockAlign;
  const qint64 perRead = std::max<qint64>(1, kReadBytes / bytesPerPixel);
  const bool signedSamples = m_sampleOffset != 0;
  for (qint64 c = qint64(m_columns.size() / 2); c < count;) {
    if (!m_file.seek(m_dataOffset + c * bytesPerPixel)) return;
    const QByteArray data = m_file.read(std::min(perRead, count - c) * bytesPerPixel);
    const qint64 columns = data.size() / bytesPerPixel;
    if (columns <= 0) return;
    for (qint64 k = 0; k < columns; ++k) {
      qint32 largest = std::numeric_limits<qint32>::min();
      qint32 smallest = std::numeric_limits<qint32>::max();
      const char *p = data.constData() + k * bytesPerPixel + m_sampleByte;
      for (qint64 s = 0; s < m_samplesPerPixel; ++s, p += m_blockAlign)
        for (int c = 0; c < m_channels; ++c) {
          const char *at = p + c * m_sampleWidth;
          const qint32 v = signedSamples ? qint32(static_cast<qint8>(*at)) + m_sampleOffset
                                         : qint32(static_cast<quint8>(*at));
          largest = std::max(largest, v);
          smallest = std::min(smallest, v);
        }
      m_columns.push_back(largest);
      m_columns.push_back(smallest);
    }
    c += columns;
  }
}
