/*
 * Cuts a recording into sentences by looking for pauses in its per-frame envelope. A first pass
 * over the whole recording starts at half the silence level and raises it while too few pauses
 * turn up. Each entry of the refinement table then searches the stretches that are still long, at
 * the level the first pass settled on. Both passes scan for quiet runs first and thin them
 * afterwards, so short sounds between pauses don't split a sentence.
 */
#include "audio_analysis/wave/EnergyCutter.h"

#include "audio_analysis/wave/EnergyLevels.h"
#include "audio_analysis/wave/ThrottledPump.h"
#include "audio_analysis/wave/twaveHandle.h"

namespace {

constexpr qint32 kMinQuietFrames = 10;
constexpr qint32 kMinSoundFrames = 90;
constexpr int kLevelDoublings = 2;

struct Refinement {
  qint32 limit;
  qint32 minPause;
  qint32 minSound;
};
constexpr Refinement kRefinements[] = {{600, 5, 60}, {600, 4, 120}};

PauseList cutAtLevel(const twaveHandle &handle, qint64 level) {
  const qint32 last = handle.Frames() - 1;
  PauseList found = FindQuietScoreRuns(handle, level, 0, last, kMinQuietFrames);
  MergeVoicedGaps(found, 0, last, kMinSoundFrames);
  return found;
}

}  // namespace

PauseList FindQuietScoreRuns(const twaveHandle &handle, qint64 level, qint32 from, qint32 to,
                             qint32 minLength) {
  PauseList runs;
  const auto quiet = [&](qint32 i) { return handle.Energy[i] + handle.ScaledZcr(i) - level <= 0; };
  qint32 i = std::max(from, 0);
  const qint32 end = std::min(to, handle.Frames() - 1);
  while (i <= end) {
    if (!quiet(i)) {
      ++i;
      continue;
    }
    qint32 runEnd = i;
    while (runEnd + 1 <= end && quiet(runEnd + 1)) ++runEnd;
    // A run that touches the end of the range is dropped, since no sound after it closes the
    // pause.
    if (runEnd - i + 1 >= minLength && runEnd < end) runs.append({i, runEnd});
    i = runEnd + 1;
  }
  return runs;
}

// Removing one pause at a time and scanning again from the start gives the
// same result as this single pass: a removal only changes the pair it was in.
qsizetype MergeVoicedGaps(PauseList &pauses, qint32 rangeStart, qint32 rangeEnd, qint32 minSound) {
  const qsizetype before = pauses.size();
  while (!pauses.isEmpty() && qint64(pauses.first().First) - rangeStart < minSound)
    pauses.removeFirst();
  qsizetype i = 0;
  while (i + 1 < pauses.size()) {
    // After a removal `i` stays, so the next pause is measured against the one kept. With minSound
    // 90, {100,120}, {150,170}, {230,250} loses the second (150 - 120 = 30) and keeps the third
    // (230 - 120 = 110).
    if (qint64(pauses[i + 1].First) - pauses[i].Last < minSound)
      pauses.removeAt(i + 1);
    else
      ++i;
  }
  while (!pauses.isEmpty() && qint64(rangeEnd) - pauses.last().Last < minSound) pauses.removeLast();
  return before - pauses.size();
}

void RefineLongStretches(const twaveHandle &handle, qint64 level, PauseList &pauses, qint32 limit,
                         qint32 minPause, qint32 minSound) {
  ThrottledPump pump;
  // Collected before anything is added, so `pauses` stays unchanged during the search.
  PauseList bounds;  // each stretch of sound as (frame before, frame after)
  qint32 from = 0;
  for (const PauseRecord &pause : pauses) {
    bounds.append({from, pause.First});
    from = pause.Last;
  }
  bounds.append({from, handle.Frames() - 1});
  PauseList survivors;
  for (const PauseRecord &stretch : bounds) {
    if (qint64(stretch.Last) - stretch.First <= limit) continue;
    PauseList found =
        FindQuietScoreRuns(handle, level, stretch.First + 1, stretch.Last - 1, minPause);
    MergeVoicedGaps(found, stretch.First, stretch.Last, minSound);
    survivors += found;
    pump.Tick();
  }
  AddPausesKeyed(pauses, survivors);
}

void CutSentencesByEnergy(const twaveHandle &handle, PauseList &pauses) {
  qint64 level = FindSilenceLevel(handle) / 2;
  pauses.clear();
  PauseList found = cutAtLevel(handle, level);
  // With a silence level of 100 the tries run at 50, 100 and 200, stopping once three pauses are
  // found.
  for (int i = 0; i < kLevelDoublings && found.size() < 3; ++i) {
    level *= 2;
    found = cutAtLevel(handle, level);
  }
  AddPausesKeyed(pauses, found);
  // The second entry sees the pauses the first one added, so their order matters.
  for (const Refinement &r : kRefinements)
    RefineLongStretches(handle, level, pauses, r.limit, r.minPause, r.minSound);
}
