#include "audio_analysis/wave/RoomFloor.h"

#include "audio_analysis/wave/VoiceEvidence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <utility>

namespace {

constexpr qint32 kBlock = 43;  // frames of a second at 44.1 kHz

struct Row {
  const char *name;
  qint32 frames;
  // The room's level at a frame, and whether the frame holds sound (a
  // thousand times louder).
  std::function<double(qint32)> room;
  std::function<bool(qint32)> sound;
  qint32 change = -1;  // a frame where the room changes at once (two rooms joined)
  // A change of a noise's colour: a band's level changes a few times only,
  // told as a room's change in one band's floor alone.
  bool colour = false;
};

// Sentences of 3 s with pauses of 0.5 s, as a lesson reads.
bool sentences(qint32 i) { return i % 150 >= 22; }

// A music bed of chords, each held for one to three seconds, every band of
// each at 1 to 3 million: the chord for each next frame.
class HeldChords {
 public:
  explicit HeldChords(std::mt19937 &random) : random_(random) {}
  const VoiceBands::Energies &next() {
    if (held_ == 0) {
      held_ = frames_(random_);
      for (double &band : chord_) band = 1e6 * level_(random_);
    }
    --held_;
    return chord_;
  }

 private:
  std::mt19937 &random_;
  std::uniform_int_distribution<qint32> frames_{kBlock, 3 * kBlock};
  std::uniform_real_distribution<double> level_{1, 3};
  qint32 held_ = 0;
  VoiceBands::Energies chord_{};
};

}  // namespace

