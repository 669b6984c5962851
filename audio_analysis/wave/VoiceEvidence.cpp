#include "audio_analysis/wave/VoiceEvidence.h"

#include "audio_analysis/wave/ParallelRanges.h"
#include "audio_analysis/wave/RoomFloor.h"
#include "audio_analysis/wave/SortedRuns.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

// Below this a band holds nothing anyone hears: a frame at -90 dBFS.
constexpr double kFaintestBandEnergy = 1100;
// The high band's upper half, read alone, finds a hushed consonant above a
// room's partials that fill the band's lower half. It speaks for a frame only
// where what the frame brings over the room's noise lies that much in it: a
// fifth of what it brings to the whole high band (an even hiss brings two
// thirds, a consonant half or more). A drum's rustle or a cymbal's ring
// brings the upper half less, and its room there, quieter than the band's,
// would count it many steps.
constexpr double kUpperHalfShare = 0.2;
// How a room's frames scatter is read off the frames that surely belong to
// its noise in any lesson, the quietest twentieth and tenth of them, which
// lie 0.365 standard deviations apart in a normal spread, the twentieth
// 1.645 below its middle. A lesson spends more than a tenth of its time in
// pauses, even one read without a break.
constexpr double kLowShare = 0.05;
constexpr double kHighShare = 0.10;
constexpr double kDeviationsApart = 0.365;
constexpr double kLowShareDeviations = 1.645;

// A steady tone scatters least; this keeps its steps finite.
constexpr double kLeastScatter = 0.02;
// The median distance between neighbouring frames of a normal spread, in
// its standard deviations.
constexpr double kNeighbourDeviations = 0.954;
// A room heard for less than about ten seconds tells too little of how it
// scatters; it is taken as a faint one.
constexpr qsizetype kFewestHeardBlocks = 10;
// The scatter taken for a room too faint to be heard: that of even noise,
// which sets no sound apart that is not well above the faintest level.
constexpr double kFaintRoomScatter = 0.5;
// The room's middle and scatter are read over this many blocks (of about a
// second) each way.
constexpr qsizetype kRoomBlocksAround = 12;
constexpr qsizetype kRoomSpanBlocks = 4;
// A side of a block's surroundings whose room scatters this many times more
// than the whole of them, or than the other side, holds another room.
constexpr double kSideScatter = 2;
// A noisier room heard only for the first or last ten seconds (a noise that
// starts over a hum near the lesson's end, or stops near its start) is heard
// too briefly for the surroundings of its blocks to tell, and its pauses must
// not count as steps of the steadier room beside it. The side the lesson's end
// cuts short speaks for its blocks only where the room changes at once within
// their sides' reach (some band's floor steps there, which a room's own swing,
// a louder chord for a few seconds or a sentence, seldom makes it do), and
// where it holds this many blocks' frames of such a room (reaching back from
// the end where a block lies nearer it), enough of them its pauses that its
// quietest tenth lies within kSideInAPause times the noise level, as a noise's
// own frames do (a sentence's sounds stand far above it). So briefly heard, it
// tells a room that scatters more, never one that scatters less: a steady sound
// over the last seconds may look like one.
constexpr qsizetype kShortSideBlocks = 4;
constexpr double kSideInAPause = 4;
// Spans a thread takes at a time, at least.
constexpr qsizetype kSpansAtOnce = 8;

// A voice over digital silence stands millions of steps above it: steps past
// this many count on a logarithmic scale, so the envelope keeps their order
// and stays far below the largest 32-bit level (a frame at full scale over
// the faintest room comes to some 200,000 steps).
constexpr double kLinearSteps = 10000;

double compressed(double above) {
  return above <= kLinearSteps ? above : kLinearSteps * (1 + std::log(above / kLinearSteps));
}

