#pragma once

#include <QtGlobal>

#include <vector>

// The frames of a voice envelope (VoiceEvidence) that hold nothing but a
// hall's echo of the sound before them. A hall keeps each sound ringing,
// dying away at the room's own rate, so the pause after a sentence is
// filled with it for the best part of a second and stands far above the
// room's noise. No sound of the lesson can fall away faster than its room
// lets it: the quickest falls of 20 dB over the lesson tell a dry room (a
// frame or two: its echo is part of the sound it follows) from a hall (a
// tenth of a second or more), and the middle fall the rate a hall's echo
// dies at. A small room lets its sounds fall 20 dB as quickly as a dry room,
// but rings on under that: there the next 20 dB down tell it, and the rate.
// A frame then holds only echo when it is no louder than the frames before
// it, dying at that rate, still ring, and lies well under the sound of the
// second before it, read no further back than the sentence it follows (the
// loudest of its first few frames, where it has only begun: a final release
// after a long closure). In a small room the echo lies 20 dB under that
// sound, save its first frames right after a sound that lead into the pause.
// Where a sentence is a lone release of a few frames, its echo, which
// outlasts it, is told by the release's peak where it lies in a pause.
// A faint sound that rises out of that echo and leads into a louder one (a
// sentence's quiet first sound) is no echo, nor are its frames after the
// first: it does not ring on as the echo does; one that leads into the pause
// (a quiet last sound) rings on as any sound. A sentence's quiet last sound
// is often as faint as that echo: the cutter judges endings apart. Empty
// where the room is dry. Every span is timed: the envelope holds
// `framesPerSecond` frames a second (1024 samples each, at the rate the sound
// was scanned at).
std::vector<bool> EchoFrames(const std::vector<qint32> &evidence, double framesPerSecond);
