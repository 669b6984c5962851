#include "export/sentences/TSentenceExportJob.h"

#include "export/mpeg/MpegFrame.h"
#include "export/sentences/TDirectCopyProbe.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/TSrtHandle.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/FileSizeLimit.h"
#include "support/KillPoint.h"
#include "support/MediaFixtures.h"
#include "support/Mp3Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

using SentenceLesson::Kind;
using SentenceLesson::Span;

class TSentenceExportJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
  // A learner who lets a run replace the files of the run before.
  void SetUp() override {
    m_feedback.Ask = [](const QString &) { return true; };
  }
  void TearDown() override { BassShutdown(); }

  SentenceLesson::Lesson lesson(Kind kind, int seconds) {
    QString error;
    SentenceLesson::Lesson made = SentenceLesson::Make(m_dir.path(), kind, seconds, &error);
    EXPECT_FALSE(made.media.isEmpty()) << error.toStdString();
    return made;
  }

  TSentenceExportSettings settings(const SentenceLesson::Lesson &made, bool direct) {
    TSentenceExportSettings s;
    s.SourcePath = made.media;
    s.SourceIsMp3 = made.media.endsWith(".mp3");
    s.Direct = direct;
    if (direct) {
      EXPECT_TRUE(TDirectCopyProbe::ProbeDirectCopy(made.media, &s.SilenceUnit));
    }
    s.Folder = m_dir.path() + "/mp3 sentence db/";
    QDir().mkpath(s.Folder);
    s.Prefix = "mySent_";
    s.DurationMs = made.durationMs;
    s.Inputs = {made.media, made.srt};
    return s;
  }

  QTemporaryDir m_dir;
  TExportFeedback m_feedback;
  QStringList m_messages;
};

// Frames of the MP3 between its silent frames at either end, after its Info
// or Xing frame (Xing: the silent frames have a bit rate of their own).
QByteArray framesBetweenSilences(const QString &path, const QByteArray &silentFrame) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
  if (bytes.size() < 4 || !MpegFrame::IsHeader(reinterpret_cast<const uchar *>(bytes.data())))
    return {};
  const MpegFrame first = MpegFrame::Decode(reinterpret_cast<const uchar *>(bytes.data()));
  const QByteArray tag = bytes.mid(first.VbrHeaderOffset(), 4);
  if (tag != "Info" && tag != "Xing") return {};
  bytes.remove(0, first.FrameLength());
  while (!silentFrame.isEmpty() && bytes.startsWith(silentFrame))
    bytes.remove(0, silentFrame.size());
  while (!silentFrame.isEmpty() && bytes.endsWith(silentFrame)) bytes.chop(silentFrame.size());
  return bytes;
}