double quantile(std::vector<double> values, double share) {
  const auto at = values.begin() + qsizetype(share * double(values.size() - 1));
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// How far a room's frames scatter, from the frames that surely are its own
// (`heard` in time order, each over the local noise level): the spread of
// its quietest frames, and the distance between neighbouring frames beside
// them. A noise that swings slowly shows in the first; a hum whose frames
// hold a cycle and a bit of it (50 Hz) swings from frame to frame and shows
// in the second only, as its frames crowd at both ends of their range.
double scatterOf(const std::vector<double> &heard, double low, double high) {
  std::vector<double> neighbours;
  for (size_t i = 1; i < heard.size(); ++i)
    if (std::min(heard[i], heard[i - 1]) <= high)
      neighbours.push_back(std::abs(heard[i] - heard[i - 1]));
  const double byShare = (high - low) / kDeviationsApart;
  const double byNeighbours =
      neighbours.empty() ? 0 : quantile(std::move(neighbours), 0.5) / kNeighbourDeviations;
  return std::max({kLeastScatter, byShare, byNeighbours});
}

// The values at the low and the high share of a room's frames.
struct Shares {
  double low, high;
};

qsizetype rankOf(double share, qsizetype count) { return qsizetype(share * double(count - 1)); }

Shares sharesOf(std::vector<double> values) {
  const auto at = [&](double share) {
    return values.begin() + rankOf(share, qsizetype(values.size()));
  };
  // The lower share is sought among the values under the higher one only.
  std::nth_element(values.begin(), at(kHighShare), values.end());
  std::nth_element(values.begin(), at(kLowShare), at(kHighShare));
  return {*at(kLowShare), *at(kHighShare)};
}

// The middle and scatter of the room's frames `heard` (in time order, each
// over the local noise level), whose shares are `shares`.
struct Room {
  double middle = 1;
  double scatter = kFaintRoomScatter;
};
Room roomOf(const std::vector<double> &heard, Shares shares) {
  const double scatter = scatterOf(heard, shares.low, shares.high);
  return {shares.low + kLowShareDeviations * scatter, scatter};
}

// How a band's frames stand against its room: each frame's energy over the
// band's local noise level, then counted from the room's middle in steps of
// how far the room's frames scatter. The middle and the scatter are read
// where the noise is heard at all, as a floor held up at the faintest level
// squeezes the frames below it together, and never on a frame of digital
// silence within it (a dropout, a noise muted in editing): a second of such
// frames is among the quietest twentieth of the frames around, and beside a
// steady hum would count its scatter a hundred times too wide, its voice
// a hundredth as far above it. They are read over the blocks around each
// block only: a lesson recorded in two rooms, or two lessons joined, has a
// room of each kind, and the steps of one must not count the other's noise.
// `floor` is the band's local noise level, which the frames' ratios to it
// are written over; `changes` the frames, in rising order, where a room
// changes at once in any band.
std::vector<double> stepsAboveRoom(const std::vector<VoiceBands::Energies> &frames, int band,
                                   std::vector<double> floor, const std::vector<qsizetype> &changes,
                                   qint32 blockFrames, int threads) {
  const qsizetype n = qsizetype(frames.size());
  std::vector<double> &ratio = floor;
  std::vector<char> heard(n);
  for (qsizetype i = 0; i < n; ++i) {
    heard[i] = floor[i] > kFaintestBandEnergy && frames[i][band] > kFaintestBandEnergy;
    ratio[i] = frames[i][band] / floor[i];
  }
  const qsizetype fewest = kFewestHeardBlocks * qsizetype(blockFrames);
  const auto heardIn = [&](qsizetype from, qsizetype to) {
    std::vector<double> out;
    for (qsizetype i = std::max<qsizetype>(0, from); i < std::min(n, to); ++i)
      if (heard[i]) out.push_back(ratio[i]);
    return out;
  };
  const std::vector<double> all = heardIn(0, n);
  const Room whole = qsizetype(all.size()) < fewest ? Room{} : roomOf(all, sharesOf(all));
  const qsizetype reach = kRoomBlocksAround * qsizetype(blockFrames);
  // A room is read for a few blocks at a time: the 25 s it is read over
  // move little in a few seconds, and this runs over an hour of sound.
  const qsizetype span = kRoomSpanBlocks * qsizetype(blockFrames);
  const qsizetype spans = (n + span - 1) / span;
  // The room's frames of each span in rising order, so that the shares of
  // the spans a window covers are merged rather than sought anew.
  std::vector<std::vector<double>> risingIn(spans);
  ForEachRange(spans, kSpansAtOnce, threads, [&](qsizetype from, qsizetype to) {
    for (qsizetype k = from; k < to; ++k) {
      risingIn[k] = heardIn(k * span, (k + 1) * span);
      std::sort(risingIn[k].begin(), risingIn[k].end());
    }
  });
  // The shares of the `count` room's frames of frames from..to-1.
  const auto sharesIn = [&](qsizetype from, qsizetype to, qsizetype count, SortedRuns &runs) {
    from = std::max<qsizetype>(0, from);
    to = std::min(n, to);
    runs.Clear();
    for (qsizetype k = from / span; k * span < to; ++k) {
      const qsizetype first = k * span, last = std::min(n, first + span);
      if (first >= from && last <= to)
        runs.AddRun(risingIn[k].data(), risingIn[k].data() + risingIn[k].size());
      else
        for (qsizetype i = std::max(first, from); i < std::min(last, to); ++i)
          if (heard[i]) runs.AddLoose(ratio[i]);
    }
    Shares shares{};
    shares.high = runs.Rank(rankOf(kHighShare, count), rankOf(kLowShare, count), &shares.low);
    return shares;
  };
  // A span's room is read over the window around it and, where the room may
  // change, over the windows before and after it, all as long: the window
  // after a span is the one around a span `reach` later and before a span
  // twice that later, so each window is read once, its rooms's frames
  // counted and its room taken where they are enough to tell. Where the
  // span holds a change of room, the window before it ends at its first
  // change and the one after it starts at its last, so each holds the room
  // of the span's frames on its side alone: the span's frames of the other
  // room would lower its scatter, the more where the lesson's end cuts the
  // window short and they are much of it.
  const qsizetype window = span + 2 * reach;
  const qsizetype shortSide = kShortSideBlocks * qsizetype(blockFrames);
  const auto sidesAt = [&](qsizetype block) {
    const bool afterWhole = block + span + 2 * reach <= n;
    std::pair<qsizetype, qsizetype> sides{
        block - 2 * reach,
        afterWhole ? block : std::min(block, std::max<qsizetype>(0, n - shortSide))};
    const auto first = std::upper_bound(changes.begin(), changes.end(), block);
    const auto last = std::lower_bound(first, changes.end(), block + span);
    if (first != last) {
      sides.first = std::max(*first, shortSide) - window;
      sides.second = std::max<qsizetype>(0, std::min(*(last - 1), n - shortSide));
    }
    return sides;
  };
  std::vector<qsizetype> starts;
  for (qsizetype k = 0; k < spans; ++k) {
    const auto [before, after] = sidesAt(k * span);
    for (const qsizetype start : {before, k * span - reach, after}) starts.push_back(start);
  }
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  struct Window {
    qsizetype heard = 0;
    Room room;
    double quietTenth = 0;  // the level under which its quietest tenth lies
  };
  std::vector<Window> windows(starts.size());
  ForEachRange(qsizetype(starts.size()), kSpansAtOnce, threads, [&](qsizetype from, qsizetype to) {
    SortedRuns runs;
    for (qsizetype w = from; w < to; ++w) {
      const std::vector<double> inside = heardIn(starts[w], starts[w] + window);
      windows[w].heard = qsizetype(inside.size());
      if (windows[w].heard < std::min(fewest, shortSide)) continue;
      const Shares shares = sharesIn(starts[w], starts[w] + window, windows[w].heard, runs);
      windows[w].room = roomOf(inside, shares);
      windows[w].quietTenth = shares.high;
    }
  });
  const auto windowAt = [&](qsizetype start) -> const Window & {
    return windows[size_t(std::lower_bound(starts.begin(), starts.end(), start) - starts.begin())];
  };
  std::vector<double> steps(n);
  // Each span's room is its own, so the spans are shared out among threads.
  const auto stepsOfSpan = [&](qsizetype block) {
    // Where a block's surroundings tell too little, the whole lesson speaks
    // for them. Where the room changes within them, the side whose room
    // scatters more does: its noise must not count as steps of the other's.
    // The surroundings mix the two rooms, so their scatter lies between the
    // sides': a side is weighed against the other side as well.
    const Window &around = windowAt(block - reach);
    Room room = around.heard < fewest ? whole : around.room;
    double least = room.scatter;
    std::optional<Room> most;
    // Each side reaches as far as the whole window, so it holds pauses even
    // beside the longest sentence. A side the lesson's end cuts short may
    // hold too few pauses, and its sentences then scatter like a noisier
    // room: it is read only beside a whole side, so a room that changes
    // near an end is still told apart, but never in a lesson too short to
    // tell rooms by; heard for less than the whole surroundings' share, only
    // as a noisier room whose pauses it holds, beside a change of room
    // (kShortSideBlocks).
    const bool beforeWhole = block - 2 * reach >= 0, afterWhole = block + span + 2 * reach <= n;
    const bool changesNear =
        std::lower_bound(changes.begin(), changes.end(), block - 2 * reach) !=
        std::lower_bound(changes.begin(), changes.end(), block + span + 2 * reach);
    const auto [before, after] = sidesAt(block);
    for (const auto &[from, whole] : {std::pair{before, beforeWhole}, {after, afterWhole}}) {
      if (!beforeWhole && !afterWhole) break;
      const Window &side = windowAt(from);
      if (side.heard >= fewest) {
        least = std::min(least, side.room.scatter);
      } else if (whole || !changesNear || side.heard < shortSide ||
                 side.quietTenth > kSideInAPause) {
        continue;
      }
      if (!most || side.room.scatter > most->scatter) most = side.room;
    }
    if (most && most->scatter > room.scatter && most->scatter > kSideScatter * least) room = *most;
    for (qsizetype i = block; i < std::min(n, block + span); ++i)
      steps[i] = (ratio[i] - room.middle) / room.scatter;
  };
  ForEachRange(spans, kSpansAtOnce, threads, [&](qsizetype from, qsizetype to) {
    for (qsizetype k = from; k < to; ++k) stepsOfSpan(k * span);
  });
  return steps;
}

// Whether the high band's upper half speaks for `frame` (kUpperHalfShare),
// over the local noise levels of the whole band and of its upper half.
bool upperHalfSpeaks(const VoiceBands::Energies &frame, double bandFloor, double halfFloor) {
  return frame[VoiceBands::kUpperHalf] - halfFloor >= kUpperHalfShare * (frame[0] - bandFloor);
}

bool silent(const std::vector<VoiceBands::Energies> &frames, int band) {
  return std::all_of(frames.begin(), frames.end(),
                     [band](const VoiceBands::Energies &e) { return e[band] == 0; });
}

// The frames, in rising order, where some band's floor steps at once from
// the frame before by more than a room's own level moves: there a room
// changes (a noise starts or stops, two recordings are joined).
std::vector<qsizetype> roomChanges(
    const std::array<std::vector<double>, VoiceBands::kBands> &floors) {
  std::vector<qsizetype> changes;
  for (const std::vector<double> &floor : floors)
    for (size_t i = 1; i < floor.size(); ++i)
      if (std::max(floor[i], floor[i - 1]) > kRoomChange * std::min(floor[i], floor[i - 1]))
        changes.push_back(qsizetype(i));
  std::sort(changes.begin(), changes.end());
  return changes;
}

}  // namespace

