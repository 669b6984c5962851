#include "audio_analysis/wave/PauseCutter.h"

#include "audio_analysis/wave/FrameSteadiness.h"
#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/RoomEcho.h"
#include "audio_analysis/wave/RoomFloor.h"
#include "audio_analysis/wave/RoomRelative.h"
#include "audio_analysis/wave/TgetSlient_Frame.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The room's frames scatter up to this many times its local level: pink
// noise heard whole swings that far, and the voice bands' envelope puts six
// steps of a room's own scatter there.
constexpr qint64 kRoomScatter = 5;
// A frame this many times the room's local level is no frame of the room's:
// the room's own frames scatter less than that in the voice bands'
// envelope, where each step of their scatter is a kRoomLevel.
constexpr qint64 kAboveTheRoom = 2;
// The share of the pauses' frames under their middle one.
constexpr double kRoomsMiddle = 0.5;

// The whole frames of an envelope that `ms` milliseconds span.
qint32 framesIn(const twaveHandle &envelope, qint64 ms) {
  return qint32(ms * envelope.SampleRate / (1000 * std::max(envelope.Step, 1)));
}

// A dropout's or an edit's digital silence: no level in any band of the
// frame's timbre (false where the envelope was made without it).
bool digitallySilent(const twaveHandle &handle, qint32 frame) {
  if (qsizetype(handle.Timbre.size()) < qsizetype(frame + 1) * FrameTimbre::kWords) return false;
  const qint32 *words = &handle.Timbre[qsizetype(frame) * FrameTimbre::kWords];
  return std::all_of(words, words + FrameTimbre::kWords, [](qint32 w) { return w == 0; });
}

// Where a dropout or an edit cuts a room's sound off or back on, the cut
// clicks: the frame that holds it stands far above a steady room (a hum's,
// hundreds of times) between the room and the dropout. Read as sound, the
// click started the sentence after a dropout a tenth of a second early, and
// broke a short pause around one into pieces too short to be pauses. Up to
// kCutFrames frames above the room, with a frame of the room on one side and
// within two frames on the other a frame kDropoutDb under that room in the
// louder of the timbre's bands read over the frame alone (digital silence,
// or the dither a resampler left in it; the bands' filters may ring into the
// first frame past the cut), are the room's. (The timbre's other bands are
// read over the frame before it as well: on a room's frame just after a
// sentence they still hold the sentence.) Neither a voice nor a room's own swing falls that far
// under the room; and a longer sound is left as it is (a sentence the edit cut into), as is a lone
// sound between two silences (a clean recording's released stop), which has no room beside it.
constexpr qint32 kCutFrames = 2;
constexpr double kDropoutDb = 20;
constexpr qsizetype kOwnBands = FrameSteadiness::kBands;

// The louder of the timbre's bands read over the frame alone, in dB; the
// envelope must hold the timbre.
double loudestOwnBand(const twaveHandle &handle, qint32 frame) {
  const auto levels = FrameTimbre::Levels(&handle.Timbre[qsizetype(frame) * FrameTimbre::kWords]);
  return *std::max_element(levels.begin() + kOwnBands, levels.end());
}

void quietTheCutsClicks(const twaveHandle &handle, twaveHandle &relative) {
  const qint32 n = relative.Frames();
  if (qsizetype(handle.Timbre.size()) < qsizetype(n) * FrameTimbre::kWords) return;
  const auto loud = [&](qint32 frame) {
    return frame >= 0 && frame < n && relative.Energy[frame] > kRoomScatter * kRoomUnit;
  };
  // The click from the room's frame `room` on, `way` = -1 before it.
  const auto quietFrom = [&](qint32 room, qint32 way) {
    qint32 click = 0;
    while (click <= kCutFrames && loud(room + way * (click + 1))) ++click;
    if (click == 0 || click > kCutFrames) return;
    const double dropout = loudestOwnBand(handle, room) - kDropoutDb;
    bool cut = false;
    for (qint32 d = click + 1; d <= click + 2 && !cut; ++d) {
      const qint32 frame = room + way * d;
      cut = frame >= 0 && frame < n && loudestOwnBand(handle, frame) <= dropout;
    }
    if (!cut) return;
    for (qint32 d = 1; d <= click; ++d) {
      const qint32 frame = room + way * d;
      relative.Energy[frame] = std::min(relative.Energy[frame], qint32(kRoomUnit));
      relative.Zcr[frame] = 0;
    }
  };
  for (qint32 frame = 0; frame < n; ++frame) {
    if (loud(frame)) continue;
    if (loud(frame - 1)) quietFrom(frame, -1);
    if (loud(frame + 1)) quietFrom(frame, 1);
  }
}

// A sentence heard in a hall rises out of the echo of the one before it, and
// its first, quiet sounds are no louder than that echo: the pause ends where
// the echo stops falling, when that lies this little before the sentence's
// louder sound, keeping the learner's shortest pause.
constexpr qint64 kRiseWithinMs = 150;

