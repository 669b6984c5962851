// Sentences spoken by espeak-ng, between pauses that hold a quiet room's
// noise: the pause cutter at its default settings finds each one, and its
// boundaries lie within about a frame of where the sound starts and stops.
#include "audio_analysis/wave/twaveHandle.h"
#include "support/SpokenLesson.h"

#include <gtest/gtest.h>

namespace {

// The sentences between the pauses the cutter found, in ms.
QList<std::pair<double, double>> pauseCutSentences(const SpokenLesson &lesson) {
  twaveHandle h;
  h.SetFormat(1, SpokenLesson::kRate, lesson.duration100ns(), 2, 16);
  h.BeginVolumeScan();
  constexpr qint64 kBlock = 1024 * 2;
  for (qint64 at = 0; at < lesson.pcm.size(); at += kBlock)
    h.VolumeFrame.AddSamples(lesson.pcm.constData() + at, std::min(kBlock, lesson.pcm.size() - at));
  h.EndVolumeScan();
  h.ComputeLevels();
  h.DetectSentencesByPauses();
  const double frameMs = 1024.0 * 1000.0 / SpokenLesson::kRate;
  QList<std::pair<double, double>> found;
  double begin = 0;
  for (const PauseRecord &p : h.Pauses) {
    if (p.First > 0) found.append({begin, p.First * frameMs});
    begin = (p.Last + 1) * frameMs;
  }
  if (begin < h.FrameCount * frameMs) found.append({begin, h.FrameCount * frameMs});
  return found;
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
