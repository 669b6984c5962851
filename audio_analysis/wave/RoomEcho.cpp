#include "audio_analysis/wave/RoomEcho.h"

#include "audio_analysis/wave/VoiceEvidence.h"

#include <algorithm>
#include <cmath>

namespace {

// A fall is timed from a frame this many steps above the room (far above
// any room's scatter) to the first frame 20 dB under it, within this long
// (over a second).
constexpr double kLoudSteps = 100;
constexpr double kFall = 100;  // 20 dB
constexpr double kLongestFallMs = 1400;
// Whether the room is dry is read off the quickest tenth of the falls: most
// of a lesson's falls are slower (a vowel that fades, a pause between
// syllables), none is quicker than the room lets it be. How fast its echo
// dies is read off the middle fall: a hall's echo is a noise of its own, and
// its quickest falls are those of its frames that happen to fall short. Too
// few falls tell nothing.
constexpr double kQuickShare = 0.1;
constexpr double kMiddleShare = 0.5;
constexpr qsizetype kFewestFalls = 20;
// A room whose sound falls 20 dB quicker than this, or within a frame, is
// dry: its echo is part of the sound it follows.
constexpr double kDryFallMs = 115;
constexpr double kFewestDryFrames = 2;
// An echo's frames scatter around the rate it dies at by several decibels
// (a hall's echo is a noise of its own); this much above it is still echo.
constexpr double kEchoScatter = 4;
// The sound before a frame: the level most frames of the second before it
// stay under. A frame 13 dB under it holds too little to be the loud part of
// a sentence; a sentence's louder sounds rise above their own echo. That
// second reaches back no further than the sentence the frame follows, which
// starts where a sound rises after at least this long of faint frames (a
// sound's own hush, a stop's closure or a weak syllable, is shorter): after a
// short sentence, the pause before it would draw the level down to where the
// sentence's own echo stands above it.
constexpr double kBeforeMs = 1000;
constexpr double kBeforeShare = 0.8;
constexpr double kUnderTheSound = 20;  // 13 dB
constexpr double kPauseMs = 230;

// Frames the falls of 20 dB in the lesson take, in order; none when the
// lesson holds too few to tell.
std::vector<double> fallsOf(const std::vector<double> &steps, qsizetype longestFall) {
  const qsizetype n = qsizetype(steps.size());
  std::vector<double> falls;
  for (qsizetype t = 1; t + 1 < n; ++t) {
    if (steps[t] < kLoudSteps || steps[t] < steps[t - 1] || steps[t] <= steps[t + 1]) continue;
    for (qsizetype d = 1; d < longestFall && t + d < n && steps[t + d] <= steps[t]; ++d) {
      if (steps[t + d] * kFall <= steps[t]) {
        falls.push_back(double(d));
        break;
      }
    }
  }
  if (qsizetype(falls.size()) < kFewestFalls) return {};
  std::sort(falls.begin(), falls.end());
  return falls;
}

double share(const std::vector<double> &sorted, double of) {
  return sorted[qsizetype(of * double(sorted.size() - 1))];
}

// The level under which kBeforeShare of the frames from `from` to frame t
// lie.
double soundBefore(const std::vector<double> &steps, qsizetype from, qsizetype t,
                   std::vector<double> &window) {
  window.assign(steps.begin() + from, steps.begin() + t);
  if (window.empty()) return 0;
  const auto at = window.begin() + qsizetype(kBeforeShare * double(window.size() - 1));
  std::nth_element(window.begin(), at, window.end());
  return *at;
}

}  // namespace

std::vector<bool> EchoFrames(const std::vector<qint32> &evidence, double framesPerSecond) {
  const auto frames = [&](double ms) { return ms * framesPerSecond / 1000; };
  const qsizetype n = qsizetype(evidence.size());
  std::vector<double> steps(n);
  for (qsizetype i = 0; i < n; ++i) steps[i] = StepsAboveRoom(evidence[i]);
  const std::vector<double> falls = fallsOf(steps, qsizetype(frames(kLongestFallMs)));
  const double dryFall = std::max(frames(kDryFallMs), kFewestDryFrames);
  if (falls.empty() || share(falls, kQuickShare) < dryFall) return {};
  const double perFrame = std::pow(1 / kFall, 1 / share(falls, kMiddleShare));
  const auto before = qsizetype(frames(kBeforeMs));
  const auto pause = qsizetype(std::ceil(frames(kPauseMs)));
  std::vector<bool> echo(n, false);
  std::vector<double> window;
  // The loudest the frames before t still ring at t, each dying at the
  // room's rate. A faint frame that rises out of that echo is a new sound
  // beginning under it (a sentence's quiet first sound), not more echo: it
  // does not ring on, so the frames of the sound that follow it are not
  // taken for its echo.
  double ringing = 0;
  qsizetype sentence = 0, faintRun = 0;  // where the sentence before t starts
  bool rose = false;  // frame t - 1 rose out of the echo, well under the sound before
  for (qsizetype t = 1; t < n; ++t) {
    if (!rose) ringing = std::max(ringing, steps[t - 1]);
    ringing *= perFrame;
    const qsizetype from = std::max(sentence, t - before);
    const bool faint = steps[t] * kUnderTheSound <= soundBefore(steps, from, t, window);
    if (!faint && faintRun >= pause) sentence = t;
    faintRun = faint ? faintRun + 1 : 0;
    echo[t] = faint && steps[t] <= kEchoScatter * ringing;
    rose = faint && !echo[t];
  }
  return echo;
}