TEST_F(TSentenceExportJobTest, DirectCopiesHoldTheSourcesFramesOfEachRow) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 30);
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  TSentenceExportSettings s = settings(made, true);
  ASSERT_FALSE(s.SilenceUnit.isEmpty());
  s.SilenceBeforeMs = 500;
  s.SilenceAfterMs = 800;
  m_feedback.Message = [this](const QString &text) { m_messages.append(text); };
  int shown = -1, maximum = -1;
  m_feedback.MainProgress = [&](int value, int max) { shown = value, maximum = max; };
  TSentenceExportJob job(s, m_feedback);
  job.ExportSentences(&rows);
  ASSERT_EQ(job.FilesWritten(), rows.GetCount());
  // The run ends plainly: a full bar and what it wrote.
  EXPECT_EQ(shown, maximum);
  EXPECT_EQ(m_messages, QStringList{QString("%1 files written.").arg(rows.GetCount())});
  EXPECT_EQ(QFileInfo(job.WrittenFiles()[0]).fileName(), "mySent_00 row 1.mp3");
  QFile source(made.media);
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray sourceBytes = source.readAll();
  const Mp3Fixtures::Probe sourceFrames = Mp3Fixtures::probe(made.media);
  for (int i = 0; i < rows.GetCount(); ++i) {
    SCOPED_TRACE(i);
    const QString file = job.WrittenFiles()[i];
    const QByteArray copied = framesBetweenSilences(file, s.SilenceUnit);
    // The copy: the frames holding the bit reservoir of its first frames,
    // made silent, then one piece of the source.
    qsizetype lead = 0;
    qsizetype at = -1;
    int leadFrames = 0;
    while (lead < copied.size() && (at = sourceBytes.indexOf(copied.mid(lead))) < 0) {
      const auto *header = reinterpret_cast<const uchar *>(copied.constData() + lead);
      ASSERT_TRUE(MpegFrame::IsHeader(header)) << "a frame at " << lead;
      lead += MpegFrame::Decode(header).FrameLength();
      ++leadFrames;
    }
    ASSERT_GE(at, lead) << "one piece of the source";
    for (qsizetype k = 0; k < lead;
         k +=
         MpegFrame::Decode(reinterpret_cast<const uchar *>(copied.constData() + k)).FrameLength())
      EXPECT_EQ(copied.mid(k, 4), sourceBytes.mid(at - lead + k, 4)) << "the source's frames";
    // mp3splt's frame-exact split of the same range: it leads in with up to two
    // frames more before the start (for the bit reservoir), as ours does.
    const QString cut = m_dir.path() + QString("/cut%1").arg(i);
    const auto splitTime = [](qint32 ms) {
      return QString("%1.%2.%3")
          .arg(ms / 60000)
          .arg(ms / 1000 % 60, 2, 10, QChar('0'))
          .arg(ms % 1000 / 10, 2, 10, QChar('0'));
    };
    ASSERT_TRUE(SentenceLesson::Run(
        "mp3splt", {"-q", "-f", "-d", m_dir.path(), "-o", QString("cut%1").arg(i), made.media,
                    splitTime(rows.GetStart(i)), splitTime(rows.GetEnd(i) + 26)}));
    QFile split(cut + ".mp3");
    ASSERT_TRUE(split.open(QIODevice::ReadOnly));
    const Mp3Fixtures::Probe splitFrames = Mp3Fixtures::probe(cut + ".mp3");
    ASSERT_GE(splitFrames.packetPositions.size(), 2);
    const QByteArray splitAudio = split.readAll().mid(splitFrames.packetPositions[1], 400);
    const qsizetype splitAt = sourceBytes.indexOf(splitAudio);
    ASSERT_GE(splitAt, 0);
    const qsizetype ourFrame = sourceFrames.packetPositions.indexOf(at - lead);
    const qsizetype splitFrame = sourceFrames.packetPositions.indexOf(splitAt) - 1;
    EXPECT_GE(ourFrame, splitFrame);
    EXPECT_LE(ourFrame, splitFrame + 2);
    const qsizetype frames = Mp3Fixtures::probe(file).packetPositions.size();
    EXPECT_GT(frames, 0) << "ffprobe reads it";
    // Heard: one burst after the silence before, as long as the row.
    const QList<Span> heard = SentenceLesson::HeardBursts(file);
    ASSERT_EQ(heard.size(), 1);
    EXPECT_NEAR(heard[0].startMs, 500 + leadFrames * 1152000 / 44100, 50);
    EXPECT_NEAR(heard[0].endMs - heard[0].startMs, rows.GetEnd(i) - rows.GetStart(i), 50);
  }
}

