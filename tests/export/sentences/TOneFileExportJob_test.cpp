#include "export/sentences/TOneFileExportJob.h"

#include "export/sentences/TDirectCopyProbe.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/TSrtHandle.h"
#include "subtitles/TsrtRec.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/FileSizeLimit.h"
#include "support/MediaFixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

using SentenceLesson::Kind;
using SentenceLesson::Span;

constexpr qint32 kHeardSlackMs = 50;

class TOneFileExportJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
  void TearDown() override { BassShutdown(); }

  const SentenceLesson::Lesson &lesson(Kind kind) {
    SentenceLesson::Lesson &made = m_lessons[int(kind)];
    if (made.media.isEmpty()) {
      const QString folder = m_dir.path() + QString("/src%1").arg(int(kind));
      QDir().mkpath(folder);
      QString error;
      made = SentenceLesson::Make(folder, kind, 75, &error);
      EXPECT_FALSE(made.media.isEmpty()) << error.toStdString();
    }
    return made;
  }

  void SetUp() override {
    // A run's own summary is the one message a run without trouble shows.
    m_feedback.Message = [this](const QString &text) {
      m_summaries.append(text);
      if (!text.contains(" files written.")) ADD_FAILURE() << text.toStdString();
    };
  }
  QStringList m_summaries;

  TOneFileSettings settings(const SentenceLesson::Lesson &made, bool direct, int mode,
                            bool graph = false) {
    TOneFileSettings s;
    s.SourcePath = made.media;
    s.SourceIsMp3 = made.media.endsWith(".mp3") && !graph;
    s.Direct = direct;
    if (direct) {
      EXPECT_TRUE(TDirectCopyProbe::ProbeDirectCopy(made.media, &s.SilenceUnit));
    }
    s.Folder = m_dir.path() + QString("/out%1/").arg(m_runs++);
    QDir().mkpath(s.Folder);
    s.Prefix = "My_";
    s.Extension = ".Srt";
    s.Mode = mode;
    s.DurationMs = made.durationMs;
    s.RangeEndMs = made.durationMs;
    s.SubtitleFile = made.srt;
    s.Inputs = {made.media, made.srt};
    s.TempFolder = m_dir.path() + "/tmp/";
    return s;
  }

  QTemporaryDir m_dir;
  TExportFeedback m_feedback;
  SentenceLesson::Lesson m_lessons[5];
  int m_runs = 0;
};

struct Variant {
  const char *name;
  Kind kind;
  bool direct;
  bool graph;  // read through the filter graph, as any source not named .mp3 is
};
const Variant kVariants[] = {
    {"points, CBR", Kind::Mp3Cbr, true, false},
    {"points, VBR", Kind::Mp3Vbr, true, false},
    {"sections, MP3 stream named .mpa", Kind::Mp3InMpa, true, true},
    {"sections, VBR MP3 in Matroska", Kind::Mp3VbrInMka, true, true},
    {"proportional, WAV", Kind::Wav, false, false},
    {"proportional, VBR MP3", Kind::Mp3Vbr, false, false},
};

// Each re-timed row starts where a burst is heard in the MP3 (and, without
// repeats, ends where it falls quiet); returns the heard bursts, and what
// ffprobe reads of the MP3 into *reading.
QList<Span> expectRowsOnBursts(const QString &mp3, const TSrtHandle &retimed, bool ends,
                               FfmpegPeer::Reading *reading) {
  const QList<Span> heard = SentenceLesson::HeardBursts(mp3, reading);
  for (int r = 0; r < retimed.GetCount(); ++r) {
    const auto nearest = std::min_element(heard.begin(), heard.end(), [&](Span a, Span b) {
      return std::abs(a.startMs - retimed.GetStart(r)) < std::abs(b.startMs - retimed.GetStart(r));
    });
    if (nearest == heard.end()) {
      ADD_FAILURE() << "nothing heard";
      break;
    }
    EXPECT_NEAR(nearest->startMs, retimed.GetStart(r), kHeardSlackMs) << "row " << r;
    if (ends) {
      EXPECT_NEAR(nearest->endMs, retimed.GetEnd(r), kHeardSlackMs) << "row " << r;
    }
  }
  return heard;
}

