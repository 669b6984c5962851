#include "audio_analysis/wave/RoomEcho.h"

#include "audio_analysis/wave/VoiceEvidence.h"

#include <algorithm>
#include <cmath>

namespace {

// A fall of 20 dB is timed from the first frame that lies a level under a
// sound to the first that lies 20 dB further under it, within this long
// (over a second).
constexpr double kFall = 100;  // 20 dB
constexpr double kLongestFallMs = 1400;
// Whether the room rings is read off the quickest tenth of the falls: most
// of a lesson's falls are slower (a vowel that fades, a pause between
// syllables), none is quicker than the room lets it be. How fast its echo
// dies is read off the middle fall: a hall's echo is a noise of its own, and
// its quickest falls are those of its frames that happen to fall short. Too
// few falls tell nothing.
constexpr double kQuickShare = 0.1;
constexpr double kMiddleShare = 0.5;
constexpr qsizetype kFewestFalls = 20;
// A hall holds a sound's first 20 dB down (from a sound 20 dB above the
// room) for a tenth of a second or more; a dry room lets it fall within a
// frame or two, its echo part of the sound it follows.
constexpr double kLoudSteps = 100;  // 20 dB
constexpr double kDryFallMs = 115;
constexpr double kFewestDryFrames = 2;
// A small room lets a sound fall its first 20 dB as quickly as a dry room
// does, but its echo rings on under it: the next 20 dB down (of a sound 40
// dB above the room) take the quickest sounds two frames or more there,
// where in a dry room the sound has fallen to the room within a frame.
constexpr double kLouderSteps = 10000;  // 40 dB
constexpr double kRingsOnMs = 40;
// An echo's frames scatter around the rate it dies at by several decibels
// (a hall's echo is a noise of its own); this much above it is still echo.
constexpr double kEchoScatter = 4;
// The sound before a frame: the level most frames of the second before it
// stay under. A frame 13 dB under it holds too little to be the loud part of
// a sentence; a sentence's louder sounds rise above their own echo. In a
// small room, whose sounds fall their first 20 dB at once, the echo lies 20
// dB under: a quieter stretch of speech between (a weak syllable 15 dB down)
// is no echo there, though it dies away no faster than the echo. That
// second reaches back no further than the sentence the frame follows, which
// starts where a sound rises after at least this long of faint frames (a
// sound's own hush, a stop's closure or a weak syllable, is shorter): after a
// short sentence, the pause before it would draw the level down to where the
// sentence's own echo stands above it.
constexpr double kBeforeMs = 1000;
constexpr double kBeforeShare = 0.8;
// Of this many frames or fewer, a fifth is one frame at most.
constexpr size_t kFewestForTheShare = 5;
constexpr double kUnderTheSound = 20;  // 13 dB
constexpr double kPauseMs = 230;
// A small room's echo lies 20 dB under the sound before it, but its first
// frames, this soon after a sound of at least this many frames, lie only as
// far under it as a hall's echo does.
constexpr double kTailMs = 75;
constexpr qsizetype kShortestSound = 2;

// Frames the falls of 20 dB from `under` times under a sound at least
// `loud` steps above the room take, in order; none when the lesson holds too
// few to tell.
std::vector<double> fallsOf(const std::vector<double> &steps, double under, double loud,
                            qsizetype longestFall) {
  const qsizetype n = qsizetype(steps.size());
  std::vector<double> falls;
  for (qsizetype t = 1; t + 1 < n; ++t) {
    if (steps[t] < loud || steps[t] < steps[t - 1] || steps[t] <= steps[t + 1]) continue;
    qsizetype from = under > 1 ? -1 : 0;
    for (qsizetype d = 1; d < longestFall && t + d < n && steps[t + d] <= steps[t]; ++d) {
      if (from < 0 && steps[t + d] * under <= steps[t]) from = d;
      if (steps[t + d] * under * kFall <= steps[t]) {
        falls.push_back(double(d - from));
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
// lie; the loudest of so few frames that the rest would be one frame at most
// (the first frames of a sound after a long closure, a final release: its
// echo is told by its peak, not by its fall).
double soundBefore(const std::vector<double> &steps, qsizetype from, qsizetype t,
                   std::vector<double> &window) {
  window.assign(steps.begin() + from, steps.begin() + t);
  if (window.empty()) return 0;
  if (window.size() <= kFewestForTheShare) return *std::max_element(window.begin(), window.end());
  const auto at = window.begin() + qsizetype(kBeforeShare * double(window.size() - 1));
  std::nth_element(window.begin(), at, window.end());
  return *at;
}

// How the room's echo rings: how much of its energy it keeps from one frame
// to the next (0 where the room is dry), and how many times under the sound
// before it it lies at least.
struct Ringing {
  double perFrame = 0;
  double under = kUnderTheSound;
};

// `frames`: milliseconds in frames.
template <typename Frames>
Ringing roomRinging(const std::vector<double> &steps, const Frames &frames) {
  const auto longest = qsizetype(frames(kLongestFallMs));
  std::vector<double> falls = fallsOf(steps, 1, kLoudSteps, longest);
  Ringing room;
  if (falls.empty() || share(falls, kQuickShare) < std::max(frames(kDryFallMs), kFewestDryFrames)) {
    falls = fallsOf(steps, kFall, kLouderSteps, longest);
    if (falls.empty() || share(falls, kQuickShare) < frames(kRingsOnMs)) return room;
    room.under = kFall;
  }
  room.perFrame = std::pow(1 / kFall, 1 / share(falls, kMiddleShare));
  return room;
}

// The sound before each frame (soundBefore, from no further back than
// `before` frames nor than the sentence it follows, which starts where a
// sound rises after at least `pause` frames `under` times under it); and,
// where that sentence lies all within those frames and holds no more than
// kFewestForTheShare frames that are not that far under it (a lone release,
// then its own echo), the loudest of those: the release's echo lies `under`
// times under it, but so may a weaker syllable after a short first one.
struct SoundsBefore {
  std::vector<double> sound, release;
};
SoundsBefore soundsBefore(const std::vector<double> &steps, double under, qsizetype before,
                          qsizetype pause) {
  const qsizetype n = qsizetype(steps.size());
  SoundsBefore result{std::vector<double>(n, 0), std::vector<double>(n, 0)};
  std::vector<double> window;
  qsizetype sentence = 0, faintRun = 0;
  size_t sounds = 0;  // the sentence's frames that are not faint, and the loudest
  double loudest = 0;
  for (qsizetype t = 1; t < n; ++t) {
    result.sound[t] = soundBefore(steps, std::max(sentence, t - before), t, window);
    if (sentence >= t - before && sounds > 0 && sounds <= kFewestForTheShare)
      result.release[t] = loudest;
    const bool faint = steps[t] * under <= result.sound[t];
    if (!faint && faintRun >= pause) sentence = t, sounds = 0, loudest = 0;
    if (!faint) ++sounds, loudest = std::max(loudest, steps[t]);
    faintRun = faint ? faintRun + 1 : 0;
  }
  return result;
}

// The frames that may be a small room's first echo of a sound: kUnderTheSound
// under the sound before them (`under`), within `tail` frames of a sound of
// kShortestSound frames or more (a lone frame, a release, leaves little echo
// that loud). Where they lead into a pause they are echo; a weak syllable
// that far under its sentence leads into a louder sound soon, or lasts longer.
template <typename Under>
std::vector<bool> firstEchoes(qsizetype n, const Under &under, qsizetype tail) {
  std::vector<bool> first(n, false);
  qsizetype soundEnd = -1, run = 0, lastRun = 0;
  for (qsizetype t = 0; t < n; ++t) {
    const bool weak = under(t, kUnderTheSound);
    first[t] = weak && lastRun >= kShortestSound && t - soundEnd <= tail;
    run = weak ? 0 : run + 1;
    if (run > 0) soundEnd = t, lastRun = run;
  }
  return first;
}

}  // namespace

std::vector<bool> EchoFrames(const std::vector<qint32> &evidence, double framesPerSecond) {
  const auto frames = [&](double ms) { return ms * framesPerSecond / 1000; };
  const qsizetype n = qsizetype(evidence.size());
  std::vector<double> steps(n);
  for (qsizetype i = 0; i < n; ++i) steps[i] = StepsAboveRoom(evidence[i]);
  const Ringing room = roomRinging(steps, frames);
  if (room.perFrame == 0) return {};
  const auto pause = qsizetype(std::ceil(frames(kPauseMs)));
  const SoundsBefore before = soundsBefore(steps, room.under, qsizetype(frames(kBeforeMs)), pause);
  const std::vector<double> &sound = before.sound;
  const auto under = [&](qsizetype t, double times) { return steps[t] * times <= sound[t]; };
  const std::vector<bool> first = firstEchoes(n, under, qsizetype(frames(kTailMs)));
  // A lone release's echo, where it lies in a pause.
  const auto releaseEcho = [&](qsizetype t) { return steps[t] * room.under <= before.release[t]; };
  // The first frame after each that is neither well under the sound before
  // it nor such echo, and the last before it: the frames between lie in a
  // pause where those two lie more than a pause apart.
  std::vector<qsizetype> nextSound(n, n);
  const auto quiet = [&](qsizetype t) { return under(t, room.under) || releaseEcho(t); };
  for (qsizetype t = n - 2; t >= 0; --t) nextSound[t] = quiet(t + 1) ? nextSound[t + 1] : t + 1;
  qsizetype lastSound = -1;
  std::vector<bool> echo(n, false);
  // The loudest the frames before t still ring at t, each dying at the
  // room's rate. A faint frame that rises out of that echo and leads into a
  // louder sound sooner than a pause is a new sound beginning under it (a
  // sentence's quiet first sound), not more echo: it does not ring on, so the
  // frames of the sound that follow it are not taken for its echo. One that
  // leads into the pause (a sentence's quiet last sound) rings on as any
  // sound does, and its echo is echo. A small room's first echo of a sound
  // is echo where it leads into the pause; a lone release's echo, where it
  // lies in a pause.
  double ringing = 0;
  bool rose = false;  // frame t - 1 is a quiet first sound rising out of the echo
  for (qsizetype t = 1; t < n; ++t) {
    if (!rose) ringing = std::max(ringing, steps[t - 1]);
    ringing *= room.perFrame;
    const bool faint = under(t, room.under);
    const bool intoThePause = nextSound[t] - t > pause;
    const bool inAPause = nextSound[t] - lastSound - 1 > pause;
    if (!quiet(t)) lastSound = t;
    echo[t] = (faint || (intoThePause && first[t]) || (inAPause && releaseEcho(t))) &&
              steps[t] <= kEchoScatter * ringing;
    rose = faint && !echo[t] && !intoThePause;
  }
  return echo;
}
