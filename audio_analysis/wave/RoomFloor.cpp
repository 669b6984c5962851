#include "audio_analysis/wave/RoomFloor.h"

#include "audio_analysis/wave/ParallelRanges.h"
#include "audio_analysis/wave/SortedRuns.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

constexpr qint32 kQuietShareDivisor = 50;  // a fiftieth of the frames around
constexpr qint32 kBlocksAround = 12;       // blocks of about a second each way
constexpr qint32 kFewestBlockFrames = 8;

// Two noises of a like loudness but another colour (white noise joined to
// pink) differ by only two to four times in a band: taken for one room, the
// quieter one's level would stand under the louder one's pauses for the
// twelve seconds beside the change, so many of their own steps of scatter
// above it that they read as sound. A change by more than kColourChange is
// a room's change where it comes at once: the level steps by that much
// between two neighbouring stretches of twelve seconds. A room that grows
// louder or quieter over the lesson changes as much only over the sides'
// whole reach, from stretch to stretch by about the square root of it.
constexpr double kColourChange = 2;
// How far the level of a room that stays moves from one stretch of twelve
// seconds to the next.
constexpr double kStretchScatter = 1.5;
// A frame this many times the level of the louder side's room is sound.
constexpr double kSoundOverTheRoom = 16;
// Blocks each way (besides its own) that tell which side of a change a
// block's room belongs to.
constexpr qint32 kNearBlocks = 0;
// A pause lasts a quarter of a block (a quarter second) at least.
constexpr qsizetype kPauseDivisor = 4;
// Blocks a thread takes at a time, at least.
constexpr qsizetype kBlocksAtOnce = 32;
// Silent frames fewer than half of those around may be gaps in the room.
constexpr qsizetype kFewSilentDivisor = 2;

// The pause frames first..last hold of a room at `level`: at least
// `shortest` frames in a row that stay near it (a narrow band's noise
// scatters up to some ten times its quietest frames), between frames that
// stand above that (a sentence's sound on each side). A single sentence's
// own quietest stretch seldom lasts that long without falling to the room
// it is heard in, and a steady sound with nothing around it is no pause.
// Failing that, the lesson's opening or closing pause: such frames from
// the lesson's start up to a sound, or from a sound to its end, that sound
// beyond frames first..last where they hold none (the last sentence ended
// before them).
enum class Pause { kNone, kBetweenSounds, kAtAnEnd };
Pause pauseIn(const std::vector<double> &values, qsizetype first, qsizetype last, double level,
              qsizetype shortest) {
  bool afterSound = false;
  qsizetype run = 0;
  bool opening = false;
  for (qsizetype i = first; i <= last; ++i) {
    if (values[i] > kSoundOverTheRoom * level) {
      if (afterSound && run >= shortest) return Pause::kBetweenSounds;
      opening = opening || (!afterSound && first == 0 && run >= shortest);
      afterSound = true;
      run = 0;
    } else {
      ++run;
    }
  }
  const bool atTheEnd = last == qsizetype(values.size()) - 1;
  if (!afterSound)
    return run >= shortest && (first == 0) != atTheEnd ? Pause::kAtAnEnd : Pause::kNone;
  return opening || (atTheEnd && run >= shortest) ? Pause::kAtAnEnd : Pause::kNone;
}