std::vector<qint32> VoiceEvidence(const std::vector<VoiceBands::Energies> &frames,
                                  qint32 blockFrames, int threads) {
  if (frames.empty()) return {};
  // The bands are read at once, each sharing its frames out among a part of
  // the threads: what each reads of the whole lesson on its own would
  // otherwise run band after band.
  // Each band's floor is read first: where one of them tells that the room
  // changes, every band's rooms are read on their side of it.
  std::array<std::vector<double>, VoiceBands::kBands> ofBand;  // its floor, then its steps
  const int perBand = (threads + VoiceBands::kBands - 1) / VoiceBands::kBands;
  ForEachRange(VoiceBands::kBands, 1, threads, [&](qsizetype from, qsizetype to) {
    for (qsizetype band = from; band < to; ++band) {
      if (silent(frames, int(band))) continue;  // a rate too low to carry it
      std::vector<double> &energies = ofBand[band];
      energies.resize(frames.size());
      for (size_t i = 0; i < frames.size(); ++i) energies[i] = frames[i][band];
      energies = LocalBandFloor(std::move(energies), blockFrames, kFaintestBandEnergy, perBand);
    }
  });
  const std::vector<qsizetype> changes = roomChanges(ofBand);
  const std::vector<double> bandFloor = ofBand[0], halfFloor = ofBand[VoiceBands::kUpperHalf];
  ForEachRange(VoiceBands::kBands, 1, threads, [&](qsizetype from, qsizetype to) {
    for (qsizetype band = from; band < to; ++band)
      if (!ofBand[band].empty())
        ofBand[band] = stepsAboveRoom(frames, int(band), std::move(ofBand[band]), changes,
                                      blockFrames, perBand);
  });
  // Where the whole high band is silent (no floor), its upper half speaks alone.
  std::vector<double> steps(frames.size(), -INFINITY);
  for (int b = 0; b < VoiceBands::kBands; ++b)
    for (size_t i = 0; i < ofBand[b].size(); ++i)
      if (b != VoiceBands::kUpperHalf || bandFloor.empty() ||
          upperHalfSpeaks(frames[i], bandFloor[i], halfFloor[i]))
        steps[i] = std::max(steps[i], ofBand[b][i]);
  std::vector<qint32> evidence(frames.size());
  constexpr double kLargest = std::numeric_limits<qint32>::max();
  for (size_t i = 0; i < frames.size(); ++i) {
    const double above =
        std::isinf(steps[i]) ? 0 : compressed(std::max(0.0, steps[i] - kRoomSteps));
    evidence[i] = qint32(std::min(kLargest, std::round(kRoomLevel * (1 + above))));
  }
  return evidence;
}

double StepsAboveRoom(qint32 level) {
  const double above = double(level) / kRoomLevel - 1;
  if (above <= 0) return 0;
  return above <= kLinearSteps ? above : kLinearSteps * std::exp(above / kLinearSteps - 1);
}
