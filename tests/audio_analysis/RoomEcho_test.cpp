#include "audio_analysis/wave/RoomEcho.h"

#include "audio_analysis/wave/VoiceEvidence.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr double kFramesPerSecond = 44100.0 / 1024;

// The envelope of a lesson's dry voice heard in a room: each frame also
// rings on, dying `perFrame` a frame, at `wet` of its energy (a tenth in a
// hall).
std::vector<qint32> heardIn(const std::vector<double> &dry, double perFrame, double wet = 0.1) {
  std::vector<qint32> evidence;
  double ringing = 0;
  for (const double steps : dry) {
    const double heard = steps + ringing;
    ringing = perFrame * (ringing + wet * steps);
    evidence.push_back(qint32(kRoomLevel * (1 + std::min(heard, 10000.0))));
  }
  return evidence;
}

// A lesson's voice envelope: sentences of 40 frames, each two syllables of
// 20 frames that rise and fall within a few frames, between pauses of
// `pause` frames at the room's level, each sentence after a faint first sound
// of `firstSound` frames, far under its loud part, heard in a hall whose
// echo dies `perFrame` a frame. `loud` and `first` mark the frames of the
// loud part and of the first sounds.
struct HallLesson {
  int pause = 60;
  int firstSound = 0;
};
std::vector<qint32> envelope(double perFrame, std::vector<bool> *loud,
                             std::vector<bool> *first = nullptr, HallLesson lesson = {}) {
  std::vector<double> dry;
  std::vector<bool> isFirst;
  for (int k = 0; k < 30; ++k) {
    dry.insert(dry.end(), lesson.pause, 0);
    isFirst.insert(isFirst.end(), lesson.pause, false);
    dry.insert(dry.end(), lesson.firstSound, 300);
    isFirst.insert(isFirst.end(), lesson.firstSound, true);
    for (int i = 0; i < 40; ++i) dry.push_back(i % 20 < 2 || i % 20 > 17 ? 1000 : 100000);
    isFirst.insert(isFirst.end(), 40, false);
  }
  dry.insert(dry.end(), lesson.pause, 0);
  isFirst.insert(isFirst.end(), lesson.pause, false);
  if (first) *first = isFirst;
  if (loud)
    for (const double steps : dry) loud->push_back(steps >= 100000);
  return heardIn(dry, perFrame);
}

// A lesson timed in milliseconds, in frames of `framesPerSecond`: 30
// sentences of `sentenceMs`, their first half at kLoud and the rest at
// `weak`, each after a pause of `pauseMs`, and a pause after the last.
// `kinds` marks each frame as pause, loud or weak.
constexpr double kLoud = 10000;  // 40 dB above the room
enum Kind { kPause, kLoudPart, kWeakPart };
struct TimedLesson {
  double framesPerSecond;
  double sentenceMs, pauseMs;
  double weak = kLoud;
};
std::vector<double> timed(const TimedLesson &lesson, std::vector<Kind> &kinds) {
  const auto frames = [&](double ms) {
    return int(std::lround(ms * lesson.framesPerSecond / 1000));
  };
  const int sentence = frames(lesson.sentenceMs), pause = frames(lesson.pauseMs);
  std::vector<double> dry;
  for (int k = 0; k <= 30; ++k) {
    dry.insert(dry.end(), pause, 0);
    kinds.insert(kinds.end(), pause, kPause);
    if (k == 30) break;
    for (int i = 0; i < sentence; ++i) {
      const bool loud = 2 * i < sentence;
      dry.push_back(loud ? kLoud : lesson.weak);
      kinds.push_back(loud ? kLoudPart : kWeakPart);
    }
  }
  return dry;
}

// Whatever the hall made of each sentence: its loud part is never echo, and
// the frames of each pause after a sentence that stand 14 dB under it are.
void expectEchoInEveryPause(const std::vector<qint32> &hall, const std::vector<Kind> &kinds,
                            const std::vector<bool> &echo) {
  ASSERT_EQ(echo.size(), hall.size());
  bool spoken = false;
  for (size_t i = 0; i < hall.size(); ++i) {
    SCOPED_TRACE(i);
    if (kinds[i] == kLoudPart) {
      ASSERT_FALSE(echo[i]);
    }
    if (kinds[i] != kPause) spoken = true;
    if (kinds[i] == kPause && spoken && StepsAboveRoom(hall[i]) * 25 < kLoud) {
      ASSERT_TRUE(echo[i]);
    }
  }
}

