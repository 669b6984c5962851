#pragma once

#include "platform/win/TSafeSaveFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <array>
#include <memory>
#include <vector>

// The picture part of a ".wForm" file: per point (1/1000 s) the largest and
// the smallest sampled byte (the high byte of the first channel, 128 being
// the zero line), with five statistics over the largest bytes. Written while
// PCM arrives (SetFormat, BeginWrite, AddPcm per block, FinishWrite); read and
// prepared for drawing (LoadWaveformPicture, Resample, ScaleToHeight).
class TwaveformPicInfo {
 public:
  static constexpr quint32 kPointsPerSecond = 1000;
  // Resampling never builds more pairs than this or than were loaded.
  static constexpr qint64 kMostResampledPairs = qint64(1) << 24;

  // Writing.
  void SetFormat(quint16 channels, quint32 sampleRate, const QString &fileName, quint8 blockAlign,
                 quint8 bits);
  // Starts a new file under a temporary name beside the target (suffix
  // kWorkSuffix) and writes the head and the picture header with
  // placeholders. False when the format can't be sampled or the file can't be
  // made. The target is only replaced when Output() is committed.
  bool BeginWrite();
  int AddPcm(const char *data, qint64 size);  // returns 0
  // Writes the statistics and the pair count and flushes; the file stays
  // open, at its end, for the volume part. False when any write since
  // BeginWrite failed.
  bool FinishWrite();
  QFile &OutputFile() { return output_->File(); }
  // The file begun, for the caller to finish and commit; this object starts
  // afresh.
  std::unique_ptr<TSafeSaveFile> TakeOutput();
  static constexpr char kWorkSuffix[] = ".tmp";
  // The system's reason for the first write or open since BeginWrite that
  // failed; empty while all went through.
  QString WriteError() const { return writeError_; }

  // Reading. A version, offset, size, count or resolution that does not fit
  // the file leaves Loaded false; a strict load says why through the message
  // box.
  bool LoadWaveformPicture(const QString &fileName, bool strict);
  // The steps after the version check, on the whole file's bytes.
  bool LoadPictureFrom(QIODevice &file, bool strict);
  // Re-bins the pairs as loaded to `pointsPerSecond` and copies them to the
  // resampled pairs; 0 is refused, and so is a resolution that would build
  // more than kMostResampledPairs and more than were loaded.
  bool Resample(quint32 pointsPerSecond);
  // The drawn pairs from the resampled ones for a height and a gain in 1/32
  // steps (32 = 1.0): the clip level lands at three quarters of the height.
  void ScaleToHeight(quint8 height, qint32 gain);
  void Rescale(qint32 gain) { ScaleToHeight(Height, gain); }
  qint64 MsToIndex(qint64 ms) const;
  qint64 IndexToMs(qint64 index) const;

  // Read and display state.
  QByteArray Version;
  quint32 PointsPerSecond = 0;
  quint32 SamplesPerPoint = 0;
  quint8 Peak = 0;
  quint8 Clip = 0;
  quint8 P90 = 0;
  quint8 Cap = 0;
  quint8 Mean = 0;
  quint32 PairCount = 0;
  qint64 DurationMs = 0;
  QByteArray Pairs;      // drawn: largest, smallest, ... per point
  QByteArray Resampled;  // as the last Resample left them
  quint8 Height = 0;
  bool Loaded = false;

 private:
  bool WriteHead();
  bool WritePictureHead();
  qint64 pointBytes(qint64 index) const;
  void emitPoint(const uchar *bytes, qint64 size);
  template <int Step>
  void wideExtremes(const uchar *low, qint64 samples, uchar &largest, uchar &smallest) const;
  // Whole sample frames in `bytes` (0 or more): a shift for the usual block
  // aligns, as this runs for every point of an hour.
  qint64 wholeSamples(qint64 bytes) const {
    return alignShift_ >= 0 ? bytes >> alignShift_ : bytes / blockAlign_;
  }
  bool flushPairs();
  bool noteWrite(bool ok);
  void ComputeStats();
  bool readPicture(QIODevice &file, qint64 offset, qint64 partSize);

  // Writing state.
  QString fileName_;
  quint16 channels_ = 0;
  quint32 sampleRate_ = 0;
  quint8 blockAlign_ = 0;
  int alignShift_ = -1;  // blockAlign_ is 1 << alignShift_, where it is a power of two
  quint8 bits_ = 0;
  qint32 byteIndex_ = 0;
  qint32 offset_ = 0;
  std::unique_ptr<TSafeSaveFile> output_ = std::make_unique<TSafeSaveFile>();
  QByteArray block_;
  qint64 alignSkip_ = 0;
  qint64 totalBytes_ = 0;  // since BeginWrite
  qint64 pointIndex_ = -1;
  qint64 pairCountPos_ = 0;
  std::vector<char> pending_;  // pairs not yet written
  std::array<quint32, 256> largestCounts_{};
  QString writeError_;
};
