#pragma once

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>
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

// Frame numbers ride through SoundTouch beside the sound, in one more channel
// far below it (so its seeking still follows the sound), and come out with the
// output frames they were moved with: each output frame tells which source
// frame it plays (to a frame or two). Numbers count from the caller's base,
// so they stay exact in a float for minutes.
inline constexpr double kNumberScale = 1.0 / double(1 << 30);

// Tempo only: the rate stage's anti-alias filter (on even at rate 1) would
// soften the sound and scale the numbers; without it the frames that are not
// cross-faded keep the source's samples and their numbers.
inline void Configure(soundtouch::SoundTouch &touch) { touch.setSetting(SETTING_USE_AA_FILTER, 0); }

// Feeds interleaved 16-bit frames numbered from `firstNumber` on, one `step`
// apart; SoundTouch must have been set up with one channel more than the sound.
inline void PutNumbered(soundtouch::SoundTouch &touch, const int16_t *pcm, size_t frames,
                        int channels, double firstNumber, double step,
                        std::vector<float> &scratch) {
  const size_t ch = size_t(channels), wide = ch + 1;
  scratch.resize(frames * wide);
  for (size_t f = 0; f < frames; ++f) {
    for (size_t c = 0; c < ch; ++c) scratch[f * wide + c] = float(pcm[f * ch + c]) / 32768.0f;
    scratch[f * wide + ch] = float((firstNumber + step * double(f)) * kNumberScale);
  }
  touch.putSamples(scratch.data(), unsigned(frames));
}

// Takes up to `frames` output frames as 16-bit sound, with their numbers when asked.
inline size_t ReceiveNumbered(soundtouch::SoundTouch &touch, int16_t *pcm, size_t frames,
                              int channels, std::vector<float> &scratch,
                              std::vector<double> *numbers = nullptr) {
  const size_t ch = size_t(channels), wide = ch + 1;
  scratch.resize(frames * wide);
  const size_t got = touch.receiveSamples(scratch.data(), unsigned(frames));
  if (numbers) numbers->resize(got);
  for (size_t f = 0; f < got; ++f) {
    for (size_t c = 0; c < ch; ++c)
      pcm[f * ch + c] =
          int16_t(std::clamp(std::lround(scratch[f * wide + c] * 32768.0f), -32768L, 32767L));
    if (numbers) (*numbers)[f] = double(scratch[f * wide + ch]) / kNumberScale;
  }
  return got;
}

// SoundTouch gives out a stretch of sound only once more follows it. At a stop
// what follows here is the sound before it (`recent`, whose last frame is
// numbered `lastNumber`), backwards then forwards, each frame numbered as the
// one it repeats, until `neededOutput` frames are ready: nothing from past the
// stop is ever fed. It goes in pieces: SoundTouch stretches all it is given at
// once, and the whole of `recent` slowed down is a second or more of work for
// the thread that feeds the device, which keeps only a fifth of a second ahead.
inline void PadWithSoundBeforeStop(soundtouch::SoundTouch &touch,
                                   const std::vector<int16_t> &recent, int channels,
                                   double lastNumber, unsigned neededOutput,
                                   std::vector<float> &scratch) {
  constexpr int kMaxRounds = 8;
  constexpr size_t kSilenceFrames = 2048;
  constexpr size_t kPieceFrames = 1024;
  const size_t ch = size_t(channels);
  const size_t have = recent.size() / ch;
  std::vector<int16_t> backwards(recent.size());
  for (size_t f = 0; f < have; ++f)
    std::copy_n(&recent[(have - 1 - f) * ch], ch, &backwards[f * ch]);
  const std::vector<int16_t> silence(kSilenceFrames * ch, 0);
  const size_t roundFrames = have == 0 ? kSilenceFrames : have;
  const double firstRecent = lastNumber + 1 - double(have);
  for (int round = 0; round < kMaxRounds; ++round) {
    for (size_t at = 0; at < roundFrames; at += kPieceFrames) {
      if (touch.numSamples() >= neededOutput) return;
      const size_t n = std::min(kPieceFrames, roundFrames - at);
      const double from = double(at);
      if (have == 0)
        PutNumbered(touch, silence.data(), n, channels, lastNumber, 0, scratch);
      else if (round % 2 == 0)
        PutNumbered(touch, &backwards[at * ch], n, channels, lastNumber - from, -1, scratch);
      else
        PutNumbered(touch, &recent[at * ch], n, channels, firstRecent + from, 1, scratch);
    }
  }
}

// The sound from now to a stop, once SoundTouch holds the source up to it
// (`recent` ends with the frame numbered `lastNumber`): SoundTouch's output,
// padded as above, up to the first frame that plays the last source frame;
// where the stretch skipped past the end instead (faster tempos), up to the
// frame that plays the latest source frame, then the frames it skipped at
// their own speed. So the sound ends with the source's last frame, never short
// of it and never past it. `expected` is the output the count puts before the
// stop; somewhat more is looked at. Interleaved 16-bit frames.
inline std::vector<int16_t> SoundToStop(soundtouch::SoundTouch &touch,
                                        const std::vector<int16_t> &recent, int channels,
                                        double lastNumber, unsigned expected) {
  constexpr unsigned kLookFurther = 4096;  // past the count: a sequence or two
  constexpr double kReached = 1.5;         // numbers come out within a frame or two
  const size_t ch = size_t(channels);
  const unsigned wanted = expected + kLookFurther;
  std::vector<float> scratch;
  PadWithSoundBeforeStop(touch, recent, channels, lastNumber, wanted, scratch);
  std::vector<int16_t> out(size_t(wanted) * ch);
  std::vector<double> numbers;
  const size_t got = ReceiveNumbered(touch, out.data(), wanted, channels, scratch, &numbers);
  // Only frames that play the source forwards at its own pace count: the
  // padding plays it backwards (a stretch of it may begin on the last frame),
  // and where SoundTouch crosses two stretches over, the frames blend both.
  const auto forwards = [&](size_t f) {
    const double pace = f + 1 < got ? numbers[f + 1] - numbers[f] : numbers[f] - numbers[f - 1];
    return pace > 0.9 && pace < 1.1;
  };
  size_t end = 0;  // one past the last frame kept
  // Without a frame played forwards the source goes on from SoundTouch's
  // first one (nothing from SoundTouch: nothing more).
  double latest = got > 0 ? std::floor(numbers[0]) - 1 : lastNumber;
  for (size_t f = 0; f < got && got > 1; ++f) {
    if (!forwards(f)) continue;
    if (numbers[f] >= lastNumber - kReached) {
      end = f + 1;
      latest = lastNumber;
      break;
    }
    if (numbers[f] > latest + 0.5) {
      latest = numbers[f];
      end = f + 1;
    }
  }
  out.resize(end * ch);
  // The source frames after the latest one played, up to the last.
  const size_t have = recent.size() / ch;
  const double firstRecent = lastNumber + 1 - double(have);
  const double from = std::max(firstRecent, std::floor(latest + 0.5) + 1);
  for (double n = from; n <= lastNumber; ++n) {
    const size_t at = size_t(n - firstRecent) * ch;
    out.insert(out.end(), recent.begin() + std::ptrdiff_t(at),
               recent.begin() + std::ptrdiff_t(at + ch));
  }
  return out;
}

}  // namespace TempoStops