// How a room rings: each frame's sound rings on at `wet` of its energy,
// dying `perFrame` a frame. A small room's sounds fall 20 dB at once, but
// their echo, 20 dB under them, rings on for a tenth of a second, dying 4.5
// dB a frame; a hall's ring on for a second, dying 1.4 dB a frame.
struct EchoingRoom {
  double perFrame, wet;
};
constexpr EchoingRoom kSmallRoom{0.355, 0.01};
constexpr EchoingRoom kHall{0.72, 0.1};

// 30 sentences heard in `room` between pauses of 0.4 s, each made of `parts`
// (how long, how loud, which kind); `dry`, where given, the sound alone.
struct LessonPart {
  double ms, steps;
  Kind kind;
};
std::vector<qint32> lessonIn(EchoingRoom room, std::initializer_list<LessonPart> parts,
                             std::vector<Kind> &kinds, std::vector<double> *dry = nullptr) {
  std::vector<double> sound;
  const auto add = [&](const LessonPart &part) {
    const auto frames = int(std::lround(part.ms * kFramesPerSecond / 1000));
    sound.insert(sound.end(), frames, part.steps);
    kinds.insert(kinds.end(), frames, part.kind);
  };
  for (int k = 0; k < 30; ++k) {
    add({400, 0, kPause});
    for (const LessonPart &part : parts) add(part);
  }
  add({400, 0, kPause});
  if (dry) *dry = sound;
  return heardIn(sound, room.perFrame, room.wet);
}

}  // namespace

// A dry room's sounds stop within a frame or two: nothing is echo. In a hall
// whose echo dies 1.4 dB a frame, the pauses fill with it for a second: the
// frames of it 13 dB under the sentence before are echo, the loud sound of
// the sentences never is, and a sentence that rises out of the echo is not.
TEST(RoomEcho, AHallsEchoAndNothingElse) {
  std::vector<bool> loud;
  EXPECT_TRUE(EchoFrames(envelope(0.0, nullptr), kFramesPerSecond).empty());
  const std::vector<qint32> hall = envelope(0.72, &loud);
  const std::vector<bool> echo = EchoFrames(hall, kFramesPerSecond);
  ASSERT_EQ(echo.size(), hall.size());
  for (size_t i = 0; i < hall.size(); ++i) {
    SCOPED_TRACE(i);
    if (loud[i]) {
      ASSERT_FALSE(echo[i]);
    }
  }
  // The pause after each sentence: echo from the frames 13 dB under it on,
  // till the next sentence.
  for (int k = 0; k < 29; ++k) {
    SCOPED_TRACE(k);
    const int end = 60 + 100 * k + 40, next = end + 60;
    const double sentence = StepsAboveRoom(hall[end - 3]);
    for (int i = end + 1; i < next; ++i)
      if (StepsAboveRoom(hall[i]) * 25 < sentence) {
        ASSERT_TRUE(echo[i]) << i;
      }
  }
}

// A sentence that begins with a faint sound, soon after the one before (its
// echo has died to far under that sound, but the second before still holds
// the sentence before): the sound rises out of the echo, and its frames after
// the first are not taken for that first frame's echo.
TEST(RoomEcho, AFaintFirstSoundRisingOutOfTheEchoIsNoEcho) {
  std::vector<bool> first;
  const std::vector<qint32> hall = envelope(0.72, nullptr, &first, {20, 4});
  const std::vector<bool> echo = EchoFrames(hall, kFramesPerSecond);
  ASSERT_EQ(echo.size(), hall.size());
  int firstSounds = 0;
  for (size_t i = 0; i < hall.size(); ++i) {
    if (!first[i]) continue;
    ++firstSounds;
    EXPECT_FALSE(echo[i]) << i;
  }
  EXPECT_EQ(firstSounds, 30 * 4);
  // The pauses are still the hall's: their last frames, long after the
  // sentence before, are echo.
  for (size_t i = 1; i < hall.size(); ++i) {
    if (first[i] && !first[i - 1]) {
      EXPECT_TRUE(echo[i - 1]) << i - 1;
    }
  }
}

