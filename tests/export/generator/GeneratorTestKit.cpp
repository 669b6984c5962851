/*
 * Builds what the generator tests run on: registered filters, WAV files of tone bursts, and
 * waveform files altered in place. Burst times come from the synthesized samples, so tests compare
 * against the sound as made. Altering a waveform needs an existing file, since its header holds
 * the offset to follow.
 */
#include "GeneratorTestKit.h"

#include "audio_analysis/followread/WavFileKit.h"
#include "audio_analysis/wave/WaveHeader.h"
#include "platform/filters/SystemFilters.h"
#include "playback/graph/BuiltinFilters.h"
#include "support/ToneBursts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

namespace GeneratorTestKit {

void SetUpFilters() {
  static QTemporaryDir userDir;
  // A static local's initializer runs once per process, so every suite may call this and the
  // filters are registered only the first time.
  static const bool done = [] {
    RegisterSystemFilters();
    SetUpBuiltinFilters(QStringLiteral(SONVERA_PROGRAM_DIR), userDir.path());
    return true;
  }();
  Q_UNUSED(done);
}

QByteArray PcmWav16(int channels, int rate, const QByteArray &pcm) {
  return WavHeaderBytes(PcmHeaderFor(quint32(rate), quint16(channels), 16, quint32(pcm.size()))) +
         pcm;
}

QList<BurstMs> WriteBurstWav(const QString &path, const QList<double> &burstSeconds,
                             const QList<double> &pauseSeconds, double endSeconds) {
  constexpr int kRate = 44100;
  // Empty bursts at the ends let the sound start and end with a pause.
  QList<double> bursts = {0.0};
  bursts += burstSeconds;
  QList<double> pauses = {1.0};
  pauses += pauseSeconds;
  if (endSeconds > 0) {
    bursts += 0.0;
    pauses += endSeconds;
  }
  const ToneBursts sound = MakeToneBursts(kRate, 1, 16, bursts, pauses, PauseNoise::AboveZero);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(PcmWav16(1, kRate, sound.pcm));
  QList<BurstMs> out;
  // Index 0 is the empty leading burst, and the length check drops an empty closing one; a burst
  // beginning at sample 44100 is reported at 1000 ms.
  for (qsizetype k = 1; k < sound.bursts.size(); ++k)
    if (sound.bursts[k].end > sound.bursts[k].begin)
      out.append({qint32(sound.bursts[k].begin * 1000 / kRate),
                  qint32(sound.bursts[k].end * 1000 / kRate)});
  return out;
}

bool SetEnvelopeTag(const QString &path, const QByteArray &tag, bool blankFrames) {
  constexpr qint64 kVolumeOffsetAt = 24;
  constexpr qint64 kFrameCountAt = 17 + 12;
  constexpr qint64 kFramesAt = 17 + 16 + 24;
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite)) return false;
  const QByteArray head = file.read(kVolumeOffsetAt + 4);
  if (head.size() < kVolumeOffsetAt + 4) return false;
  const qint64 volume = qFromLittleEndian<quint32>(head.constData() + kVolumeOffsetAt);
  // The tag takes exactly four bytes, zero-padded or cut, so the bytes after it stay untouched.
  if (!file.seek(volume) || file.write(tag.leftJustified(4, '\0', true)) != 4) return false;
  if (!blankFrames) return true;
  if (!file.seek(volume + kFrameCountAt)) return false;
  const QByteArray count = file.read(4);
  if (count.size() != 4) return false;
  const qint64 frames = qFromLittleEndian<qint32>(count.constData());
  // A negative count is refused before it can size the buffer; each frame takes four bytes.
  return frames >= 0 && file.seek(volume + kFramesAt) &&
         file.write(QByteArray(frames * 4, '\0')) == frames * 4;
}

}  // namespace GeneratorTestKit
