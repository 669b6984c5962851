#include "HeardEnds.h"

#include "playback/player/Tmp_base.h"

#include <gtest/gtest.h>

#include <algorithm>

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
  // The sentence is heard to its end, and at most the few ms of the fade past it.
  auto endsRight = [](const HeardEnds::Result &heard) {
    return heard.error.isEmpty() && std::all_of(heard.latenessMs.begin(), heard.latenessMs.end(),
                                                [](double ms) { return ms >= -1.0 && ms <= 8.0; });
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    HeardEnds::Result heard = HeardEnds::Play(row.engine, row.tempo, media, sentences);
    // The sound is heard in real time: on a machine too busy to feed it, a gap
    // splits or lengthens a sentence. More runs tell that from a fault.
    for (int retry = 0; retry < 2 && !endsRight(heard); ++retry)
      heard = HeardEnds::Play(row.engine, row.tempo, media, sentences);
    ASSERT_TRUE(heard.error.isEmpty()) << heard.error.toStdString();
    for (double lateMs : heard.latenessMs) {
      EXPECT_GE(lateMs, -1.0);
      EXPECT_LE(lateMs, 8.0);
    }
  }
}

}  // namespace
