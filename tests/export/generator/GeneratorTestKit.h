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
// between pauses of 1 s at both ends, to `path`; gives the burst times.
QList<BurstMs> WriteBurstWav(const QString &path, const QList<double> &burstSeconds,
                             const QList<double> &pauseSeconds);

}  // namespace GeneratorTestKit
