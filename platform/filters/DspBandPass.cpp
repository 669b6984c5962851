#include "platform/filters/DspBandPass.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kQ = 0.7071067811865476;  // Butterworth

// The feedback of the last output comes last: each sample waits on the one
// before it for a multiplication and a subtraction only.
double run(const auto &s, auto &st, double x) {
  const double y = (s.b0 * x + s.b1 * st.x1 + s.b2 * st.x2 - s.a2 * st.y2) - s.a1 * st.y1;
  st.x2 = st.x1;
  st.x1 = x;
  st.y2 = st.y1;
  st.y1 = y;
  return y;
}
}  // namespace

DspBandPass::Section DspBandPass::highPass(double rate, double hz) {
  const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * kQ);
  const double a0 = 1 + alpha;
  return {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

DspBandPass::Section DspBandPass::lowPass(double rate, double hz) {
  const double w = 2 * M_PI * hz / rate, c = std::cos(w), alpha = std::sin(w) / (2 * kQ);
  const double a0 = 1 + alpha;
  return {(1 - c) / 2 / a0, (1 - c) / a0, (1 - c) / 2 / a0, -2 * c / a0, (1 - alpha) / a0};
}

void DspBandPass::setup(int sampleRate, int channels, int lowHz, int highHz) {
  if (sampleRate <= 0 || channels <= 0) {
    m_channels = 0;
    return;
  }
  const double nyquist = sampleRate / 2.0 - 1;
  const double low = std::clamp(double(std::min(lowHz, highHz)), 1.0, nyquist);
  const double high = std::clamp(double(std::max(lowHz, highHz)), low, nyquist);
  m_high = highPass(sampleRate, low);
  m_low = lowPass(sampleRate, high);
  m_channels = channels;
  m_state.assign(size_t(channels) * 2, State{});
}

void DspBandPass::reset() { std::fill(m_state.begin(), m_state.end(), State{}); }

// Channel by channel, with each channel's state in local copies that stay in
// registers: the filter runs on every sample of an hour of sound.
void DspBandPass::process(int16_t *pcm, long frames) {
  for (int ch = 0; ch < m_channels; ++ch) {
    State high = m_state[size_t(ch) * 2];
    State low = m_state[size_t(ch) * 2 + 1];
    int16_t *s = pcm + ch;
    for (long f = 0; f < frames; ++f, s += m_channels) {
      const double y = run(m_low, low, run(m_high, high, *s));
      // Rounds half away from zero as lround does, without its library call.
      const double c = std::clamp(y, -32768.0, 32767.0);
      *s = int16_t(c >= 0 ? int(c + 0.5) : int(c - 0.5));
    }
    m_state[size_t(ch) * 2] = high;
    m_state[size_t(ch) * 2 + 1] = low;
  }
}
