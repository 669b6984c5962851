// The pause cutter on voice envelopes (room at kRoomLevel) of rooms whose
// pauses hold more than a steady noise: other voices talking, a hall's echo,
// a room a little above its quietest level throughout a pause.
#include "audio_analysis/wave/PauseCutter.h"
#include "audio_analysis/wave/FrameSteadiness.h"
#include "audio_analysis/wave/FrameTimbre.h"
#include "audio_analysis/wave/RoomFloor.h"
#include "audio_analysis/wave/VoiceEvidence.h"
#include "audio_analysis/wave/twaveHandle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>

namespace {

// Sentences of 60 to 140 frames between pauses of `pause` frames, each
// sentence's frames alternating between two loud levels.
struct Lesson {
  std::vector<qint32> energy;
  std::vector<std::pair<qint32, qint32>> sentences;  // first and last frame
};

Lesson lesson(qint32 pause, qint32 sentences, const std::function<double(qint32)> &pauseFrame) {
  Lesson out;
  std::mt19937 random(7);
  std::uniform_int_distribution<qint32> length(60, 140);
  const auto addPause = [&] {
    for (qint32 i = 0; i < pause; ++i) out.energy.push_back(qint32(pauseFrame(i)));
  };
  addPause();
  for (qint32 k = 0; k < sentences; ++k) {
    const qint32 first = qint32(out.energy.size()), frames = length(random);
    for (qint32 i = 0; i < frames; ++i) out.energy.push_back(i % 3 ? 2000000 : 1500000);
    out.sentences.push_back({first, first + frames - 1});
    addPause();
  }
  return out;
}

// The lesson heard in a hall whose echo of each frame, a tenth of its
// energy, dies 1.4 dB a frame (a second's ringing for a sentence).
std::vector<qint32> inAHall(const std::vector<qint32> &energy) {
  std::vector<qint32> heard;
  double ringing = 0;
  for (const qint32 level : energy) {
    const double steps = StepsAboveRoom(level);
    heard.push_back(qint32(kRoomLevel * (1 + std::min(steps + ringing, 10000.0))));
    ringing = 0.72 * (ringing + 0.1 * steps);
  }
  return heard;
}

void fill(twaveHandle &h, const std::vector<qint32> &energy) {
  h.SampleRate = 44100;
  h.Energy = energy;
  h.Zcr.assign(energy.size(), 0);
  h.FrameCount = qint32(energy.size());
  h.MaxEnergy = *std::max_element(energy.begin(), energy.end());
  h.MaxZcr = 1;
}

// The sentences between the pauses the cutter finds in `h`, as first and
// last frame.
std::vector<std::pair<qint32, qint32>> sentencesCut(twaveHandle &h) {
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  std::vector<std::pair<qint32, qint32>> found;
  qint32 begin = 0;
  for (const PauseRecord &p : h.Pauses) {
    if (p.First > begin) found.push_back({begin, p.First - 1});
    begin = std::max(begin, p.Last + 1);
  }
  if (begin < h.FrameCount) found.push_back({begin, h.FrameCount - 1});
  return found;
}

// The sentences between the pauses cut, as first and last frame; each
// frame's spectrum as alike to the one before it as `steadiness` says, its
// bands' levels as `timbre` holds them (none when empty: an envelope made
// without them).
std::vector<std::pair<qint32, qint32>> cut(const std::vector<qint32> &energy,
                                           const std::vector<qint32> &steadiness = {},
                                           const std::vector<qint32> &timbre = {}) {
  twaveHandle h;
  fill(h, energy);
  h.Steadiness = steadiness;
  h.Timbre = timbre;
  return sentencesCut(h);
}

// Whether as many sentences were cut as `expected`; a count that differs
// fails the case, with what was cut.
bool cutAsMany(const std::vector<std::pair<qint32, qint32>> &found, size_t expected) {
  if (found.size() == expected) return true;
  ADD_FAILURE() << found.size() << " found: " << testing::PrintToString(found);
  return false;
}

}  // namespace

// A bed of music under the lesson, each chord held for one to three seconds
// at up to twelve times the room's level in the voice's bands; a room that
// stands a little above its level for whole pauses but their last frames; a
// hall whose echo fills pauses of 0.6 s: each sentence is found on its own,
// starting within two frames of its sound and ending no sooner than it, each
// pause at least the shortest the learner asked for.
TEST(PauseCutter, EverySentenceWholeWhereThePausesAreNotQuiet) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> chordLevel(1, 12);
  std::uniform_int_distribution<qint32> chordFrames(43, 130);
  std::vector<double> chords;
  while (chords.size() < 20000)
    chords.insert(chords.end(), chordFrames(random), chordLevel(random));
  qint32 played = 0;
  const auto music = [&](qint32) { return kRoomLevel * chords[played++]; };
  struct Row {
    const char *name;
    qint32 pause;
    std::function<double(qint32)> frame;
    bool hall = false;
  };
  const Row rows[] = {
      {"a bed of chords", 60, music},
      {"a room thrice its level", 40, [](qint32 i) { return (i < 37 ? 3.0 : 1.0) * kRoomLevel; }},
      {"a hall", 26, [](qint32) { return double(kRoomLevel); }, true},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const Lesson spoken = lesson(row.pause, 40, row.frame);
    const auto found = cut(row.hall ? inAHall(spoken.energy) : spoken.energy);
    if (!cutAsMany(found, spoken.sentences.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(found[k].first, spoken.sentences[k].first, 2);
      EXPECT_GE(found[k].second, spoken.sentences[k].second);
      if (k + 1 < found.size()) {
        EXPECT_GE(found[k + 1].first - found[k].second - 1, 10);
      }
    }
  }
}