// A short sentence (0.28 s, its second half a weaker sound) after a pause of
// 0.8 s: the second before its echo is mostly that pause, yet the echo is
// told by the sentence's own sound, not drawn under by the pause.
TEST(RoomEcho, AShortSentencesEchoIsToldByItsOwnSound) {
  std::vector<Kind> kinds;
  const std::vector<qint32> hall =
      heardIn(timed({kFramesPerSecond, 280, 800, kLoud / 10}, kinds), 0.72);
  expectEchoInEveryPause(hall, kinds, EchoFrames(hall, kFramesPerSecond));
}

// A hall whose echo dies 60 dB a second and a dry room, in envelopes of
// every frame rate (a frame is 1024 samples at the rate the sound was
// scanned at): the hall's echo dies in fewer frames the fewer a second, and
// is still told from a dry room's.
TEST(RoomEcho, AHallIsToldAtEveryRate) {
  for (const double rate : {8000.0, 16000.0, 22050.0, 44100.0, 48000.0}) {
    SCOPED_TRACE(rate);
    const double framesPerSecond = rate / 1024;
    std::vector<Kind> kinds;
    const std::vector<double> dry = timed({framesPerSecond, 1000, 1500}, kinds);
    EXPECT_TRUE(EchoFrames(heardIn(dry, 0), framesPerSecond).empty());
    const std::vector<qint32> hall = heardIn(dry, std::pow(1e-6, 1 / framesPerSecond));
    expectEchoInEveryPause(hall, kinds, EchoFrames(hall, framesPerSecond));
  }
}

// In a small room, the echo in each pause is told, where it rings 22 dB
// under the sentence and where it rings only 19 dB under (as far under as a
// sentence's weaker sounds may lie); a stretch of quieter speech inside each
// sentence (0.3 s, 15 dB under the rest) is speech, though it lies as far
// under the sentence as a hall's echo does. The same lesson in a dry room
// has no echo.
TEST(RoomEcho, ASmallRoomsEchoIsToldThoughItsSoundsFallAtOnce) {
  for (const EchoingRoom small : {kSmallRoom, EchoingRoom{kSmallRoom.perFrame, 0.02}}) {
    SCOPED_TRACE(small.wet);
    std::vector<Kind> kinds;
    std::vector<double> dry;
    const std::vector<qint32> room = lessonIn(
        small, {{500, kLoud, kLoudPart}, {300, kLoud / 30, kWeakPart}, {400, kLoud, kLoudPart}},
        kinds, &dry);
    EXPECT_TRUE(EchoFrames(heardIn(dry, 0), kFramesPerSecond).empty());
    const std::vector<bool> echo = EchoFrames(room, kFramesPerSecond);
    expectEchoInEveryPause(room, kinds, echo);
    for (size_t i = 0; i < room.size(); ++i)
      if (kinds[i] == kWeakPart) {
        ASSERT_FALSE(echo[i]) << i;
      }
  }
}

// In a hall, a sentence whose last sound (0.2 s, 15 dB under the rest) comes
// after a closure of 0.4 s, when the echo of the sentence's loud part has
// died far under it: that sound rises out of the echo, but it leads into the
// pause, not into a louder sound, and rings on as any sound does: the pause
// after it is echo.
TEST(RoomEcho, AFaintLastSoundRingsOn) {
  std::vector<Kind> kinds;
  const std::vector<qint32> hall = lessonIn(
      kHall, {{700, kLoud, kLoudPart}, {400, 0, kPause}, {200, kLoud / 30, kWeakPart}}, kinds);
  expectEchoInEveryPause(hall, kinds, EchoFrames(hall, kFramesPerSecond));
}

