#include "HeardProgram.h"
#include "export/generator/TFmQZDxSrt_Center.h"
#include "export/sentences/TSentenceExportJob.h"
#include "foundation/ProgType.h"
#include "playback/player/Tmp_base.h"
#include "subtitles/TSrtHandle_base.h"
#include "subtitles/TSubtitleRichText.h"
#include "subtitles/TsrtH_Pool.h"
#include "support/EventPump.h"
#include "support/MediaFixtures.h"
#include "support/SpokenLesson.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

constexpr int kSentences = 3;
constexpr int kLoud = 328;  // -40 dBFS, where a sentence's sound starts and stops
constexpr double kFrameMs = 1000.0 / SpokenLesson::kRate;

double msOf(qint64 sample) { return double(sample) * kFrameMs; }

// The runs of sound heard or decoded (16-bit, `channels` interleaved): above
// -40 dBFS, with no 0.3 s below it inside (a replay follows its sentence
// after at least the pause after it and 0.1 s).
std::vector<DiskAudio::Burst> sentencesIn(const QByteArray &pcm, int channels) {
  return DiskAudio::bursts(pcm, channels, kLoud, SpokenLesson::kRate * 3 / 10);
}

struct Room {
  const char *name;
  SpokenLesson::Room room;
};

class PauseDictationHeard : public testing::TestWithParam<Room> {};

