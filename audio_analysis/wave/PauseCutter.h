#pragma once

#include "audio_analysis/wave/PauseRecord.h"

class twaveHandle;

// The pause cutter: replaces `pauses` with what the pause finder finds from
// the room's level, using the handle's four pause settings; the list ends in
// time order. Needs the handle's levels (twaveHandle::ComputeLevels).
void CutSentencesByPauses(const twaveHandle &handle, PauseList &pauses);
