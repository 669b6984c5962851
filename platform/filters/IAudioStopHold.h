#pragma once

#include "platform/dshow/Interfaces.h"

// {5B1E0C31-7A2D-4E5C-9B61-534E56445304}
inline constexpr IID IID_IAudioStopHold = {
    0x5B1E0C31, 0x7A2D, 0x4E5C, {0x9B, 0x61, 0x53, 0x4E, 0x56, 0x44, 0x53, 0x04}};

inline constexpr REFERENCE_TIME kNoStopHold = -1;

// The end of a play range, known to the audio path so that nothing past it is
// heard while the player decides what follows. When the stream crosses the
// stop (from before it), the sound ends exactly there: the last few
// milliseconds heard play back, fading out (StopFade), and silence follows;
// the samples past the stop are held back. A flush (seek) drops them and keeps
// the stop for the new stream; a release plays them on from the stop, fading
// in. The audio renderer holds; the DSP filter makes its tempo stage end
// exactly at the stop. Any thread.
struct IAudioStopHold : IUnknown {
  // stop: media time in 100 ns; kNoStopHold clears it. A later stop set while
  // the sound is held at an earlier one plays on to the later one.
  virtual HRESULT SetStopHold(REFERENCE_TIME stop) = 0;
  // Plays on past a stop that was reached (the stop is then cleared); a stop
  // not reached yet stays.
  virtual HRESULT ReleaseStopHold() = 0;
};

// Length of the fade at a held stop and after a release.
inline constexpr int kStopHoldFadeMs = 4;
