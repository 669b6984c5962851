#pragma once

#include "audio_analysis/wave/ParallelRanges.h"

#include <QtGlobal>

#include <vector>

// A room that changes within the lesson (a lesson recorded in two places,
// two lessons joined, a noise that starts or stops) changes its level by
// more than this factor; the floors below step by more than it from one
// frame to the next only beside such a change they find.
constexpr double kRoomChange = 4;

// The level of a room's noise around each frame of a per-frame series (an
// energy, a band's energy): the level the quietest frames of the twelve
// seconds before and after it stay under. It follows a room that grows
// louder or quieter over a lesson, where one level for the whole lesson
// would take its quietest part for all of it; and it reaches far enough
// that the middle of a long sentence still sees the pauses around it. Where
// the room changes at once (two recordings joined, a noise that stops or
// starts), each side of the change keeps its own room's level, also near the
// lesson's start or end.
//
// Taken at the centre of every block of `blockFrames` frames as the level
// under which a fiftieth of the frames around it lie (a lesson pauses for
// more than that, even one read without a break, and a few odd frames, such
// as the silent ones after a stream's end, change nothing). Frames at or
// under `minimum` (digital silence) that are fewer than half of those
// around, where a room's noise fills more pauses than they do, are left
// out: seconds of a dropout or of muted noise are no room, where a room that
// is silence itself fills a lesson's pauses; near a change of room, a second
// that holds a dropout keeps the level of the room it sounds in. Between
// block centres it moves in a straight line, except where the room changes
// at once: there each frame takes the level of the room it sounds like.
// Never below `minimum`. The blocks are shared out among `threads` threads; the
// levels are the same for any count. The levels are written over `values`
// (an hour's frames fill a new array only where the caller keeps its own).
std::vector<double> LocalFloor(std::vector<double> values, qint32 blockFrames, double minimum,
                               int threads = AnalysisThreads());
// The same for one band of a sound, where a room's noise may also change its
// colour: two noises of a like loudness differ by only a few times in a
// band, and such a change, where it comes at once, is a change of room too
// (a room's own sounds, such as a bed of chords, move the level of the
// whole sound that much; the voice's envelope has their bands' rooms
// taken out already).
std::vector<double> LocalBandFloor(std::vector<double> values, qint32 blockFrames, double minimum,
                                   int threads = AnalysisThreads());
// The frames of about a second at `sampleRate`, at least 8.
qint32 FloorBlockFrames(qint32 sampleRate, qint32 frameSize);