// Whether a room's noise at `level` fills more pauses among frames
// first..last than digital silence (values at or under `minimum`) does, so
// the silent frames there are gaps in that room (dropouts, stretches muted
// in editing). A pause of the room's lasts `shortest` frames at least, at
// its level with no silent frame in it, between two sounds or between the
// lesson's start or end and a sound; a silent one is as long a run of
// silent frames. A run that first or last cuts off counts as neither, but
// at the lesson's start or end. Where a room is silence itself, silence
// fills the lesson's pauses, and the frames that hold sound are its
// sentences alone, whose quiet stretches seldom last as long.
bool roomFillsMorePauses(const std::vector<double> &values, qsizetype first, qsizetype last,
                         double level, qsizetype shortest, double minimum) {
  const auto silent = [minimum](double value) { return value <= minimum; };
  const bool toTheEnd = last == qsizetype(values.size()) - 1;
  qsizetype roomPauses = 0, silentPauses = 0, run = 0, silentRun = 0;
  bool afterSound = first == 0;  // the lesson's opening pause counts as one
  qsizetype i = first;
  while (first > 0 && i <= last && silent(values[i])) ++i;
  for (; i <= last; ++i) {
    if (silent(values[i])) {
      ++silentRun;
      afterSound = false;
      run = 0;
      continue;
    }
    silentPauses += silentRun >= shortest ? 1 : 0;
    silentRun = 0;
    if (values[i] > kSoundOverTheRoom * level) {
      roomPauses += afterSound && run >= shortest ? 1 : 0;
      afterSound = true;
      run = 0;
    } else {
      ++run;
    }
  }
  if (toTheEnd) {
    roomPauses += afterSound && run >= shortest ? 1 : 0;
    silentPauses += silentRun >= shortest ? 1 : 0;
  }
  return roomPauses > silentPauses;
}