TEST_F(TOneFileExportJobTest, EveryVariantAndModeKeepsTheRowsOnTheirSentences) {
  for (const Variant &variant : kVariants) {
    for (int mode : {0, 1, 2}) {
      SCOPED_TRACE(std::string(variant.name) + ", mode " + std::to_string(mode));
      const SentenceLesson::Lesson &made = lesson(variant.kind);
      TOneFileSettings s = settings(made, variant.direct, mode, variant.graph);
      s.RepeatCount = mode == 0 ? 2 : 1;
      s.SilenceAfterMs = 1500;
      s.MaxGapMs = 1000;
      if (mode == 2) {
        s.RangeActive = true;
        s.RangeStartMs = made.rows[3].startMs - 300;
        s.RangeEndMs = made.rows[20].endMs + 300;
      }
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(made.srt));
      int mainShown = -1, mainMax = -1, fileShown = -1, fileMax = -1;
      m_feedback.MainProgress = [&](int value, int max) { mainShown = value, mainMax = max; };
      m_feedback.FileProgress = [&](int value, int max) { fileShown = value, fileMax = max; };
      m_summaries.clear();
      TOneFileExportJob job(s, m_feedback);
      ASSERT_TRUE(job.RunExtraction(&rows));
      // The run ends plainly: both bars full and the files it wrote.
      EXPECT_EQ(mainShown, mainMax);
      EXPECT_EQ(fileShown, fileMax);
      EXPECT_EQ(m_summaries,
                QStringList{"2 files written.\n\n" + job.Mp3Name() + '\n' + job.SubtitleName()});
      TSrtHandle retimed;
      ASSERT_TRUE(retimed.LoadFromFile(job.SubtitleName()));
      const int expectedRows = mode == 0 ? 2 * rows.GetCount() : mode == 1 ? rows.GetCount() : 18;
      EXPECT_EQ(retimed.GetCount(), expectedRows);
      FfmpegPeer::Reading read;
      const QList<Span> heard = expectRowsOnBursts(job.Mp3Name(), retimed, mode != 0, &read);
      EXPECT_EQ(heard.size(), expectedRows);
      // Other players read the length from the Info frame: within a frame of the decoded one.
      EXPECT_NEAR(double(SentenceLesson::ProbeDurationMs(read)),
                  double(SentenceLesson::DecodedDurationMs(read)), 27);
      if (mode == 0) {
        // The row ends after the copy's audio: 250 ms by measurement, 499 ms by proportion.
        const qint32 after = variant.direct ? 250 : 499;
        for (int r = 0; r < retimed.GetCount() && r < heard.size(); ++r)
          EXPECT_NEAR(retimed.GetEnd(r) - heard[r].endMs, after, kHeardSlackMs) << "row " << r;
      }
    }
  }
}

// Every copy's row holds its whole sentence and the quiet its source row holds
// after it, and ends by the next row's start, with or without silence after
// each copy and repeats, whether the frames are copied or the sound coded
// anew. The rows hold quiet either side of their sound, so copies placed back
// to back are still heard apart.
TEST_F(TOneFileExportJobTest, EachCopysRowEndsAfterItsSentenceWithOrWithoutSilenceAfter) {
  constexpr qint32 kQuietMs = 300;
  const struct {
    int repeats;
    qint32 silenceAfterMs;
  } layouts[] = {{1, 0}, {3, 0}, {3, 700}};
  for (const Variant &variant : {kVariants[0], kVariants[2], kVariants[4]}) {
    SentenceLesson::Lesson made = lesson(variant.kind);
    for (SentenceLesson::Span &row : made.rows)
      row = {std::max(0, row.startMs - kQuietMs), row.endMs + kQuietMs};
    made.srt += ".quiet-around.srt";
    ASSERT_TRUE(SentenceLesson::WriteSrt(made.srt, made.rows));
    for (const auto &[repeats, silenceAfterMs] : layouts) {
      SCOPED_TRACE(testing::Message() << variant.name << ", " << repeats << " copies, "
                                      << silenceAfterMs << " ms after each");
      BassShutdown();
      TOneFileSettings s = settings(made, variant.direct, 0, variant.graph);
      s.RepeatCount = repeats;
      s.SilenceAfterMs = silenceAfterMs;
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(made.srt));
      TOneFileExportJob job(s, m_feedback);
      ASSERT_TRUE(job.RunExtraction(&rows));
      TSrtHandle retimed;
      ASSERT_TRUE(retimed.LoadFromFile(job.SubtitleName()));
      const QList<Span> heard = SentenceLesson::HeardBursts(job.Mp3Name());
      ASSERT_EQ(retimed.GetCount(), repeats * made.rows.size());
      ASSERT_EQ(heard.size(), retimed.GetCount());
      // The times as the file holds them, for any player: the load mends a row
      // that ends before it starts.
      const auto inFile = [&retimed](int r) {
        const TsrtRec &row = *retimed.Rows[r];
        return row.AsRead ? Span{row.AsRead->fileStart, row.AsRead->fileEnd}
                          : Span{row.Start, row.End};
      };
      for (int r = 0; r < retimed.GetCount(); ++r) {
        EXPECT_LE(inFile(r).startMs, heard[r].startMs) << "row " << r;
        EXPECT_GE(inFile(r).endMs, heard[r].endMs + kQuietMs - kHeardSlackMs) << "row " << r;
        if (r + 1 < retimed.GetCount()) {
          EXPECT_LE(inFile(r).endMs, inFile(r + 1).startMs) << "row " << r;
        }
      }
    }
  }
}