void startAtTheRise(const twaveHandle &relative, const std::vector<bool> &echo,
                    qint32 shortestPause, PauseList &pauses) {
  const qint32 within = framesIn(relative, kRiseWithinMs);
  for (PauseRecord &pause : pauses) {
    if (pause.Last >= qint32(echo.size()) - 1 || !echo[pause.Last]) continue;
    const qint32 earliest = std::max(pause.Last - within, pause.First + shortestPause - 1);
    qint32 turn = pause.Last;
    for (qint32 frame = pause.Last - 1; frame >= earliest; --frame)
      if (relative.Energy[frame] < relative.Energy[turn]) turn = frame;
    pause.Last = turn;
  }
}

// A room's own sounds (other voices talking, a bed of music) reach far above
// its quietest frames, and break its pauses wherever they pass the finder's
// level. How far they reach is read in the pauses a first cut finds: the
// level under which most of their frames lie (away from their edges, where a
// sentence begins or fades), over the 25 s around each second.
constexpr double kReachShare = 0.95;
constexpr qint32 kReachInside = 3;         // frames left out at each edge of a pause
constexpr qint32 kReachBlocksAround = 12;  // blocks of about a second each way
constexpr qsizetype kFewestReachFrames = 20;
// The room's frames scatter beyond that level now and then, by up to this
// many times.
constexpr double kReachScatter = 3;

// A value for each block of about a second, read for any of its frames.
class BlockValues {
 public:
  BlockValues(std::vector<double> ofBlock, qint32 block, qint32 frames)
      : ofBlock_(std::move(ofBlock)), block_(block), frames_(frames) {}
  double operator[](qint32 frame) const { return ofBlock_[size_t(frame / block_)]; }
  qint32 Frames() const { return frames_; }

 private:
  std::vector<double> ofBlock_;
  qint32 block_;
  qint32 frames_;
};

// The values under which each of `shares` of the pauses'
// frames lie around each frame (over the 25 s around each second, away from
// the pauses' edges, where a sentence begins or fades), 0 where the pauses
// around it hold too few frames to tell. The pauses' frames are kept block
// after block in one array, each block's sorted once, and the frames around
// a block are kept sorted as the window slides: a block's leaving and
// another's coming in are merges, where picking each rank afresh cost a
// pass over the whole window for every second of the lesson.
template <class Value>
std::vector<BlockValues> inPausesAround(const twaveHandle &envelope,
                                        const std::vector<Value> &values, const PauseList &pauses,
                                        std::initializer_list<double> shares,
                                        const std::vector<char> &heard = {}) {
  const qint32 n = envelope.Frames();
  const qint32 block = FloorBlockFrames(envelope.SampleRate, envelope.FrameSize);
  const qint32 blocks = (n + block - 1) / block;
  const auto eachFrame = [&](const auto &take) {
    for (const PauseRecord &p : pauses)
      for (qint32 f = std::max(0, p.First + kReachInside);
           f <= std::min(n - 1, p.Last - kReachInside); ++f)
        if (heard.empty() || heard[size_t(f)]) take(f);
  };
  // Where each block's frames begin in `inPauses`.
  std::vector<qsizetype> begin(size_t(blocks) + 1, 0);
  eachFrame([&](qint32 f) { ++begin[size_t(f / block) + 1]; });
  for (qint32 b = 0; b < blocks; ++b) begin[b + 1] += begin[b];
  std::vector<double> inPauses(static_cast<size_t>(begin[blocks]));
  std::vector<qsizetype> next = begin;
  eachFrame([&](qint32 f) { inPauses[size_t(next[f / block]++)] = values[f]; });
  const auto blockAt = [&](qint32 b) {
    return std::pair(inPauses.begin() + begin[b], inPauses.begin() + begin[b + 1]);
  };
  for (qint32 b = 0; b < blocks; ++b) std::sort(blockAt(b).first, blockAt(b).second);
  std::vector<std::vector<double>> ofBlock(shares.size(), std::vector<double>(blocks, 0));
  std::vector<double> around, moved;
  for (qint32 b = 0, last = -1; b < blocks; ++b) {
    if (const qint32 leaving = b - kReachBlocksAround - 1; leaving >= 0) {
      const auto [first, end] = blockAt(leaving);
      moved.clear();
      std::set_difference(around.begin(), around.end(), first, end, std::back_inserter(moved));
      around.swap(moved);
    }
    for (const qint32 to = std::min(blocks - 1, b + kReachBlocksAround); last < to;) {
      const auto [first, end] = blockAt(++last);
      moved.clear();
      std::merge(around.begin(), around.end(), first, end, std::back_inserter(moved));
      around.swap(moved);
    }
    if (qsizetype(around.size()) < kFewestReachFrames) continue;
    size_t k = 0;
    for (const double share : shares)
      ofBlock[k++][b] = around[size_t(share * double(around.size() - 1))];
  }
  std::vector<BlockValues> found;
  for (std::vector<double> &levels : ofBlock) found.emplace_back(std::move(levels), block, n);
  return found;
}

