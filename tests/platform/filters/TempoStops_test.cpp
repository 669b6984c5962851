#include "platform/filters/TempoStops.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr size_t kSourceFrames = 40000;
constexpr size_t kPutFrames = 2048;

// Where the tail's last frame lies among the last source frames: 0 for the
// very last, -1 when it matches none of the last three.
int framesBeforeTheLast(const std::vector<int16_t> &tail, const std::vector<int16_t> &source) {
  const size_t last = tail.size() / kChannels - 1, sourceLast = source.size() / kChannels - 1;
  for (int back = 0; back < 3; ++back) {
    bool same = true;
    for (int c = 0; c < kChannels; ++c)
      same = same && std::abs(tail[last * kChannels + c] -
                              source[(sourceLast - size_t(back)) * kChannels + c]) <= 1;
    if (same) return back;
  }
  return -1;
}

// At a stop, the feeding thread stretches the padding after the stop's sound
// only as far as that sound needs: it keeps a fifth of a second ahead of the
// device, and stretching all the source it keeps for padding (a second and
// more, slowed) took it longer than that on a busy processor. The sound still
// ends on the stop's last source frames (numbers come out within a frame or two).
TEST(TempoStops, AStopStretchesOnlyThePaddingItsSoundNeeds) {
  std::mt19937 random(5);
  std::uniform_int_distribution<int> sample(-12000, 12000);
  std::vector<int16_t> source(kSourceFrames * kChannels);
  for (int16_t &s : source) s = int16_t(sample(random));
  for (const double tempo : {0.5, 0.75, 1.5, 2.0}) {
    SCOPED_TRACE(tempo);
    soundtouch::SoundTouch touch;
    touch.setChannels(kChannels + 1);
    TempoStops::Configure(touch);
    touch.setSampleRate(kRate);
    touch.setTempo(tempo);
    // Fed and taken from as a stream plays: the count moves with what is taken.
    std::vector<int16_t> recent, out(kPutFrames * 4 * kChannels);
    std::vector<float> scratch;
    double counted = 0;
    for (size_t at = 0; at < kSourceFrames; at += kPutFrames) {
      TempoStops::PutNumbered(touch, &source[at * kChannels], kPutFrames, kChannels, double(at), 1,
                              scratch);
      TempoStops::KeepRecent(recent, &source[at * kChannels], kPutFrames, kChannels);
      counted += double(TempoStops::ReceiveNumbered(touch, out.data(), kPutFrames * 4, kChannels,
                                                    scratch)) *
                 tempo;
    }
    const auto expected = unsigned(std::lround((double(kSourceFrames) - counted) / tempo));
    const std::vector<int16_t> tail =
        TempoStops::SoundToStop(touch, recent, kChannels, double(kSourceFrames - 1), expected);
    ASSERT_FALSE(tail.empty());
    EXPECT_GE(framesBeforeTheLast(tail, source), 0);
    EXPECT_LT(touch.numSamples(), unsigned(kRate / 10)) << "stretched past what the stop needs";
  }
}

}  // namespace