// The floor follows the room's noise (scattering by a fifth) around every
// frame, whatever it holds: within a factor of 1.5 of the room's level, on
// both sides of a room that changes at once, and never below the minimum.
TEST(RoomFloor, FollowsTheRoomNotTheSound) {
  const Row rows[] = {
      {"a steady room", 4000, [](qint32) { return 100.0; }, sentences},
      {"a room 20 dB louder after ten minutes", 26000,
       [](qint32 i) { return 100 * std::pow(100.0, i / 26000.0); }, sentences},
      {"a room 20 dB quieter after ten minutes", 26000,
       [](qint32 i) { return 10000 * std::pow(0.01, i / 26000.0); }, sentences},
      {"a sentence of 20 s between pauses of 1 s", 4000, [](qint32) { return 100.0; },
       [](qint32 i) { return i % 903 >= 43; }},
      {"a lesson starting with a sentence of 7 s", 4000, [](qint32) { return 100.0; },
       [](qint32 i) { return i < 300 || sentences(i); }},
      {"silent frames after the stream's end", 4000, [](qint32) { return 100.0; },
       [](qint32 i) { return i < 3990 && sentences(i); }},
      {"a room 30 dB louder from the third minute on", 13000,
       [](qint32 i) { return i < 7795 ? 100.0 : 100000.0; }, sentences, 7795},
      {"a room 30 dB quieter from the third minute on", 13000,
       [](qint32 i) { return i < 7795 ? 100000.0 : 100.0; }, sentences, 7795},
      {"a room 20 dB louder over three minutes", 13000,
       [](qint32 i) { return 100 * std::pow(100.0, std::clamp((i - 2600) / 7740.0, 0.0, 1.0)); },
       sentences},
      // Two recordings whose noise differs by a few times in one band only
      // (white noise joined to pink): the quieter room's level taken for
      // the louder one's pauses would make them sound.
      {"a band 10 dB louder from the third minute on", 13000,
       [](qint32 i) { return i < 7795 ? 100.0 : 316.0; }, sentences, 7795, true},
      {"a band 10 dB quieter from the third minute on", 13000,
       [](qint32 i) { return i < 7795 ? 316.0 : 100.0; }, sentences, 7795, true},
      {"a band 7 dB louder from the third minute on", 13000,
       [](qint32 i) { return i < 7795 ? 100.0 : 220.0; }, sentences, 7795, true},
      // Noise that stops or starts near an end: the seconds around the
      // frames there reach into the other room, on one side only.
      {"a room 30 dB quieter for the last 15 s", 4000,
       [](qint32 i) { return i < 3355 ? 100000.0 : 100.0; }, sentences, 3355},
      {"a room 40 dB quieter for the last 5 s", 4000,
       [](qint32 i) { return i < 3785 ? 1000000.0 : 100.0; }, sentences, 3785},
      {"a room 30 dB louder after the first 5 s", 4000,
       [](qint32 i) { return i < 215 ? 100.0 : 100000.0; }, sentences, 215},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> scatter(0.8, 1.2);
    std::vector<double> values(row.frames);
    for (qint32 i = 0; i < row.frames; ++i)
      values[i] = row.room(i) * scatter(random) * (row.sound(i) ? 1000 : 1);
    // The silent frames of the stream's end.
    if (std::string(row.name).starts_with("silent"))
      std::fill(values.end() - 10, values.end(), 0.0);
    // A band's floor follows every room the whole sound's does.
    for (const bool band : {false, true}) {
      if (row.colour && !band) continue;
      SCOPED_TRACE(band ? "a band's floor" : "the whole sound's floor");
      const std::vector<double> floor =
          band ? LocalBandFloor(values, kBlock, 1) : LocalFloor(values, kBlock, 1);
      for (qint32 i = 0; i < row.frames; ++i) {
        // Beside the change the room's own frames take their own room's level,
        // to the frame; a second of sound with no pause in it tells no room of
        // its own there (it takes the louder one's level).
        if (row.change >= 0 && std::abs(i - row.change) < 2 * kBlock && row.sound(i)) continue;
        if (row.change >= 0 && std::abs(i - row.change) >= 2 * kBlock &&
            std::abs(i - row.change) < 24 * kBlock) {
          // The frame's level comes from the blocks around the two whose
          // centres it lies between.
          const qint32 first = std::max(0, (i - kBlock / 2) / kBlock) * kBlock;
          const auto holdsAPause = [&](qint32 from) {
            if (from < 0) return true;
            for (qint32 k = from; k < std::min(row.frames, from + kBlock); ++k)
              if (!row.sound(k)) return true;
            return false;
          };
          bool told = true;
          for (qint32 k = -1; k <= 2; ++k) told = told && holdsAPause(first + k * kBlock);
          if (!told) continue;
        }
        ASSERT_GT(floor[i], row.room(i) / 1.5) << "frame " << i;
        ASSERT_LT(floor[i], row.room(i) * 1.5) << "frame " << i;
      }
    }
  }
  EXPECT_EQ(LocalFloor(std::vector<double>(100, 0.0), kBlock, 7), std::vector<double>(100, 7));
  EXPECT_TRUE(LocalFloor({}, kBlock, 7).empty());
}

// Seconds of digital silence (dropouts filled with silence, noise muted in
// editing) are no room: the floor stays the noise's around them, in the
// silent seconds too, whether a second every 20 s, a second of every eight
// (a dropout every two or three sentences), or one in a lesson of ten. A lesson
// whose pauses are all silence keeps the least floor, not its sentences'
// quietest frames.
TEST(RoomFloor, SecondsOfDigitalSilenceAreNoRoom) {
  struct Case {
    qint32 frames, everyBlocks, silentBlocks;
  };
  for (const auto &[frames, everyBlocks, silentBlocks] :
       {Case{13000, 20, 1}, Case{13000, 8, 1}, Case{10 * kBlock, 10, 1}}) {
    SCOPED_TRACE(testing::Message() << silentBlocks << " s silent of every " << everyBlocks);
    std::mt19937 random(5);
    std::uniform_real_distribution<double> scatter(0.8, 1.2);
    std::vector<double> muted(frames), silentPauses(frames);
    for (qint32 i = 0; i < frames; ++i) {
      const double room = 100 * scatter(random) * (sentences(i) ? 1000 : 1);
      const qint32 inPeriod = i % (everyBlocks * kBlock) - everyBlocks * kBlock / 2;
      muted[i] = inPeriod >= 0 && inPeriod < silentBlocks * kBlock ? 0 : room;
      silentPauses[i] = sentences(i) ? room : 0;
    }
    for (const bool band : {false, true}) {
      SCOPED_TRACE(band ? "a band's floor" : "the whole sound's floor");
      const auto floorOf = [band](const std::vector<double> &values) {
        return band ? LocalBandFloor(values, kBlock, 7) : LocalFloor(values, kBlock, 7);
      };
      const std::vector<double> floor = floorOf(muted);
      for (qint32 i = 0; i < frames; ++i) {
        // Silence within the last or first seconds may be the room falling
        // silent there; its own frames' floor is then the least.
        if (muted[i] == 0 && (i < 3 * kBlock || i >= frames - 3 * kBlock)) continue;
        ASSERT_GT(floor[i], 100 / 1.5) << "frame " << i;
        ASSERT_LT(floor[i], 100 * 1.5) << "frame " << i;
      }
      EXPECT_EQ(floorOf(silentPauses), std::vector<double>(frames, 7));
    }
  }
}

