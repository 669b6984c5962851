#pragma once

#include "audio_analysis/wave/PauseRecord.h"
#include "audio_analysis/wave/TwaveVolumeFrame.h"
#include "audio_analysis/wave/WformVersion.h"

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

// What the volume part of a ".wForm" file stores of a wave handle.
struct TwaveVolumeData {
  static constexpr qint32 kFrameSize = 1024;

  // How the envelope was made (kEnvelopeVersion when by this program), then
  // the format of the analysed sound.
  QByteArray Version = kEnvelopeVersion;
  quint8 Channels = 0;
  quint16 SampleRate = 0;
  quint8 BitsPerSample = 0;
  quint8 BlockAlign = 0;
  quint32 SampleCount = 0;  // with a 100 ms reserve past the announced duration
  quint32 DurationMs = 0;

  // One entry per frame.
  std::vector<qint32> Energy;
  std::vector<qint32> Zcr;
  // One entry per frame after the two arrays above, where the part holds it
  // (readers of the first layout stop before it); empty otherwise. How alike
  // each frame's spectrum is to the one before it (FrameSteadiness).
  std::vector<qint32> Steadiness;
  // FrameTimbre::kWords entries per frame after those, where the part holds
  // them; empty otherwise. Each frame's timbre (FrameTimbre).
  std::vector<qint32> Timbre;

  // Frame layout: no overlap, so frame i begins at sample i x Step.
  qint32 FrameSize = kFrameSize;
  qint32 Overlap = 0;
  qint32 Step = kFrameSize;
  qint32 FrameCount = 0;

  // Levels, in the order the volume part stores them.
  qint32 MaxEnergy = 0;
  qint32 MaxZcr = 0;
  qint32 Ceiling = 0;
  qint32 P90x130 = 0;  // the 90th-percentile peak x 130 / 100
  qint32 P90 = 0;
  qint32 SilenceLevel = 0;

  // Everything of `other` but its frames' arrays, left empty: for views of
  // an envelope that make arrays of their own (an hour's spectra copied for
  // nothing cost the cut as much as some of its steps). A field added above
  // is copied here too.
  void CopyFormatAndLevels(const TwaveVolumeData &other);
};

// The volume envelope of a sound: per frame of 1024 samples an energy and a
// zero-crossing count, the levels computed on them and the pauses cut from
// them. Either fed while a media file decodes (SetFormat, BeginVolumeScan,
// AddSamples on VolumeFrame per block, EndVolumeScan, then the levels and
// SaveVolFile), or loaded from the volume part of a ".wForm" file and cut
// (LoadVolFile, ComputeLevels, a cut, SaveAsSrt or SaveAsLrc).
class twaveHandle : public TwaveVolumeData {
 public:
  static constexpr quint32 kMaxSampleRate = 65535;  // the rate is a 16-bit field

  twaveHandle() = default;
  virtual ~twaveHandle();
  twaveHandle(const twaveHandle &) = delete;
  twaveHandle &operator=(const twaveHandle &) = delete;

  PauseList Pauses;  // in time order

  TwaveVolumeFrame VolumeFrame;

  // Settings of the pause finder.
  qint32 ThresholdPercent = 100;
  qint32 ZcrWeightPercent = 100;
  qint32 MinPauseFrames = 10;
  qint32 MaxSentenceGap = 210;  // frames

  // Stores the format and lays out the frames for the duration plus a
  // 100 ms reserve. A rate of 0 or above kMaxSampleRate is refused with a
  // log line and changes nothing: the stored rate would wrap and scale every
  // time; callers resample such sound first.
  bool SetFormat(quint8 channels, quint32 sampleRate, qint64 duration100ns, quint8 blockAlign,
                 quint8 bits);
  void SetLayout();
  void BeginVolumeScan();
  // Takes the accumulator's frames (its arrays move here) and largest
  // values. The frame count becomes the number of whole frames that came,
  // fewer or more than announced.
  void EndVolumeScan();

  // Frames usable by the cutters: the frame count, bounded by the arrays.
  qint32 Frames() const;
  qint64 FrameToMs(qint64 frame) const;
  qint64 SamplesToMs(qint64 samples) const;  // 0 without a sample rate
  // Zs(i) = Z(i) x Ceiling / MaxZcr, 0 when MaxZcr is not positive; bounded
  // to +-2^42, which only damaged files reach.
  qint64 ScaledZcr(qint32 frame) const;

  void ComputeLevels();
  void DetectSentences();          // the energy cutter, levels included
  void DetectSentencesByPauses();  // the pause cutter; ComputeLevels first

  // The pause list as a timeline, UTF-16LE with a byte-order mark. The
  // leading pauses at frame 0 but the last are dropped from the list.
  bool SaveAsSrt(const QString &fileName, quint8 withPrefix, qint32 marginMs,
                 const QString &prefix);
  bool SaveAsLrc(const QString &fileName, quint8 withPrefix, qint32 marginMs,
                 const QString &prefix);

  // The volume part of a ".wForm" file.
  QByteArray VolumePart() const;
  // The volume part written at position 0 of `stream`.
  bool SaveVolFile(QIODevice &stream) const;
  // Reads the volume part of a ".wForm" file. A file of another version, or
  // one that is not valid, not finished or damaged, is refused with the
  // message box and false.
  bool LoadVolFile(const QString &fileName);
  bool LoadVolFrom(QIODevice &file);  // the whole file's bytes
  // LoadVolFrom without a message: false for a file the load refuses.
  bool ReadVolFrom(QIODevice &file);

  void ClearPauses();
};

// The handle class the program creates; it adds no behaviour.
class Twavehandle_Dx : public twaveHandle {};