// A film whose sound starts 1.5 s after its picture and stops a while before its third
// sentence: in the one file each row's sentence stands where it stood in the film's row, from
// its start to its end, also in a row that begins before the sound does and in one across the
// gap, whether the frames are copied or the sound coded anew. Rows that end inside the gap keep
// their lengths, silent to their ends, also where the sound comes back long after them.
TEST_F(TOneFileExportJobTest, AFilmsSoundThatStartsLateOrStopsAWhileKeepsItsPlaceInItsRow) {
  constexpr qint32 kSlackMs = 80;  // the copied frames' lead-in or the coder's delay
  constexpr qint32 kSilenceAfterMs = 500;
  QString error;
  const QList<SentenceLesson::LateFilmCase> cases =
      SentenceLesson::MakeLateFilmCases(m_dir.path(), &error);
  ASSERT_FALSE(cases.isEmpty()) << error.toStdString();
  for (const auto &[film, dropout, made] : cases) {
    const auto &[gapMs, rowEndsIn] = dropout;
    SCOPED_TRACE(testing::Message() << film.name << ", sound stops for " << gapMs << " ms");
    // The lesson's rows in one file, 500 ms apart: their times in it, and the sentences heard.
    const auto oneFile = [&](const SentenceLesson::Lesson &lesson, TSrtHandle &retimed,
                             QList<Span> &heard) {
      TOneFileSettings s = settings(lesson, film.direct, 0, true);
      s.SilenceAfterMs = kSilenceAfterMs;
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(lesson.srt));
      TOneFileExportJob job(s, m_feedback);
      ASSERT_TRUE(job.RunExtraction(&rows));
      ASSERT_TRUE(retimed.LoadFromFile(job.SubtitleName()));
      heard = SentenceLesson::HeardBursts(job.Mp3Name());
    };
    TSrtHandle retimed;
    QList<Span> heard;
    ASSERT_NO_FATAL_FAILURE(oneFile(made, retimed, heard));
    ASSERT_EQ(retimed.GetCount(), made.rows.size());
    ASSERT_EQ(heard.size(), made.rows.size());
    for (int i = 0; i < made.rows.size(); ++i) {
      const qint32 rowMs = made.rows[i].startMs;
      EXPECT_NEAR(heard[i].startMs - retimed.GetStart(i), made.sounds[i].startMs - rowMs, kSlackMs)
          << "row " << i;
      EXPECT_NEAR(heard[i].endMs - retimed.GetStart(i), made.sounds[i].endMs - rowMs, kSlackMs)
          << "row " << i;
    }
    // Rows that end inside the gap, then one after it: each sounds to its end, so every row
    // after stands at its place, and the last one's sentence at its place in its row.
    SentenceLesson::Lesson inGap = made;
    inGap.rows.clear();
    for (const qint32 endsIn : rowEndsIn)
      inGap.rows.append({inGap.rows.isEmpty() ? made.sounds[2].startMs : inGap.rows.last().endMs,
                         made.gap.startMs + endsIn});
    inGap.rows.append({made.sounds[3].startMs - 200, made.sounds[3].endMs});
    inGap.srt = made.srt + ".in-gap.srt";
    ASSERT_TRUE(SentenceLesson::WriteSrt(inGap.srt, inGap.rows));
    TSrtHandle inGapRetimed;
    QList<Span> inGapHeard;
    ASSERT_NO_FATAL_FAILURE(oneFile(inGap, inGapRetimed, inGapHeard));
    ASSERT_EQ(inGapRetimed.GetCount(), inGap.rows.size());
    ASSERT_EQ(inGapHeard.size(), 2) << "the sentence before the gap and the one after it";
    for (int i = 0; i + 1 < inGap.rows.size(); ++i) {
      EXPECT_NEAR(inGapRetimed.GetStart(i + 1) - inGapRetimed.GetStart(i),
                  inGap.rows[i].endMs - inGap.rows[i].startMs + kSilenceAfterMs, kSlackMs)
          << "row ending " << rowEndsIn[i] << " ms into the gap";
    }
    const int last = inGap.rows.size() - 1;
    EXPECT_NEAR(inGapHeard[0].startMs - inGapRetimed.GetStart(0),
                made.sounds[2].startMs - inGap.rows[0].startMs, kSlackMs);
    EXPECT_NEAR(inGapHeard[1].startMs - inGapRetimed.GetStart(last),
                made.sounds[3].startMs - inGap.rows[last].startMs, kSlackMs);
  }
}

