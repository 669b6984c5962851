#include "audio_analysis/wave/PauseCutter.h"

#include "audio_analysis/wave/RoomRelative.h"
#include "audio_analysis/wave/TgetSlient_Frame.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <algorithm>

namespace {

// The room's frames scatter up to this many times its local level: pink
// noise heard whole swings that far, and the voice bands' envelope puts six
// steps of a room's own scatter there.
constexpr qint64 kRoomScatter = 5;
// A frame this many times the room's local level is no frame of the room's:
// the room's own frames scatter less than that in the voice bands'
// envelope, where each step of their scatter is a kRoomLevel.
constexpr qint64 kAboveTheRoom = 2;

// A sentence's last sound may come apart from it: a final consonant released
// after its closure, a word's last syllable after a catch. A sound this loud
// over the room this soon after a sentence is still the sentence's.
constexpr qint64 kDetachedSound = 16;
constexpr qint64 kDetachedWithinMs = 300;

// The finder's level rises in a loud room until pauses are common, and a
// sentence's quiet ending under that level falls into the pause after it,
// as does a last sound that came apart from the sentence (a pause's
// allowance takes in a few loud frames): each pause starts only after the
// frames that stand above the room, and after a loud sound soon after the
// sentence, keeping the learner's shortest pause.
void keepEndings(const twaveHandle &relative, qint32 shortestPause, PauseList &pauses) {
  const qint32 within =
      qint32(kDetachedWithinMs * relative.SampleRate / (1000 * std::max(relative.Step, 1)));
  const auto above = [&](qint32 frame, qint64 times) {
    return relative.Energy[frame] > times * kRoomUnit;
  };
  for (PauseRecord &pause : pauses) {
    if (pause.First <= 0) continue;
    qint32 first = pause.First;
    const qint32 latest = std::min(pause.First + within, pause.Last - shortestPause);
    for (qint32 frame = first; frame <= latest; ++frame)
      if (above(frame, kDetachedSound)) first = frame + 1;
    while (first < pause.Last && above(first, kAboveTheRoom)) ++first;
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
  keepEndings(relative, std::max(handle.MinPauseFrames, 1), pauses);
}