// The level under which a fiftieth of the frames around each block centre
// lie. The frames under that level are each among the lowest of their own
// block, so the level is taken from the blocks' lowest values alone, each
// block's in rising order: this runs over every frame of an hour of sound
// four times a cut.
//
// Where the room changes around a block, the level of the side whose room
// the block's own frames belong to is taken: the quiet
// side's level would let the loud room's noise fill its pauses, the loud
// side's would hide the quiet room's endings.
std::vector<double> centreLevels(const std::vector<double> &values, qint32 blockFrames,
                                 double minimum, double colourChange, int threads) {
  const qsizetype n = qsizetype(values.size());
  const qsizetype blocks = (n + blockFrames - 1) / blockFrames;
  const qsizetype reach = qsizetype(kBlocksAround) * blockFrames;
  const qsizetype lowest = (2 * reach + 1) / kQuietShareDivisor + 1;
  const auto silent = [minimum](double value) { return value <= minimum; };
  // Each block's lowest values, and those of its frames that hold a sound
  // (where it holds silent ones), in rising order.
  std::vector<std::vector<double>> lowestOf(blocks), lowestSoundOf(blocks);
  std::vector<qsizetype> silentOf(blocks);
  const auto keepLowest = [lowest](std::vector<double> &low) {
    if (qsizetype(low.size()) > lowest) {
      std::nth_element(low.begin(), low.begin() + lowest, low.end());
      low.resize(lowest);
    }
    std::sort(low.begin(), low.end());
  };
  ForEachRange(blocks, kBlocksAtOnce, threads, [&](qsizetype from, qsizetype to) {
    for (qsizetype b = from; b < to; ++b) {
      const auto first = values.begin() + b * blockFrames;
      const auto end = values.begin() + std::min(n, (b + 1) * blockFrames);
      silentOf[b] = std::count_if(first, end, silent);
      lowestOf[b].assign(first, end);
      keepLowest(lowestOf[b]);
      if (silentOf[b] == 0) continue;
      std::remove_copy_if(first, end, std::back_inserter(lowestSoundOf[b]), silent);
      keepLowest(lowestSoundOf[b]);
    }
  });
  // The rank's value among frames first..last, silent ones left out or not.
  const auto rankOf = [&](qsizetype first, qsizetype last, bool leaveSilenceOut,
                          qsizetype silentFrames, SortedRuns &around) {
    const qsizetype frames = last - first + 1;
    around.Clear();
    // The blocks the window covers whole, and the frames of those it cuts.
    for (qsizetype k = first / blockFrames; k <= last / blockFrames; ++k) {
      const qsizetype from = k * blockFrames, to = std::min(n, from + blockFrames) - 1;
      const std::vector<double> &low =
          leaveSilenceOut && silentOf[k] > 0 ? lowestSoundOf[k] : lowestOf[k];
      if (from >= first && to <= last)
        around.AddRun(low.data(), low.data() + low.size());
      else
        for (qsizetype i = std::max(from, first); i <= std::min(to, last); ++i)
          if (!leaveSilenceOut || !silent(values[i])) around.AddLoose(values[i]);
    }
    return around.Rank((frames - (leaveSilenceOut ? silentFrames : 0)) / kQuietShareDivisor);
  };
  // The level of frames first..last, sought in `around`. Frames of digital
  // silence among a room's noise (a dropout filled with silence, stretches
  // muted in editing, even in every third pause) are no room's: where they
  // are fewer than half the frames and the room's noise fills more pauses
  // there than silence does, the level is the room's among the others.
  const auto levelOver = [&](qsizetype first, qsizetype last, SortedRuns &around) {
    first = std::max<qsizetype>(0, first);
    last = std::min(n - 1, last);
    qsizetype silentFrames = 0;
    for (qsizetype k = first / blockFrames; k <= last / blockFrames; ++k) {
      const qsizetype from = k * blockFrames, to = std::min(n, from + blockFrames) - 1;
      if (from >= first && to <= last)
        silentFrames += silentOf[k];
      else
        for (qsizetype i = std::max(from, first); i <= std::min(to, last); ++i)
          silentFrames += silent(values[i]) ? 1 : 0;
    }
    const qsizetype frames = last - first + 1;
    const bool leaveSilenceOut = silentFrames > 0 && silentFrames * kFewSilentDivisor < frames;
    const double level = rankOf(first, last, leaveSilenceOut, silentFrames, around);
    if (!leaveSilenceOut ||
        roomFillsMorePauses(values, first, last, level, blockFrames / kPauseDivisor, minimum))
      return level;
    return rankOf(first, last, false, silentFrames, around);
  };
  // A dropout's frames: digital silence, and the frames beside it, which
  // the cut falls within: they hold the room for a part of their length
  // only and stand as far under its level as that part is short.
  const auto inDropout = [&](qsizetype i) {
    for (qsizetype k = std::max<qsizetype>(0, i - 1); k <= std::min(n - 1, i + 1); ++k)
      if (silent(values[k])) return true;
    return false;
  };
  // The level of the frames around a block's centre, which tells which side
  // of a change of room the block lies on. Where neither side's room is
  // silence itself (`amongTheRoom`), a dropout there is a gap in the
  // block's room: read with the others, it would put the block on the
  // quieter side, whichever it is; and a block a dropout fills tells no
  // room, the blocks beside it do.
  const auto ownLevel = [&](qsizetype centre, bool amongTheRoom, SortedRuns &around) {
    qsizetype near = qsizetype(kNearBlocks) * blockFrames + blockFrames / 2;
    if (!amongTheRoom) return levelOver(centre - near, centre + near, around);
    std::vector<double> heard;
    for (; heard.empty() && near <= reach; near += blockFrames)
      for (qsizetype i = std::max<qsizetype>(0, centre - near); i <= std::min(n - 1, centre + near);
           ++i)
        if (!inDropout(i)) heard.push_back(values[i]);
    if (heard.empty()) return levelOver(centre - reach, centre + reach, around);
    const auto at = heard.begin() + qsizetype(heard.size()) / kQuietShareDivisor;
    std::nth_element(heard.begin(), at, heard.end());
    return *at;
  };
  const auto apart = [](double a, double b) {
    return std::abs(std::log(std::max(a, 1e-9) / std::max(b, 1e-9)));
  };
  const auto centreOf = [&](qsizetype b) {
    return std::min(n - 1, b * blockFrames + blockFrames / 2);
  };
  // The level of the side after each block's centre, as far as the whole
  // window reaches: it ends at the centre of the block twice as many blocks
  // later as the window reaches each way, and is that block's side before
  // its centre too, read once.
  const qsizetype sideBlocks = 2 * qsizetype(kBlocksAround);
  std::vector<double> afterOf(blocks);
  ForEachRange(blocks, kBlocksAtOnce, threads, [&](qsizetype from, qsizetype to) {
    SortedRuns around;
    for (qsizetype b = from; b < to; ++b)
      afterOf[b] = levelOver(centreOf(b), std::min(n - 1, centreOf(b) + 2 * reach), around);
  });
  // Whether the level steps once by more than kColourChange between two
  // neighbouring stretches of twelve seconds among the four around `centre`
  // (two on each side) that the lesson holds a block of, and holds within
  // kStretchScatter across the others: a hall's pauses, where its echo dies
  // away or not, move it as much, but to and fro.
  const auto atOnce = [&](qsizetype centre, SortedRuns &around) {
    double previous = -1;
    int steps = 0;
    for (qsizetype k = -2; k <= 1; ++k) {
      const qsizetype from = std::max<qsizetype>(0, centre + k * reach);
      const qsizetype to = std::min(n, centre + (k + 1) * reach);
      if (to - from < blockFrames) continue;
      const double level = std::max(levelOver(from, to - 1, around), 1e-9);
      if (previous > 0) {
        const double step = std::max(level, previous) / std::min(level, previous);
        if (step > kColourChange)
          ++steps;
        else if (step > kStretchScatter)
          return false;
      }
      previous = level;
    }
    return steps == 1;
  };
  std::vector<double> levels(blocks);
  // Where a block's level was read on one side of a room's change: whether
  // the louder side lay before or after it. Where that side, cut short by
  // the lesson's start or end, held no pause but the lesson's opening or
  // closing one, its level is kept in `pending` and taken only as below.
  enum Read : char { kWindow, kLouderBefore, kLouderAfter, kOnlyAnOpening, kOnlyAClosing };
  std::vector<char> read(blocks, kWindow);
  std::vector<double> pending(blocks);
  ForEachRange(blocks, kBlocksAtOnce, threads, [&](qsizetype from, qsizetype to) {
    SortedRuns around;
    for (qsizetype b = from; b < to; ++b) {
      const qsizetype centre = centreOf(b);
      levels[b] = levelOver(centre - reach, centre + reach, around);
      // Each side reaches as far as the whole window, so it holds a pause
      // even beside the longest sentence, or to the lesson's end. A side
      // the end cuts short may hold a sentence and no pause, which reads
      // as a louder room: it tells a room only where it still reaches as
      // far as the window does, where it is the quieter side (a room that
      // falls silent or to a hum near the end, or begins so), as speech
      // never makes a side quieter, or where a pause at its level lies
      // between its sounds.
      const qsizetype first = std::max<qsizetype>(0, centre - 2 * reach);
      const qsizetype last = std::min(n - 1, centre + 2 * reach);
      if (centre - first < blockFrames || last - centre < blockFrames) continue;
      const bool beforeIsAnAfter = b >= sideBlocks && centreOf(b - sideBlocks) == first;
      const double before =
          beforeIsAnAfter ? afterOf[b - sideBlocks] : levelOver(first, centre, around);
      const double after = afterOf[b];
      const double change = std::max(before, after) / std::max(std::min(before, after), 1e-9);
      if (change <= colourChange || (change <= kRoomChange && !atOnce(centre, around))) continue;
      const bool louderBefore = before > after;
      const double own = ownLevel(centre, std::min(before, after) > minimum, around);
      const double level = apart(own, before) < apart(own, after) ? before : after;
      if ((louderBefore ? centre - first : last - centre) < reach) {
        const Pause pause =
            pauseIn(values, louderBefore ? first : centre, louderBefore ? centre : last,
                    std::max(before, after), blockFrames / kPauseDivisor);
        if (pause == Pause::kAtAnEnd && change > kRoomChange && atOnce(centre, around)) {
          read[b] = louderBefore ? kOnlyAnOpening : kOnlyAClosing;
          pending[b] = level;
        }
        if (pause != Pause::kBetweenSounds) continue;
      }
      levels[b] = level;
      read[b] = louderBefore ? kLouderBefore : kLouderAfter;
    }
  });
  // The lesson's opening or closing pause alone tells the louder side's
  // room where the level steps at once by more than a room's own sounds
  // move it and holds beside the step (a noise that starts or stops), and
  // the block beside it, nearer the middle, read the same side: a bed of
  // chords, whose level swings, may hold a louder chord over the last
  // seconds, with no pause in them but the closing one. So the room a
  // noise starts in stays its own up to the lesson's end, where its last
  // pause would otherwise read as sound, and mirrored at the start.
  for (qsizetype b = 1; b < blocks; ++b)
    if (read[b] == kOnlyAClosing && read[b - 1] == kLouderAfter) {
      levels[b] = pending[b];
      read[b] = kLouderAfter;
    }
  for (qsizetype b = blocks - 2; b >= 0; --b)
    if (read[b] == kOnlyAnOpening && read[b + 1] == kLouderBefore) {
      levels[b] = pending[b];
      read[b] = kLouderBefore;
    }
  return levels;
}

