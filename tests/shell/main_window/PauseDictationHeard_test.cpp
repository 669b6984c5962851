#include "HeardProgram.h"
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
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>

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

// A spoken lesson as a WAV file in stereo (as the heard sound is compared),
// opened in the dictation mode a new learner chooses, with the rich-text
// layer the program registers (a dictation is written through it).
class DictationLesson {
 public:
  DictationLesson(int sentences, const SpokenLesson::Room &room)
      : lesson(SpokenLesson::fromRecordings(sentences, room, &error)),
        media(dir.filePath("lesson.wav")),
        m_savedRichText(SetSubtitleRichText(&m_richText)) {
    if (!lesson.pcm.isEmpty()) saved = lesson.saveWav(media, kHeardChannels);
  }
  ~DictationLesson() {
    CurrentProgType = m_savedType;
    SetSubtitleRichText(m_savedRichText);
  }
  ::testing::AssertionResult Open(HeardProgram &program) const {
    CurrentProgType = 1;
    return program.Open(media);
  }

  QString error;
  const SpokenLesson lesson;
  QTemporaryDir dir;
  const QString media;
  bool saved = false;

 private:
  const quint8 m_savedType = CurrentProgType;
  TSubtitleRichText m_richText;
  ISubtitleRichText *const m_savedRichText;
};

// A learner new to the program chooses the dictation mode and opens a
// recording of human speech that has no subtitle, made in a quiet room or in
// one full of hiss: the program offers the missing waveform and, in this mode,
// makes it and a dictation cut at its pauses by itself. In "Repeat each sentence" every sentence is
// heard whole, each time, from its first sound to its last; and the separate-MP3 export of the
// dictation's rows gives one file a sentence that holds all of it.
TEST_P(PauseDictationHeard, EachSentenceCutAtThePausesIsHeardAndExportedWhole) {
  DictationLesson given(kSentences, GetParam().room);
  if (given.lesson.pcm.isEmpty()) GTEST_SKIP() << given.error.toStdString();
  ASSERT_TRUE(given.saved);
  const SpokenLesson &lesson = given.lesson;
  const QString &media = given.media;
  QTemporaryDir &dir = given.dir;
  QByteArray heard;
  long playedFrom = 0;
  int repeats = 0;
  QList<std::pair<qint32, qint32>> rows;
  QStringList files;
  {
    HeardProgram program;
    ASSERT_TRUE(given.Open(program));
    Tmp_base &player = *program.Window().MediaPlayer();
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

// Where a heard stretch of 256 frames lies in the media (decoded in the heard
// format), in media ms; -1 when it is not from the media.
double MediaMsOf(const QByteArray &media, const QByteArray &heard, long frame) {
  const QByteArray block = heard.mid(qsizetype(frame) * kHeardFrameBytes, 256 * kHeardFrameBytes);
  const long at = MediaFixtures::locateIn(media, block, kHeardChannels, 0,
                                          long(media.size() / kHeardFrameBytes));
  return at < 0 ? -1 : msOf(at);
}

// The learner switches "Repeat each sentence" on as soon as the dictation
// made from the waveform has opened with its lesson, which plays on. Between
// two plays the program is silent no longer than the mode's pause beyond
// the quiet the lesson itself holds there (from the last sound to the end of
// its row, and from the start of the next play's row to its first sound);
// the margin is for the seek, and far below the seconds a wait on a timer
// would add.
TEST(PauseDictationHeardRepeat, TheRepeatSwitchedOnRightAfterTheDictationPausesOnlyItsPause) {
  constexpr int kMarginMs = 1500;
  constexpr int kLessonSentences = 5;
  constexpr size_t kRuns = 4;
  DictationLesson given(kLessonSentences,
                        {SpokenLesson::Noise::Pink, SpokenLesson::PeakOf(-54), 350, 600});
  if (given.lesson.pcm.isEmpty()) GTEST_SKIP() << given.error.toStdString();
  ASSERT_TRUE(given.saved);
  QByteArray heard;
  long from = 0;
  qint32 pauseMs = -1;
  QList<std::pair<qint32, qint32>> rows;
  {
    HeardProgram program;
    ASSERT_TRUE(given.Open(program));
    Tmp_base &player = *program.Window().MediaPlayer();
    // The lesson opens again with its dictation, and plays.
    ASSERT_TRUE(PumpUntil(
        [&] {
          return program.Window().MainSubtitleLoaded() && player.Open().Ready() &&
                 player.IsPlaying();
        },
        20000));
    program.Window().RepeatPauseBox()->setCurrentIndex(2);  // "1" second
    from = program.HeardFrames();
    program.Window().Action(QStringLiteral("ActRepMdSent"))->trigger();
    pauseMs = player.Repeat().PauseMs;
    PumpUntil(
        [&] {
          return sentencesIn(program.Heard().mid(qsizetype(from) * kHeardFrameBytes),
                             kHeardChannels)
                     .size() > kRuns;
        },
        60000);
    player.PauseByUser(nullptr);
    heard = program.Heard();
    const TSrtHandle_base &dictation = *SubtitlePool->GetMainHandle();
    for (int row = 0; row < dictation.GetCount(); ++row)
      rows.append({dictation.GetStart(row), dictation.GetEnd(row)});
  }

  EXPECT_EQ(pauseMs, 1000);
  const QByteArray source = MediaFixtures::decodeWithFfmpeg(given.media);
  const auto runs = sentencesIn(heard.mid(qsizetype(from) * kHeardFrameBytes), kHeardChannels);
  ASSERT_FALSE(runs.empty()) << "nothing this process played reached the disk driver";
  ASSERT_GT(runs.size(), 2u);
  const auto rowOf = [&](double ms) {
    for (const auto &row : rows)
      if (ms >= row.first && ms < row.second) return row;
    return std::pair<qint32, qint32>{0, 0};
  };
  constexpr long lead = SpokenLesson::kRate / 20;
  for (size_t i = 0; i + 1 < runs.size(); ++i) {
    SCOPED_TRACE("after run " + std::to_string(i));
    const double lastMs = MediaMsOf(source, heard, from + runs[i].last - lead) + msOf(lead);
    const double nextMs = MediaMsOf(source, heard, from + runs[i + 1].first);
    ASSERT_GE(lastMs, 0);
    ASSERT_GE(nextMs, 0);
    // Played on through the lesson's own quiet, or from the end of a row back
    // to the start of the row played next.
    const double quietMs = nextMs >= lastMs
                               ? nextMs - lastMs
                               : (rowOf(lastMs).second - lastMs) + (nextMs - rowOf(nextMs).first);
    const double silentMs = msOf(runs[i + 1].first - runs[i].last);
    EXPECT_LE(silentMs - quietMs, pauseMs + kMarginMs)
        << "silent " << silentMs << " ms where the lesson holds " << quietMs << " ms";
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