// The frames in which the room is heard: not a dropout's or an edit's
// digital silence, nor the dither a resampler leaves in it, which lie
// kDropoutDb under what the pauses' frames mostly reach (their middle, over
// the 25 s around each second, away from the pauses' edges) in the louder of
// the timbre's bands read over the frame alone. Read as the room's, a
// dropout's dither would make the room's spectrum seem to move at every
// frame (dither is unlike itself) and its level lie under every frame of the
// room's: the rules that ask the room to hold its spectrum would stop acting
// for the seconds around, and a chord back just after the dropout would rise
// out of that level as a first sound. Every frame is heard where the pauses
// around hold too few frames to tell; none is told apart (empty) where the
// envelope was made without the timbre.
std::vector<char> roomHeard(const twaveHandle &handle, const PauseList &pauses) {
  const qint32 n = handle.Frames();
  if (qsizetype(handle.Timbre.size()) < qsizetype(n) * FrameTimbre::kWords) return {};
  std::vector<double> loudest(static_cast<size_t>(n));
  for (qint32 f = 0; f < n; ++f) loudest[size_t(f)] = loudestOwnBand(handle, f);
  const BlockValues middle = inPausesAround(handle, loudest, pauses, {kRoomsMiddle})[0];
  std::vector<char> heard(size_t(n), 1);
  for (qint32 f = 0; f < n; ++f)
    heard[size_t(f)] = middle[f] == 0 || loudest[size_t(f)] > middle[f] - kDropoutDb;
  return heard;
}

// The level the room's frames reach around each frame.
BlockValues roomReach(const twaveHandle &relative, const PauseList &pauses) {
  return inPausesAround(relative, relative.Energy, pauses, {kReachShare})[0];
}

// A room that holds steady (a bed of chords, a hum) keeps its spectrum from
// frame to frame; a sentence's fading last sound, even under that room's
// level, moves it. Each pause starts after the frames just past the sentence
// whose spectrum changes more than this share of the room's own frames
// change (read in the pauses, over the 25 s around each second), for as long
// as a last sound fades, keeping the learner's shortest pause. A frame's
// spectrum is read over the frame before it as well, so the first frame after
// a sound stopped still changes with it: a frame is the sentence's only when
// the next one changes too. In a noisy room the room's own frames change as
// much, and this moves a pause by chance only, seldom by a frame.
constexpr double kRoomChangeShare = 0.25;
constexpr qint64 kFadingMs = 140;

void keepChangingEndings(const twaveHandle &handle, const std::vector<char> &heard,
                         qint32 shortestPause, PauseList &pauses) {
  const qint32 n = handle.Frames();
  if (qint32(handle.Steadiness.size()) < n) return;  // an envelope made without it
  const BlockValues room =
      inPausesAround(handle, handle.Steadiness, pauses, {kRoomChangeShare}, heard)[0];
  const qint32 fading = framesIn(handle, kFadingMs);
  for (PauseRecord &pause : pauses) {
    if (pause.First <= 0 || pause.First >= n) continue;
    const qint32 latest = std::min(pause.First + fading, pause.Last - shortestPause + 1);
    qint32 first = pause.First;
    const auto changes = [&](qint32 frame) {
      return frame >= n || handle.Steadiness[frame] < room[frame];
    };
    while (first < latest && first < n && changes(first) && changes(first + 1)) ++first;
    pause.First = first;
  }
}

// Over a room that holds steady (a bed of chords, a hum), a sentence's start
// is told by its spectrum too. Such a room moves now and then by itself (a
// chord changes: its partials glide together, the spectrum jumps, then holds
// again), and the frames after the move may stand out of the room's quietest
// level for a while (some twenty times it at most over chords; a voice
// stands thousands of times above it): a sentence found there starts early,
// on frames as steady as the room's steadier half. Each sentence starts at
// its first frame that is not such a frame.
// A voice's quiet first sound, under the finder's level, is heard with the
// room's partials going on through it: the spectrum changes far less than a
// move of the room's own or a loud sound changes it, yet moves at least twice
// as far from alike as all but a tenth of the pause's own frames before it
// (roomBeforeStart; the room's over the 25 s around where the pause holds too
// few), and keeps changing into the sentence where the frames before it held.
// Twice, since over a hum in faint noise the room's own frames spread a little
// below the most alike; the pause's own, since the room a pause holds may keep
// its spectrum better than the seconds around it. A frame's spectrum is read
// over the frame before it as well, so a sound that begins changes two frames:
// a lone frame that changes is the room's. Those frames are the sentence's, for
// as long as a first sound lasts, keeping the learner's shortest pause; only
// where the room's own frames mostly keep their spectrum that well (over a hum
// in noise they change as much by themselves).
// In a noisy room every frame changes more than that, and over digital
// silence there is no spectrum to compare: none of these rules acts there.
constexpr double kRoomSteadyShare = 0.5;
constexpr double kRoomMovesWithin = 64;
constexpr double kRoomMovingShare = 0.1;
constexpr qint32 kChangesBelow = FrameSteadiness::kAlike * 99 / 100;
constexpr qint32 kFaintChangeAtLeast = FrameSteadiness::kAlike * 85 / 100;
constexpr qint32 kRoomHoldsAtLeast = FrameSteadiness::kAlike * 95 / 100;
constexpr qint64 kFirstSoundMs = 150;
constexpr qint32 kFirstSoundFrames = 2;

