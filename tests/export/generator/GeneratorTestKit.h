#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What the generator tests share: the graph builder's filters, a WAV of tone
// bursts with pauses whose burst times the tests compare against, and
// waveforms as other versions made them.
namespace GeneratorTestKit {

void SetUpFilters();

// A 16-bit PCM WAV file's bytes: its header, then `pcm`.
QByteArray PcmWav16(int channels, int rate, const QByteArray &pcm);

struct BurstMs {
  qint32 Begin;
  qint32 End;
};

// Writes 44.1 kHz mono bursts of `burstSeconds` separated by `pauseSeconds`,
// after a pause of 1 s and before one of `endSeconds` (none: the sound ends
// with its last burst), to `path`; gives the burst times.
QList<BurstMs> WriteBurstWav(const QString &path, const QList<double> &burstSeconds,
                             const QList<double> &pauseSeconds, double endSeconds = 1.0);

// Sets the envelope tag at the start of a ".wForm" file's volume part, as a
// file made by another version holds it; `blankFrames` also zeroes the
// frames' energies, an envelope no sentence is cut from. False when the file
// can't be rewritten.
bool SetEnvelopeTag(const QString &path, const QByteArray &tag, bool blankFrames = false);

}  // namespace GeneratorTestKit