// A learner new to the program chooses the dictation mode and opens a
// recording of human speech that has no subtitle, made in a quiet room or in
// one full of hiss: the program makes its waveform and a dictation cut at its
// pauses. In "Repeat each sentence" every sentence is heard whole, each time,
// from its first sound to its last; and the separate-MP3 export of the
// dictation's rows gives one file a sentence that holds all of it.
TEST_P(PauseDictationHeard, EachSentenceCutAtThePausesIsHeardAndExportedWhole) {
  QString error;
  const SpokenLesson lesson = SpokenLesson::fromRecordings(kSentences, GetParam().room, &error);
  if (lesson.pcm.isEmpty()) GTEST_SKIP() << error.toStdString();
  QTemporaryDir dir;
  const QString media = dir.filePath("lesson.wav");
  // In stereo, as the heard sound is compared.
  ASSERT_TRUE(lesson.saveWav(media, kHeardChannels));
  const quint8 savedType = CurrentProgType;
  // The dictation is written through the rich-text layer the program registers.
  TSubtitleRichText richText;
  ISubtitleRichText *const savedRichText = SetSubtitleRichText(&richText);
  QByteArray heard;
  long playedFrom = 0;
  int repeats = 0;
  QList<std::pair<qint32, qint32>> rows;
  QStringList files;
  {
    HeardProgram program;
    CurrentProgType = 1;  // the dictation mode, as a new learner chooses it
    ASSERT_TRUE(program.Open(media));
    Tmp_base &player = *program.Window().MediaPlayer();
    // New dictation, from the waveform's pauses. The generator opens on its
    // timeline page; the learner presses its button there, which makes the
    // waveform first, and presses it again when the page comes back and stays
    // (the program may press it by itself first).
    QTimer learner;
    int shown = 0;  // ticks the page has waited for a press
    QObject::connect(&learner, &QTimer::timeout, [&] {
      auto *generator = dynamic_cast<TFmQZDxSrt_Center *>(QApplication::activeModalWidget());
      if (!generator || generator->pageCntr->currentWidget() != generator->tabAx ||
          !generator->BtnGen_Srt->isEnabled()) {
        shown = 0;
        return;
      }
      if (++shown == 20) generator->BtnGen_Srt->click();
    });
    learner.start(100);
    program.Window().Action(QStringLiteral("Act_dictation_addnew_byWform"))->trigger();
    learner.stop();
    // The dictation opens with the media, which the program opens again.
    ASSERT_TRUE(PumpUntil(
        [] { return SubtitlePool->GetMainHandle() && SubtitlePool->GetMainHandle()->GetCount(); },
        20000))
        << "no dictation was made from the waveform";
    ASSERT_TRUE(PumpUntil([&] { return player.Open().Ready(); }, 20000));
    const TSrtHandle_base &dictation = *SubtitlePool->GetMainHandle();
    for (int row = 0; row < dictation.GetCount(); ++row)
      rows.append({dictation.GetStart(row), dictation.GetEnd(row)});

    player.PauseByUser(nullptr);
    program.Window().Action(QStringLiteral("ActRepMdSent"))->trigger();
    playedFrom = program.Settle();
    player.GotoTime(true, nullptr, rows.first().first);
    player.PlayByUser(nullptr);
    repeats = player.Repeat().RepeatCount;
    // Until every play of every sentence has ended: its sound heard, and the
    // quiet after it.
    PumpUntil(
        [&] {
          const QByteArray sofar = program.Heard().mid(qsizetype(playedFrom) * kHeardFrameBytes);
          const auto runs = sentencesIn(sofar, kHeardChannels);
          const long frames = long(sofar.size() / kHeardFrameBytes);
          return int(runs.size()) >= kSentences * repeats &&
                 frames - runs[kSentences * repeats - 1].last > SpokenLesson::kRate * 3 / 10;
        },
        60000);
    player.PauseByUser(nullptr);
    program.Settle();
    heard = program.Heard();

    TExportFeedback feedback;
    TSentenceExportSettings s;
    s.SourcePath = media;
    s.Folder = dir.filePath("mp3 sentence db") + '/';
    QDir().mkpath(s.Folder);
    s.Prefix = "mySent_";
    s.SilenceBeforeMs = 0;
    s.SilenceAfterMs = 0;
    s.UseText = false;
    s.DurationMs = qint32(msOf(lesson.samples()));
    s.Inputs = {media};
    TSentenceExportJob job(s, feedback);
    job.ExportSentences(&dictation);
    files = job.WrittenFiles();
  }
  CurrentProgType = savedType;
  SetSubtitleRichText(savedRichText);

  // Each row holds one spoken sentence whole.
  ASSERT_GE(rows.size(), kSentences);
  for (int k = 0; k < kSentences; ++k) {
    SCOPED_TRACE("sentence " + std::to_string(k));
    EXPECT_LE(rows[k].first, msOf(lesson.sentences[k].begin));
    EXPECT_GE(rows[k].second, msOf(lesson.sentences[k].end));
  }

  const QByteArray source = MediaFixtures::decodeWithFfmpeg(media);
  const auto played =
      sentencesIn(heard.mid(qsizetype(playedFrom) * kHeardFrameBytes), kHeardChannels);
  ASSERT_FALSE(played.empty()) << "nothing this process played reached the disk driver";
  ASSERT_GE(played.size(), size_t(kSentences * repeats));
  for (size_t i = 0; i < size_t(kSentences * repeats); ++i) {
    const int k = int(i) / repeats;
    SCOPED_TRACE("play " + std::to_string(i) + " of sentence " + std::to_string(k));
    const double beginMs = msOf(lesson.sentences[k].begin);
    const double endMs = msOf(lesson.sentences[k].end);
    EXPECT_NEAR(HeardMsNear(source, heard, playedFrom + played[i].first, beginMs), beginMs, 25)
        << "its first sound";
    EXPECT_NEAR(LastHeardMs(source, heard, playedFrom + played[i].last, endMs), endMs, 25)
        << "its last sound";
  }

  // One file a row, each with its sentence from its first sound to its last.
  ASSERT_GE(files.size(), kSentences);
  for (int k = 0; k < kSentences; ++k) {
    SCOPED_TRACE("file " + files[k].toStdString());
    const auto inFile = sentencesIn(MediaFixtures::decodeWithFfmpeg(files[k]), 2);
    ASSERT_EQ(inFile.size(), 1u);
    const double spokenMs = msOf(lesson.sentences[k].end - lesson.sentences[k].begin);
    EXPECT_NEAR(msOf(inFile[0].last + 1 - inFile[0].first), spokenMs, 20) << "all of it";
    EXPECT_GT(inFile[0].first, 0) << "from before its first sound";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, PauseDictationHeard,
    testing::Values(Room{"PinkNoiseAtMinus54",
                         {SpokenLesson::Noise::Pink, SpokenLesson::PeakOf(-54), 350, 600}},
                    Room{"WhiteNoiseAtMinus48",
                         {SpokenLesson::Noise::White, SpokenLesson::PeakOf(-48), 350, 600}}),
    [](const testing::TestParamInfo<Room> &info) { return std::string(info.param.name); });

}  // namespace