// A learner hears the silence asked before and after each sentence, to the
// nearest whole frame, whatever the source's frame length and whether its
// frames are copied or its sound coded anew; the sentences are cut from a
// tone that sounds throughout, so any quiet in a file is silence. A decoder
// puts the sound out 529 samples late: at a file's start that adds to the
// silence, at its end it takes from it.
TEST_F(TSentenceExportJobTest, FilesHoldTheAskedSilenceAtBothEnds) {
  const struct {
    const char *name;
    int rate;
    const char *bitrate;
    qint32 beforeMs, afterMs;
    bool direct;
  } rows[] = {
      {"frame copies, MPEG-1 at 44.1 kHz, a second each", 44100, "128k", 1000, 1000, true},
      {"frame copies, MPEG-1 at 48 kHz, short before, long after", 48000, "128k", 300, 2500, true},
      {"frame copies, MPEG-2 at 16 kHz (36 ms frames)", 16000, "32k", 1000, 700, true},
      {"coded anew, 44.1 kHz, a second each", 44100, "128k", 1000, 1000, false},
      {"coded anew, 48 kHz, short before, long after", 48000, "128k", 300, 2500, false},
      {"coded anew from 16 kHz", 16000, "32k", 1000, 700, false},
      {"frame copies, MPEG-2.5 at 8 kHz", 8000, "16k", 1000, 700, true},
      {"coded anew from 8 kHz", 8000, "16k", 1000, 700, false},
  };
  const QList<Span> sentences = {{2000, 4000}, {6000, 9000}, {12000, 13000}};
  for (const auto &row : rows) {
    SCOPED_TRACE(row.name);
    const QString folder = m_dir.filePath(QString("%1-%2").arg(row.rate).arg(row.direct));
    QDir().mkpath(folder);
    SentenceLesson::Lesson made;
    made.media = folder + "/tone.mp3";
    made.srt = folder + "/tone.srt";
    made.rows = sentences;
    made.durationMs = 16000;
    QString output;
    ASSERT_TRUE(SentenceLesson::Run(
        "ffmpeg",
        {"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
         QString("sine=frequency=440:sample_rate=%1:duration=16").arg(row.rate), "-af",
         "volume=6dB", "-c:a", "libmp3lame", "-b:a", row.bitrate, made.media},
        &output))
        << output.toStdString();
    ASSERT_TRUE(SentenceLesson::WriteSrt(made.srt, sentences));
    TSrtHandle subtitle;
    ASSERT_TRUE(subtitle.LoadFromFile(made.srt));
    TSentenceExportSettings s = settings(made, row.direct);
    s.Folder = folder + "/out/";
    QDir().mkpath(s.Folder);
    s.SilenceBeforeMs = row.beforeMs;
    s.SilenceAfterMs = row.afterMs;
    TSentenceExportJob job(s, m_feedback);
    job.ExportSentences(&subtitle);
    ASSERT_EQ(job.FilesWritten(), sentences.size());
    for (const QString &file : job.WrittenFiles()) {
      SCOPED_TRACE(QFileInfo(file).fileName().toStdString());
      QFile mp3(file);
      ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
      const QByteArray head = mp3.read(4);
      ASSERT_TRUE(MpegFrame::IsHeader(reinterpret_cast<const uchar *>(head.data())));
      const MpegFrame frame = MpegFrame::Decode(reinterpret_cast<const uchar *>(head.data()));
      // To the nearest frame: within half a frame, give or take the 150 samples
      // by which a decoder's fade reaches half strength before or after its middle.
      const double toleranceMs = (frame.Coefficient() * 8 / 2 + 150) * 1000.0 / frame.SampleRate();
      const QByteArray pcm = MediaFixtures::decodeWithFfmpeg(file, row.rate, 1);
      const auto *samples = reinterpret_cast<const qint16 *>(pcm.constData());
      const qsizetype count = pcm.size() / 2;
      // The sound begins and ends where it has half its strength: a cut fades
      // in and out over a granule.
      int peak = 0;
      for (qsizetype i = 0; i < count; ++i) peak = std::max(peak, std::abs(int(samples[i])));
      ASSERT_GT(peak, 4000) << "the sentence is heard";
      qsizetype first = 0, last = count - 1;
      while (std::abs(samples[first]) < peak / 2) ++first;
      while (std::abs(samples[last]) < peak / 2) --last;
      EXPECT_NEAR(first * 1000.0 / row.rate, row.beforeMs, toleranceMs) << "silence before";
      EXPECT_NEAR((count - 1 - last) * 1000.0 / row.rate, row.afterMs, toleranceMs)
          << "silence after";
    }
  }
}