// A sentence's last sound that came apart from it (a final consonant released
// within a tenth of a second of its closure) stays the sentence's, in a loud
// room where such a release stands only a few times the room's level, however
// loud the sentence: each sentence ends no sooner than it. A lone frame as
// faint a sixth of a second later is the room's: the sentence ends before it.
// Over a room that holds steady, such a sound a tenth of a second or more after
// the closure stays the sentence's where it moves the spectrum as a voice does,
// and is the room's where it holds as the room's own frames do.
TEST(PauseCutter, ASentencesFaintDetachedLastSoundStaysItsOwn) {
  struct Row {
    double times;  // the sound's level over the room's
    qint32 gap;    // room frames between the sentence and the sound
    qint32 frames;
    bool sentences;  // whether the sound is the sentence's
    enum { kNoSpectrum, kMoves, kHolds } spectrum = kNoSpectrum;  // the sound's, over a held room
  };
  const Row rows[] = {{4.5, 2, 2, true},
                      {6.5, 3, 1, true},
                      {10, 1, 1, true},
                      {5, 7, 1, false},
                      {6, 5, 3, true, Row::kMoves},
                      {6, 5, 3, false, Row::kHolds}};
  for (const Row &row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.times << " times the room, " << row.gap << " after, " << row.spectrum);
    std::vector<qint32> energy(60, kRoomLevel);
    std::uniform_int_distribution<qint32> held(9900, FrameSteadiness::kAlike);
    std::vector<qint32> steadiness;
    const auto spectra = [&](size_t until, const std::function<qint32()> &next) {
      while (steadiness.size() < until) steadiness.push_back(next());
    };
    std::vector<qint32> sentenceEnds, soundEnds;
    std::mt19937 random(5);
    std::uniform_int_distribution<qint32> length(60, 140);
    for (int k = 0; k < 30; ++k) {
      const qint32 frames = length(random);
      spectra(energy.size(), [&] { return held(random); });
      for (qint32 i = 0; i < frames; ++i) energy.push_back(i % 3 ? 2000000 : 1500000);
      sentenceEnds.push_back(qint32(energy.size()) - 1);
      energy.insert(energy.end(), row.gap, kRoomLevel);
      spectra(energy.size() - row.gap + 1, [] { return 5000; });  // read over its last sound
      spectra(energy.size(), [&] { return held(random); });
      energy.insert(energy.end(), row.frames, qint32(row.times * kRoomLevel));
      spectra(energy.size(), [&] { return row.spectrum == Row::kMoves ? 8500 : held(random); });
      soundEnds.push_back(qint32(energy.size()) - 1);
      energy.insert(energy.end(), 60, kRoomLevel);
    }
    spectra(energy.size(), [&] { return held(random); });
    const auto found =
        cut(energy, row.spectrum == Row::kNoSpectrum ? std::vector<qint32>{} : steadiness);
    ASSERT_EQ(found.size(), soundEnds.size()) << testing::PrintToString(found);
    for (size_t k = 0; k < found.size(); ++k) {
      if (row.sentences) {
        EXPECT_GE(found[k].second, soundEnds[k]) << k;
      } else {
        EXPECT_LT(found[k].second, sentenceEnds[k] + row.gap) << k;
      }
    }
  }
}

// In a hall the echo fills a final stop's closure: a sentence at 150 times
// the room's level rings on after its end, and its last consonant, faint, is
// released just after the echo has died down to the room, a third of a
// second after the sentence. The release stays the sentence's, as in a dry
// room.
TEST(PauseCutter, InAHallAReleaseAfterTheEchoOfTheClosureStaysTheSentences) {
  const qint32 sentence = qint32(151 * kRoomLevel), release = qint32(6.5 * kRoomLevel);
  std::vector<qint32> energy(60, kRoomLevel);
  std::vector<qint32> releases;
  std::mt19937 random(5);
  std::uniform_int_distribution<qint32> length(60, 140);
  for (int k = 0; k < 30; ++k) {
    energy.insert(energy.end(), length(random), sentence);
    energy.insert(energy.end(), 13, kRoomLevel);
    releases.push_back(qint32(energy.size()));
    energy.push_back(release);
    energy.insert(energy.end(), 60, kRoomLevel);
  }
  const std::vector<qint32> heard = inAHall(energy);
  const auto found = cut(heard);
  ASSERT_EQ(found.size(), releases.size()) << testing::PrintToString(found);
  for (size_t k = 0; k < found.size(); ++k) {
    EXPECT_GE(found[k].second, releases[k]) << k;
  }
}

// A room whose own sound swings between its quietest level and six times it
// (other voices, a busy street): its loud frames soon after a sentence are
// the room's, not a last sound of the sentence, and each sentence ends
// within the learner's shortest pause of its own sound.
TEST(PauseCutter, ARoomsOwnSoundAfterASentenceIsNotItsLastSound) {
  std::mt19937 random(9);
  std::uniform_int_distribution<qint32> length(60, 140);
  std::uniform_real_distribution<double> level(1, 6);
  const auto pause = [&](std::vector<qint32> &energy) {
    for (qint32 i = 0; i < 60; ++i) energy.push_back(qint32(kRoomLevel * level(random)));
  };
  std::vector<qint32> energy;
  std::vector<qint32> soundEnds;
  pause(energy);
  for (int k = 0; k < 30; ++k) {
    const qint32 frames = length(random);
    for (qint32 i = 0; i < frames; ++i) energy.push_back(i % 3 ? 2000000 : 1500000);
    soundEnds.push_back(qint32(energy.size()) - 1);
    pause(energy);
  }
  const auto found = cut(energy);
  for (const qint32 end : soundEnds) {
    const auto row = std::find_if(found.begin(), found.end(),
                                  [&](const auto &f) { return f.first <= end && end <= f.second; });
    ASSERT_NE(row, found.end()) << end << " in no row: " << testing::PrintToString(found);
    EXPECT_LT(row->second, end + 10) << testing::PrintToString(*row);
  }
}

