#pragma once

#include <cstdint>
#include <vector>

// A band-pass stage for interleaved 16-bit PCM: a high-pass at the low edge and
// a low-pass at the high edge (second-order sections), applied in place. Keeps
// its filter state between blocks; reset() after a seek or format change.
class DspBandPass {
 public:
  // lowHz < highHz; both are clamped below half the sample rate.
  void setup(int sampleRate, int channels, int lowHz, int highHz);
  void reset();
  void process(int16_t *pcm, long frames);
  bool ready() const { return m_channels > 0; }

 private:
  struct Section {
    double b0, b1, b2, a1, a2;
  };
  struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  };
  static Section highPass(double rate, double hz);
  static Section lowPass(double rate, double hz);
  void processMono(int16_t *pcm, long frames);
  void processStereo(int16_t *pcm, long frames);
  void processEachChannel(int16_t *pcm, long frames);

  int m_channels = 0;
  Section m_high{}, m_low{};
  std::vector<State> m_state;  // two per channel
};
