/*
 * Orders pauses by first frame, and again after adding more.
 */
#include "audio_analysis/wave/PauseRecord.h"

#include <algorithm>

void SortPauses(PauseList &pauses) {
  std::stable_sort(pauses.begin(), pauses.end(),
                   [](const PauseRecord &a, const PauseRecord &b) { return a.First < b.First; });
}

void AddPausesKeyed(PauseList &pauses, const PauseList &found) {
  // Nothing is merged: on equal first frames, older entries stay ahead.
  pauses += found;
  SortPauses(pauses);
}
