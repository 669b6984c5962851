#include "platform/filters/DspBandPass.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kQ = 0.7071067811865476;  // Butterworth

// Two doubles worked on at once: two channels, or the two stages of one
// channel a sample apart. Each lane takes exactly the operations, in the same
// order, that one filter takes on its own, so the results are the same bits.
typedef double Pair __attribute__((vector_size(16)));
typedef long long PairInt __attribute__((vector_size(16)));

// The feedback of the last output comes last: each sample waits on the one
// before it for a multiplication and a subtraction only.
template <class T, class S, class St>
T run(const S &s, St &st, T x) {
  const T y = (s.b0 * x + s.b1 * st.x1 + s.b2 * st.x2 - s.a2 * st.y2) - s.a1 * st.y1;
  st.x2 = st.x1;
  st.x1 = x;
  st.y2 = st.y1;
  st.y1 = y;
  return y;
}

// Rounds half away from zero as lround does, without its library call.
int16_t toSample(double y) {
  const double c = std::clamp(y, -32768.0, 32767.0);
  return int16_t(c >= 0 ? int(c + 0.5) : int(c - 0.5));
}

// The same for both lanes: adding -0.5 to a negative value and 0.5 to any
// other before cutting the fraction is what the branch above does.
PairInt toSamples(Pair y) {
  const Pair low = {-32768.0, -32768.0}, high = {32767.0, 32767.0};
  const Pair half = {0.5, 0.5};
  Pair c = y < low ? low : y;
  c = c > high ? high : c;
  return __builtin_convertvector(c >= 0 ? c + half : c - half, PairInt);
}

struct PairSection {
  Pair b0, b1, b2, a1, a2;
};
struct PairState {
  Pair x1, x2, y1, y2;
};

PairSection sectionsOf(const auto &first, const auto &second) {
  return {Pair{first.b0, second.b0}, Pair{first.b1, second.b1}, Pair{first.b2, second.b2},
          Pair{first.a1, second.a1}, Pair{first.a2, second.a2}};
}

PairState statesOf(const auto &first, const auto &second) {
  return {Pair{first.x1, second.x1}, Pair{first.x2, second.x2}, Pair{first.y1, second.y1},
          Pair{first.y2, second.y2}};
}

void split(const PairState &pair, auto &first, auto &second) {
  first = {pair.x1[0], pair.x2[0], pair.y1[0], pair.y2[0]};
  second = {pair.x1[1], pair.x2[1], pair.y1[1], pair.y2[1]};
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

// The filter runs on every sample of an hour of sound: its state stays in
// registers, and two filters' work goes through the processor at once.
void DspBandPass::process(int16_t *pcm, long frames) {
  if (frames <= 0) return;
  if (m_channels == 1)
    processMono(pcm, frames);
  else if (m_channels == 2)
    processStereo(pcm, frames);
  else
    processEachChannel(pcm, frames);
}

// The high-pass of each sample runs beside the low-pass of the sample three
// before, which takes that sample's high-pass output: three samples apart,
// neither lane waits for the other.
void DspBandPass::processMono(int16_t *pcm, long frames) {
  constexpr long kApart = 3;
  if (frames <= kApart) {
    processEachChannel(pcm, frames);
    return;
  }
  State high = m_state[0], low = m_state[1];
  double passed0 = run(m_high, high, double(pcm[0]));
  double passed1 = run(m_high, high, double(pcm[1]));
  double passed2 = run(m_high, high, double(pcm[2]));
  const PairSection sections = sectionsOf(m_high, m_low);
  PairState state = statesOf(high, low);
  for (long f = kApart; f < frames; ++f) {
    const Pair in = {double(pcm[f]), passed0};
    const Pair out = run(sections, state, in);
    passed0 = passed1;
    passed1 = passed2;
    passed2 = out[0];
    pcm[f - kApart] = toSample(out[1]);
  }
  split(state, high, low);
  pcm[frames - 3] = toSample(run(m_low, low, passed0));
  pcm[frames - 2] = toSample(run(m_low, low, passed1));
  pcm[frames - 1] = toSample(run(m_low, low, passed2));
  m_state[0] = high;
  m_state[1] = low;
}

void DspBandPass::processStereo(int16_t *pcm, long frames) {
  const PairSection highs = sectionsOf(m_high, m_high), lows = sectionsOf(m_low, m_low);
  PairState high = statesOf(m_state[0], m_state[2]), low = statesOf(m_state[1], m_state[3]);
  for (long f = 0; f < frames; ++f) {
    int16_t *s = pcm + 2 * f;
    const Pair in = {double(s[0]), double(s[1])};
    const PairInt out = toSamples(run(lows, low, run(highs, high, in)));
    s[0] = int16_t(out[0]);
    s[1] = int16_t(out[1]);
  }
  split(high, m_state[0], m_state[2]);
  split(low, m_state[1], m_state[3]);
}

void DspBandPass::processEachChannel(int16_t *pcm, long frames) {
  for (int ch = 0; ch < m_channels; ++ch) {
    State high = m_state[size_t(ch) * 2];
    State low = m_state[size_t(ch) * 2 + 1];
    int16_t *s = pcm + ch;
    for (long f = 0; f < frames; ++f, s += m_channels)
      *s = toSample(run(m_low, low, run(m_high, high, double(*s))));
    m_state[size_t(ch) * 2] = high;
    m_state[size_t(ch) * 2 + 1] = low;
  }
}
