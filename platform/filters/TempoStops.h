#pragma once

#include <soundtouch/SoundTouch.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// What the DSP filter and the audio-stream library's tempo stream share around
// SoundTouch: where its sound lies against its count, and how its output is
// made to end exactly at a stop.
namespace TempoStops {

// How far SoundTouch's output runs ahead of its tempo-scaled count, on average,
// in source frames. Within each sequence the output plays the source at its own
// speed and then steps back (or ahead), so the sound heard leads the count by
// half the difference between a sequence's output and input lengths: about
// 20 ms at tempo 0.5 and -12 ms at 1.5. Positions add it so they follow what is
// heard.
inline double LeadFrames(const soundtouch::SoundTouch &touch) {
  return (touch.getSetting(SETTING_NOMINAL_OUTPUT_SEQUENCE) -
          touch.getSetting(SETTING_NOMINAL_INPUT_SEQUENCE)) /
         2.0;
}

// Source frames kept for padding at a stop: well past SoundTouch's latency.
inline constexpr size_t kRecentFrames = 16384;

// Keeps the last kRecentFrames interleaved frames given to SoundTouch, oldest first.
inline void KeepRecent(std::vector<int16_t> &recent, const int16_t *pcm, size_t frames,
                       int channels) {
  const size_t ch = size_t(channels);
  recent.insert(recent.end(), pcm, pcm + frames * ch);
  if (recent.size() > 2 * kRecentFrames * ch)
    recent.erase(recent.begin(), recent.end() - std::ptrdiff_t(kRecentFrames * ch));
}

// SoundTouch gives out a stretch of sound only once more follows it. At a stop
// what follows here is the sound before it (`recent`), backwards then
// forwards, until `neededOutput` frames are ready: the output up to the stop's
// count then holds nothing from past the stop.
inline void PadWithSoundBeforeStop(soundtouch::SoundTouch &touch,
                                   const std::vector<int16_t> &recent, int channels,
                                   unsigned neededOutput) {
  constexpr int kMaxRounds = 8;
  constexpr size_t kSilenceFrames = 2048;
  const size_t ch = size_t(channels);
  const size_t have = recent.size() / ch;
  std::vector<float> forwards(recent.size()), backwards(recent.size());
  for (size_t f = 0; f < have; ++f) {
    for (size_t c = 0; c < ch; ++c) {
      forwards[f * ch + c] = float(recent[f * ch + c]) / 32768.0f;
      backwards[f * ch + c] = float(recent[(have - 1 - f) * ch + c]) / 32768.0f;
    }
  }
  const std::vector<float> silence(kSilenceFrames * ch, 0.0f);
  for (int round = 0; round < kMaxRounds && touch.numSamples() < neededOutput; ++round) {
    if (have == 0)
      touch.putSamples(silence.data(), unsigned(kSilenceFrames));
    else
      touch.putSamples(round % 2 == 0 ? backwards.data() : forwards.data(), unsigned(have));
  }
}

}  // namespace TempoStops
