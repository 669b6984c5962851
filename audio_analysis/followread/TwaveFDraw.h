#pragma once

#include "audio_analysis/followread/PeakScale.h"
#include "audio_analysis/wave/WaveHeader.h"

#include <QFile>
#include <QString>

#include <vector>

// Reads the peaks of a WAV file for the learner's waveform box: one
// (largest, smallest) pair of the sampled byte (the high byte of a sample,
// 128 = the zero line) over every channel per pixel column, then scaled to the
// box, so a microphone recorded into one channel only is drawn all the same.
// While the file is still being written its own header is blank, so the
// capture format is given beforehand (SetRecordingHeader) and the data taken
// to start right after a header of that format. The columns read are kept
// while the same file is opened again, so a growing recording is read once
// over. Main thread only.
class TwaveFDraw {
 public:
  // Opens the file for reading beside its writer; false when it can't be
  // opened or holds no readable format. A file no longer than its header
  // gives 0 frames and stays ready.
  bool OpenWav(const QString &fileName);
  // Peaks at `pixelsPerSecondX1000` (pixels per 1000 s), their statistics and
  // their scaling to `height` with `gain` (32 = 1.0); false when not ready or
  // there is not one column of samples yet.
  bool Build(qint64 pixelsPerSecondX1000, int height, qint32 gain);
  bool ReadPeaks(qint64 pixelsPerSecondX1000);
  void PeakStats() { m_stats = ComputePeakStats(m_peaks); }
  void ScaleToHeight(int height, qint32 gain) {
    ScalePeaksToHeight(m_peaks, m_stats, height, gain);
  }

  // The capture format of a recording in progress, taken instead of the
  // file's header until EndRecording.
  void SetRecordingHeader(const TWavHeaderRec &header);
  void EndRecording() { m_recording = false; }
  bool Recording() const { return m_recording; }
  void ClearPeaks();

  bool Ready() const { return m_ready; }
  bool Built() const { return m_built; }
  qint64 DataOffset() const { return m_dataOffset; }
  qint64 DurationMs() const { return m_durationMs; }
  qint64 Frames() const { return m_frames; }
  qint64 SamplesPerPixel() const { return m_samplesPerPixel; }
  // Peak columns, and the largest and smallest value of column i.
  int Count() const { return static_cast<int>(m_peaks.size() / 2); }
  qint32 Largest(int i) const { return m_peaks[size_t(2 * i)]; }
  qint32 Smallest(int i) const { return m_peaks[size_t(2 * i + 1)]; }
  const TPeakStats &Stats() const { return m_stats; }
  const TWavHeaderRec &Header() const { return m_header; }

 private:
  // Where a column's samples lie in the file and how they read.
  struct TSampleLayout {
    QString fileName;
    qint64 dataOffset;
    quint16 blockAlign;
    int channels;
    int sampleByte;
    qint32 sampleOffset;
    bool operator==(const TSampleLayout &) const = default;
  };
  bool takeFormat();
  TSampleLayout sampleLayout() const;
  // Appends the peaks of the columns after those read, up to `count`.
  void readColumns(qint64 count);

  QString m_fileName;
  QFile m_file;
  TWavHeaderRec m_header;
  TWavHeaderRec m_recordingHeader;
  bool m_recording = false;
  qint64 m_dataOffset = 44;
  quint16 m_blockAlign = 0;
  qint64 m_durationMs = 0;
  qint64 m_frames = 0;
  qint32 m_sampleOffset = 0;  // 128 for signed 16-bit samples
  int m_channels = 1;
  int m_sampleWidth = 1;  // bytes of one channel's sample
  int m_sampleByte = 0;   // the byte of a channel's sample that is sampled
  qint64 m_samplesPerPixel = 0;
  bool m_ready = false;
  bool m_built = false;
  std::vector<qint32> m_peaks;    // largest, smallest per column
  std::vector<qint32> m_columns;  // the same, unscaled, as read so far
  TPeakStats m_stats;
};
