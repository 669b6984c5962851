#pragma once

#include <vector>

class twaveHandle;

// The envelope the pause cutter reads: each frame's energy over the room's
// local noise level (LocalFloor), in steps of 1/kRoomUnit, and its zero
// crossings beyond those the room's noise makes around it, with the ceiling
// taken again. A room that grows louder over the lesson, and hiss that
// crosses zero as often as a hushed consonant, then look to the cutter as a
// steady quiet room does. The frames `echo` marks (EchoFrames; none when
// empty) count as the room's when its crossings are read: a hall's echo
// crosses zero as the sound it echoes does. A frame at the room's level
// whose crossings stand out alone, between two frames of the room, keeps
// none: a room that crosses zero rarely does so in bursts. `relative` gets
// the format and layout of `handle`, not its spectra (the cutter reads them
// from `handle`).
constexpr int kRoomUnit = 256;
void MakeRoomRelative(const twaveHandle &handle, twaveHandle &relative,
                      const std::vector<bool> &echo = {});