// A sentence as a voice speaks it in a room that rings (sox's reverberance
// 35 % in a room of 30 %), in decibels above the room, frame by frame: it
// ends on a release 7 dB over the frames around it, after a closure of a
// quarter of a second that its echo fills; then the release's echo, from
// 18 dB under the release's peak down to the room. Heard twice after 90
// sentences of a hall whose echo dies 1.4 dB a frame (the lesson's falls
// tell that room), after pauses of 0.37 s, the release's echo is echo,
// though it lies only 11 dB under the frames around the release.
TEST(RoomEcho, AReleasesEchoIsToldByItsPeak) {
  const double sentence[] = {38.6, 41.4, 41.7, 40.3, 39.0, 42.9, 55.4, 61.8, 60.2, 58.2, 55.2,
                             54.4, 54.8, 51.9, 41.1, 45.4, 42.0, 36.7, 32.2, 36.9, 42.0, 51.4,
                             54.6, 54.4, 53.0, 50.3, 48.3, 35.0, 33.8, 33.5, 33.1, 30.9, 30.2,
                             29.1, 30.2, 34.7, 47.3, 50.9, 51.2, 47.6, 47.1, 43.6, 36.6, 35.9,
                             34.4, 30.2, 29.5, 28.9, 27.9, 27.4, 28.5, 28.8, 30.5, 33.8, 42.1,
                             34.9, 23.9, 27.6, 23.9, 19.3, 14.4, 7.0};
  constexpr qsizetype kReleaseEcho = 6;  // the last frames of the sentence
  std::vector<qint32> evidence;
  for (int k = 0; k < 3; ++k) {
    const std::vector<qint32> hall = envelope(0.72, nullptr);
    evidence.insert(evidence.end(), hall.begin(), hall.end());
  }
  std::vector<bool> releaseEcho(evidence.size(), false);
  for (int k = 0; k < 2; ++k) {
    evidence.insert(evidence.end(), 16, qint32(kRoomLevel));
    releaseEcho.insert(releaseEcho.end(), 16, false);
    for (const double dB : sentence) {
      evidence.push_back(qint32(kRoomLevel * (1 + std::pow(10, dB / 10))));
      releaseEcho.push_back(false);
    }
    std::fill(releaseEcho.end() - kReleaseEcho, releaseEcho.end(), true);
  }
  evidence.insert(evidence.end(), 16, qint32(kRoomLevel));
  releaseEcho.insert(releaseEcho.end(), 16, false);
  const std::vector<bool> echo = EchoFrames(evidence, kFramesPerSecond);
  ASSERT_EQ(echo.size(), evidence.size());
  for (size_t i = 0; i < evidence.size(); ++i)
    if (releaseEcho[i]) {
      ASSERT_TRUE(echo[i]) << i;
    }
}

// A sentence of a lone release, as a voice speaks it in a ringing room
// (sox's reverberance 30 % in a room of 50 %, over white noise), in the
// envelope's own levels: the last syllable of a sentence and its echo (half
// a second), then a release of three frames and its echo, which rings on for
// eight frames, then the room. Once the echo's frames outnumber the
// release's, they are no louder than most of that short sentence's frames,
// yet they are its echo: the pause after it is echo to its last frame.
TEST(RoomEcho, ALoneReleasesEchoIsToldByTheReleaseOnly) {
  const qint32 lesson[] = {8100029, 10252150, 10383991, 7965924, 7289150, 3874606, 1104176,
                           2134135, 359679,   238789,   91110,   43510,   28634,   22434,
                           31757,   31966,    48871,    714578,  4068084, 1033528, 18180,
                           39839,   30828,    40758,    5295,    8237,    2685,    2837};
  constexpr qsizetype kReleaseEcho = 8;  // the last frames of the lesson above
  std::vector<qint32> evidence;
  for (int k = 0; k < 3; ++k) {
    const std::vector<qint32> hall = envelope(0.72, nullptr);
    evidence.insert(evidence.end(), hall.begin(), hall.end());
  }
  evidence.insert(evidence.end(), 16, qint32(kRoomLevel));
  evidence.insert(evidence.end(), std::begin(lesson), std::end(lesson));
  const qsizetype echoFrom = qsizetype(evidence.size()) - kReleaseEcho;
  evidence.insert(evidence.end(), 16, qint32(kRoomLevel));
  const std::vector<bool> echo = EchoFrames(evidence, kFramesPerSecond);
  ASSERT_EQ(echo.size(), evidence.size());
  for (qsizetype i = echoFrom; i < qsizetype(evidence.size()); ++i) EXPECT_TRUE(echo[i]) << i;
}
