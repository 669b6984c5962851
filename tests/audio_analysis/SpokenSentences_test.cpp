// Sentences spoken by a human voice and by espeak-ng, between pauses that
// hold a room's noise: the pause cutter finds each one between clear pauses,
// cuts no sentence's last sound off, and starts each one where its sound
// starts, however quiet the room.
#include "audio_analysis/wave/twaveHandle.h"
#include "support/SpokenLesson.h"

#include "VolumeScan.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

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

// The sentences between the pauses the cutter found, in ms.
QList<std::pair<double, double>> pauseCutSentences(const SpokenLesson &lesson,
                                                   const Settings &settings) {
  twaveHandle h;
  h.SetFormat(1, SpokenLesson::kRate, lesson.duration100ns(), 2, 16);
  ScanVolume(h, lesson.pcm, twaveHandle::kFrameSize * 2);
  h.MinPauseFrames = settings.minPauseFrames;
  h.MaxSentenceGap = settings.maxSentenceGap;
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  return SentencesBetweenPauses(h);
}

// How many recorded prompts a lesson holds: enough to meet most kinds of
// ending (a fading vowel, a final "s" or "t") in every room.
constexpr int kPrompts = 150;

SpokenLesson::Room pinkRoom(double dbfs, int shortestPauseMs = 600, int longestPauseMs = 2000) {
  return {SpokenLesson::Noise::Pink, SpokenLesson::PeakOf(dbfs), shortestPauseMs, longestPauseMs};
}

struct Lesson {
  const char *name;
  std::function<SpokenLesson(QString *)> make;
  // The share of all sentences that must be found one to one, beside every
  // one between pauses of 0.6 s or more.
  double oneToOneShare = 0;
};

const Lesson kLessons[] = {
    {"prompts, pink noise peaking at -45 dBFS",
     [](QString *e) { return SpokenLesson::fromRecordings(kPrompts, pinkRoom(-45), e); }},
    {"prompts, pink noise peaking at -54 dBFS",
     [](QString *e) { return SpokenLesson::fromRecordings(kPrompts, pinkRoom(-54), e); }},
    {"prompts, pink noise peaking at -60 dBFS",
     [](QString *e) { return SpokenLesson::fromRecordings(kPrompts, pinkRoom(-60), e); }},
    {"prompts, pink noise peaking at -66 dBFS",
     [](QString *e) { return SpokenLesson::fromRecordings(kPrompts, pinkRoom(-66), e); }},
    {"prompts at a speaking rate: pauses of 0.35 to 0.6 s",
     [](QString *e) { return SpokenLesson::fromRecordings(kPrompts, pinkRoom(-54, 350, 600), e); },
     0.9},
    {"espeak-ng sentences, white noise", [](QString *e) { return SpokenLesson::make(1, e); }},
    {"espeak-ng sentences with their own silence around them",
     [](QString *e) { return SpokenLesson::make(1, e, SpokenLesson::Edges::AsSpoken); }},
};

TEST(SpokenSentences, PauseCutterFindsEverySentenceWhole) {
  for (const Lesson &row : kLessons) {
    SCOPED_TRACE(row.name);
    QString error;
    const SpokenLesson lesson = row.make(&error);
    if (lesson.pcm.isEmpty()) GTEST_SKIP() << error.toStdString();
    for (const Settings &settings : kSettings) {
      SCOPED_TRACE(settings.name);
      const SpokenLesson::Score score = lesson.score(pauseCutSentences(lesson, settings));
      // The figures, for a look at how near the limits a lesson comes.
      fprintf(stderr,
              "%s, %s: %d of %d one to one (clear %d of %d), ends short p50 %.1f ms p95 %.1f ms, "
              "starts p95 %.1f ms\n",
              row.name, settings.name, score.oneToOne, int(lesson.sentences.size()),
              score.clearOneToOne, score.clear, score.endEarlyP50Ms, score.endEarlyP95Ms,
              score.startP95Ms);
      const auto sentences = lesson.sentences.size();
      EXPECT_EQ(score.clearOneToOne, score.clear) << "of " << sentences << " sentences";
      EXPECT_GE(score.oneToOne, row.oneToOneShare * double(sentences));
      EXPECT_LE(score.endEarlyP50Ms, 20.0) << "p95 " << score.endEarlyP95Ms;
      EXPECT_LE(score.endEarlyP95Ms, 40.0) << "p50 " << score.endEarlyP50Ms;
      EXPECT_LE(score.startP95Ms, 40.0);
    }
  }
}

// The pause finder's edge pause may reach into a pause of its passes; the
// two are one pause, with no sentence between them.
TEST(SpokenSentences, OverlappingPausesLeaveNoSentenceBetweenThem) {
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
