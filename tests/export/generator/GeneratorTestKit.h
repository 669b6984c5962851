#pragma once

#include <QList>
#include <QString>

// What the generator tests share: the graph builder's filters, and a WAV of
// tone bursts with pauses whose burst times the tests compare against.
namespace GeneratorTestKit {

void SetUpFilters();

struct BurstMs {
  qint32 Begin;
  qint32 End;
};

// Writes 44.1 kHz mono bursts of `burstSeconds` separated by `pauseSeconds`,
// after a pause of 1 s and before one of `endSeconds` (none: the sound ends
// with its last burst), to `path`; gives the burst times.
QList<BurstMs> WriteBurstWav(const QString &path, const QList<double> &burstSeconds,
                             const QList<double> &pauseSeconds, double endSeconds = 1.0);

}  // namespace GeneratorTestKit
