#include "audio_analysis/wave/PauseCutter.h"

#include "audio_analysis/wave/RoomRelative.h"
#include "audio_analysis/wave/TgetSlient_Frame.h"
#include "audio_analysis/wave/twaveHandle.h"

namespace {

// The room's frames scatter up to this many times its local level: pink
// noise heard whole swings that far, and the voice bands' envelope puts six
// steps of a room's own scatter there.
constexpr qint64 kRoomScatter = 5;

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
}