// Where the room changes at once among the blocks around frame i (its own,
// the one before and the two after, whose centres bound it and its
// neighbours), the level of the one whose room the frame's own value lies
// nearest: a straight line between two rooms is neither, and the frames of
// the block the change falls in would stand above the quiet room's level
// for most of a second. None (-1) where no room changes there.
double roomOfChange(const std::vector<double> &levels, qsizetype b, double value) {
  const qsizetype first = std::max<qsizetype>(0, b - 1);
  const qsizetype last = std::min(qsizetype(levels.size()) - 1, b + 2);
  const auto [least, most] = std::minmax_element(levels.begin() + first, levels.begin() + last + 1);
  if (*most <= kRoomChange * *least) return -1;
  const auto apart = [value](double level) {
    return std::abs(std::log(std::max(value, 1e-9) / std::max(level, 1e-9)));
  };
  double nearest = levels[first];
  for (qsizetype k = first + 1; k <= last; ++k)
    if (apart(levels[k]) < apart(nearest)) nearest = levels[k];
  return nearest;
}

}  // namespace

qint32 FloorBlockFrames(qint32 sampleRate, qint32 frameSize) {
  return std::max(kFewestBlockFrames, frameSize > 0 ? sampleRate / frameSize : 0);
}

namespace {

// Each frame's level is written over its value, which nothing reads after.
std::vector<double> floorOf(std::vector<double> values, qint32 blockFrames, double minimum,
                            double colourChange, int threads) {
  const qsizetype n = qsizetype(values.size());
  if (n == 0 || blockFrames <= 0) {
    std::fill(values.begin(), values.end(), minimum);
    return values;
  }
  const std::vector<double> levels =
      centreLevels(values, blockFrames, minimum, colourChange, threads);
  const qsizetype last = qsizetype(levels.size()) - 1;
  for (qsizetype i = 0; i < n; ++i) {
    // Where frame i lies between the centres of its block and the next.
    const double position = (double(i) + 0.5) / blockFrames - 0.5;
    const qsizetype b = std::clamp<qsizetype>(qsizetype(std::floor(position)), 0, last);
    const qsizetype next = std::min(last, b + 1);
    const double share = std::clamp(position - double(b), 0.0, 1.0);
    const double changed = roomOfChange(levels, b, values[i]);
    values[i] =
        std::max(minimum, changed >= 0 ? changed : levels[b] * (1 - share) + levels[next] * share);
  }
  return values;
}

}  // namespace

std::vector<double> LocalFloor(std::vector<double> values, qint32 blockFrames, double minimum,
                               int threads) {
  return floorOf(std::move(values), blockFrames, minimum, kRoomChange, threads);
}

std::vector<double> LocalBandFloor(std::vector<double> values, qint32 blockFrames, double minimum,
                                   int threads) {
  return floorOf(std::move(values), blockFrames, minimum, kColourChange, threads);
}