// A first sound that lies above 1 kHz (a hiss, a stop's burst, a breath)
// moves little of the spectrum read below it, and under a louder chord it
// stands no higher than the room's level; but a room that holds steady keeps
// its level in the timbre's two upper bands (1 to 4 kHz, above 5 kHz) too.
// Where it holds, a frame before the start that stands kUpperRiseDb above
// what most of the pause's frames reach there (kUpperRoomShare of them, away
// from the pause's first frames and from the first sound's span before the
// start, and never a dropout's: roomHeard) in either band is the sentence's,
// through up to kClosureFrames that do not (a stop's closure before its
// burst), for as long as a first sound lasts, keeping the learner's shortest
// pause.
constexpr std::array<int, 2> kUpperBands = {FrameTimbre::kBands - 2, FrameTimbre::kBands - 1};
constexpr double kUpperRoomShare = 0.95;
constexpr double kUpperRiseDb = 6;
constexpr qint32 kClosureFrames = 2;

// Whether a frame's spectrum moves at least twice as far from alike as all
// but a tenth of the room's frames do (`roomMoving`), and further than a
// frame the room holds.
bool movesPastTheRoom(double steadiness, double roomMoving) {
  return steadiness < std::min(2 * roomMoving - FrameSteadiness::kAlike, double(kChangesBelow));
}

// The frames where a sound moves the spectrum over a room that holds steady:
// the frame moves past the room's own (movesPastTheRoom, the room read in the
// pauses over the 25 s around), and so does the frame before or after it, as
// a sound that begins or ends changes two. None over a noisy room, nor in an
// envelope made without the spectrum, nor on a chord's strike (`struck`:
// heldStretchesAtTheRoom), which moves it as a sound does.
std::vector<char> movesOverTheRoom(const twaveHandle &handle, const std::vector<char> &heard,
                                   const PauseList &pauses, const std::vector<char> &struck) {
  const qint32 n = handle.Frames();
  std::vector<char> moves(size_t(n), 0);
  if (qint32(handle.Steadiness.size()) < n) return moves;
  const BlockValues moving =
      inPausesAround(handle, handle.Steadiness, pauses, {kRoomMovingShare}, heard)[0];
  const auto changes = [&](qint32 frame) {
    return frame >= 0 && frame < n && moving[frame] >= kRoomHoldsAtLeast &&
           movesPastTheRoom(handle.Steadiness[frame], moving[frame]);
  };
  for (qint32 frame = 0; frame < n; ++frame)
    moves[size_t(frame)] =
        !struck[size_t(frame)] && changes(frame) && (changes(frame - 1) || changes(frame + 1));
  return moves;
}

// A pause's frames a sentence's first sound is told from: away from the
// pause's first frames and from a first sound's span before the start, and
// never a dropout's (roomHeard; every frame is heard where the envelope has
// no timbre).
std::vector<qint32> roomBeforeStart(const twaveHandle &handle, const std::vector<char> &heard,
                                    const PauseRecord &pause, qint32 start, qint32 firstSound) {
  std::vector<qint32> frames;
  for (qint32 frame = std::max(0, pause.First + kReachInside); frame < start - firstSound; ++frame)
    if ((heard.empty() || heard[size_t(frame)]) && !digitallySilent(handle, frame))
      frames.push_back(frame);
  return frames;
}

// A pause holds enough of its own room to tell a first sound from where it
// has as many frames as a first sound lasts.
bool enoughToTell(const std::vector<qint32> &roomFrames, qint32 firstSound) {
  return firstSound >= 1 && qint32(roomFrames.size()) >= firstSound;
}

