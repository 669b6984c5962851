#pragma once

#include <QtGlobal>

#include <array>
#include <vector>

// A frame's timbre as the scan keeps it: the levels of its sound in eight
// bands, six between 90 and 1000 Hz (a voice's pitch and first formants:
// FrameSteadiness's bands), 1000 to 4000 Hz, and above some 5 kHz (a voice's
// hiss: VoiceBands::TakeAir), each in half decibels in a byte, four to a
// word, kWords words a frame. A lesson's own voice and the voices talking
// around it differ there even where their levels do not.
namespace FrameTimbre {

constexpr int kBands = 8;
constexpr int kWords = 2;
using Powers = std::array<double, kBands>;  // 16-bit units squared

std::array<qint32, kWords> Pack(const Powers &powers);
// The levels in dB of the frame whose words begin at `words`.
std::array<double, kBands> Levels(const qint32 *words);

// How much more like the lesson's voice than like its room each of the
// first `frames` frames of `timbre` sounds: the log-likelihood ratio of two
// models of the band levels (each band normal, apart from the others), the
// voice's learnt from the frames `voice` marks and the room's from those
// `room` marks. Empty where `timbre` is missing or either marks fewer than
// `fewest` frames (kFewestFrames at least).
constexpr qsizetype kFewestFrames = 50;
std::vector<double> VoiceLikeness(const std::vector<qint32> &timbre, qint32 frames,
                                  const std::vector<char> &voice, const std::vector<char> &room,
                                  qsizetype fewest = kFewestFrames);

}  // namespace FrameTimbre
