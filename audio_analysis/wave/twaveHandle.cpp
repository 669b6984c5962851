/*
 * Holds the course of a volume scan and the handle's time and level arithmetic. SetFormat lays out
 * the frames, BeginVolumeScan hands the format to VolumeFrame, and EndVolumeScan takes back its
 * arrays with the real frame count. The levels are then computed on those arrays and the cutters
 * fill Pauses, from which the timelines are saved. The cutting, the levels and the timeline texts
 * themselves come from functions outside the class.
 */
#include "audio_analysis/wave/twaveHandle.h"

#include "audio_analysis/wave/EnergyCutter.h"
#include "audio_analysis/wave/EnergyLevels.h"
#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/PauseCutter.h"
#include "audio_analysis/wave/SentenceTimeline.h"
#include "foundation/FileUtils.h"

#include <QDebug>

#include <algorithm>
#include <utility>

twaveHandle::~twaveHandle() { ClearPauses(); }

bool twaveHandle::SetFormat(quint8 channels, quint32 sampleRate, qint64 duration100ns,
                            quint8 blockAlign, quint8 bits) {
  if (sampleRate == 0 || sampleRate > kMaxSampleRate) {
    qWarning() << "twaveHandle: sample rate" << sampleRate << "refused, the analysis takes 1 to"
               << kMaxSampleRate << "Hz";
    return false;
  }
  Channels = channels;
  SampleRate = static_cast<quint16>(sampleRate);
  BlockAlign = blockAlign;
  BitsPerSample = bits;
  // The duration counts 100 ns units, so the product is divided by ten million. One second at
  // 44100 Hz gives 44100 samples plus 4410 of reserve, 48510 in all, and SetLayout makes 47 frames
  // of them.
  const qint64 samples = qint64(sampleRate) * duration100ns / 1000 / 10000 + sampleRate / 10;
  // A negative duration large enough to outweigh the reserve would wrap to a huge unsigned count.
  SampleCount = static_cast<quint32>(std::max<qint64>(samples, 0));
  DurationMs = static_cast<quint32>(std::max<qint64>(duration100ns / 10000, 0));
  SetLayout();
  return true;
}

void twaveHandle::SetLayout() {
  FrameSize = kFrameSize;
  Overlap = 0;
  Step = FrameSize - Overlap;
  FrameCount = static_cast<qint32>(SampleCount / kFrameSize);
}

void twaveHandle::BeginVolumeScan() {
  VolumeFrame.Offset = BitsPerSample == 16 ? 128 : 0;
  // Picks the most significant byte of a little-endian sample: byte 1 for 16 bits, byte 0 for 8.
  // The high byte of a 16-bit sample is signed while 8-bit samples already centre on 128, hence
  // the two offsets above.
  VolumeFrame.ByteIndex = BitsPerSample / 8 - 1;
  VolumeFrame.Stride = BlockAlign;
  VolumeFrame.SampleRate = SampleRate;
  VolumeFrame.FrameSize = FrameSize;
  VolumeFrame.Reference = 127;
  VolumeFrame.FrameCount = FrameCount;
  VolumeFrame.Reset();
  Energy.assign(FrameCount, 0);
  Zcr.assign(FrameCount, 0);
}

void twaveHandle::EndVolumeScan() {
  // Finish comes before anything is read from the accumulator, and its frame count is taken before
  // its arrays are moved out.
  VolumeFrame.Finish();
  MaxEnergy = VolumeFrame.MaxEnergy;
  MaxZcr = VolumeFrame.MaxZcr;
  // The frames that came: the reserve past the announced duration, or a
  // duration announced longer than the stream, holds no sound, and frames of
  // nothing at the end would make a sentence of their own.
  FrameCount = VolumeFrame.ClosedFrames();
  // Only ever raised: 50 frames from a sound laid out for 48510 samples make it 51200, while a
  // short stream keeps the announced count.
  SampleCount = std::max<quint32>(SampleCount, quint32(FrameCount) * kFrameSize);
  // Moved, not copied: an hour's arrays would take fresh memory a second time.
  Energy = std::move(VolumeFrame.Energy);
  Zcr = std::move(VolumeFrame.Zcr);
  Steadiness = std::move(VolumeFrame.Steadiness);
  Timbre = std::move(VolumeFrame.Timbre);
  // Brings the arrays to one length, cutting surplus entries or filling with zeros, so one frame
  // index fits them all; Timbre has kWords entries per frame.
  Energy.resize(FrameCount);
  Zcr.resize(FrameCount);
  Steadiness.resize(FrameCount);
  Timbre.resize(qsizetype(FrameCount) * FrameTimbre::kWords);
}