// A film whose sound starts 1.5 s after its picture and stops a while before its third
// sentence: each sentence's file holds the sound the player plays over its row, at its place in
// the row (after the silence before), from its start to its end, also for a row that begins
// before the sound does and for one across the gap, whether its frames are copied or its sound
// coded anew. Rows that end inside the gap last as long as they do, silent to their ends, also
// where the sound comes back long after them (a dropout of many seconds).
TEST_F(TSentenceExportJobTest, AFilmsSoundThatStartsLateOrStopsAWhileIsCutAtItsTime) {
  // Within the delay of the copied frames' lead-in or of the coder.
  constexpr qint32 kSlackMs = 80;
  QString error;
  const QList<SentenceLesson::LateFilmCase> cases =
      SentenceLesson::MakeLateFilmCases(m_dir.path(), &error);
  ASSERT_FALSE(cases.isEmpty()) << error.toStdString();
  for (const auto &[film, dropout, made] : cases) {
    const auto &[gapMs, rowEndsIn] = dropout;
    SCOPED_TRACE(testing::Message() << film.name << ", sound stops for " << gapMs << " ms");
    TSentenceExportSettings s = settings(made, film.direct);
    s.SilenceBeforeMs = 500;
    s.SilenceAfterMs = 0;
    // Exports the rows into a folder of their own: the files written.
    const auto exportRows = [&](const QString &srt, const QString &folder) {
      TSrtHandle rows;
      EXPECT_TRUE(rows.LoadFromFile(srt));
      s.Folder = QFileInfo(made.media).absolutePath() + folder;
      QDir().mkpath(s.Folder);
      TSentenceExportJob job(s, m_feedback);
      job.ExportSentences(&rows);
      return job.WrittenFiles();
    };
    const QStringList files = exportRows(made.srt, "/out/");
    ASSERT_EQ(files.size(), made.rows.size());
    for (int i = 0; i < made.rows.size(); ++i) {
      SCOPED_TRACE(i);
      const qint32 rowMs = made.rows[i].startMs;
      const QList<Span> heard = SentenceLesson::HeardBursts(files[i]);
      ASSERT_EQ(heard.size(), 1);
      EXPECT_NEAR(heard[0].startMs, s.SilenceBeforeMs + made.sounds[i].startMs - rowMs, kSlackMs);
      EXPECT_NEAR(heard[0].endMs, s.SilenceBeforeMs + made.sounds[i].endMs - rowMs, kSlackMs);
      EXPECT_NEAR(SentenceLesson::DecodedDurationMs(files[i]),
                  s.SilenceBeforeMs + made.rows[i].endMs - rowMs, kSlackMs)
          << "the file lasts as long as its row";
    }
    QList<Span> inGap;
    for (const qint32 endsIn : rowEndsIn)
      inGap.append({inGap.isEmpty() ? made.sounds[2].startMs : inGap.last().endMs,
                    made.gap.startMs + endsIn});
    const QString srt = made.srt + ".in-gap.srt";
    ASSERT_TRUE(SentenceLesson::WriteSrt(srt, inGap));
    const QStringList inGapFiles = exportRows(srt, "/in-gap/");
    ASSERT_EQ(inGapFiles.size(), inGap.size());
    for (int i = 0; i < inGap.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "row ending " << rowEndsIn[i] << " ms into the gap");
      const QList<Span> heard = SentenceLesson::HeardBursts(inGapFiles[i]);
      ASSERT_EQ(heard.size(), i == 0 ? 1 : 0) << "only the first row holds sound";
      if (i == 0) {
        EXPECT_NEAR(heard[0].endMs, s.SilenceBeforeMs + made.sounds[2].endMs - inGap[0].startMs,
                    kSlackMs);
      }
      EXPECT_NEAR(SentenceLesson::DecodedDurationMs(inGapFiles[i]),
                  s.SilenceBeforeMs + inGap[i].endMs - inGap[i].startMs, kSlackMs);
    }
  }
}

