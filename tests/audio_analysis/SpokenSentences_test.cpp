// Sentences spoken by a human voice and by espeak-ng, between pauses that
// hold a room's noise: the pause cutter finds each one between clear pauses,
// cuts no sentence's last sound off, starts each one where its sound starts
// and leaves no speech out, in quiet and noisy rooms, rooms with a hum or a
// rumble, rooms that get louder, and with a voice heard over a telephone
// line; and it finds no fewer sentences one to one than ffmpeg's
// silencedetect does at one fixed setting.
#include "audio_analysis/wave/twaveHandle.h"
#include "support/ChildWait.h"
#include "support/SpokenLesson.h"

#include "VolumeScan.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <tuple>

namespace {

// The pause finder's settings a cut runs with.
struct Settings {
  const char *name;
  qint32 minPauseFrames;
  qint32 maxSentenceGap;
};
const Settings kSettings[] = {
    {"the handle's defaults", 10, 210},
    {"the generator's first preset", 5, 240},
};

// The sentences between the pauses the cutter found in 16-bit mono sound at
// `rate`, in ms.
QList<std::pair<double, double>> pauseCutSentences(const QByteArray &pcm, int rate,
                                                   const Settings &settings) {
  twaveHandle h;
  h.SetFormat(1, rate, pcm.size() / 2 * 10000000LL / rate, 2, 16);
  ScanVolume(h, pcm, twaveHandle::kFrameSize * 2);
  h.MinPauseFrames = settings.minPauseFrames;
  h.MaxSentenceGap = settings.maxSentenceGap;
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  return SentencesBetweenPauses(h);
}

// How many recorded prompts a lesson holds: enough to meet most kinds of
// ending (a fading vowel, a final "s" or "t") in every room.
constexpr int kPrompts = 150;

LessonRoom room(LessonNoise noise, double dbfs) {
  return {noise, SpokenLesson::PeakOf(dbfs), 600, 2000};
}
LessonRoom withTone(double hz, double toneDbfs) {
  LessonRoom r = room(LessonNoise::Pink, -60);
  r.toneHz = hz;
  r.tonePeak = SpokenLesson::PeakOf(toneDbfs);
  return r;
}
LessonRoom rising(double fromDbfs, double toDbfs) {
  LessonRoom r = room(LessonNoise::Pink, fromDbfs);
  r.endPeak = SpokenLesson::PeakOf(toDbfs);
  return r;
}
LessonRoom telephone(LessonRoom r) {
  r.telephoneVoice = true;
  return r;
}

struct LessonRoomRow {
  const char *name;
  LessonRoom room;
};

// The rooms the prompts are heard in: those learners meet, and a few beyond.
const LessonRoomRow kLessonRooms[] = {
    {"PinkNoiseAtMinus54", room(LessonNoise::Pink, -54)},
    {"PinkNoiseAtMinus45", room(LessonNoise::Pink, -45)},
    {"PinkNoiseAtMinus66", room(LessonNoise::Pink, -66)},
    {"WhiteNoiseAtMinus48", room(LessonNoise::White, -48)},
    {"WhiteNoiseAtMinus40", room(LessonNoise::White, -40)},
    {"BrownNoiseAtMinus40", room(LessonNoise::Brown, -40)},
    {"BrownNoiseAtMinus34", room(LessonNoise::Brown, -34)},
    {"Hum50HzAtMinus35", withTone(50, -35)},
    {"Hum220HzAtMinus35", withTone(220, -35)},
    {"Hum220HzAtMinus45", withTone(220, -45)},
    {"Hum100HzAtMinus30", withTone(100, -30)},
    {"PinkNoiseRisingFromMinus66ToMinus45", rising(-66, -45)},
    {"PinkNoiseFallingFromMinus45ToMinus66", rising(-45, -66)},
    {"TelephoneVoiceInWhiteNoiseAtMinus48", telephone(room(LessonNoise::White, -48))},
    {"TelephoneVoiceInPinkNoiseAtMinus50", telephone(room(LessonNoise::Pink, -50))},
    {"NoNoiseAtAll", {LessonNoise::White, 0, 600, 2000}},
};

struct PauseLengths {
  const char *name;
  int shortestMs, longestMs;
};
const PauseLengths kPauseLengths[] = {{"Pauses600To2000Ms", 600, 2000},
                                      {"Pauses350To600Ms", 350, 600}};

struct Lesson {
  std::string name;
  std::function<SpokenLesson(QString *)> make;
  int rate = SpokenLesson::kRate;  // the lesson is heard at this rate
};

// The lesson's WAV file as sox resamples it, 16-bit mono; empty on failure.
QByteArray resampled(const QString &wav, int rate) {
  const QString sox = QStandardPaths::findExecutable("sox");
  if (sox.isEmpty()) return {};
  QProcess process;
  process.start(sox, {wav, "-t", "raw", "-r", QString::number(rate), "-e", "signed", "-b", "16",
                      "-c", "1", "-"});
  if (!WaitForChild(process) || process.exitCode() != 0) return {};
  return process.readAllStandardOutput();
}

std::vector<Lesson> lessons() {
  std::vector<Lesson> all;
  for (const PauseLengths &pauses : kPauseLengths) {
    for (const LessonRoomRow &row : kLessonRooms) {
      LessonRoom r = row.room;
      r.shortestPauseMs = pauses.shortestMs;
      r.longestPauseMs = pauses.longestMs;
      all.push_back({std::string(row.name) + "_" + pauses.name,
                     [r](QString *e) { return SpokenLesson::fromRecordings(kPrompts, r, e); }});
    }
  }
  all.push_back(
      {"EspeakSentencesInWhiteNoise", [](QString *e) { return SpokenLesson::make(1, e); }});
  all.push_back({"EspeakSentencesWithTheirOwnSilence", [](QString *e) {
                   return SpokenLesson::make(1, e, SpokenLesson::Edges::AsSpoken);
                 }});
  // Lessons recorded at other rates, which the analysis takes apart at
  // other steps. (Below 22 kHz a frame of 1024 samples lasts 64 ms or more:
  // edges fall that far apart, and the shortest pause's 10 frames outlast
  // some of these pauses.)
  for (const auto &[name, rate, room] :
       {std::tuple{"WhiteNoiseAtMinus48_At48kHz", 48000, room(LessonNoise::White, -48)},
        std::tuple{"Hum220HzAtMinus35_At32kHz", 32000, withTone(220, -35)},
        std::tuple{"PinkNoiseAtMinus45_At22050Hz", 22050, room(LessonNoise::Pink, -45)}}) {
    all.push_back({name,
                   [r = room](QString *e) { return SpokenLesson::fromRecordings(kPrompts, r, e); },
                   rate});
  }
  all.push_back({"PromptsWithTheirOwnHissInPinkNoise", [](QString *e) {
                   return SpokenLesson::fromRecordings(kPrompts, room(LessonNoise::Pink, -54), e,
                                                       SpokenLesson::Edges::AsSpoken);
                 }});
  return all;
}

// The share of sentences that must be found one to one, beside every one
// between pauses of 0.6 s or more.
constexpr double kOneToOneShare = 0.97;

class SpokenSentences : public testing::TestWithParam<Lesson> {};

TEST_P(SpokenSentences, PauseCutterFindsEverySentenceWhole) {
  QString error;
  const SpokenLesson lesson = GetParam().make(&error);
  if (lesson.pcm.isEmpty()) GTEST_SKIP() << error.toStdString();
  QTemporaryDir dir;
  const QString wav = dir.filePath("lesson.wav");
  ASSERT_TRUE(lesson.saveWav(wav));
  const double totalMs = double(lesson.samples()) * 1000.0 / SpokenLesson::kRate;
  const QList<std::pair<double, double>> peerFound =
      SpokenLesson::silencedetect(wav, "silencedetect=noise=-30dB:d=0.3", totalMs, &error);
  if (peerFound.isEmpty()) GTEST_SKIP() << error.toStdString();
  const SpokenLesson::Score peer = lesson.score(peerFound);
  const QByteArray heard =
      GetParam().rate == SpokenLesson::kRate ? lesson.pcm : resampled(wav, GetParam().rate);
  if (heard.isEmpty()) GTEST_SKIP() << "sox could not resample the lesson";
  const auto sentences = lesson.sentences.size();
  for (const Settings &settings : kSettings) {
    SCOPED_TRACE(settings.name);
    const SpokenLesson::Score score =
        lesson.score(pauseCutSentences(heard, GetParam().rate, settings));
    // The figures beside the peer's, for a look at how near the limits a lesson comes.
    fprintf(stderr,
            "%s, %s: %d of %d one to one (clear %d of %d; silencedetect %d), ends short p50 "
            "%.1f ms p95 %.1f ms, starts p95 %.1f ms, unheard %.2f %% (silencedetect %.2f %%)\n",
            GetParam().name.c_str(), settings.name, score.oneToOne, int(sentences),
            score.clearOneToOne, score.clear, peer.oneToOne, score.endEarlyP50Ms,
            score.endEarlyP95Ms, score.startP95Ms, 100 * score.unheardShare,
            100 * peer.unheardShare);
    EXPECT_EQ(score.clearOneToOne, score.clear) << "of " << sentences << " sentences";
    EXPECT_GE(score.oneToOne, kOneToOneShare * double(sentences));
    EXPECT_GE(score.oneToOne, peer.oneToOne) << "silencedetect's one to one";
    EXPECT_LE(score.endEarlyP50Ms, 20.0) << "p95 " << score.endEarlyP95Ms;
    EXPECT_LE(score.endEarlyP95Ms, 40.0) << "p50 " << score.endEarlyP50Ms;
    EXPECT_LE(score.startP95Ms, 60.0);
    EXPECT_LT(score.unheardShare, 0.01);
  }
}

INSTANTIATE_TEST_SUITE_P(Rooms, SpokenSentences, testing::ValuesIn(lessons()),
                         [](const testing::TestParamInfo<Lesson> &info) {
                           return info.param.name;
                         });

// The pause finder's edge pause may reach into a pause of its passes; the
// two are one pause, with no sentence between them.
TEST(SpokenSentencesBetweenPauses, OverlappingPausesLeaveNoSentenceBetweenThem) {
  twaveHandle h;
  h.SampleRate = 44100;
  h.FrameCount = 40000;
  h.Pauses = {{0, 99}, {39036, 39130}, {39040, 39130}, {39131, 39200}, {39500, 39999}};
  const double frameMs = 1024 * 1000.0 / 44100;
  const QList<std::pair<double, double>> expected = {{100 * frameMs, 39036 * frameMs},
                                                     {39201 * frameMs, 39500 * frameMs}};
  EXPECT_EQ(SentencesBetweenPauses(h), expected);
}

}  // namespace
