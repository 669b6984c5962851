/*
 * Takes half of the measured silence level as the finder's base, copies the handle's thresholds
 * and limits into the finder, and returns the pauses sorted, replacing whatever the list held.
 */
#include "audio_analysis/PauseCutter.h"

#include "audio_analysis/EnergyLevels.h"
#include "audio_analysis/TgetSlient_Frame.h"
#include "audio_analysis/twaveHandle.h"

void CutSentencesByPauses(const twaveHandle &handle, PauseList &pauses) {
  const qint64 level = FindSilenceLevel(handle);
  pauses.clear();
  TgetSlient_Frame finder;
  finder.SetSource(level / 2, handle);
  finder.ThresholdPercent = handle.ThresholdPercent;
  finder.ZcrWeightPercent = handle.ZcrWeightPercent;
  finder.MinPauseFrames = handle.MinPauseFrames;
  finder.MaxSentenceGap = handle.MaxSentenceGap;
  finder.FindPauses(pauses);
  SortPauses(pauses);
}