// Between the sentences of one file, and between the repeats of one, a
// learner hears the silence asked, to the nearest whole frame, whether the
// frames are copied or the sound coded anew; the sentences are cut from a
// tone that sounds throughout, so any quiet in the file is silence.
TEST_F(TOneFileExportJobTest, SentencesAndRepeatsStandTheAskedSilenceApart) {
  const QString folder = m_dir.filePath("tone");
  QDir().mkpath(folder);
  SentenceLesson::Lesson made;
  made.media = folder + "/tone.mp3";
  made.srt = folder + "/tone.srt";
  made.rows = {{2000, 4000}, {6000, 9000}, {12000, 13000}};
  made.durationMs = 16000;
  QString output;
  ASSERT_TRUE(SentenceLesson::Run("ffmpeg",
                                  {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                   "sine=frequency=440:sample_rate=44100:duration=16", "-af",
                                   "volume=6dB", "-c:a", "libmp3lame", "-b:a", "128k", made.media},
                                  &output))
      << output.toStdString();
  ASSERT_TRUE(SentenceLesson::WriteSrt(made.srt, made.rows));
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct ? "frame copies" : "coded anew");
    BassShutdown();
    TOneFileSettings s = settings(made, direct, 0);
    s.RepeatCount = 2;
    s.SilenceAfterMs = 1000;
    TSrtHandle rows;
    ASSERT_TRUE(rows.LoadFromFile(made.srt));
    TOneFileExportJob job(s, m_feedback);
    ASSERT_TRUE(job.RunExtraction(&rows));
    const QByteArray pcm = MediaFixtures::decodeWithFfmpeg(job.Mp3Name(), 44100, 1);
    const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
    const qsizetype count = pcm.size() / 2;
    int peak = 0;
    for (qsizetype i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    ASSERT_GT(peak, 4000) << "the sentences are heard";
    // Quiet stretches longer than a tone's own zero crossings, between sounds.
    QList<double> gapsMs;
    qsizetype quietFrom = -1;
    bool heard = false;
    for (qsizetype i = 0; i < count; ++i) {
      const bool loud = std::abs(samples[i]) >= peak / 2;
      if (loud && quietFrom >= 0 && heard && i - quietFrom > 441)
        gapsMs.append((i - quietFrom) * 1000.0 / 44100);
      if (loud) quietFrom = -1, heard = true;
      if (!loud && quietFrom < 0) quietFrom = i;
    }
    ASSERT_EQ(gapsMs.size(), 5) << "three sentences twice";
    // Half a frame, give or take the 150 samples of a decoder's fade at either end.
    for (const double gap : gapsMs) EXPECT_NEAR(gap, 1000, (576 + 2 * 150) * 1000.0 / 44100);
  }
}

