#include "HeardProgram.h"
#include "export/sentences/TDirectCopyProbe.h"
#include "export/sentences/TOneFileExportJob.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"

#include <QAction>
#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr int kOneFileRate = MediaFixtures::kTonesRate;
constexpr int kOneFileRows = 4;

// One sentence per sounding stretch of the tones.
const char kOneFileTonesSrt[] =
    "1\n00:00:00,000 --> 00:00:01,500\none\n\n"
    "2\n00:00:02,000 --> 00:00:03,500\ntwo\n\n"
    "3\n00:00:04,000 --> 00:00:05,500\nthree\n\n"
    "4\n00:00:06,000 --> 00:00:07,500\nfour\n\n";

// The one-file MP3 of every sentence twice, opened with its LRC in the
// program and played with a pause after each sentence: each row chosen is
// heard as one sentence, from its first sound to its last.
TEST(OneFileMp3Heard, EachSentenceOfTheLrcIsHeardWhole) {
  QTemporaryDir dir;
  QString error;
  const QString lesson = MediaFixtures::toneLesson(dir.path(), kOneFileTonesSrt, &error);
  ASSERT_FALSE(lesson.isEmpty()) << error.toStdString();
  const QString srt = dir.filePath("lesson.srt");

  TOneFileSettings s;
  s.SourcePath = lesson;
  s.SourceIsMp3 = true;
  s.Direct = TDirectCopyProbe::ProbeDirectCopy(lesson, &s.SilenceUnit);
  ASSERT_TRUE(s.Direct);
  s.Folder = dir.filePath("out") + '/';
  QDir().mkpath(s.Folder);
  s.Extension = ".Lrc";
  s.RepeatCount = 2;
  s.SilenceAfterMs = 1500;
  s.DurationMs = 10000;
  s.RangeEndMs = 10000;
  s.SubtitleFile = srt;
  s.Inputs = {lesson, srt};
  s.TempFolder = dir.filePath("tmp") + '/';
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(srt));
  TExportFeedback feedback;
  TOneFileExportJob job(s, feedback);
  ASSERT_TRUE(job.RunExtraction(&rows));
  BassShutdown();

  QByteArray heard;
  std::vector<long> presses;
  {
    HeardProgram program;
    ASSERT_TRUE(program.Open(job.Mp3Name()));
    TFmSvPlayer_Main &window = program.Window();
    Tmp_base &player = *window.MediaPlayer();
    player.PauseByUser(nullptr);
    // The mode plays the sentence at the position up to its end: each row is
    // chosen once that has stopped, as every later row is.
    const long modeChosen = program.HeardFrames();
    window.Action(QStringLiteral("actRepMdAutoPause"))->trigger();
    ASSERT_TRUE(program.HearUntilStopped(modeChosen)) << "the sentence the mode plays";
    const TSrtHandle_base *loaded = SubtitlePool->GetMainHandle();
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetCount(), 2 * kOneFileRows) << "the LRC beside the MP3";
    // Each row chosen in turn (as a click on it does) plays up to its end.
    for (int k = 0; k < 2 * kOneFileRows; ++k) {
      presses.push_back(program.HeardFrames());
      player.GotoTime(true, nullptr, loaded->GetStart(k));
      ASSERT_TRUE(program.HearUntilStopped(presses.back())) << "row " << k;
    }
    heard = program.Heard();
  }
  presses.push_back(long(heard.size() / kHeardFrameBytes));
  ASSERT_GT(heard.size() / kHeardFrameBytes, presses.front())
      << "nothing this process played reached the disk driver";
  const QByteArray output = MediaFixtures::decodeWithFfmpeg(job.Mp3Name());
  const auto inFile = HeardRuns(output);
  ASSERT_EQ(inFile.size(), size_t(2 * kOneFileRows));
  for (int k = 0; k < 2 * kOneFileRows; ++k) {
    SCOPED_TRACE("row " + std::to_string(k));
    const QByteArray part = heard.mid(qsizetype(presses[k]) * kHeardFrameBytes,
                                      qsizetype(presses[k + 1] - presses[k]) * kHeardFrameBytes);
    const auto runs = HeardRuns(part);
    ASSERT_EQ(runs.size(), 1u) << "one sentence a row";
    const double startMs = double(inFile[k].first) * 1000 / kOneFileRate;
    const double endMs = double(inFile[k].last + 1) * 1000 / kOneFileRate;
    EXPECT_NEAR(HeardMsNear(output, heard, presses[k] + runs[0].first, startMs), startMs, 50)
        << "its first sound";
    EXPECT_NEAR(LastHeardMs(output, heard, presses[k] + runs[0].last, endMs), endMs, 50)
        << "its last sound";
  }
}

}  // namespace
