#include "export/sentences/TSentenceExportJob.h"

#include "export/mpeg/MpegFrame.h"
#include "export/sentences/TDirectCopyProbe.h"
#include "playback/engines/BassLoader.h"
#include "subtitles/TSrtHandle.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/FileSizeLimit.h"
#include "support/Mp3Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using SentenceLesson::Kind;
using SentenceLesson::Span;

class TSentenceExportJobTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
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
      EXPECT_TRUE(TDirectCopyProbe::ProbeDirectCopy(made.media, false, &s.SilenceUnit));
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

// Frames of the MP3 between its silent frames at either end.
QByteArray framesBetweenSilences(const QString &path, const QByteArray &silentFrame) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  QByteArray bytes = file.readAll();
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
  TSentenceExportJob job(s, m_feedback);
  job.ExportSentences(&rows);
  ASSERT_EQ(job.FilesWritten(), rows.GetCount());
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

TEST_F(TSentenceExportJobTest, FullDiskFailsThatFileAndTheRunGoesOn) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 12);
  TSrtHandle rows;
  ASSERT_TRUE(rows.LoadFromFile(made.srt));
  rows.SetEnd(1, rows.GetStart(1) + 6000);  // a long row: its file passes the limit
  TSentenceExportSettings s = settings(made, true);
  s.SilenceBeforeMs = 100;
  s.SilenceAfterMs = 100;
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
  EXPECT_TRUE(failed[0].contains("mySent_01 row 2")) << failed[0].toStdString();
  EXPECT_FALSE(QFile::exists(failed[0])) << "no cut sentence is left";
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].startsWith("can not write to the file.\n\n"));
  EXPECT_GT(m_messages[0].size(), failed[0].size() + 30) << "with the system's reason";
  ASSERT_EQ(job.FilesWritten(), rows.GetCount() - 1);
  EXPECT_TRUE(job.WrittenFiles()[1].contains("mySent_01 row 3")) << "the failed file's counter";
}

TEST_F(TSentenceExportJobTest, OutputNamedAsTheSourceIsRefused) {
  const SentenceLesson::Lesson made = lesson(Kind::Mp3Cbr, 12);
  const QString source = m_dir.path() + "/mySent_0 .mp3";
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
  ASSERT_EQ(m_messages.size(), 1);
  EXPECT_TRUE(m_messages[0].contains("one of the source files"));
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