// A sentence's fading last sound under a steady room's level (a held chord,
// a hum) is not heard in the envelope, but it moves the spectrum, which the
// room's own frames hold: the sentence ends after it, the learner's shortest
// pause kept. Where the room's own spectrum changes as much (noise), the
// pause moves by a frame or two at most; an envelope made without the
// spectrum is cut as before.
TEST(PauseCutter, ASentenceEndsAfterItsLastSoundUnderASteadyRoom) {
  constexpr qint32 kAlike = FrameSteadiness::kAlike;
  constexpr qint32 kPause = 14, kTail = 4;
  struct Row {
    const char *name;
    std::function<qint32(std::mt19937 &)> roomFrame;  // a pause frame's steadiness
    bool withSteadiness;
    qint32 tailFound;  // how many of the tail's frames the sentence keeps
    qint32 beyond;     // how far past the tail its end may lie
  };
  const Row rows[] = {
      {"a held chord",
       [](std::mt19937 &r) { return std::uniform_int_distribution<qint32>(9800, kAlike)(r); }, true,
       kTail, 3},
      {"noise",
       [](std::mt19937 &r) { return std::uniform_int_distribution<qint32>(-2000, 8000)(r); }, true,
       0, 2},
      {"an envelope made without the spectrum", [](std::mt19937 &) { return kAlike; }, false, 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(3);
    std::vector<qint32> energy, steadiness;
    std::vector<std::pair<qint32, qint32>> spoken;  // loud frames, then the tail's
    // A frame's spectrum is read over the frame before it as well: the first
    // frame of a pause still changes with the sound that stopped.
    const auto addPause = [&] {
      const bool afterSound = !energy.empty();
      for (qint32 i = 0; i < kPause; ++i) {
        energy.push_back(kRoomLevel);
        steadiness.push_back(i == 0 && afterSound ? 3000 : row.roomFrame(random));
      }
    };
    addPause();
    for (qint32 k = 0; k < 40; ++k) {
      const qint32 first = qint32(energy.size()), loud = 40 + k % 7 * 10;
      for (qint32 i = 0; i < loud + kTail; ++i) {
        energy.push_back(i < loud ? (i % 3 ? 2000000 : 1500000) : kRoomLevel);
        steadiness.push_back(3000);
      }
      spoken.push_back({first, first + loud - 1});
      addPause();
    }
    const auto found = cut(energy, row.withSteadiness ? steadiness : std::vector<qint32>{});
    if (!cutAsMany(found, spoken.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_GE(found[k].second, spoken[k].second + row.tailFound);
      EXPECT_LE(found[k].second, spoken[k].second + row.tailFound + row.beyond);
      if (k + 1 < found.size()) {
        EXPECT_GE(found[k + 1].first - found[k].second - 1, 10);
      }
    }
  }
}

// Over a room that holds steady, a sentence starts where its spectrum starts to
// move: not on the frames of a chord that moved just before it (they stand out
// of the room's level but hold as steady as the room), and at its quiet first
// sound (frames at the room's level whose spectrum changes a little while the
// room's partials go on). A chord's own glide just before a sentence is not the
// sentence's; in noise, where every frame changes, over a hum in noise, whose
// frames change by themselves as much as a quiet first sound, over a hum in
// faint noise, whose frames spread a little below the most alike by themselves,
// and in an envelope made without the spectrum, a start stays where the level
// puts it. Each sentence starts within a frame of that (a room's frame may
// change as much by chance), each pause keeps the learner's shortest.
TEST(PauseCutter, ASentenceStartsWhereItsSpectrumStartsToMove) {
  constexpr qint32 kAlike = FrameSteadiness::kAlike;
  constexpr qint32 kPause = 24;
  struct Frame {
    double level;  // in the room's levels
    qint32 steadiness;
  };
  struct Row {
    const char *name;
    std::function<qint32(std::mt19937 &)> roomFrame;  // a pause frame's steadiness
    std::vector<Frame> before;  // the frames just before each sentence's loud sound
    size_t startsAt;            // the one the sentence starts at (before.size(): its loud sound)
    bool withSteadiness = true;
  };
  const auto held = [](std::mt19937 &r) {
    return std::uniform_int_distribution<qint32>(9850, kAlike)(r);
  };
  const auto hummed = [](std::mt19937 &r) {
    return std::uniform_int_distribution<qint32>(8500, 9800)(r);
  };
  const auto faintlyHummed = [](std::mt19937 &r) {
    return std::uniform_int_distribution<qint32>(9500, 9950)(r);
  };
  const auto noise = [](std::mt19937 &r) {
    return std::uniform_int_distribution<qint32>(-2000, 8000)(r);
  };
  const std::vector<Frame> moved(6, {20, kAlike - 1});
  const std::vector<Frame> faint = {{1, 9600}, {1, 9400}, {1, 9500}, {1, 9300}};
  const std::vector<Frame> glide = {{1, 4000}, {1, 6500}, {1, 8200}, {1, 9300}};
  const Row rows[] = {
      {"a chord that moved just before", held, moved, moved.size()},
      {"a quiet first sound", held, faint, 0},
      {"a chord's glide just before", held, glide, glide.size()},
      {"noise", noise, faint, faint.size()},
      {"a hum in noise", hummed, {{1, 8550}, {1, 8550}}, 2},
      {"a hum in faint noise", faintlyHummed, {{1, 9450}, {1, 9420}, {1, 9440}}, 3},
      {"an envelope made without the spectrum", held, faint, faint.size(), false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(5);
    std::vector<qint32> energy, steadiness;
    std::vector<qint32> starts;  // where each sentence should start
    for (qint32 k = 0; k < 40; ++k) {
      for (qint32 i = 0; i < kPause; ++i) {
        energy.push_back(kRoomLevel);
        steadiness.push_back(i == 0 && k > 0 ? 3000 : row.roomFrame(random));
      }
      starts.push_back(qint32(energy.size() + row.startsAt));
      for (const Frame &frame : row.before) {
        energy.push_back(qint32(frame.level * kRoomLevel));
        steadiness.push_back(frame.steadiness);
      }
      for (qint32 i = 0; i < 40 + k % 7 * 10; ++i) {  // a dry room: sentences stop dead
        energy.push_back(2000000);
        steadiness.push_back(i == 0 ? 2000 : 5000);
      }
    }
    for (qint32 i = 0; i < kPause; ++i) {
      energy.push_back(kRoomLevel);
      steadiness.push_back(row.roomFrame(random));
    }
    const auto found = cut(energy, row.withSteadiness ? steadiness : std::vector<qint32>{});
    if (!cutAsMany(found, starts.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(found[k].first, starts[k], 1);
      if (k > 0) {
        EXPECT_GE(found[k].first - found[k - 1].second - 1, 10);
      }
    }
  }
}

// A quiet first sound is told from the room of its own pause: where the
// lesson's other pauses hold a hum in faint noise, whose frames change a
// little by themselves, a pause under a chord held still keeps its spectrum
// better, and the sentence after it starts at its quiet first sound.
TEST(PauseCutter, AQuietFirstSoundIsToldFromTheRoomOfItsOwnPause) {
  constexpr qint32 kPause = 24;
  const std::vector<qint32> faint = {9600, 9400, 9500, 9300};
  std::mt19937 random(5);
  std::vector<qint32> energy, steadiness;
  std::vector<qint32> starts;  // where each sentence should start
  const auto pause = [&](bool held) {
    std::uniform_int_distribution<qint32> room(held ? 9850 : 9500,
                                               held ? FrameSteadiness::kAlike : 9950);
    for (qint32 i = 0; i < kPause; ++i) {
      energy.push_back(kRoomLevel);
      const bool justStopped = i == 0 && !starts.empty();  // a sentence's sound
      steadiness.push_back(justStopped ? 3000 : room(random));
    }
  };
  for (qint32 k = 0; k < 40; ++k) {
    const bool held = k % 2 == 1;
    pause(held);
    starts.push_back(qint32(energy.size()));
    for (const qint32 change : held ? faint : std::vector<qint32>{}) {
      energy.push_back(kRoomLevel);
      steadiness.push_back(change);
    }
    for (qint32 i = 0; i < 40 + k % 7 * 10; ++i) {
      energy.push_back(2000000);
      steadiness.push_back(i == 0 ? 2000 : 5000);
    }
  }
  pause(false);
  const auto found = cut(energy, steadiness);
  if (!cutAsMany(found, starts.size())) return;
  for (size_t k = 0; k < found.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(found[k].first, starts[k], 1);
  }
}

// A bed of chords under the lesson, the quietest chord its room: a louder
// chord, twenty times that level, may hold through a whole pause, also after
// coming in with an attack within it, or struck within it at eight times and
// fading as it holds (the strike is no last sound of the sentence's), or beat
// through a shorter one whose first frames are read over the sentence's end, or
// beat through a whole pause while the quietest chord stirs a little by itself;
// still the pause is one, and the sentence before it ends where the chord is
// heard alone (over a chord that beats, within a last sound's fading: 140 ms),
// not a pause's length later. A note sung within a sentence, held as still as a
// chord, stands at the voice's level and is the sentence's. Each sentence is
// found whole, each pause at least the learner's shortest.
TEST(PauseCutter, APauseThatALouderHeldChordFillsStaysAPause) {
  constexpr qint32 kPause = 30;
  enum Spectrum { kHeld, kBeating, kMoving, kStirring };
  struct Frame {
    double level;  // in the room's levels
    Spectrum spectrum;
  };
  struct Row {
    const char *name;
    std::vector<Frame> louderPause;  // every tenth pause; the others hold the quietest chord
    std::vector<Frame> inSentence;   // in the middle of each sentence
    Spectrum room = kHeld;           // the quietest chord's
    qint32 runsOn = 5;               // frames a sentence may end past its sound
  };
  const std::vector<Frame> louder(kPause, {20, kHeld});
  std::vector<Frame> attack(6, {1, kHeld});
  attack.push_back({60, kMoving});
  attack.resize(kPause, {20, kHeld});
  // A chord struck halfway through a pause: its spectrum settling as it
  // swells over a few frames, then fading as it holds.
  std::vector<Frame> struck(10, {1, kHeld});
  for (const double level : {3.0, 5.5, 7.0, 7.7, 7.9}) struck.push_back({level, kMoving});
  for (qint32 i = 0; i < 12; ++i) struck.push_back({8.0 - 0.25 * i, kHeld});
  const std::vector<Frame> softer(20, {3000, kMoving});
  // A shorter pause, its spectrum read over the sentence's end for its first
  // frames, the chord beating through the next ones.
  std::vector<Frame> beating(3, {20, kMoving});
  beating.resize(5, {20, kBeating});
  beating.resize(18, {20, kHeld});
  const Row rows[] = {
      {"a louder chord through a pause", louder, softer},
      {"a louder chord coming in within a pause", attack, softer},
      {"a chord struck within a pause, fading as it holds", struck, softer},
      {"a louder chord beating beside a sentence's end", beating, softer},
      {"a note sung as still as a chord", louder, std::vector<Frame>(20, {3000, kHeld})},
      {"a note hummed as still as a chord", louder, std::vector<Frame>(20, {100, kHeld})},
      {"a louder chord beating through a pause over a quieter one that stirs",
       std::vector<Frame>(kPause, {8, kBeating}), softer, kStirring, 6},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(9);
    std::uniform_int_distribution<qint32> held(9900, FrameSteadiness::kAlike), beats(9700, 9890),
        stirs(9600, FrameSteadiness::kAlike);
    std::vector<qint32> energy, steadiness;
    std::vector<std::pair<qint32, qint32>> spoken;
    const auto push = [&](const Frame &frame) {
      energy.push_back(qint32(frame.level * kRoomLevel));
      steadiness.push_back(frame.spectrum == kHeld       ? held(random)
                           : frame.spectrum == kBeating  ? beats(random)
                           : frame.spectrum == kStirring ? stirs(random)
                                                         : 5000);
    };
    const auto addPause = [&](qint32 k) {
      if (k % 10 == 5)
        for (const Frame &frame : row.louderPause) push(frame);
      else
        for (qint32 i = 0; i < kPause; ++i) push({1, row.room});
    };
    for (qint32 k = 0; k < 40; ++k) {
      addPause(k);
      const qint32 first = qint32(energy.size()), frames = 40 + k % 7 * 10;
      for (qint32 i = 0; i < frames; ++i) {
        if (i == frames / 2)
          for (const Frame &frame : row.inSentence) push(frame);
        push({i % 3 ? 7800.0 : 5900.0, kMoving});
      }
      spoken.push_back({first, qint32(energy.size()) - 1});
    }
    addPause(40);
    const auto found = cut(energy, steadiness);
    if (!cutAsMany(found, spoken.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_NEAR(found[k].first, spoken[k].first, 2);
      EXPECT_GE(found[k].second, spoken[k].second);
      EXPECT_LE(found[k].second, spoken[k].second + row.runsOn);
      if (k > 0) {
        EXPECT_GE(found[k].first - found[k - 1].second - 1, 10);
      }
    }
  }
}

namespace {

// A frame's timbre words from band levels in dB.
std::array<qint32, FrameTimbre::kWords> timbreOf(
    const std::array<double, FrameTimbre::kBands> &db) {
  FrameTimbre::Powers powers{};
  for (int b = 0; b < FrameTimbre::kBands; ++b) powers[b] = std::pow(10.0, db[b] / 10);
  return FrameTimbre::Pack(powers);
}

}  // namespace

// Other voices talking around the lesson's reach as high as a sentence's
// fading last sound, but sound otherwise (another pitch, other formants, no
// hiss): a sentence ends after its last sound though that stands no higher
// than the crowd, the learner's shortest pause kept. A room that does not
// talk, a bed of chords (loud, but its spectrum holds), and an envelope made
// without the timbre are cut as before.
TEST(PauseCutter, ASentencesFadingEndUnderOtherVoicesStaysItsOwn) {
  constexpr qint32 kPause = 40, kTail = 8;
  // The lesson's voice: its pitch and formants high, a hiss above 5 kHz; the
  // crowd's low, without the hiss.
  constexpr std::array<double, FrameTimbre::kBands> kVoice = {40, 50, 70, 75, 72, 65, 60, 45};
  constexpr std::array<double, FrameTimbre::kBands> kCrowd = {65, 72, 68, 60, 55, 50, 45, 20};
  struct Row {
    const char *name;
    bool talkingRoom;
    bool withTimbre;
    bool held = false;  // the room's spectrum holds from frame to frame
  };
  const Row rows[] = {
      {"other voices talking", true, true},
      {"a quiet room", false, true},
      {"a bed of held chords", true, true, true},
      {"other voices, an envelope made without the timbre", true, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(5);
    std::normal_distribution<double> jitter(0, 3);
    std::uniform_real_distribution<double> crowdLevel(1, 4);
    std::vector<qint32> energy, timbre, steadiness;
    std::vector<std::pair<qint32, qint32>> spoken;  // loud frames, then the tail's
    const auto push = [&](double level, std::array<double, FrameTimbre::kBands> db, double shift,
                          bool roomFrame = false) {
      energy.push_back(qint32(level));
      steadiness.push_back(roomFrame && row.held ? FrameSteadiness::kAlike
                                                 : FrameSteadiness::kAlike / 2);
      for (double &band : db) band += shift + jitter(random);
      const auto words = timbreOf(db);
      timbre.insert(timbre.end(), words.begin(), words.end());
    };
    // The room in a pause: the crowd, now and then standing out of it.
    const auto addPause = [&] {
      for (qint32 i = 0; i < kPause; ++i) {
        if (row.talkingRoom)
          push(kRoomLevel * (i % 10 < 4 ? crowdLevel(random) * 2 : 1), kCrowd, 0, true);
        else
          push(kRoomLevel, kCrowd, -30, true);
      }
    };
    addPause();
    for (qint32 k = 0; k < 40; ++k) {
      const qint32 first = qint32(energy.size()), loud = 40 + k % 7 * 10;
      for (qint32 i = 0; i < loud; ++i) push(i % 3 ? 2000000 : 1500000, kVoice, 20);
      // The fading last sound, at the crowd's level (a quiet room's when it
      // does not talk).
      for (qint32 i = 0; i < kTail; ++i) push(kRoomLevel, kVoice, row.talkingRoom ? -5 : -35);
      spoken.push_back({first, first + loud - 1});
      addPause();
    }
    const auto cutWith = [&](const std::vector<qint32> &frameTimbre) {
      return cut(energy, steadiness, frameTimbre);
    };
    const auto found = cutWith(row.withTimbre ? timbre : std::vector<qint32>{});
    if (!cutAsMany(found, spoken.size())) continue;
    if (!row.talkingRoom || !row.withTimbre || row.held) {
      EXPECT_EQ(found, cutWith({}));
      continue;
    }
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_GE(found[k].second, spoken[k].second + kTail);
      // A few of the crowd's frames may follow: the voice's last sound fades
      // into them, and a learner loses nothing by hearing them.
      EXPECT_LE(found[k].second, spoken[k].second + kTail + 6);
      if (k + 1 < found.size()) {
        EXPECT_GE(found[k + 1].first - found[k].second - 1, 10);
      }
    }
  }
}

namespace {

// A lesson of 40 sentences of 2 to 3.5 s between pauses of 0.7 to 1.2 s, as
// voice bands' energies at `rate` (frames of 1024 samples), whose room
// changes from a hum that holds steady to hiss that scatters, or the other
// way round, within a pause of 0.7 s, half of it in each.
struct RoomChange {
  qint32 rate;
  qint32 changeAfter;  // the sentence whose pause the room changes in; from the end if below 0
  bool hissFirst;
  double hissOverHum = 8;  // the hiss's level over the hum's
  // The sentences in the room heard only for the first or last seconds
  // one word long (0.3 to 0.6 s, 0.8 s apart), so that the pauses between
  // them fall within the lesson's first or last seconds too.
  bool oneWord = false;
};

struct BandsLesson {
  std::vector<VoiceBands::Energies> bands;
  std::vector<std::pair<qint32, qint32>> spoken;  // first and last frame
};

BandsLesson roomChanging(const RoomChange &row) {
  constexpr qint32 kSentences = 40;
  const double framesPerSecond = row.rate / 1024.0;
  const auto frames = [&](double seconds) {
    return qint32(std::lround(seconds * framesPerSecond));
  };
  std::mt19937 random(13);
  std::uniform_real_distribution<double> sentenceSeconds(2, 3.5), pauseSeconds(0.7, 1.2),
      wordSeconds(0.3, 0.6);
  std::normal_distribution<double> hiss(0, 0.1);
  std::uniform_real_distribution<double> hum(0.485, 0.515);
  const qint32 changeAfter = row.changeAfter < 0 ? kSentences + row.changeAfter : row.changeAfter;
  BandsLesson out;
  bool hissing = row.hissFirst;
  const auto addRoom = [&](qint32 count) {
    for (qint32 i = 0; i < count; ++i) {
      VoiceBands::Energies e;
      for (int b = 0; b < VoiceBands::kBands; ++b)
        if (b != VoiceBands::kUpperHalf)
          e[b] = 1e6 * (hissing ? row.hissOverHum / 2 * std::exp(hiss(random)) : hum(random));
      // The high band's upper half holds half of its energy, as pink noise's.
      e[VoiceBands::kUpperHalf] = e[0] / 2;
      out.bands.push_back(e);
    }
  };
  addRoom(frames(1));
  for (qint32 k = 0; k < kSentences; ++k) {
    const bool word = row.oneWord && (k < changeAfter) == (row.changeAfter > 0);
    const qint32 first = qint32(out.bands.size());
    const qint32 length = frames(word ? wordSeconds(random) : sentenceSeconds(random));
    addRoom(length);
    for (qint32 i = first; i < first + length; ++i)
      for (double &band : out.bands[i]) band *= i % 3 ? 1000 : 700;
    out.spoken.push_back({first, first + length - 1});
    if (k + 1 == changeAfter) {
      addRoom(frames(0.35));
      hissing = !hissing;
      addRoom(frames(0.35));
    } else {
      addRoom(frames(word && k + 1 < kSentences ? 0.8 : pauseSeconds(random)));
    }
  }
  return out;
}

}  // namespace

// Two rooms joined within a pause of 0.7 s, half of it in each: a hum that
// holds steady, then hiss twice as loud that scatters, or the other way
// round, in the middle of a lesson; or within its first or last seconds a
// noise eight times the hum's level that starts over it or stops (its
// floor steps), at 44.1 and 16 kHz, there also with one-word sentences.
// The envelope is made from the bands' energies as a scan makes it, each
// side read against its own room: with the learner's shortest pause of 10
// frames and of 5 (the generator's first preset), every sentence is found
// on its own, the two beside the change too, and the lesson's opening and
// closing pauses are found, also where the noise holds to the lesson's end
// or from its start.
TEST(PauseCutter, APauseInWhichTheRoomChangesStaysAPause) {
  const std::pair<const char *, RoomChange> rows[] = {
      {"a hum, then hiss, halfway", {44100, 20, false, 2}},
      {"hiss, then a hum, halfway", {44100, 20, true, 2}},
      {"a hum, then hiss for the last seconds", {44100, -3, false}},
      {"hiss, then a hum for the last seconds", {44100, -3, true}},
      {"hiss for the first seconds, then a hum", {44100, 2, true}},
      {"a hum for the first seconds, then hiss", {44100, 2, false}},
      {"a hum, then hiss for the last seconds, at 16 kHz", {16000, -3, false}},
      {"hiss for the first seconds, then a hum, at 16 kHz", {16000, 2, true}},
      {"a hum, then hiss for the last one-word sentences", {44100, -3, false, 8, true}},
      {"hiss for the first one-word sentences, then a hum", {44100, 3, true, 8, true}},
      {"a hum, then hiss for the last one-word sentences, at 16 kHz", {16000, -3, false, 8, true}},
      {"hiss for the first one-word sentences, then a hum, at 16 kHz", {16000, 3, true, 8, true}},
  };
  for (const auto &[name, row] : rows) {
    SCOPED_TRACE(name);
    const BandsLesson lesson = roomChanging(row);
    twaveHandle h;
    fill(h, VoiceEvidence(lesson.bands, FloorBlockFrames(row.rate, h.FrameSize)));
    h.SampleRate = row.rate;
    for (const auto &[minPause, gap] : {std::pair{10, 210}, {5, 240}}) {
      SCOPED_TRACE(minPause);
      h.MinPauseFrames = minPause;
      h.MaxSentenceGap = gap;
      const auto found = sentencesCut(h);
      if (!cutAsMany(found, lesson.spoken.size())) continue;
      for (size_t k = 0; k < found.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_LE(found[k].first, lesson.spoken[k].first);
        EXPECT_GE(found[k].second, lesson.spoken[k].second);
      }
      // The lesson's opening and closing pauses are found too.
      EXPECT_GE(found.front().first, minPause);
      EXPECT_GE(h.FrameCount - 1 - found.back().second, minPause);
    }
  }
}

// A noise heard only for the lesson's first or last seconds, with one-word
// sentences in it (the third, fourth or sixth pause from the end the one
// it starts or stops in), eight times the hum's level, which starts over
// the hum or stops, or the hum that starts or stops under it, at every rate
// a lesson may be scanned at (sound under 32 kHz is scanned at 44.1 or
// 48 kHz, but a caller may hand the handle any rate): no frame of a pause
// stands where the cutter starts to hear a sound, neither those beside the
// change, whose block's seconds the lesson's end cuts short, nor the
// lesson's last, and where the pauses are longer than the learner's
// shortest of 10 frames, every sentence is found on its own.
TEST(PauseCutter, ANoiseHeardOnlyInTheFirstOrLastSecondsKeepsItsPauses) {
  for (const qint32 rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000})
    for (const bool atTheStart : {true, false})
      for (const bool hissFirst : {true, false})
        for (const qint32 words : {3, 4, 6}) {
          const RoomChange row{rate, atTheStart ? words : -words, hissFirst, 8, true};
          SCOPED_TRACE(testing::Message()
                       << (hissFirst ? "hiss, then a hum" : "a hum, then hiss") << " after "
                       << words << " words from the " << (atTheStart ? "start" : "end") << " at "
                       << rate << " Hz");
          const BandsLesson lesson = roomChanging(row);
          const std::vector<qint32> evidence =
              VoiceEvidence(lesson.bands, FloorBlockFrames(rate, 1024), 1);
          std::vector<bool> spoken(evidence.size());
          for (const auto &[first, last] : lesson.spoken)
            std::fill(spoken.begin() + first, spoken.begin() + last + 1, true);
          std::vector<qint32> heard;
          for (qint32 i = 0; i < qint32(evidence.size()); ++i)
            if (!spoken[i] && evidence[i] >= 5 * kRoomLevel) heard.push_back(i);
          EXPECT_TRUE(heard.empty()) << "pause frames heard: " << testing::PrintToString(heard);
          if (std::lround(0.7 * rate / 1024) <= 10) continue;
          twaveHandle h;
          fill(h, evidence);
          h.SampleRate = rate;
          EXPECT_EQ(sentencesCut(h).size(), lesson.spoken.size());
        }
}

// Over a held room, a first sound above 1 kHz (a hiss, a stop's burst) moves
// nothing of the spectrum below and stands at the room's level, but it rises
// out of the room's level in the upper bands, which the room holds too: the
// sentence starts at it, also where a stop's closure of a frame or two parts
// it from the vowel. Sound heard before a longer gap is not the sentence's;
// in noise, and in an envelope made without the timbre, a start stays where
// the level puts it. Each pause keeps the learner's shortest.
TEST(PauseCutter, OverAHeldRoomASentenceStartsAtItsFirstSoundAbove1kHz) {
  constexpr qint32 kAlike = FrameSteadiness::kAlike;
  constexpr qint32 kPause = 24;
  constexpr std::array<double, FrameTimbre::kBands> kRoom = {40, 60, 70, 72, 70, 65, 55, 45};
  enum Sound { kQuiet, kHiss };
  struct Row {
    const char *name;
    bool heldRoom;
    std::vector<Sound> before;  // the frames just before each sentence's loud sound
    size_t startsAt;            // the one the sentence starts at (before.size(): its loud sound)
    bool withTimbre = true;
  };
  const std::vector<Sound> hiss = {kHiss, kHiss, kHiss, kHiss};
  const std::vector<Sound> burst = {kHiss, kQuiet, kQuiet};
  const std::vector<Sound> lateBurst = {kHiss, kQuiet, kQuiet, kQuiet};
  const Row rows[] = {
      {"a hiss over a held chord", true, hiss, 0},
      {"a burst and a closure over a held chord", true, burst, 0},
      {"a sound before a longer gap", true, lateBurst, lateBurst.size()},
      {"no first sound", true, {kQuiet, kQuiet}, 2},
      {"noise", false, hiss, hiss.size()},
      {"an envelope made without the timbre", true, hiss, hiss.size(), false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(3);
    std::normal_distribution<double> jitter(0, 1);
    // The held room's frames as steady as a chord's mostly are, so that no
    // run of them reads as a faint first sound moving its spectrum.
    std::uniform_int_distribution<qint32> held(9900, kAlike), noise(-2000, 8000);
    std::vector<qint32> energy, steadiness, timbre;
    std::vector<qint32> starts;  // where each sentence should start
    const auto push = [&](qint32 level, qint32 steady, double lift, double upperLift) {
      energy.push_back(level);
      steadiness.push_back(steady);
      std::array<double, FrameTimbre::kBands> db = kRoom;
      for (int b = 0; b < FrameTimbre::kBands; ++b)
        db[b] += lift + (b >= FrameTimbre::kBands - 2 ? upperLift : 0) + jitter(random);
      const auto words = timbreOf(db);
      timbre.insert(timbre.end(), words.begin(), words.end());
    };
    const auto roomFrame = [&] { return row.heldRoom ? held(random) : noise(random); };
    const auto addPause = [&] {
      for (qint32 i = 0; i < kPause; ++i) push(kRoomLevel, roomFrame(), 0, 0);
    };
    for (qint32 k = 0; k < 40; ++k) {
      addPause();
      starts.push_back(qint32(energy.size() + row.startsAt));
      for (const Sound sound : row.before)
        push(kRoomLevel, roomFrame(), 0, sound == kHiss ? 12 : 0);
      for (qint32 i = 0; i < 40 + k % 7 * 10; ++i) push(2000000, 5000, 30, 0);
    }
    addPause();
    const auto found = cut(energy, steadiness, row.withTimbre ? timbre : std::vector<qint32>{});
    if (!cutAsMany(found, starts.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(found[k].first, starts[k]);
      if (k > 0) {
        EXPECT_GE(found[k].first - found[k - 1].second - 1, 10);
      }
    }
  }
}

// A dropout or an edit that cuts a hum off and back on within a pause clicks
// at both ends: a frame that stands fifty times above the hum, with the hum
// heard just past it. A sentence after the dropout starts at its own first
// sound, not at the click, and a short pause holding a dropout stays one
// pause; a sentence the edit cut into keeps its frames up to the silence,
// and a clean recording's stop released between two silences stays its
// sentence's (the sentences start on their first frame, and end no sooner
// than their last). Each pause is spelt frame by frame after a sentence: r the
// hum, c a click, s digital silence, d the dither a resampler leaves in it,
// and in capitals the frames that belong to the sentence before it (S or D
// its closure's silence, R a closure at the hum's level whose spectrum, read
// over the frame before it too, still holds the sentence, B the release).
TEST(PauseCutter, ACutsClickAtADropoutsEdgeIsTheRooms) {
  constexpr qint32 kAlike = FrameSteadiness::kAlike;
  static constexpr std::array<double, FrameTimbre::kBands> kHum = {70, 50, 45, 45, 45, 45, 65, 35};
  struct Row {
    const char *name;
    const char *pause;
  };
  const Row rows[] = {
      {"a dropout before a sentence", "rrrrrrrcrssssssssssssssscrrrr"},
      {"a dithered dropout before a sentence", "rrrrrrrcrddddddddddddddcrrrr"},
      {"a dropout in a short pause", "rrrcrssssscrrr"},
      {"a sentence the edit cut into", "sssssssssssssssssrrrrrrr"},
      {"a stop released between silences", "SSSBsssssssssssssssrrrrr"},
      {"a stop released between dithered silences", "DDDBdddddddddddddddrrrrr"},
      {"a stop released into the hum", "RBrrrrrrrrrrrrrrrrrrr"},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(5);
    std::normal_distribution<double> jitter(0, 1);
    std::uniform_int_distribution<qint32> held(9900, kAlike);
    std::vector<qint32> energy, steadiness, timbre;
    std::vector<std::pair<qint32, qint32>> spoken;
    // A frame's spectrum is read over the frame before it as well: after
    // silence there is none to compare with, and the next frame changes.
    char before = 'r', twoBefore = 'r';
    const auto push = [&](char kind) {
      const auto silent = [](char k) { return k == 's' || k == 'S'; };
      const auto dither = [](char k) { return k == 'd' || k == 'D'; };
      const bool voice = std::isupper(kind) && !silent(kind) && !dither(kind) && kind != 'R';
      energy.push_back(kind == 'V'   ? 2000000
                       : kind == 'F' ? 150000
                       : kind == 'B' ? 100 * kRoomLevel
                       : kind == 'c' ? 50 * kRoomLevel
                                     : kRoomLevel);
      steadiness.push_back(silent(kind) || silent(before) ? kAlike
                           : dither(kind)                 ? 0
                           : kind == 'r' && !silent(twoBefore) && !dither(before) && before != 'c'
                               ? held(random)
                               : 5000);
      twoBefore = std::exchange(before, kind);
      std::array<double, FrameTimbre::kBands> db = kHum;
      for (int b = 0; b < FrameTimbre::kBands; ++b) {
        const bool ringing = kind == 'R' && b < FrameSteadiness::kBands;
        db[b] = (dither(kind) ? 15
                              : db[b] + (voice || ringing ? 30
                                         : kind == 'c'    ? 10
                                                          : 0)) +
                jitter(random);
      }
      const auto words = timbreOf(db);
      for (const qint32 word : words) timbre.push_back(silent(kind) ? 0 : word);
    };
    for (int i = 0; i < 24; ++i) push('r');
    for (qint32 k = 0; k < 20; ++k) {
      const qint32 first = qint32(energy.size());
      const std::string sentence = "FF" + std::string(40 + k % 7 * 10, 'V') + "FF";
      for (const char kind : sentence) push(kind);
      qint32 last = qint32(energy.size()) - 1;
      for (const char *kind = row.pause; *kind; ++kind) {
        push(*kind);
        if (std::isupper(*kind)) last = qint32(energy.size()) - 1;
      }
      spoken.push_back({first, last});
    }
    const auto found = cut(energy, steadiness, timbre);
    if (!cutAsMany(found, spoken.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(found[k].first, spoken[k].first);
      EXPECT_GE(found[k].second, spoken[k].second);
    }
  }
}

// Over a held chord, a resampler fills a dropout with dither: faint sound in
// every band, unlike itself from frame to frame, where digital silence has
// none. It is no part of the room's sound, and holds as the room does:
// where dropouts fill a share of the pauses around, a sentence still starts
// at its faint first sound, whose spectrum moves where the chord's holds
// (f); and the chord back a few frames before a sentence is not its first
// sound, though it stands far above the dither in the bands above 1 kHz,
// nor is a louder chord back there, though it stands above the room's
// level. Every `every`-th pause is spelt frame by frame as
// in the test above (r the chord, d dither, s digital silence), the others
// hold the chord alone (L a louder chord, twelve times the room's level: a
// chord changed during the dropout); the sentences start on their first loud
// frame, or on a pause's first f.
TEST(PauseCutter, OverAHeldChordADropoutsDitherIsNotTheRoom) {
  constexpr qint32 kAlike = FrameSteadiness::kAlike;
  static constexpr std::array<double, FrameTimbre::kBands> kChord = {40, 60, 70, 72,
                                                                     70, 65, 55, 45};
  struct Row {
    const char *name;
    const char *dropoutPause, *pause;
    int every;
  };
  const Row rows[] = {
      {"a faint first sound near dithered dropouts", "rrrddddddddddddddddrrrrff",
       "rrrrrrrrrrrrrrrrrrrrrrff", 2},
      {"a faint first sound near silent dropouts", "rrrssssssssssssssssrrrrff",
       "rrrrrrrrrrrrrrrrrrrrrrff", 2},
      {"the chord back after a dithered dropout", "rrrddddddddddddddddrrrrr",
       "rrrrrrrrrrrrrrrrrrrrrrrr", 7},
      {"the chord back after a silent dropout", "rrrssssssssssssssssrrrrr",
       "rrrrrrrrrrrrrrrrrrrrrrrr", 7},
      {"a louder chord back after a dithered dropout", "rrrddddddddddddddddLLLLL",
       "rrrrrrrrrrrrrrrrrrrrrrrr", 7},
      {"a louder chord back after a silent dropout", "rrrssssssssssssssssLLLLL",
       "rrrrrrrrrrrrrrrrrrrrrrrr", 7},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    std::mt19937 random(11);
    std::normal_distribution<double> jitter(0, 1);
    std::uniform_int_distribution<qint32> held(9900, kAlike), faint(9300, 9600),
        dithered(-3000, 3000);
    std::vector<qint32> energy, steadiness, timbre, starts;
    // A frame's spectrum is read over the frame before it as well: after
    // silence there is none to compare with, and the next frame changes.
    char before = 'r';
    const auto push = [&](char kind, qint32 level) {
      energy.push_back(level);
      steadiness.push_back(kind == 's' || before == 's' ? kAlike
                           : kind == 'd'                ? dithered(random)
                           : kind == 'f'                ? faint(random)
                           : kind == 'V'                ? 5000
                           : before == 'd'              ? 5000
                                                        : held(random));
      before = kind;
      std::array<double, FrameTimbre::kBands> db = kChord;
      for (int b = 0; b < FrameTimbre::kBands; ++b)
        db[b] = (kind == 'd' ? 15
                             : db[b] + (kind == 'V'   ? 30
                                        : kind == 'L' ? 10
                                                      : 0)) +
                jitter(random);
      const auto words = timbreOf(db);
      for (const qint32 word : words) timbre.push_back(kind == 's' ? 0 : word);
    };
    for (qint32 k = 0; k < 42; ++k) {
      const char *pause = k % row.every == row.every - 1 ? row.dropoutPause : row.pause;
      const qint32 first = qint32(energy.size());
      for (const char *kind = pause; *kind; ++kind)
        push(*kind, *kind == 'L' ? 12 * kRoomLevel : kRoomLevel);
      const char *firstSound = std::strchr(pause, 'f');
      starts.push_back(firstSound ? first + qint32(firstSound - pause) : qint32(energy.size()));
      for (qint32 i = 0; i < 40 + k % 7 * 10; ++i) push('V', 2000000);
    }
    for (int i = 0; i < 24; ++i) push('r', kRoomLevel);
    const auto found = cut(energy, steadiness, timbre);
    if (!cutAsMany(found, starts.size())) continue;
    for (size_t k = 0; k < found.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(found[k].first, starts[k]);
    }
  }
}