// A dropout in every fourth pause of a lesson whose room changes at once
// halfway, louder or quieter, by 30 dB or, in one band, by 10 dB (another
// noise's colour): digital silence, and on each side of it a frame that
// holds the room for a hundredth of its length (the cut falls within it), a
// quarter second of it in pauses of half a second, or one and a half
// seconds of it, longer than a block, in pauses of 1.6 s. A second that
// holds a dropout within the 24 s around the change lies on the side of the
// room it sounds in, and one the dropout fills on the side of the seconds
// beside it: the floor stays the room's on every frame of its pauses, up to
// two seconds from the change.
TEST(RoomFloor, ADropoutNearAChangeOfRoomStaysInItsOwnRoom) {
  constexpr qint32 kFrames = 8000, kChange = 4000, kSpeech = 43;
  struct Case {
    const char *name;
    double before, after;
    qint32 pause, dropout;  // frames
  };
  const Case cases[] = {
      {"30 dB louder", 100, 100000, 21, 10},
      {"30 dB quieter", 100000, 100, 21, 10},
      {"a band 10 dB louder", 100, 316, 21, 10},
      {"a band 10 dB quieter", 316, 100, 21, 10},
      {"a band 10 dB louder, long dropouts", 100, 316, 70, 60},
      {"a band 10 dB quieter, long dropouts", 316, 100, 70, 60},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const qint32 cycle = c.pause + kSpeech;
    const auto mute = [&](qint32 i) {
      const qint32 inPause = i % cycle - 5;
      return i / cycle % 4 == 0 && inPause >= 0 && inPause < c.dropout;
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<double> scatter(0.8, 1.2);
    std::vector<double> values(kFrames);
    for (qint32 i = 0; i < kFrames; ++i) {
      const double room = i < kChange ? c.before : c.after;
      const bool speech = i % cycle >= c.pause;
      const bool cut = !mute(i) && (mute(i - 1) || mute(i + 1));
      const double over = speech ? 1000 : cut ? 0.01 : 1;
      values[i] = mute(i) ? 0 : room * scatter(random) * over;
    }
    const std::vector<double> floor = LocalBandFloor(values, kBlock, 1);
    for (qint32 i = 0; i < kFrames; ++i) {
      if (i % cycle >= c.pause || mute(i) || mute(i - 1) || mute(i + 1) ||
          std::abs(i - kChange) < 2 * kBlock)
        continue;
      const double room = i < kChange ? c.before : c.after;
      ASSERT_GT(floor[i], room / 1.5) << "frame " << i;
      ASSERT_LT(floor[i], room * 1.5) << "frame " << i;
    }
  }
}

// The same second of digital silence every 20 s over a steady hum: the
// steps the voice's frames stand above the hum are counted from how the
// hum's own frames scatter, not from how far under it the silent ones lie,
// so every sentence stands as far above it as in the lesson without them,
// its faint first frames (twenty times the hum) too, and no pause frame is
// heard.
TEST(RoomFloor, SecondsOfDigitalSilenceLeaveAHumsStepsAsTheyWere) {
  constexpr qint32 kFrames = 13000;
  constexpr double kCutterHears = 5 * kRoomLevel;
  std::mt19937 random(9);
  std::uniform_real_distribution<double> hum(0.485, 0.515);
  std::vector<VoiceBands::Energies> plain(kFrames), muted(kFrames);
  for (qint32 i = 0; i < kFrames; ++i) {
    const qint32 inSentence = i % 150 - 22;
    const double over = inSentence < 0 ? 1 : inSentence < 3 ? 20 : 1000;
    const bool silent = i % (20 * kBlock) >= 10 * kBlock && i % (20 * kBlock) < 11 * kBlock;
    for (size_t band = 0; band < plain[i].size(); ++band) {
      plain[i][band] = 1e6 * hum(random) * over;
      muted[i][band] = silent ? 0 : plain[i][band];
    }
  }
  const std::vector<qint32> before = VoiceEvidence(plain, kBlock, 1);
  const std::vector<qint32> after = VoiceEvidence(muted, kBlock, 1);
  int heard = 0;
  for (qint32 i = 0; i < kFrames; ++i) {
    if (muted[i][0] == 0) continue;
    if (sentences(i))
      ASSERT_GT(StepsAboveRoom(after[i]), StepsAboveRoom(before[i]) / 2) << "frame " << i;
    else
      heard += after[i] >= kCutterHears;
  }
  EXPECT_EQ(heard, 0);
}

// A louder room heard only for the first or last 8 s of a lesson (a noise
// that stops soon after the start, or starts just before the end), with
// 1 s sentences and 0.4 s pauses: its pauses keep its own level, though
// the quieter room fills most of the seconds around them, also the
// lesson's closing pause after its last sentence (also one so long that
// the seconds after the last blocks' centres hold no sound), and its opening pause
// before a first sentence of 3 s (no pause between sounds near them); and
// a lesson that opens with a steady sound of 7 s, the room quiet all
// along, keeps the room's level under that sound (nothing around it tells
// a room).
TEST(RoomFloor, ALouderRoomForTheFirstOrLastSecondsKeepsItsLevel) {
  constexpr qint32 kFrames = 4000, kEight = 8 * kBlock;
  const auto speaks = [](qint32 i) { return i % 60 >= 17; };
  struct Case {
    const char *name;
    std::function<bool(qint32)> loud;  // the frames of the louder room
    std::function<bool(qint32)> sound;
    qint32 change = -1;
  };
  const Case cases[] = {
      {"louder for the first 8 s", [](qint32 i) { return i < kEight; }, speaks, kEight},
      {"louder for the last 8 s", [](qint32 i) { return i >= kFrames - kEight; }, speaks,
       kFrames - kEight},
      {"louder for the last 8 s, closing with a pause",
       [](qint32 i) { return i >= kFrames - kEight; },
       [&](qint32 i) { return i < kFrames - 30 && speaks(i); }, kFrames - kEight},
      {"louder for the last 8 s, closing with a pause of 1.6 s",
       [](qint32 i) { return i >= kFrames - kEight; },
       [&](qint32 i) { return i < kFrames - 70 && speaks(i); }, kFrames - kEight},
      {"louder for the first 8 s, opening with a pause", [](qint32 i) { return i < kEight; },
       [&](qint32 i) { return i >= 30 && (i < 150 || speaks(i)); }, kEight},
      {"a steady sound for the first 7 s", [](qint32) { return false; },
       [&](qint32 i) { return i < 7 * kBlock || speaks(i); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::mt19937 random(11);
    std::uniform_real_distribution<double> scatter(0.8, 1.2);
    std::vector<double> values(kFrames);
    for (qint32 i = 0; i < kFrames; ++i)
      values[i] = (c.loud(i) ? 100000.0 : 100.0) * scatter(random) * (c.sound(i) ? 1000 : 1);
    const std::vector<double> floor = LocalFloor(values, kBlock, 1);
    int pauses = 0, wrong = 0;
    for (qint32 i = 0; i < kFrames; ++i) {
      const double room = c.loud(i) ? 100000.0 : 100.0;
      if (c.sound(i)) {
        // Sound beside the change with no pause there tells no room of its own.
        if (c.change < 0 || std::abs(i - c.change) >= 2 * kBlock) {
          EXPECT_LT(floor[i], room * 4) << "frame " << i;
        }
        continue;
      }
      ++pauses;
      wrong += floor[i] < room / 1.5 || floor[i] > room * 1.5;
    }
    EXPECT_LT(wrong, pauses / 100) << "of " << pauses << " pause frames";
  }
}

// In a steady room the floor at a block's centre is the level a fiftieth of
// the frames of the 24 s around it lie under, exactly, also where the lesson
// cuts those seconds short (a lesson's first and last seconds, a lesson
// shorter than them): the quietest frames are sought among each block's
// lowest only.
TEST(RoomFloor, AtABlocksCentreItIsTheFiftiethOfTheFramesAround) {
  static_assert(kBlock % 2 == 1, "a block's centre frame lies at its centre");
  constexpr qint32 kReach = 12 * kBlock;
  for (qint32 frames : {5000, 1500, 300}) {
    SCOPED_TRACE(frames);
    std::mt19937 random(11);
    std::lognormal_distribution<double> scatter(0, 0.5);
    std::vector<double> values(frames);
    for (qint32 i = 0; i < frames; ++i)
      values[i] = 3000 * scatter(random) + (sentences(i) ? 1e7 * scatter(random) : 0);
    const std::vector<double> floor = LocalFloor(values, kBlock, 1, 1);
    for (qint32 centre = kBlock / 2; centre < frames; centre += kBlock) {
      const qint32 first = std::max(0, centre - kReach),
                   last = std::min(frames - 1, centre + kReach);
      std::vector<double> around(values.begin() + first, values.begin() + last + 1);
      std::sort(around.begin(), around.end());
      ASSERT_EQ(floor[centre], around[(last - first + 1) / 50]) << "frame " << centre;
    }
  }
}

// The floor and the evidence shared out among threads are those of one
// thread, frame for frame, in a lesson whose room changes (each side then
// reads a room of its own), one shorter than the blocks a thread takes (its
// low band silent, as at a low rate), and one shorter than a block.
TEST(RoomFloor, ThreadsShareTheWorkWithoutChangingIt) {
  for (qint32 frames : {20000, 900, 30}) {
    SCOPED_TRACE(frames);
    std::mt19937 random(5);
    std::lognormal_distribution<double> scatter(0, 0.4);
    std::vector<double> values(frames);
    std::vector<VoiceBands::Energies> bands(frames);
    for (qint32 i = 0; i < frames; ++i) {
      const double room = i < frames / 2 ? 3000 : 300000;
      const double voice = sentences(i) ? 1e9 * scatter(random) : 0;
      values[i] = room * scatter(random) + voice;
      bands[i] = {values[i], room * scatter(random) + voice / 8, room * scatter(random)};
      if (frames == 900) bands[i][2] = 0;  // a rate too low to carry the low band
    }
    const std::vector<double> floor = LocalFloor(values, kBlock, 1, 1);
    const std::vector<qint32> evidence = VoiceEvidence(bands, kBlock, 1);
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE(threads);
      EXPECT_EQ(LocalFloor(values, kBlock, 1, threads), floor);
      EXPECT_EQ(VoiceEvidence(bands, kBlock, threads), evidence);
    }
  }
}

// Two rooms joined, the second's noise half as loud as the first's and far
// steadier (hiss, then a hum), and the other way round, in a lesson of short
// sentences and pauses. The surroundings of the frames beside the change mix
// the two rooms, so their noise scatters less than the hiss's and more than
// the hum's: each side's pauses must still read as their own room's, hardly
// any standing where the cutter starts to hear a sound, and every sound far
// above. The change lies in the middle, or near an end, where the seconds
// on one side of the frames beside it end with the lesson, or within the
// first or last seconds, where one room is heard too briefly for the seconds
// around any of its frames to tell: there the hiss is eight times the hum's
// level, a noise that starts over it or stops, which steps the floor.
TEST(RoomFloor, PausesBesideAChangeToASteadierRoomStayTheRooms) {
  constexpr qint32 kFrames = 13000;
  constexpr double kCutterHears = 5 * kRoomLevel;
  const auto speaks = [](qint32 i) { return i % 60 >= 17; };  // 1 s, then 0.4 s of pause
  struct Case {
    qint32 change;
    bool hissFirst;
    double hissOverHum = 2;  // the hiss's level over the hum's
  };
  const Case cases[] = {{6520, true},
                        {6520, false},
                        {kFrames - 15 * kBlock, true},
                        {kFrames - 15 * kBlock, false},
                        {15 * kBlock, true},
                        {15 * kBlock, false},
                        {kFrames - 7 * kBlock, true, 8},
                        {kFrames - 7 * kBlock, false, 8},
                        {7 * kBlock, true, 8},
                        {7 * kBlock, false, 8}};
  for (const auto &[change, hissFirst, hissOverHum] : cases) {
    SCOPED_TRACE(change);
    SCOPED_TRACE(hissFirst ? "hiss, then a hum" : "a hum, then hiss");
    std::mt19937 random(7);
    std::normal_distribution<double> hiss(0, 0.1);
    std::uniform_real_distribution<double> hum(0.485, 0.515);
    std::vector<VoiceBands::Energies> bands(kFrames);
    for (qint32 i = 0; i < kFrames; ++i)
      for (double &band : bands[i])
        band =
            1e6 *
            ((i < change) == hissFirst ? hissOverHum / 2 * std::exp(hiss(random)) : hum(random)) *
            (speaks(i) ? 1000 : 1);
    const std::vector<qint32> evidence = VoiceEvidence(bands, kBlock, 1);
    int pauses = 0, heard = 0;
    qint32 faintestSound = std::numeric_limits<qint32>::max();
    for (qint32 i = std::max(0, change - 24 * kBlock); i < std::min(kFrames, change + 24 * kBlock);
         ++i) {
      if (speaks(i)) {
        faintestSound = std::min(faintestSound, evidence[i]);
      } else {
        ++pauses;
        heard += evidence[i] >= kCutterHears;
      }
    }
    EXPECT_LT(heard, pauses / 100) << "of " << pauses << " pause frames";
    EXPECT_GT(faintestSound, 100 * kRoomLevel);
  }
}

// A bed of chords, each held one to three seconds at one to three times the
// quietest's level in each band, and over the last three seconds a louder
// chord that beats: a room's own swing, which steps no band's floor, so no
// room of its own for the last seconds, however they scatter. Each
// sentence's first three frames are a faint sound twenty times the chord
// under it: within the last ten seconds it stands as high as the faintest
// such sound elsewhere in the lesson (read as a noisier room of their own,
// the last seconds would count it several times lower, under that).
TEST(RoomFloor, AChordsSwingInTheLastSecondsIsNoRoomOfItsOwn) {
  for (unsigned seed : {7u, 12u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> sentenceSeconds(2, 3.5), pauseSeconds(0.7, 1.2);
    std::vector<VoiceBands::Energies> bands;
    std::vector<qint32> starts;
    HeldChords chords(random);
    const auto addRoom = [&](qint32 count) {
      for (qint32 i = 0; i < count; ++i) bands.push_back(chords.next());
    };
    addRoom(kBlock);
    for (int k = 0; k < 40; ++k) {
      const qint32 first = qint32(bands.size());
      const qint32 length = qint32(sentenceSeconds(random) * kBlock);
      addRoom(length);
      for (qint32 i = first; i < first + length; ++i)
        for (double &band : bands[i]) band *= i < first + 3 ? 20 : i % 3 ? 1000 : 700;
      starts.push_back(first);
      addRoom(qint32(pauseSeconds(random) * kBlock));
    }
    const qint32 frames = qint32(bands.size());
    for (qint32 i = frames - 3 * kBlock; i < frames; ++i)
      for (double &band : bands[i]) band *= 10 * (1 + 0.8 * std::sin(0.9 * i));
    const std::vector<qint32> evidence = VoiceEvidence(bands, kBlock, 1);
    qint32 last = std::numeric_limits<qint32>::max(), elsewhere = last;
    for (const qint32 start : starts) {
      const qint32 faint =
          *std::min_element(evidence.begin() + start, evidence.begin() + start + 3);
      qint32 &faintest = start > frames - 10 * kBlock ? last : elsewhere;
      faintest = std::min(faintest, faint);
    }
    EXPECT_GE(last, elsewhere);
  }
}

// A music bed whose held chords fill the high band's lower half, with little
// above it: each sentence's first three frames are a hushed consonant in the
// upper half only, at a third of the chords' level in the high band (well
// within their swing), and each pause holds a drum's rustle of two frames,
// one and a half times the chords' level in the high band, a tenth of it in
// the upper half. The consonant stands high above the room; the rustle gains
// nothing from the upper half, as beside a room that held the upper half
// still.
TEST(RoomFloor, AConsonantAboveAMusicBedsPartialsIsHeardADrumsRustleIsNot) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> sentenceSeconds(2, 3.5), pauseSeconds(0.7, 1.2);
  std::normal_distribution<double> scatter(0, 0.1);
  constexpr int kUpper = VoiceBands::kUpperHalf;
  std::vector<VoiceBands::Energies> bands;
  std::vector<qint32> consonants, rustles;
  HeldChords chords(random);
  const auto addRoom = [&](qint32 count) {
    for (qint32 i = 0; i < count; ++i) {
      VoiceBands::Energies frame = chords.next();
      frame[kUpper] = 0.01 * frame[0] * std::exp(scatter(random));
      bands.push_back(frame);
    }
  };
  addRoom(kBlock);
  for (int k = 0; k < 40; ++k) {
    const qint32 first = qint32(bands.size());
    const qint32 length = qint32(sentenceSeconds(random) * kBlock);
    addRoom(length);
    for (qint32 i = first + 3; i < first + length; ++i)
      for (double &band : bands[i]) band *= i % 3 ? 1000 : 700;
    for (qint32 i = first; i < first + 3; ++i) consonants.push_back(i);
    const qint32 pause = qint32(pauseSeconds(random) * kBlock);
    addRoom(pause);
    for (qint32 i = first + length + pause / 2; i < first + length + pause / 2 + 2; ++i)
      rustles.push_back(i);
  }
  std::vector<VoiceBands::Energies> still = bands;
  for (const qint32 i : consonants) bands[i][kUpper] += 0.3 * bands[i][0];
  for (const qint32 i : rustles) {
    bands[i][kUpper] += 0.15 * bands[i][0];
    still[i][0] = bands[i][0] *= 2.5;
  }
  const std::vector<qint32> evidence = VoiceEvidence(bands, kBlock, 1);
  const std::vector<qint32> withTheUpperHalfStill = VoiceEvidence(still, kBlock, 1);
  for (const qint32 i : consonants) EXPECT_GE(evidence[i], 5 * kRoomLevel) << "frame " << i;
  for (const qint32 i : rustles) EXPECT_LE(evidence[i], withTheUpperHalfStill[i]) << "frame " << i;
}

// A recording whose high band holds nothing but its upper half (a sound
// filtered to it): the upper half alone tells the sentences from the pauses.
TEST(RoomFloor, AVoiceOnlyInTheUpperHalfIsHeard) {
  std::mt19937 random(3);
  std::normal_distribution<double> scatter(0, 0.1);
  std::vector<VoiceBands::Energies> bands(20 * 150);
  for (qint32 i = 0; i < qint32(bands.size()); ++i)
    bands[i][VoiceBands::kUpperHalf] = 1e4 * std::exp(scatter(random)) * (sentences(i) ? 1000 : 1);
  const std::vector<qint32> evidence = VoiceEvidence(bands, kBlock, 1);
  for (qint32 i = 0; i < qint32(bands.size()); ++i) {
    if (sentences(i))
      EXPECT_GE(evidence[i], 5 * kRoomLevel) << "frame " << i;
    else
      EXPECT_LT(evidence[i], 2 * kRoomLevel) << "frame " << i;
  }
}
