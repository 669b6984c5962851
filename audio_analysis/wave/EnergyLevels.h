#pragma once

#include <QList>

class twaveHandle;

// The loudness ceiling and the silence level of a volume envelope.

struct QuietRun {
  qint32 Start = 0;  // frames, both inclusive
  qint32 End = 0;
};

// Sets the ceiling, the 90th-percentile peak and that peak x 130 / 100 from
// the local maxima of the frame energies; all 1 when there is none.
void ComputeEnergyCeiling(twaveHandle &handle);
// The lowest energy at which most long quiet stretches are mostly quiet,
// with 40 % headroom for their frames that scatter above it; needs the
// ceiling.
qint32 FindSilenceLevel(const twaveHandle &handle);
// Runs of at least 15 frames with an energy at or below `high`; a run that
// reaches the last frame is not listed.
QList<QuietRun> FindQuietRuns(const twaveHandle &handle, qint64 high);