// A block of the one file ends where the sentence after it begins and holds
// none of it, whether it ends with its row (every sentence; rows cut at pauses
// touch) or a long pause cut short just before the next sentence.
TEST_F(TOneFileExportJobTest, NoBlockHoldsTheStartOfTheNextSentence) {
  const struct {
    int rate;
    const char *bitrate;  // empty: a WAV
    bool direct;
  } sources[] = {{44100, "128k", true}, {22050, "64k", true}, {22050, "", false}};
  for (const auto &source : sources) {
    const QString folder =
        m_dir.filePath(QString("touching-%1-%2").arg(source.rate).arg(source.direct));
    QDir().mkpath(folder);
    QString error;
    const SentenceLesson::Lesson made =
        SentenceLesson::MakeTouchingRows(folder, source.rate, source.bitrate, false, &error);
    ASSERT_FALSE(made.media.isEmpty()) << error.toStdString();
    // The sounds heard, each after a silence: the first sentence (0.9 s) and
    // the others, or in the second mode the first two as one block (its pause
    // of 0.1 s kept) and the third; the pause of 0.5 s before the third is cut
    // to 0.48 s.
    const struct {
      int mode;
      QList<qint32> sounds;
    } modes[] = {{0, {900, 1000, 1000}}, {1, {2000, 1000}}};
    for (const auto &mode : modes) {
      SCOPED_TRACE(testing::Message() << source.rate << " Hz, frames copied " << source.direct
                                      << ", mode " << mode.mode);
      BassShutdown();
      TOneFileSettings s = settings(made, source.direct, mode.mode);
      s.SilenceAfterMs = 1000;
      s.MaxGapMs = 480;
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(made.srt));
      TOneFileExportJob job(s, m_feedback);
      ASSERT_TRUE(job.RunExtraction(&rows));
      const QList<Span> heard = SentenceLesson::HeardBursts(job.Mp3Name());
      ASSERT_EQ(heard.size(), mode.sounds.size());
      const double toleranceMs = std::max(30.0, 576 * 1000.0 / source.rate);
      for (qsizetype i = 0; i < heard.size(); ++i)
        EXPECT_NEAR(heard[i].endMs - heard[i].startMs, mode.sounds[i], toleranceMs) << i;
    }
  }
}

TEST_F(TOneFileExportJobTest, StoppedRunLeavesTheSubtitleEmpty) {
  for (const Variant &variant : kVariants) {
    SCOPED_TRACE(variant.name);
    BassShutdown();
    const SentenceLesson::Lesson &made = lesson(variant.kind);
    const TOneFileSettings s = settings(made, variant.direct, 0, variant.graph);
    TOneFileExportJob *running = nullptr;
    int blocks = 0;
    m_feedback.Caption = [&](const QString &text) {
      if (text.startsWith("geting data") && ++blocks == 3 && running) running->Cancel();
    };
    TSrtHandle rows;
    ASSERT_TRUE(rows.LoadFromFile(made.srt));
    TOneFileExportJob job(s, m_feedback);
    running = &job;
    ASSERT_TRUE(job.RunExtraction(&rows));
    EXPECT_EQ(job.BlocksWritten(), 3);
    TSrtHandle retimed;
    ASSERT_TRUE(retimed.LoadFromFile(job.SubtitleName()));
    EXPECT_EQ(retimed.GetCount(), 0);
    EXPECT_GT(QFileInfo(job.Mp3Name()).size(), 0) << "what was written stays";
  }
}

// A disk that fills up: no cut MP3 and no subtitle are left, and the system's
// reason is told.
TEST_F(TOneFileExportJobTest, FullDiskLeavesNothingAndTellsWhy) {
  for (const Variant &variant : {kVariants[0], kVariants[4]}) {
    for (int mode : {0, 2}) {
      SCOPED_TRACE(std::string(variant.name) + ", mode " + std::to_string(mode));
      BassShutdown();
      const SentenceLesson::Lesson &made = lesson(variant.kind);
      const TOneFileSettings s = settings(made, variant.direct, mode, variant.graph);
      QStringList messages;
      m_feedback.Message = [&](const QString &text) { messages.append(text); };
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(made.srt));
      TOneFileExportJob job(s, m_feedback);
      bool done = true;
      {
        const FileSizeLimit limit(40000);
        done = job.RunExtraction(&rows);
      }
      EXPECT_FALSE(done);
      EXPECT_TRUE(QDir(s.Folder).entryList(QDir::Files).isEmpty())
          << QDir(s.Folder).entryList(QDir::Files).join(", ").toStdString();
      ASSERT_EQ(messages.size(), 1);
      EXPECT_TRUE(messages[0].startsWith("can not write to the file.\n\n" + job.Mp3Name()));
      EXPECT_TRUE(messages[0].contains(QString::fromLocal8Bit(strerror(EFBIG))))
          << messages[0].toStdString();
    }
  }
}

