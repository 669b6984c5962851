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

}  // namespace