// Rows cut at pauses touch: a sentence's file ends where the next sentence
// begins, and holds none of it (a copied frame sounds on for a granule past its
// end, and a decoded buffer runs on past the row), at any rate and however the
// file is made; the sentence itself stays whole.
TEST_F(TSentenceExportJobTest, NoFileHoldsTheStartOfTheNextSentence) {
  const struct {
    int rate;
    const char *bitrate;  // empty: a WAV
    bool direct;
    bool mpa = false;  // an MP3 stream named .mpa, read through the filter graph
  } rows[] = {
      {44100, "128k", true},      {48000, "128k", true},  {22050, "64k", true},
      {16000, "32k", true},       {11025, "32k", true},   {44100, "128k", true, true},
      {22050, "64k", true, true}, {44100, "128k", false}, {22050, "64k", false},
      {44100, "", false},         {22050, "", false},     {16000, "", false},
      {8000, "16k", true},        {8000, "", false},      {96000, "", false},
  };
  for (const auto &row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.rate << " Hz " << (*row.bitrate ? row.bitrate : "WAV")
                 << (row.mpa ? " .mpa" : "") << (row.direct ? ", frames copied" : ", coded anew"));
    const QString folder = m_dir.filePath(QString("touching-%1-%2-%3-%4")
                                              .arg(row.rate)
                                              .arg(*row.bitrate ? row.bitrate : "wav")
                                              .arg(row.direct)
                                              .arg(row.mpa));
    QDir().mkpath(folder);
    QString error;
    const SentenceLesson::Lesson made =
        SentenceLesson::MakeTouchingRows(folder, row.rate, row.bitrate, row.mpa, &error);
    ASSERT_FALSE(made.media.isEmpty()) << error.toStdString();
    TSrtHandle subtitle;
    ASSERT_TRUE(subtitle.LoadFromFile(made.srt));
    TSentenceExportSettings s = settings(made, row.direct);
    s.Folder = folder + "/out/";
    QDir().mkpath(s.Folder);
    s.SilenceBeforeMs = 500;
    s.SilenceAfterMs = 500;
    s.UseText = false;
    TSentenceExportJob job(s, m_feedback);
    job.ExportSentences(&subtitle);
    ASSERT_EQ(job.FilesWritten(), 3);
    // The first sentence sounds 0.9 s; its pause of 0.1 s would join any of
    // the next one's start to it. A copy begins on a frame (52 ms at 11 kHz).
    const qint32 sounds[] = {900, 1000, 1000};
    const double toleranceMs = std::max(30.0, 576 * 1000.0 / row.rate);
    for (int f = 0; f < 3; ++f) {
      SCOPED_TRACE(f);
      const QList<Span> heard = SentenceLesson::HeardBursts(job.WrittenFiles()[f]);
      ASSERT_EQ(heard.size(), 1);
      EXPECT_NEAR(heard[0].endMs - heard[0].startMs, sounds[f], toleranceMs);
    }
  }
}

TEST_F(TSentenceExportJobTest, ReencodedFilesLastAsLongAsFfmpegsCut) {
  for (Kind kind : {Kind::Wav, Kind::Mp3Vbr}) {
    SCOPED_TRACE(int(kind));
    const SentenceLesson::Lesson made = lesson(kind, 20);
    TSrtHandle rows;
    ASSERT_TRUE(rows.LoadFromFile(made.srt));
    TSentenceExportSettings s = settings(made, false);
    s.SilenceBeforeMs = 0;
    s.SilenceAfterMs = 0;
    s.UseText = false;
    TSentenceExportJob job(s, m_feedback);
    job.ExportSentences(&rows);
    ASSERT_EQ(job.FilesWritten(), rows.GetCount());
    for (int i = 0; i < rows.GetCount(); ++i) {
      SCOPED_TRACE(i);
      const qint32 start = rows.GetStart(i);
      const qint32 end = rows.GetEnd(i) + (s.SourceIsMp3 && i + 1 < rows.GetCount() ? 26 : 0);
      const QString cut = m_dir.path() + QString("/ffcut%1.mp3").arg(i);
      ASSERT_TRUE(SentenceLesson::Run(
          "ffmpeg", {"-nostdin", "-v", "error", "-y", "-ss", QString::number(start / 1000.0), "-to",
                     QString::number(end / 1000.0), "-i", made.media, "-c:a", "libmp3lame", "-b:a",
                     "128k", cut}));
      const qint64 ours = SentenceLesson::ProbeDurationMs(job.WrittenFiles()[i]);
      const qint64 theirs = SentenceLesson::ProbeDurationMs(cut);
      // Ours keeps the coder's delay and padding (no tag says them): up to
      // two frames more; within one frame of the cut besides.
      EXPECT_GE(ours, theirs - 27);
      EXPECT_LE(ours, theirs + 27 + 2 * 26);
      const QList<Span> heard = SentenceLesson::HeardBursts(job.WrittenFiles()[i]);
      ASSERT_EQ(heard.size(), 1) << "no tail of the sentence before";
    }
  }
}

