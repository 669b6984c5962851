#pragma once

#include "audio_analysis/wave/PauseRecord.h"

class twaveHandle;

// The energy cutter: pauses are runs of frames whose energy plus scaled
// zero-crossing count stays at or below a level derived from the silence
// level, thinned so that every stretch of sound lasts long enough.

// Replaces `pauses` with the cut of the handle's envelope; needs the ceiling.
void CutSentencesByEnergy(const twaveHandle &handle, PauseList &pauses);

// Runs of at least `minLength` frames inside from..to with E + Zs - level at
// or below 0; a run that reaches `to` is not listed.
PauseList FindQuietScoreRuns(const twaveHandle &handle, qint64 level, qint32 from, qint32 to,
                             qint32 minLength);
// Removes pauses until every stretch of sound in rangeStart..rangeEnd (before
// the first pause, between two, after the last) lasts at least `minSound`
// frames: first the leading pauses too close to the range start, then the
// later pause of each pair too close together, then the trailing pauses too
// close to the range end. Returns how many were removed.
qsizetype MergeVoicedGaps(PauseList &pauses, qint32 rangeStart, qint32 rangeEnd, qint32 minSound);
// Searches every stretch of sound longer than `limit` frames for quiet runs
// of `minPause` frames, thinned with `minSound`, and adds them to `pauses`.
void RefineLongStretches(const twaveHandle &handle, qint64 level, PauseList &pauses, qint32 limit,
                         qint32 minPause, qint32 minSound);
