/*
 * Checks the band-pass filter against a simple model kept in the test, sample for sample and with
 * no tolerance. Both get the same sound, but the model takes it in one call and the filter in
 * uneven blocks, so equal output also shows that the filter carries its state correctly from one
 * call to the next.
 */
#include "platform/filters/DspBandPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

// The band-pass taken one sample of one channel at a time, as written out
// plainly: a high-pass then a low-pass section, rounded half away from zero.
class PlainBandPass {
 public:
  PlainBandPass(int rate, int channels, int lowHz, int highHz) : channels_(channels) {
    high_ = section(rate, lowHz, true);
    low_ = section(rate, highHz, false);
    // Two states per channel: the even index is the high-pass section's, the odd one the low-pass
    // section's.
    state_.assign(size_t(channels) * 2, State{});
  }
  void process(int16_t *pcm, long frames) {
    for (long f = 0; f < frames; ++f)
      for (int ch = 0; ch < channels_; ++ch) {
        int16_t &s = pcm[f * channels_ + ch];
        // The inner call runs first, so the high-pass result feeds the low-pass section.
        const double y =
            run(low_, state_[size_t(ch) * 2 + 1], run(high_, state_[size_t(ch) * 2], double(s)));
        // Clamping keeps the cast within 16 bits. Only the output is clamped; the state keeps the
        // full value, so clipping does not disturb later samples.
        s = int16_t(std::lround(std::clamp(y, -32768.0, 32767.0)));
      }
  }

 private:
  struct Section {
    double b0, b1, b2, a1, a2;
  };
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  // Second-order section with Q = 1/√2, the flattest response in the pass band. Dividing by a0
  // here spares run that step. The high-pass b terms add up to zero, so a constant input dies
  // away.
  static Section section(double rate, double hz, bool highPass) {
    const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * M_SQRT1_2);
    const double a0 = 1 + alpha, k = highPass ? 1 + c : 1 - c;
    return {k / 2 / a0, (highPass ? -k : k) / a0, k / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
  }
  static double run(const Section &s, State &st, double x) {
    // The grouping matters: floating-point sums depend on their order, and another order could tip
    // a sample to the next integer.
    const double y = (s.b0 * x + s.b1 * st.x1 + s.b2 * st.x2 - s.a2 * st.y2) - s.a1 * st.y1;
    // The new state is built from the old values before it is assigned, so x1 and y1 move into x2
    // and y2 intact.
    st = {x, st.x1, y, st.y1};
    return y;
  }
  int channels_;
  Section high_{}, low_{};
  std::vector<State> state_;
};

// Loud random sound (clipping the filter's output now and then) with silent
// and constant stretches, cut into blocks of uneven sizes down to one frame.
TEST(DspBandPass, GivesThePlainFiltersSamplesForAnyChannelCountAndBlockSizes) {
  struct Row {
    const char *name;
    int rate, channels, lowHz, highHz;
  };
  const Row rows[] = {
      {"mono", 44100, 1, 1500, 2000},
      {"stereo", 44100, 2, 1500, 2000},
      {"three channels", 22050, 3, 300, 3400},
      {"stereo, wide band", 48000, 2, 40, 20000},
  };
  // A fixed seed makes each run use the same sound.
  std::mt19937 random(56);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int16_t> sound(size_t(20000 * row.channels));
    // Stretches of 3000 values repeat as random, silent, full-scale constant, random. Index 7000
    // gives 7000 / 3000 = 2 and so 32767. Channels are interleaved, so a stretch lasts 1500 frames
    // in stereo.
    for (size_t i = 0; i < sound.size(); ++i)
      sound[i] = i / 3000 % 4 == 1 ? 0 : i / 3000 % 4 == 2 ? 32767 : int16_t(sample(random));
    std::vector<int16_t> expected = sound;
    PlainBandPass plain(row.rate, row.channels, row.lowHz, row.highHz);
    plain.process(expected.data(), long(expected.size()) / row.channels);
    DspBandPass filter;
    filter.setup(row.rate, row.channels, row.lowHz, row.highHz);
    long done = 0;
    const long frames = long(sound.size()) / row.channels;
    // These blocks add up to 5106 of the 20,000 frames, and the call after the loop takes the
    // other 14,894.
    for (long block : {1L, 2L, 3L, 4L, 1000L, 4095L, 1L}) {
      filter.process(sound.data() + done * row.channels, block);
      done += block;
    }
    filter.process(sound.data() + done * row.channels, frames - done);
    EXPECT_EQ(sound, expected);
  }
}

}  // namespace