// Files written whole keep their names; a file the full disk cuts is removed
// and told with the system's reason, and the files after it keep the numbers
// of their sentences; the run ends with a summary. The last file failing
// must not take the run down with it (its converter still holds the file).
TEST_F(TSentenceExportJobTest, FullDiskCostsOnlyTheFilesItCuts) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 20);
  ASSERT_GE(made.rows.size(), 4);
  for (const int longRow : {3, 1}) {
    for (const bool direct : {true, false}) {
      SCOPED_TRACE(testing::Message() << "long row " << longRow << ", direct " << direct);
      // Four rows; the long one's file passes the limit.
      QList<Span> spans = made.rows.mid(0, 4);
      spans[longRow].endMs = spans[longRow].startMs + 6000;
      const QString srt = m_dir.path() + "/long.srt";
      ASSERT_TRUE(SentenceLesson::WriteSrt(srt, spans));
      TSrtHandle rows;
      ASSERT_TRUE(rows.LoadFromFile(srt));
      TSentenceExportSettings s = settings(made, direct);
      s.Folder = m_dir.path() + QString("/full %1 %2/").arg(longRow).arg(direct);
      QDir().mkpath(s.Folder);
      s.SilenceBeforeMs = 100;
      s.SilenceAfterMs = 100;
      m_messages.clear();
      m_feedback.Message = [this](const QString &text) { m_messages.append(text); };
      QStringList failed;
      m_feedback.FailedFile = [&](const QString &name) { failed.append(name); };
      TSentenceExportJob job(s, m_feedback);
      {
        const FileSizeLimit limit(60000);
        job.ExportSentences(&rows);
      }
      EXPECT_EQ(job.Failures(), 1);
      ASSERT_EQ(failed.size(), 1);
      EXPECT_TRUE(failed[0].contains(QString("mySent_0%1 row %2").arg(longRow).arg(longRow + 1)))
          << failed[0].toStdString();
      EXPECT_EQ(QDir(s.Folder).entryList(QDir::Files).size(), 3) << "no cut or part file is left";
      ASSERT_EQ(m_messages.size(), 2);
      EXPECT_TRUE(m_messages[0].startsWith("can not write to the file.\n\n"));
      EXPECT_TRUE(m_messages[0].contains(QString::fromLocal8Bit(strerror(EFBIG))))
          << m_messages[0].toStdString();
      EXPECT_TRUE(m_messages[1].startsWith("3 files written, 1 could not be written."))
          << m_messages[1].toStdString();
      ASSERT_EQ(job.FilesWritten(), 3);
      for (int k = 0, row = 0; k < 3; ++k, ++row) {
        if (row == longRow) ++row;
        EXPECT_EQ(QFileInfo(job.WrittenFiles()[k]).fileName(),
                  QString("mySent_0%1 row %2.mp3").arg(row).arg(row + 1));
        EXPECT_GT(SentenceLesson::DecodedDurationMs(job.WrittenFiles()[k]), 200);
      }
      BassShutdown();
    }
  }
}

// kill -9 in the middle of an export: every file under its final name is
// whole, the same as an uninterrupted run wrote it.
TEST_F(TSentenceExportJobTest, AKillLeavesOnlyWholeFilesUnderFinalNames) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 20);
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  ASSERT_GE(rows.GetCount(), 4);
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct);
    TSentenceExportSettings s = settings(made, direct);
    TSentenceExportJob whole(s, m_feedback);
    whole.ExportSentences(&rows);
    ASSERT_EQ(whole.FilesWritten(), rows.GetCount());
    const QString killed = m_dir.path() + QString("/killed %1/").arg(direct);
    QDir().mkpath(killed);
    QProcessEnvironment env;
    env.insert("SONVERA_EXPORT_MEDIA", made.media);
    env.insert("SONVERA_EXPORT_SRT", made.srt);
    env.insert("SONVERA_EXPORT_DURATION", QString::number(made.durationMs));
    env.insert("SONVERA_EXPORT_FOLDER", killed);
    env.insert("SONVERA_EXPORT_DIRECT", direct ? "1" : "0");
    env.insert("SONVERA_EXPORT_KILL_AT", "3 / ");
    const KillPoint::ChildEnd end =
        KillPoint::RunChild("TSentenceExportJobTest.ChildExportsUntilKilled", env);
    ASSERT_TRUE(end.Killed) << end.Output.toStdString();
    const QStringList finals = QDir(killed).entryList({"*.mp3"}, QDir::Files);
    EXPECT_EQ(finals.size(), 2) << finals.join(", ").toStdString();
    EXPECT_EQ(QDir(killed).entryList({"*.mp3.part-*"}, QDir::Files).size(), 1)
        << "the third file's";
    for (const QString &name : finals) {
      SCOPED_TRACE(name.toStdString());
      QFile ours(killed + name);
      QFile theirs(s.Folder + name);
      ASSERT_TRUE(ours.open(QIODevice::ReadOnly) && theirs.open(QIODevice::ReadOnly));
      EXPECT_TRUE(ours.readAll() == theirs.readAll());
    }
    // The next run removes what the killed one left under a temporary name.
    TSentenceExportSettings again = s;
    again.Folder = killed;
    again.RangeActive = true;  // the first sentence only
    again.RangeStartMs = rows.GetStart(0);
    again.RangeEndMs = rows.GetEnd(0);
    TSentenceExportJob next(again, m_feedback);
    next.ExportSentences(&rows);
    EXPECT_TRUE(QDir(killed).entryList({"*.mp3.part-*"}, QDir::Files).isEmpty());
  }
}

