#include "audio_analysis/wave/PauseCutter.h"

#include "audio_analysis/wave/RoomRelative.h"
#include "audio_analysis/wave/TgetSlient_Frame.h"
#include "audio_analysis/wave/twaveHandle.h"

namespace {

// The room's frames scatter up to this many times its local level: pink
// noise heard whole swings that far, and the voice bands' envelope puts six
// steps of a room's own scatter there.
constexpr qint64 kRoomScatter = 5;
// A frame this many times the room's local level is no frame of the room's:
// the room's own frames scatter less than that in the voice bands'
// envelope, where each step of their scatter is a kRoomLevel.
constexpr qint64 kAboveTheRoom = 2;

// The finder's level rises in a loud room until pauses are common, and a
// sentence's quiet ending under that level falls into the pause after it:
// each pause starts only after the frames that stand above the room.
void keepQuietEndings(const twaveHandle &relative, PauseList &pauses) {
  for (PauseRecord &pause : pauses) {
    if (pause.First <= 0) continue;
    qint32 first = pause.First;
    while (first < pause.Last && relative.Energy[first] > kAboveTheRoom * kRoomUnit) ++first;
    if (first < pause.Last) pause.First = first;
  }
}

}  // namespace

void CutSentencesByPauses(const twaveHandle &handle, PauseList &pauses) {
  pauses.clear();
  twaveHandle relative;
  MakeRoomRelative(handle, relative);
  TgetSlient_Frame finder;
  finder.SetSource(kRoomScatter * kRoomUnit, relative);
  finder.ThresholdPercent = handle.ThresholdPercent;
  finder.ZcrWeightPercent = handle.ZcrWeightPercent;
  finder.MinPauseFrames = handle.MinPauseFrames;
  finder.MaxSentenceGap = handle.MaxSentenceGap;
  finder.FindPauses(pauses);
  SortPauses(pauses);
  keepQuietEndings(relative, pauses);
}
