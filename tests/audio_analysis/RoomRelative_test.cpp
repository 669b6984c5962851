#include "audio_analysis/wave/RoomRelative.h"

#include "audio_analysis/wave/twaveHandle.h"

#include <gtest/gtest.h>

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
          ASSERT_EQ(relative.Zcr[i], h.Zcr[i]) << i;  // a quiet room's crossings all count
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
