#include "export/sentences/TDirectCopyProbe.h"
#include "export/sentences/TOneFileExportJob.h"
#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtH_Pool.h"

#include "../../playback/engines/HeardEnds.h"
#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using SentenceLesson::Kind;

// A learner opens the one-file MP3 with its re-timed LRC or SRT and plays it
// sentence by sentence (the player pausing at each row's end): each row plays
// one sentence, whole, from its start.
TEST(SentencesHeard, EachRowPlaysItsSentence) {
  ConvertTestKit::SetUpFilters();
  // An LRC row ends where the next starts; an SRT row has its own end.
  const struct {
    const char *name;
    Kind kind;
    int mode;
    const char *extension;
  } rows[] = {
      {"every sentence twice, copied from a CBR MP3, LRC", Kind::Mp3Cbr, 0, ".Lrc"},
      {"long pauses cut, copied from a VBR MP3 in Matroska, SRT", Kind::Mp3VbrInMka, 1, ".Srt"}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    BassShutdown();
    QTemporaryDir dir;
    QString error;
    const SentenceLesson::Lesson made = SentenceLesson::Make(dir.path(), row.kind, 30, &error);
    ASSERT_FALSE(made.media.isEmpty()) << error.toStdString();
    TOneFileSettings s;
    s.SourcePath = made.media;
    s.SourceIsMp3 = made.media.endsWith(".mp3");
    s.Direct = TDirectCopyProbe::ProbeDirectCopy(made.media, &s.SilenceUnit);
    ASSERT_TRUE(s.Direct);
    s.Folder = dir.path() + "/out/";
    QDir().mkpath(s.Folder);
    s.Extension = row.extension;
    s.Mode = row.mode;
    s.RepeatCount = 2;
    s.SilenceAfterMs = 1500;
    s.MaxGapMs = 1000;
    s.DurationMs = made.durationMs;
    s.RangeEndMs = made.durationMs;
    s.SubtitleFile = made.srt;
    s.Inputs = {made.media, made.srt};
    s.TempFolder = dir.path() + "/tmp/";
    TSrtHandle source;
    ASSERT_TRUE(source.LoadFromFile(made.srt));
    TExportFeedback feedback;
    TOneFileExportJob job(s, feedback);
    ASSERT_TRUE(job.RunExtraction(&source));
    // The subtitle as the player's subtitle handles read it.
    TsrtH_Pool pool;
    TSrtHandle_base *loaded = nullptr;
    TsrtH_Pool::LoadHandle(job.SubtitleName(), loaded);
    const std::unique_ptr<TSrtHandle_base> retimed(loaded);
    ASSERT_TRUE(retimed);
    ASSERT_GE(retimed->GetCount(), 6);
    std::vector<std::pair<qint32, qint32>> sentences;
    for (int r = 0; r < 6; ++r) sentences.emplace_back(retimed->GetStart(r), retimed->GetEnd(r));
    BassShutdown();
    const HeardEnds::Result heard = HeardEnds::Play(kEngineBass, 1000, job.Mp3Name(), sentences);
    ASSERT_TRUE(heard.error.isEmpty()) << heard.error.toStdString();
    const QList<SentenceLesson::Span> inFile = SentenceLesson::HeardBursts(job.Mp3Name());
    for (size_t i = 0; i < sentences.size(); ++i) {
      SCOPED_TRACE("row " + std::to_string(i));
      const auto [startMs, endMs] = sentences[i];
      const auto burst = std::min_element(inFile.begin(), inFile.end(), [&](auto a, auto b) {
        return std::abs(a.startMs - startMs) < std::abs(b.startMs - startMs);
      });
      ASSERT_NE(burst, inFile.end());
      // All of it: as long as the sentence (the row's silence after it is not heard).
      const double heardMs = endMs - startMs + heard.latenessMs[i];
      EXPECT_NEAR(heardMs, burst->endMs - burst->startMs, 50) << "heard for this long";
      // Where it came from (when the player's fade-in at the start leaves it
      // recognisable): the sentence's start.
      if (!std::isnan(heard.startFromMs[i])) {
        EXPECT_NEAR(startMs + heard.startFromMs[i], burst->startMs, 50) << "the first sound heard";
      }
    }
  }
}

}  // namespace
