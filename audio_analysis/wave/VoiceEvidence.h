#pragma once

#include "audio_analysis/wave/ParallelRanges.h"
#include "audio_analysis/wave/VoiceBands.h"

#include <vector>

// The envelope the sentence cutters read, from the voice bands' energies of
// each frame: how far the frame's sound stands above the room's noise, in
// the band where it stands out most. Each band's energy is taken over its
// own local noise level (LocalFloor) and counted in steps of how far that
// noise scatters from frame to frame, from the noise's middle (both read over
// the 25 s around the frame, so one room of a lesson never sets another's
// steps): a steady hum (which hardly scatters) hides little, and a band full
// of hiss or rumble counts little. Every room then looks alike, a steady level at kRoomLevel
// (its frames seldom stand more than kRoomSteps above their middle), and a
// frame is kRoomLevel more for each step beyond: speech stands far above,
// and five times the room's level lies seven steps above its middle. Steps
// far beyond any room's scatter count on a logarithmic scale, so no frame
// nears the largest 32-bit level. The work is shared out among `threads`
// threads; the envelope is the same for any count.
constexpr qint32 kRoomLevel = 256;
constexpr double kRoomSteps = 3;

std::vector<qint32> VoiceEvidence(const std::vector<VoiceBands::Energies> &frames,
                                  qint32 blockFrames, int threads = AnalysisThreads());
// How many steps beyond kRoomSteps a level of that envelope stands for, its
// logarithmic scale undone: a measure that grows with the frame's energy, so
// two frames' levels can be compared as their sounds are. 0 at the room's
// level and below.
double StepsAboveRoom(qint32 level);
