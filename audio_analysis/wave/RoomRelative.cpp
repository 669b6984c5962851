#include "audio_analysis/wave/RoomRelative.h"

#include "audio_analysis/wave/EnergyLevels.h"
#include "audio_analysis/wave/RoomFloor.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// A room's zero crossings vary by about their square root from frame to
// frame (they come at random); a frame with this many such steps more than
// the room's frames holds a sound of its own.
constexpr double kCrossingSteps = 6;
// A room whose frames mostly cross zero not at all (faint noise whose rare
// peaks alone reach the sampled byte's other side) still crosses once now
// and then: its steps are taken as those of one crossing a frame, so a pause
// frame with a crossing or two stays the room's.
constexpr double kFewestRoomCrossings = 1;
// Frames within twice the room's level are surely the room's own.
constexpr double kSurelyRoom = 2;
// The room's crossings are read over this many blocks each way.
constexpr qint32 kCrossingBlocksAround = 4;

std::vector<double> valuesOf(const std::vector<qint32> &values, qint32 n) {
  return std::vector<double>(values.begin(), values.begin() + n);
}

double median(std::vector<double> values) {
  const auto at = values.begin() + qsizetype(values.size()) / 2;
  std::nth_element(values.begin(), at, values.end());
  return *at;
}

// How often the room's own frames cross zero around each frame: the median
// over the frames of the blocks around it that are surely the room's, or its
// echo. Voiced
// speech crosses less often than hiss, so a plain low level of the crossings
// would be the speech's. None where no frame is the room's. Where the room's
// crossings differ before and after a block (a hum begins), the side whose
// crossings the block's own room frames are nearer to speaks for it. One
// value a block, for each of its frames.
std::vector<double> roomCrossings(const std::vector<qint32> &relativeEnergy,
                                  const std::vector<bool> &echo,
                                  const std::vector<qint32> &crossings, qint32 n, qint32 block) {
  const qint32 blocks = (n + block - 1) / block;
  std::vector<std::vector<double>> ofBlock(blocks);
  for (qint32 i = 0; i < n; ++i)
    if (relativeEnergy[i] <= kSurelyRoom * kRoomUnit || (i < qint32(echo.size()) && echo[i]))
      ofBlock[i / block].push_back(crossings[i]);
  // The median crossings of blocks first..last, or -1 when none is the room's.
  const auto medianOver = [&](qint32 first, qint32 last) {
    std::vector<double> around;
    for (qint32 k = std::max(0, first); k <= std::min(blocks - 1, last); ++k)
      around.insert(around.end(), ofBlock[k].begin(), ofBlock[k].end());
    return around.empty() ? -1.0 : median(std::move(around));
  };
  const auto steps = [](double a, double b) {
    return std::abs(a - b) / std::sqrt(std::max({a, b, kFewestRoomCrossings}));
  };
  std::vector<double> room(blocks, 0);
  for (qint32 b = 0; b < blocks; ++b) {
    double level = medianOver(b - kCrossingBlocksAround, b + kCrossingBlocksAround);
    if (level < 0) continue;
    if (b < kCrossingBlocksAround || b + kCrossingBlocksAround >= blocks) {
      room[b] = level;
      continue;
    }
    const double before = medianOver(b - kCrossingBlocksAround, b);
    const double after = medianOver(b, b + kCrossingBlocksAround);
    const double own = medianOver(b, b);
    if (before >= 0 && after >= 0 && own >= 0 && steps(before, after) > kCrossingSteps)
      level = steps(own, before) < steps(own, after) ? before : after;
    room[b] = level;
  }
  return room;
}

// A room whose noise only now and then reaches the sampled byte's other side
// crosses zero in bursts: a frame of the room alone may cross several times
// as often as the room's frames around it. A sound's crossings come with
// sound beside them (a hushed first consonant leads into the sentence): a
// frame at the room's level between two frames of the room, in energy and in
// crossings, keeps none.
void clearLoneCrossings(twaveHandle &relative) {
  const qint32 n = relative.FrameCount;
  const auto atTheRoom = [&](qint32 i) { return relative.Energy[i] <= kSurelyRoom * kRoomUnit; };
  const auto room = [&](qint32 i) {
    return i < 0 || i >= n || (atTheRoom(i) && relative.Zcr[i] == 0);
  };
  std::vector<qint32> lone;
  for (qint32 i = 0; i < n; ++i)
    if (relative.Zcr[i] > 0 && atTheRoom(i) && room(i - 1) && room(i + 1)) lone.push_back(i);
  for (const qint32 i : lone) relative.Zcr[i] = 0;
}

}  // namespace

void MakeRoomRelative(const twaveHandle &handle, twaveHandle &relative,
                      const std::vector<bool> &echo) {
  relative.CopyFormatAndLevels(handle);
  const qint32 n = handle.Frames();
  relative.FrameCount = n;
  relative.Energy.resize(n);
  relative.Zcr.resize(n);
  const qint32 block = FloorBlockFrames(handle.SampleRate, handle.FrameSize);
  const std::vector<double> energyFloor = LocalFloor(valuesOf(handle.Energy, n), block, 1);
  constexpr double kLargest = std::numeric_limits<qint32>::max();
  for (qint32 i = 0; i < n; ++i) {
    const double energy = std::max(0.0, double(handle.Energy[i])) * kRoomUnit / energyFloor[i];
    relative.Energy[i] = qint32(std::min(kLargest, std::round(energy)));
  }
  const std::vector<double> room = roomCrossings(relative.Energy, echo, handle.Zcr, n, block);
  for (qint32 i = 0; i < n; ++i) {
    // Damaged files may hold negative counts: the room's own is never less
    // than none.
    const double own = std::max(0.0, room[i / block]);
    const double beyond = std::ceil(
        handle.Zcr[i] - (own + kCrossingSteps * std::sqrt(std::max(own, kFewestRoomCrossings))));
    relative.Zcr[i] = qint32(std::clamp(beyond, 0.0, kLargest));
  }
  clearLoneCrossings(relative);
  relative.MaxEnergy =
      n > 0 ? std::max(1, *std::max_element(relative.Energy.begin(), relative.Energy.end())) : 1;
  // The crossings keep the whole sound's scale: a frame's crossings weigh
  // against its energy as they did.
  relative.MaxZcr = handle.MaxZcr;
  ComputeEnergyCeiling(relative);
}
