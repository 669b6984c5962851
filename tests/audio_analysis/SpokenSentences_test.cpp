// Sentences spoken by espeak-ng, between pauses that hold a quiet room's
// noise: the pause cutter at its default settings finds each one, and its
// boundaries lie within about a frame of where the sound starts and stops.
#include "audio_analysis/wave/twaveHandle.h"
#include "support/SpokenLesson.h"

#include "VolumeScan.h"

#include <gtest/gtest.h>

namespace {

// The sentences between the pauses the cutter found, in ms.
QList<std::pair<double, double>> pauseCutSentences(const SpokenLesson &lesson) {
  twaveHandle h;
  h.SetFormat(1, SpokenLesson::kRate, lesson.duration100ns(), 2, 16);
  ScanVolume(h, lesson.pcm, twaveHandle::kFrameSize * 2);
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  return SentencesBetweenPauses(h);
}

TEST(SpokenSentences, PauseCutterFindsEverySentenceAtItsEdges) {
  QString error;
  const SpokenLesson lesson = SpokenLesson::make(1, &error);
  if (lesson.pcm.isEmpty()) GTEST_SKIP() << error.toStdString();
  const SpokenLesson::Score score = lesson.score(pauseCutSentences(lesson));
  EXPECT_EQ(score.oneToOne, SpokenLesson::kSentences);
  EXPECT_LE(score.p95Ms, 30.0) << "p50 " << score.p50Ms << ", max " << score.maxMs;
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
