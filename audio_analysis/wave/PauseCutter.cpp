#include "audio_analysis/wave/PauseCutter.h"

#include "audio_analysis/wave/EnergyLevels.h"
#include "audio_analysis/wave/TgetSlient_Frame.h"
#include "audio_analysis/wave/twaveHandle.h"

void CutSentencesByPauses(const twaveHandle &handle, PauseList &pauses) {
  pauses.clear();
  TgetSlient_Frame finder;
  finder.SetSource(FindRoomLevel(handle), handle);
  finder.ThresholdPercent = handle.ThresholdPercent;
  finder.ZcrWeightPercent = handle.ZcrWeightPercent;
  finder.MinPauseFrames = handle.MinPauseFrames;
  finder.MaxSentenceGap = handle.MaxSentenceGap;
  finder.FindPauses(pauses);
  SortPauses(pauses);
}
