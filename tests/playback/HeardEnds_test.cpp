#include "HeardEnds.h"

#include "playback/Tmp_base.h"

#include <gtest/gtest.h>

namespace {

TEST(HeardEnds, NothingPastASentenceEndIsHeardOnEitherEngineAtAnyTempo) {
  const QString media = HeardEnds::ContinuousSpeechMp3(8);
  ASSERT_FALSE(media.isEmpty()) << "ffmpeg could not make the file";
  // The sound runs on through every end, so whatever the player lets through is heard.
  const std::vector<std::pair<qint32, qint32>> sentences = {
      {500, 900}, {1700, 2150}, {3100, 3437}, {4800, 5311}};
  const struct {
    const char *name;
    quint8 engine;
    qint32 tempo;
  } rows[] = {{"DirectShow 1.0", kEngineDirectShow, 1000},
              {"DirectShow 0.5", kEngineDirectShow, 500},
              {"BASS 1.0", kEngineBass, 1000},
              {"BASS 0.5", kEngineBass, 500}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const HeardEnds::Result heard = HeardEnds::Play(row.engine, row.tempo, media, sentences);
    ASSERT_TRUE(heard.error.isEmpty()) << heard.error.toStdString();
    for (double lateMs : heard.latenessMs) {
      // The sentence is heard to its end, and at most the few ms of the fade past it.
      EXPECT_GE(lateMs, -1.0);
      EXPECT_LE(lateMs, 8.0);
    }
  }
}

}  // namespace