// A negative frame count gives 0, and the shorter of Energy and Zcr sets the limit, so an index
// below the result is valid in both.
qint32 twaveHandle::Frames() const {
  return static_cast<qint32>(
      std::min({qint64(std::max(FrameCount, 0)), qint64(Energy.size()), qint64(Zcr.size())}));
}

// Gives the time at which the frame begins, rounded down: frame 43 at 44100 Hz starts at sample
// 44032, which is 998 ms.
qint64 twaveHandle::FrameToMs(qint64 frame) const { return SamplesToMs(frame * Step); }

qint64 twaveHandle::SamplesToMs(qint64 samples) const {
  return SampleRate == 0 ? 0 : samples * 1000 / SampleRate;
}

// `other` must be a different object: the reset below comes first and would wipe the source of a
// self-copy.
void TwaveVolumeData::CopyFormatAndLevels(const TwaveVolumeData &other) {
  *this = TwaveVolumeData{};
  Version = other.Version;
  Channels = other.Channels;
  SampleRate = other.SampleRate;
  BitsPerSample = other.BitsPerSample;
  BlockAlign = other.BlockAlign;
  SampleCount = other.SampleCount;
  DurationMs = other.DurationMs;
  FrameSize = other.FrameSize;
  Overlap = other.Overlap;
  Step = other.Step;
  FrameCount = other.FrameCount;
  MaxEnergy = other.MaxEnergy;
  MaxZcr = other.MaxZcr;
  Ceiling = other.Ceiling;
  P90x130 = other.P90x130;
  P90 = other.P90;
  SilenceLevel = other.SilenceLevel;
}

qint64 twaveHandle::ScaledZcr(qint32 frame) const {
  // A frame crosses zero at most 1024 times and the ceiling fits 32 bits, so
  // only a damaged file reaches the bound; it keeps the finder's weight
  // products (30 times a score) inside 64 bits.
  constexpr qint64 kBound = qint64(1) << 42;
  // Multiplied before dividing to keep the precision: 100 crossings with a ceiling of 2000 and a
  // MaxZcr of 400 give 500.
  return MaxZcr > 0 ? std::clamp(qint64(Zcr[frame]) * Ceiling / MaxZcr, -kBound, kBound) : 0;
}

void twaveHandle::ComputeLevels() {
  ComputeEnergyCeiling(*this);
  SilenceLevel = FindSilenceLevel(*this);
}

void twaveHandle::DetectSentences() {
  ComputeLevels();
  CutSentencesByEnergy(*this, Pauses);
}

void twaveHandle::DetectSentencesByPauses() { CutSentencesByPauses(*this, Pauses); }

// Any nonzero `withPrefix` turns the prefix on; the result tells whether the file was written.
bool twaveHandle::SaveAsSrt(const QString &fileName, quint8 withPrefix, qint32 marginMs,
                            const QString &prefix) {
  return SaveWideTextLines(fileName, BuildSrtTimeline(*this, withPrefix != 0, marginMs, prefix));
}

bool twaveHandle::SaveAsLrc(const QString &fileName, quint8 withPrefix, qint32 marginMs,
                            const QString &prefix) {
  return SaveWideTextLines(fileName, BuildLrcTimeline(*this, withPrefix != 0, marginMs, prefix));
}

void twaveHandle::ClearPauses() { Pauses.clear(); }