TEST_F(TOneFileExportJobTest, OutputsNamedAsTheInputsAreRefused) {
  const SentenceLesson::Lesson &made = lesson(Kind::Mp3Cbr);
  TOneFileSettings s = settings(made, true, 0);
  s.Folder = QFileInfo(made.media).absolutePath() + "/";
  s.Prefix.clear();
  const QByteArray before = [&] {
    QFile f(made.media);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  QStringList messages;
  m_feedback.Message = [&](const QString &text) { messages.append(text); };
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  TOneFileExportJob job(s, m_feedback);
  EXPECT_FALSE(job.RunExtraction(&rows));
  QFile after(made.media);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), before) << "the source MP3 is untouched";
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].contains("one of the source files"));
}

// Running the export again replaces its MP3 and subtitle only when the
// learner says so; No leaves both as they were.
TEST_F(TOneFileExportJobTest, AnEarlierExportIsReplacedOnlyWhenTheLearnerSaysSo) {
  const SentenceLesson::Lesson &made = lesson(Kind::Mp3Cbr);
  const QByteArray earlier = "an earlier export";
  for (const bool replace : {false, true}) {
    SCOPED_TRACE(replace);
    const TOneFileSettings s = settings(made, true, 0);
    const QString mp3 = TOneFileExportJob::MakeOutputMp3Name(s.Folder, s.Prefix, s.SourcePath);
    const QString srt = s.Folder + "My_" + QFileInfo(made.srt).completeBaseName() + ".Srt";
    for (const QString &name : {mp3, srt}) {
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    QStringList questions;
    m_feedback.Ask = [&](const QString &question) {
      questions.append(question);
      return replace;
    };
    TSrtHandle rows;
    ASSERT_TRUE(rows.LoadFromFile(made.srt));
    TOneFileExportJob job(s, m_feedback);
    EXPECT_EQ(job.RunExtraction(&rows), replace);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("The folder already holds 2 of the files"))
        << questions[0].toStdString();
    for (const QString &name : {mp3, srt}) {
      QFile file(name);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll() == earlier, !replace) << name.toStdString();
    }
    EXPECT_EQ(QDir(s.Folder).entryList(QDir::Files).size(), 2) << "nothing beside them";
  }
}

TEST_F(TOneFileExportJobTest, LongBlocksGoThroughTheTemporaryFile) {
  QString error;
  const SentenceLesson::Lesson made = SentenceLesson::Make(m_dir.path(), Kind::Mp3Cbr, 310, &error);
  ASSERT_FALSE(made.media.isEmpty()) << error.toStdString();
  TOneFileSettings s = settings(made, true, 0);
  s.RepeatCount = 2;
  s.SilenceAfterMs = 0;
  TSrtHandle rows;
  rows.AppendRow();
  rows.SetStart(0, 1000);
  rows.SetEnd(0, 1000 + TOneFileExportJob::kLongBlockMs + 2000);
  TOneFileExportJob job(s, m_feedback);
  ASSERT_TRUE(job.RunExtraction(&rows));
  const QString temp = s.TempFolder + "mp3dbtmp.tmp";
  ASSERT_TRUE(QFile::exists(temp)) << "it stays on disk";
  EXPECT_EQ(QFileInfo(temp).size(), 0) << "emptied after its block";
  const qint64 ms = SentenceLesson::ProbeDurationMs(job.Mp3Name());
  EXPECT_NEAR(double(ms), 2.0 * (TOneFileExportJob::kLongBlockMs + 2026), 200.0);
}

}  // namespace