// The child of the test above, killed as the third file starts (and of
// scripts/kill-runs, which kills it at random moments).
TEST_F(TSentenceExportJobTest, ChildExportsUntilKilled) {
  const QString media = qEnvironmentVariable("SONVERA_EXPORT_MEDIA");
  if (media.isEmpty()) GTEST_SKIP() << "run as a child only";
  SentenceLesson::Lesson made;
  made.media = media;
  made.srt = qEnvironmentVariable("SONVERA_EXPORT_SRT");
  made.durationMs = qEnvironmentVariable("SONVERA_EXPORT_DURATION").toInt();
  TSentenceExportSettings s = settings(made, qEnvironmentVariable("SONVERA_EXPORT_DIRECT") == "1");
  s.Folder = qEnvironmentVariable("SONVERA_EXPORT_FOLDER");
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  const QString killAt = qEnvironmentVariable("SONVERA_EXPORT_KILL_AT");
  m_feedback.Caption = [killAt](const QString &text) {
    if (!killAt.isEmpty() && text.startsWith(killAt)) KillPoint::Now();
  };
  m_feedback.Message = [](const QString &text) { std::printf("%s\n", qPrintable(text)); };
  TSentenceExportJob job(s, m_feedback);
  job.ExportSentences(&rows);
}

// Players tell the length of every file from its Info frame: ffprobe's
// length equals the decoded one within a frame.
TEST_F(TSentenceExportJobTest, FilesCarryTheirLengthForOtherPlayers) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 12);
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  for (const bool direct : {true, false}) {
    SCOPED_TRACE(direct);
    TSentenceExportSettings s = settings(made, direct);
    s.Folder = m_dir.path() + QString("/lengths %1/").arg(direct);
    QDir().mkpath(s.Folder);
    TSentenceExportJob job(s, m_feedback);
    job.ExportSentences(&rows);
    ASSERT_EQ(job.FilesWritten(), rows.GetCount());
    for (const QString &file : job.WrittenFiles()) {
      SCOPED_TRACE(file.toStdString());
      const qint64 decoded = SentenceLesson::DecodedDurationMs(file);
      ASSERT_GT(decoded, 0);
      EXPECT_NEAR(double(SentenceLesson::ProbeDurationMs(file)), double(decoded), 27);
    }
  }
}

TEST_F(TSentenceExportJobTest, OutputNamedAsTheSourceIsRefused) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 12);
  const QString source = m_dir.path() + "/mySent_0.mp3";
  ASSERT_TRUE(QFile::rename(made.media, source));
  const qint64 size = QFileInfo(source).size();
  SentenceLesson::Lesson renamed = made;
  renamed.media = source;
  TSentenceExportSettings s = settings(renamed, true);
  s.Folder = m_dir.path() + "/";
  m_feedback.Message = [this](const QString &text) { m_messages.append(text); };
  TSentenceExportJob job(s, m_feedback);
  job.ExportSentences(nullptr);
  EXPECT_EQ(job.FilesWritten(), 0);
  EXPECT_EQ(QFileInfo(source).size(), size) << "the source is untouched";
  ASSERT_EQ(m_messages.size(), 2);
  EXPECT_TRUE(m_messages[0].contains("one of the source files"));
  EXPECT_TRUE(m_messages[1].startsWith("0 files written, 1 could not be written."));
}

