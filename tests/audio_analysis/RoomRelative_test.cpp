#include "audio_analysis/wave/RoomRelative.h"

#include "audio_analysis/wave/VoiceEvidence.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

namespace {

// Sentences of 3 s with pauses of 0.5 s at 44.1 kHz.
bool sound(qint32 i) { return i % 150 >= 22; }

// A room whose noise is 100 for five minutes and 10,000 after, crossing zero
// `roomCrossings` times a frame (give or take a square root); sound a
// thousand times louder than its room, crossing zero 20 times a frame, with
// a hushed consonant (300 crossings) in every sentence.
void fill(twaveHandle &h, qint32 roomCrossings) {
  std::mt19937 random(4);
  std::uniform_real_distribution<double> scatter(0.8, 1.2);
  std::normal_distribution<double> crossings(roomCrossings, std::sqrt(roomCrossings));
  h.SampleRate = 44100;
  h.FrameCount = 26000;
  h.Energy.resize(h.FrameCount);
  h.Zcr.resize(h.FrameCount);
  for (qint32 i = 0; i < h.FrameCount; ++i) {
    const double room = i < 13000 ? 100 : 10000;
    h.Energy[i] = qint32(room * scatter(random) * (sound(i) ? 1000 : 1));
    h.Zcr[i] = sound(i) ? (i % 150 == 100 ? 300 : 20) : std::max(0, int(crossings(random)));
  }
  h.MaxZcr = 300;
}

}  // namespace

// Each frame's energy is taken over the room around it, so the room's
// frames stand at the unit on both sides of the room's change; only the
// crossings beyond the room's own stay, so hiss that crosses zero as often
// as a consonant leaves the consonant its crossings and the pauses none.
TEST(RoomRelative, EnergiesOverTheRoomAndCrossingsBeyondIt) {
  for (qint32 roomCrossings : {0, 150}) {
    SCOPED_TRACE(roomCrossings);
    twaveHandle h;
    fill(h, roomCrossings);
    twaveHandle relative;
    MakeRoomRelative(h, relative);
    ASSERT_EQ(relative.FrameCount, h.FrameCount);
    EXPECT_EQ(relative.SampleRate, h.SampleRate);
    for (qint32 i = 0; i < h.FrameCount; ++i) {
      if (std::abs(i - 13000) < 600) continue;  // the room changes here
      if (sound(i)) {
        ASSERT_GT(relative.Energy[i], 100 * kRoomUnit) << i;
        if (roomCrossings == 0) {
          // A quiet room's crossings all count but the six steps of one crossing a frame.
          ASSERT_EQ(relative.Zcr[i], h.Zcr[i] - 6) << i;
        } else if (i % 150 == 100) {
          ASSERT_GT(relative.Zcr[i], 50) << i;  // 300 less the room's 150 and its scatter
          ASSERT_LT(relative.Zcr[i], 100) << i;
        } else {
          ASSERT_EQ(relative.Zcr[i], 0) << i;
        }
      } else {
        ASSERT_LT(relative.Energy[i], 2 * kRoomUnit) << i;
        ASSERT_EQ(relative.Zcr[i], 0) << i;
      }
    }
    EXPECT_EQ(relative.MaxZcr, h.MaxZcr);
    EXPECT_GT(relative.Ceiling, 100 * kRoomUnit);
  }
}

// A voice over digital silence, then over a loud room: the evidence and
// every level made of it keep their order and stay far below the largest
// 32-bit value, which a saturated level would sit on.
TEST(RoomRelative, NoLevelSaturatesOverDigitalSilence) {
  constexpr qint32 kBlock = 43;
  std::vector<VoiceBands::Energies> frames;
  for (qint32 i = 0; i < 12000; ++i) {
    const double room = i < 6000 ? 0 : 1e7;
    const double voice = sound(i) ? (i % 2 ? 1.1e12 : 2e11) : 0;
    frames.push_back({room + voice, room + voice / 4, room + voice / 16});
  }
  const std::vector<qint32> evidence = VoiceEvidence(frames, kBlock);
  constexpr qint32 kFarBelow = std::numeric_limits<qint32>::max() / 16;
  twaveHandle h;
  h.SampleRate = 44100;
  h.FrameCount = qint32(evidence.size());
  h.Energy = evidence;
  h.Zcr.assign(evidence.size(), 20);
  h.MaxZcr = 20;
  twaveHandle relative;
  MakeRoomRelative(h, relative);
  for (qint32 i = 1; i < h.FrameCount; ++i) {
    ASSERT_LT(evidence[i], kFarBelow) << i;
    ASSERT_LT(relative.Energy[i], kFarBelow) << i;
    // The louder of two neighbouring voiced frames keeps the larger evidence
    // (away from the room's change, where the room's level moves).
    if (sound(i) && sound(i - 1) && std::abs(i - 6000) > 1200) {
      ASSERT_NE(evidence[i] > evidence[i - 1], frames[i][0] < frames[i - 1][0]) << i;
    }
  }
  for (qint32 level : {relative.MaxEnergy, relative.Ceiling, relative.P90, relative.P90x130})
    EXPECT_LT(level, kFarBelow);
}

// A room that crosses zero twice a frame, but now and then a frame of it
// alone crosses 30 times (its noise reaching the sampled byte's other side in
// a burst); before each sentence, a hushed first consonant at the room's
// level crosses as often. The lone burst is the room's and keeps no
// crossings; the consonant leads into the sentence and keeps them.
TEST(RoomRelative, ALoneBurstOfCrossingsIsTheRooms) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> scatter(0.8, 1.2);
  twaveHandle h;
  h.SampleRate = 44100;
  h.FrameCount = 6000;
  h.Energy.resize(h.FrameCount);
  h.Zcr.resize(h.FrameCount);
  const auto burst = [](qint32 i) { return i % 150 == 10; };
  const auto consonant = [](qint32 i) { return i % 150 == 21; };
  for (qint32 i = 0; i < h.FrameCount; ++i) {
    h.Energy[i] = qint32(100 * scatter(random) * (sound(i) ? 1000 : 1));
    h.Zcr[i] = burst(i) || consonant(i) ? 30 : sound(i) ? 20 : 2;
  }
  h.MaxZcr = 30;
  twaveHandle relative;
  MakeRoomRelative(h, relative);
  for (qint32 i = 0; i < h.FrameCount; ++i) {
    if (burst(i)) {
      ASSERT_EQ(relative.Zcr[i], 0) << i;
    }
    if (consonant(i)) {
      ASSERT_GT(relative.Zcr[i], 0) << i;
    }
  }
}