// The value `share` of the values lie at or under.
double atShare(std::vector<double> values, double share) {
  const auto at = values.begin() + qsizetype(share * double(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

qint32 upperBandsOnset(const twaveHandle &handle, const std::vector<char> &heard,
                       const PauseRecord &pause, qint32 start, qint32 earliest, qint32 firstSound) {
  const auto levels = [&](qint32 frame) {
    return FrameTimbre::Levels(&handle.Timbre[qsizetype(frame) * FrameTimbre::kWords]);
  };
  const std::vector<qint32> roomFrames = roomBeforeStart(handle, heard, pause, start, firstSound);
  if (!enoughToTell(roomFrames, firstSound)) return start;
  std::array<double, kUpperBands.size()> reach{};
  std::vector<double> room(roomFrames.size());
  for (size_t k = 0; k < kUpperBands.size(); ++k) {
    for (size_t i = 0; i < roomFrames.size(); ++i) room[i] = levels(roomFrames[i])[kUpperBands[k]];
    reach[k] = atShare(room, kUpperRoomShare) + kUpperRiseDb;
  }
  qint32 onset = start;
  for (qint32 frame = start - 1, quiet = 0; frame >= earliest && quiet <= kClosureFrames; --frame) {
    const std::array<double, FrameTimbre::kBands> heard = levels(frame);
    if (heard[kUpperBands[0]] >= reach[0] || heard[kUpperBands[1]] >= reach[1]) {
      onset = frame;
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onset;
}

// How alike all but kRoomMovingShare of a pause's own frames keep their
// spectrum at least; nothing where it holds too few to tell.
std::optional<double> movingIn(const std::vector<qint32> &steadiness,
                               const std::vector<qint32> &roomFrames, qint32 firstSound) {
  if (!enoughToTell(roomFrames, firstSound)) return std::nullopt;
  std::vector<double> values;
  values.reserve(roomFrames.size());
  for (const qint32 frame : roomFrames) values.push_back(steadiness[frame]);
  return atShare(std::move(values), kRoomMovingShare);
}

void startWhereTheSpectrumMoves(const twaveHandle &handle, const twaveHandle &relative,
                                const std::vector<char> &heard, qint32 shortestPause,
                                PauseList &pauses) {
  const qint32 n = handle.Frames();
  if (qint32(handle.Steadiness.size()) < n) return;  // an envelope made without it
  const std::vector<qint32> &steadiness = handle.Steadiness;
  const std::vector<BlockValues> shares =
      inPausesAround(handle, steadiness, pauses, {kRoomSteadyShare, kRoomMovingShare}, heard);
  const BlockValues &steady = shares[0];
  const BlockValues &moving = shares[1];
  const auto roomHolds = [&](qint32 frame) {
    return steady[frame] > 0 && steady[frame] < FrameSteadiness::kAlike &&
           steadiness[frame] >= std::max(steady[frame], double(kChangesBelow)) &&
           relative.Energy[frame] <= kRoomMovesWithin * kRoomUnit;
  };
  std::optional<double> pauseMoving;  // the pause's own, where it holds enough frames
  const auto changes = [&](qint32 frame) {
    return moving[frame] >= kRoomHoldsAtLeast &&
           movesPastTheRoom(steadiness[frame], pauseMoving.value_or(moving[frame]));
  };
  const qint32 firstSound = framesIn(handle, kFirstSoundMs);
  const bool withTimbre = qsizetype(handle.Timbre.size()) >= qsizetype(n) * FrameTimbre::kWords;
  for (qsizetype k = 0; k < pauses.size(); ++k) {
    PauseRecord &pause = pauses[k];
    qint32 start = pause.Last + 1;
    if (pause.Last < 0 || start >= n) continue;
    const qint32 end = k + 1 < pauses.size() ? std::min(pauses[k + 1].First, n) : n;
    qint32 first = start;
    while (first < end - 1 && roomHolds(first)) ++first;
    if (first < end - 1) start = first;
    const qint32 earliest = std::max(start - firstSound, pause.First + shortestPause);
    pauseMoving =
        movingIn(steadiness, roomBeforeStart(handle, heard, pause, start, firstSound), firstSound);
    qint32 onset = start;
    while (onset > earliest && changes(onset - 1) && steadiness[onset - 1] >= kFaintChangeAtLeast)
      --onset;
    if (start - onset >= kFirstSoundFrames && !changes(onset - 1)) start = onset;
    if (withTimbre && moving[start] >= kRoomHoldsAtLeast && steady[start] > 0 &&
        steady[start] < FrameSteadiness::kAlike)
      start =
          upperBandsOnset(handle, heard, pause, start,
                          std::max(start - firstSound, pause.First + shortestPause), firstSound);
    pause.Last = start - 1;
  }
}

// The level a held stretch's chord stands at: its loudest frame away from the
// stretch's edges, whose spectrum may be read over a sound beside it.
qint32 chordLevel(const twaveHandle &view, qint32 first, qint32 last) {
  const qint32 edge = last - first > 2 * kFirstSoundFrames ? kFirstSoundFrames : 0;
  return *std::max_element(view.Energy.begin() + first + edge, view.Energy.begin() + last - edge);
}

// Frames from `first` to before `last` put at the room's level at most.
void atTheRoom(twaveHandle &envelope, qint32 first, qint32 last) {
  for (qint32 frame = first; frame < last; ++frame)
    envelope.Energy[frame] = std::min(envelope.Energy[frame], qint32(kRoomUnit));
}

// Each stretch of at least `shortest` frames that `held` keeps, through a
// move of the room's own, as its first frame and the one after its last.
// A frame's spectrum is read over the frame before it as well, so one move
// of the room's own (a chord struck anew) changes two frames.
template <typename Held, typename Within, typename Take>
void eachHeldStretch(qint32 n, qint32 shortest, const Held &held, const Within &within,
                     const Take &take) {
  const auto bridged = [&](qint32 frame) {
    for (qint32 k = frame; k < std::min(frame + kFirstSoundFrames, n) && within(k); ++k)
      if (held(k + 1)) return true;
    return false;
  };
  for (qint32 first = 0; first < n;) {
    qint32 last = first;
    while (held(last) || (last > first && bridged(last))) ++last;
    if (last - first >= shortest) take(first, last);
    first = last + 1;
  }
}

// A bed of music changes chords now and then, and a louder chord may hold
// through a whole pause at some twenty times the quietest chord's level: read
// by level, the pause is a sentence, and the two around it are joined. Where
// the room holds steady, a stretch as long as the learner's shortest pause
// whose frames all keep their spectrum (at least kChangesBelow alike, but for
// one move of the room's own) at a level the room's own moves reach is the
// room's: the finder's view puts it at the room's level, and so does the view
// the sentences' endings are judged in (`relative`), or a sentence would run on
// over the chord. A voice moves its spectrum more within a few frames (also a
// release after a stop's closure, which stays the sentence's), and a note sung
// or hummed as still stands far above the room. A dropout's frames (roomHeard)
// hold as the room does: its digital silence reads as alike to the frame before
// it, and the dither a resampler leaves there moves by itself, with nothing
// anyone hears. A louder chord that beats through a pause keeps its spectrum
// less well than kChangesBelow, though as well as all but a tenth of the room's
// own frames (read in the pauses over the 25 s around): a stretch that keeps it
// so is the room's in the finder's view, and in the endings' view only past a
// last sound's fading and before a first sound's span: a sentence's fading last
// sound or quiet first sound under the chord keeps its spectrum as well, and
// lowered there too, such sounds were cut off (ends up to 115 ms short at p95).
// The frames beside such a stretch that stand no higher than its chord are the
// room's in the finder's view too: next to a sentence their spectrum is read
// over its sound as well, and a chord that beats keeps its spectrum a little
// less than kChangesBelow (the louder chord's pause was heard too short for a
// sentence's, and two sentences were joined). A chord struck within a pause is
// loudest as it settles and fades as it holds: the frames before a stretch up
// to its first frame's level are the chord's too (its strike above the finder's
// level split a pause into two each too short for a sentence's, and the
// sentences around it were joined). The sentences' edges beside them are still
// set by their own sound over the room (keepEndings, keepChangingEndings,
// startWhereTheSpectrumMoves), but a strike after the room's quiet frames
// (`struck`) moves the spectrum over them as a last sound released after a
// closure does, and is not held to a release's sooner bar, or the sentence
// before kept it. False where no stretch was found.
bool heldStretchesAtTheRoom(const twaveHandle &handle, twaveHandle &view, twaveHandle &relative,
                            qint32 shortestPause, const PauseList &pauses,
                            std::vector<char> &struck) {
  const qint32 n = handle.Frames();
  struck.assign(size_t(std::max(n, 0)), 0);
  if (qint32(handle.Steadiness.size()) < n) return false;  // an envelope made without it
  const std::vector<char> heard = roomHeard(handle, pauses);
  const BlockValues moving =
      inPausesAround(handle, handle.Steadiness, pauses, {kRoomMovingShare}, heard)[0];
  const auto within = [&](qint32 frame) {
    return moving[frame] >= kRoomHoldsAtLeast && moving[frame] < FrameSteadiness::kAlike &&
           view.Energy[frame] <= kRoomMovesWithin * kRoomUnit;
  };
  const qint32 fading = framesIn(handle, kFadingMs);
  const qint32 firstSound = framesIn(handle, kFirstSoundMs);
  bool lowered = false;
  for (const bool beating : {false, true}) {
    const auto held = [&](qint32 frame) {
      if (frame >= n || !within(frame)) return false;
      const double alike = beating ? std::min(moving[frame], double(kChangesBelow)) : kChangesBelow;
      return handle.Steadiness[frame] >= alike || (!heard.empty() && !heard[size_t(frame)]);
    };
    eachHeldStretch(n, shortestPause, held, within, [&](qint32 first, qint32 last) {
      const qint32 chord = chordLevel(view, first, last);
      qint32 from = first, to = last;
      const qint32 loudest = std::max(chord, view.Energy[first]);
      while (from > 0 && within(from - 1) && view.Energy[from - 1] <= loudest) --from;
      while (to < n && within(to) && view.Energy[to] <= chord) ++to;
      qint32 strike = first;
      while (strike > from && view.Energy[strike - 1] > kRoomScatter * kRoomUnit) --strike;
      if (strike > from) std::fill(struck.begin() + strike, struck.begin() + first, 1);
      if (beating)
        atTheRoom(relative, first + fading, last - firstSound);
      else
        atTheRoom(relative, first, last);
      atTheRoom(view, from, to);
      lowered = true;
    });
  }
  return lowered;
}

// Where other voices talk around the lesson's (a crowd, a room full of
// learners), they reach as high as a sentence's fading last sound, and the
// level cannot tell the two apart; the timbre can. The lesson's voice is
// learnt from the louder half of its sentences' frames, the room from its
// pauses' frames (away from their edges, where a sentence begins or fades);
// each frame then weighs for the voice by how much more like it than like
// the room it sounds, over the room's own middle frame (read in the pauses
// over the 25 s around each second). Where the room talks, each pause starts
// where that weight, summed frame by frame from the sentence's end on, is
// greatest: a gap of a frame or two that sounds like the room (a stop's
// closure) does not end the sentence when the voice sounds again after it.
// For up to kVoiceFadesMs, keeping the learner's shortest pause. A room
// talks where its sounds reach above the finder's level and its spectrum
// moves (in most of its frames it changes more than a held chord's or a
// hum's, kHeldAlike): a bed of music, whose chords hold, and a room that
// does not talk keep their pauses as they are.
constexpr qint64 kVoiceFadesMs = 300;
constexpr double kHeldAlike = 0.9 * FrameSteadiness::kAlike;
// A voice or a room heard for less than this tells too little of its timbre.
constexpr qint64 kTimbreHeardMs = 10000;

// The frames of the louder half of the sentences' frames between `pauses`,
// and of the pauses away from their edges where the room is `heard`
// (roomHeard).
void voiceAndRoom(const twaveHandle &handle, const PauseList &pauses,
                  const std::vector<char> &heard, std::vector<char> &voice,
                  std::vector<char> &room) {
  const qint32 n = handle.Frames();
  std::vector<char> inPause(n, 0);
  room.assign(n, 0);
  for (const PauseRecord &p : pauses) {
    for (qint32 f = std::max(0, p.First); f <= std::min(n - 1, p.Last); ++f) inPause[f] = 1;
    for (qint32 f = std::max(0, p.First + kReachInside);
         f <= std::min(n - 1, p.Last - kReachInside); ++f)
      room[f] = heard.empty() || heard[size_t(f)];
  }
  std::vector<qint32> spoken;
  for (qint32 f = 0; f < n; ++f)
    if (!inPause[f]) spoken.push_back(handle.Energy[f]);
  voice.assign(n, 0);
  if (spoken.empty()) return;
  const auto middle = spoken.begin() + qsizetype(spoken.size() / 2);
  std::nth_element(spoken.begin(), middle, spoken.end());
  for (qint32 f = 0; f < n; ++f) voice[f] = !inPause[f] && handle.Energy[f] >= *middle;
}

// `reach` and `laterReach`: roomReach in the first cut's pauses and in the
// pauses as cut (the room's sounds may have broken the first cut's pauses
// where it holds too few to tell).
void keepTheVoicesEndings(const twaveHandle &handle, const std::vector<char> &heard,
                          const BlockValues &reach, const BlockValues &laterReach,
                          qint32 shortestPause, PauseList &pauses) {
  const qint32 n = handle.Frames();
  if (reach.Frames() < n || laterReach.Frames() < n || qint32(handle.Steadiness.size()) < n) return;
  const BlockValues steadiness =
      inPausesAround(handle, handle.Steadiness, pauses, {kRoomsMiddle}, heard)[0];
  const auto talks = [&](qint32 frame) {
    return kReachScatter * std::max(reach[frame], laterReach[frame]) > kRoomScatter * kRoomUnit &&
           steadiness[frame] < kHeldAlike;
  };
  if (std::none_of(pauses.begin(), pauses.end(), [&](const PauseRecord &p) {
        return p.First > 0 && p.First < n && talks(p.First);
      }))
    return;
  std::vector<char> voice, room;
  voiceAndRoom(handle, pauses, heard, voice, room);
  const std::vector<double> likeness =
      FrameTimbre::VoiceLikeness(handle.Timbre, n, voice, room, framesIn(handle, kTimbreHeardMs));
  if (likeness.empty()) return;  // an envelope made without the timbre
  // 0 where the pauses around hold too few frames to tell (a middle of
  // exactly 0 is as good as never met).
  const BlockValues middle = inPausesAround(handle, likeness, pauses, {kRoomsMiddle}, heard)[0];
  const qint32 fades = framesIn(handle, kVoiceFadesMs);
  for (PauseRecord &pause : pauses) {
    if (pause.First <= 0 || pause.First >= n || !talks(pause.First) || middle[pause.First] == 0)
      continue;
    const qint32 latest = std::min({pause.First + fades, pause.Last - shortestPause + 1, n});
    double weight = 0, most = 0;
    qint32 first = pause.First;
    for (qint32 frame = pause.First; frame < latest; ++frame) {
      weight += likeness[frame] - middle[frame];
      if (weight > most) {
        most = weight;
        first = frame + 1;
      }
    }
    pause.First = first;
  }
}

// The envelope lowered where the room's frames scatter beyond the finder's
// starting level, so that they reach (`reach`: roomReach) no further than it;
// false where they nowhere do (a steady room: the first cut stands).
bool lowerToTheReach(twaveHandle &relative, const BlockValues &reach) {
  constexpr double kStart = kRoomScatter * kRoomUnit;
  constexpr double kLargest = std::numeric_limits<qint32>::max();
  bool lowered = false;
  for (qint32 i = 0; i < relative.Frames(); ++i) {
    const double level = kReachScatter * reach[i];
    if (level <= kStart) continue;
    relative.Energy[i] =
        qint32(std::min(kLargest, std::round(relative.Energy[i] * kStart / level)));
    lowered = true;
  }
  return lowered;
}

// A sentence's last sound may come apart from it: a final consonant released
// after its closure, a word's last syllable after a catch. A sound within
// kDetachedWithinMs of the sentence is still its own when it stands
// kLoudDetachedSound times the room's level. A final stop's closure lasts under
// kReleasedWithinMs, and in a loud room its release stands only four to seven
// times the room's level, however loud the sentence: that soon, a sound is the
// sentence's where it stands above kDetachedSound times the room's level and
// above what the room's own frames reach (kReachScatter times the level most of
// them stay under). Later, so faint a sound is as likely a lone loud frame of
// the room's, unless it moves the spectrum over a room that holds steady
// (movesOverTheRoom), as a voice's release after a longer closure does and the
// room's own frames do not: it is then held to the sooner bar (such releases a
// tenth to a seventh of a second after the closure were cut off, ends 84 to 92
// ms short at p95 with the French voice).
constexpr double kDetachedSound = 2 * kAboveTheRoom;
constexpr double kLoudDetachedSound = 16;
constexpr qint64 kDetachedWithinMs = 300;
constexpr qint64 kReleasedWithinMs = 100;

// The finder's level rises in a loud room until pauses are common, and a
// sentence's quiet ending under that level falls into the pause after it,
// as does a last sound that came apart from the sentence (a pause's
// allowance takes in a few loud frames): each pause starts only after the
// frames that stand above the room, and after a sound soon after the
// sentence that stands out of the room (`reach`: roomReach), keeping the
// learner's shortest pause. In a hall the echo fills a final stop's closure,
// and the pause begins on it (`echo`: EchoFrames): the closure is timed from
// where the sentence and its echo have died down to the room.
void keepEndings(const twaveHandle &relative, const BlockValues &reach,
                 const std::vector<bool> &echo, const std::vector<char> &moves,
                 qint32 shortestPause, PauseList &pauses) {
  const qint32 within = framesIn(relative, kDetachedWithinMs);
  const qint32 released = framesIn(relative, kReleasedWithinMs);
  const auto detached = [&](qint32 frame, bool soon) {
    const double loud = kLoudDetachedSound * kRoomUnit;
    return relative.Energy[frame] >
           (soon ? std::clamp(kReachScatter * reach[frame], kDetachedSound * kRoomUnit, loud)
                 : loud);
  };
  for (PauseRecord &pause : pauses) {
    if (pause.First <= 0) continue;
    qint32 first = pause.First;
    const qint32 latest = std::min(pause.First + within, pause.Last - shortestPause);
    qint32 closure = pause.First;
    if (pause.First < qint32(echo.size()) && echo[pause.First])
      while (closure < latest && relative.Energy[closure] > kAboveTheRoom * kRoomUnit) ++closure;
    for (qint32 frame = first; frame <= latest; ++frame)
      if (detached(frame, frame < closure + released || moves[size_t(frame)])) first = frame + 1;
    while (pause.Last - first + 1 > shortestPause &&
           relative.Energy[first] > kAboveTheRoom * kRoomUnit)
      ++first;
    if (first < pause.Last) pause.First = first;
  }
}

// `finder` serves both cuts, so that its arrays over every frame are made
// once.
void findPauses(TgetSlient_Frame &finder, const twaveHandle &handle, const twaveHandle &relative,
                PauseList &pauses) {
  pauses.clear();
  finder.SetSource(kRoomScatter * kRoomUnit, relative);
  finder.ThresholdPercent = handle.ThresholdPercent;
  finder.ZcrWeightPercent = handle.ZcrWeightPercent;
  finder.MinPauseFrames = handle.MinPauseFrames;
  finder.MaxSentenceGap = handle.MaxSentenceGap;
  finder.FindPauses(pauses);
  SortPauses(pauses);
}

}  // namespace

// The pauses are found in a view of the room where a hall's echo is the
// room's and, where the room's own sounds reach far above its quietest
// frames, cut a second time at the level they reach. The sentences' endings
// are still judged against the room alone: a fading last sound is heard over
// the echo of the sound before it and among the room's loudest moments.
void CutSentencesByPauses(const twaveHandle &handle, PauseList &pauses) {
  const qint32 n = handle.Frames();
  const qint32 shortestPause = std::max(handle.MinPauseFrames, 1);
  const std::vector<bool> echo =
      EchoFrames(std::vector<qint32>(handle.Energy.begin(), handle.Energy.begin() + n),
                 double(handle.SampleRate) / std::max(handle.Step, 1));
  twaveHandle relative;
  MakeRoomRelative(handle, relative, echo);
  quietTheCutsClicks(handle, relative);
  twaveHandle view;
  static_cast<TwaveVolumeData &>(view) = static_cast<const TwaveVolumeData &>(relative);
  for (qint32 i = 0; i < qint32(echo.size()); ++i)
    if (echo[i]) view.Energy[i] = std::min(view.Energy[i], qint32(kRoomUnit));
  TgetSlient_Frame finder;
  findPauses(finder, handle, view, pauses);
  const BlockValues reach = roomReach(view, pauses);
  std::vector<char> struck;
  const bool held = heldStretchesAtTheRoom(handle, view, relative, shortestPause, pauses, struck);
  if (lowerToTheReach(view, reach) || held) findPauses(finder, handle, view, pauses);
  // The room's frames, read once for the steps that move the pauses' edges.
  const std::vector<char> heard = roomHeard(handle, pauses);
  keepEndings(relative, reach, echo, movesOverTheRoom(handle, heard, pauses, struck), shortestPause,
              pauses);
  keepChangingEndings(handle, heard, shortestPause, pauses);
  startWhereTheSpectrumMoves(handle, relative, heard, shortestPause, pauses);
  keepTheVoicesEndings(handle, heard, reach, roomReach(view, pauses), shortestPause, pauses);
  startAtTheRise(relative, echo, shortestPause, pauses);
}