// Every lesson exports under the same numbers: files an earlier export left
// there are replaced only when the learner says so, asked once before anything
// is written; No leaves every file as it was and writes none.
TEST_F(TSentenceExportJobTest, AnEarlierExportIsReplacedOnlyWhenTheLearnerSaysSo) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 12);
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  ASSERT_GE(rows.GetCount(), 3);
  const QByteArray earlier = "an earlier lesson's sentence";
  struct Case {
    const char *name;
    bool earlierFiles;
    bool replace;
  };
  for (const Case c :
       {Case{"a fresh folder", false, false}, Case{"No", true, false}, Case{"Yes", true, true}}) {
    SCOPED_TRACE(c.name);
    TSentenceExportSettings s = settings(made, false);
    s.Folder = m_dir.path() + "/" + c.name + "/";
    QDir().mkpath(s.Folder);
    s.UseText = false;
    const QStringList taken = {"mySent_00.mp3", "mySent_02.mp3"};
    const QStringList others = {"mySent_00 row 1.mp3", "other_00.mp3"};
    for (const QString &name : c.earlierFiles ? taken + others : others) {
      QFile file(s.Folder + name);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(earlier) == earlier.size());
    }
    QStringList questions;
    m_feedback.Ask = [&](const QString &question) {
      questions.append(question);
      return c.replace;
    };
    TSentenceExportJob job(s, m_feedback);
    job.ExportSentences(&rows);
    const QByteArray held = [&](const QString &name) {
      QFile file(s.Folder + name);
      return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }(taken[0]);
    for (const QString &name : others) {
      QFile file(s.Folder + name);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), earlier) << "not one of this run's names";
    }
    if (!c.earlierFiles) {
      EXPECT_TRUE(questions.isEmpty());
      EXPECT_EQ(job.FilesWritten(), rows.GetCount());
      continue;
    }
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("The folder already holds 2 of the files"))
        << questions[0].toStdString();
    EXPECT_TRUE(questions[0].contains("mySent_00.mp3\nmySent_02.mp3"));
    // The earlier export's file that this run does not write stays, and the question says so
    // (a file of another prefix is no export's of these).
    EXPECT_TRUE(questions[0].contains(
        "Other files with the same prefix stay as they are:\n\nmySent_00 row 1.mp3\n\n"))
        << questions[0].toStdString();
    EXPECT_FALSE(questions[0].contains("other_00.mp3"));
    EXPECT_TRUE(questions[0].endsWith("Replace them?"));
    if (c.replace) {
      EXPECT_EQ(job.FilesWritten(), rows.GetCount());
      EXPECT_GT(SentenceLesson::DecodedDurationMs(s.Folder + taken[1]), 0);
      EXPECT_NE(held, earlier);
    } else {
      EXPECT_EQ(job.FilesWritten(), 0);
      EXPECT_EQ(held, earlier);
      EXPECT_EQ(QDir(s.Folder).entryList(QDir::Files).size(), taken.size() + others.size())
          << "nothing written beside them";
    }
  }
}

TEST_F(TSentenceExportJobTest, StopAndEmptyRangeEndCleanly) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 15);
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  TSentenceExportSettings s = settings(made, false);
  TSentenceExportJob *running = nullptr;
  m_feedback.Pump = [&] {
    if (running) running->Cancel();
  };
  TSentenceExportJob stopped(s, m_feedback);
  running = &stopped;
  stopped.ExportSentences(&rows);
  EXPECT_EQ(stopped.FilesWritten(), 1) << "the first file was started";
  running = nullptr;
  s.RangeActive = true;
  s.RangeStartMs = rows.GetStart(0) + 1;
  s.RangeEndMs = rows.GetEnd(0) + 100;
  int maximum = -1;
  m_feedback.MainProgress = [&](int, int max) { maximum = max; };
  TSentenceExportJob none(s, m_feedback);
  none.ExportSentences(&rows);
  EXPECT_EQ(none.FilesWritten(), 0);
  EXPECT_EQ(maximum, 0);
}

}  // namespace
