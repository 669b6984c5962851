#include "export/sentences/TDirectCopyProbe.h"
#include "export/sentences/TFmMplayer_DxGetDuration.h"

#include "export/mpeg/TMpegAudio_Frame.h"
#include "playback/engines/BassLoader.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/MediaFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using MediaFixtures::Media;

class TSourceProbesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ConvertTestKit::SetUpFilters(); }
  void TearDown() override { BassShutdown(); }
};

TEST_F(TSourceProbesTest, DurationAgreesWithFfprobe) {
  for (Media media : {Media::TonesMp3Cbr, Media::TonesMp3Vbr, Media::TonesWav, Media::VideoMp4,
                      Media::TonesOgg}) {
    const QString path = MediaFixtures::file(media);
    SCOPED_TRACE(path.toStdString());
    TFmMplayer_DxGetDuration probe;
    const qint32 ms = probe.GetDuration(path);
    EXPECT_NEAR(double(ms), double(SentenceLesson::ProbeDurationMs(path)), 27.0);
  }
  TFmMplayer_DxGetDuration probe;
  EXPECT_EQ(probe.GetDuration("/no/such/file.mp3"), TFmMplayer_DxGetDuration::kFailed);
  EXPECT_EQ(probe.GetDuration(MediaFixtures::file(Media::GarbageMp3)),
            TFmMplayer_DxGetDuration::kFailed);
}

TEST_F(TSourceProbesTest, DirectCopyNeedsMoreThanFiveFrames) {
  QTemporaryDir dir;
  const QString mp3 = MediaFixtures::file(Media::TonesMp3Cbr);
  QFile whole(mp3);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  const auto cut = [&](const char *name, qsizetype size) {
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(size));
    return path;
  };
  struct Row {
    const char *name;
    QString path;
    bool rawHead;
    bool possible;
  };
  const Row rows[] = {
      {"MP3 through the converter", mp3, false, true},
      {"MP3 head bytes", mp3, true, true},
      {"MP3 shorter than the head", cut("short.mp3", 10 * 418), true, true},
      {"five frames", cut("five.mp3", 5 * 418 + 100), true, false},
      {"WAV", MediaFixtures::file(Media::TonesWav), false, false},
      {"AAC video", MediaFixtures::file(Media::VideoMp4), false, false},
      {"garbage", MediaFixtures::file(Media::GarbageMp3), true, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    BassShutdown();
    QByteArray silence;
    EXPECT_EQ(TDirectCopyProbe::ProbeDirectCopy(row.path, row.rawHead, &silence), row.possible);
    if (!row.possible) {
      EXPECT_TRUE(silence.isEmpty());
      continue;
    }
    // One silent frame of the source's format: FF FB, 32 kbit/s, 44.1 kHz.
    ASSERT_GE(silence.size(), 4);
    EXPECT_EQ(quint8(silence[0]), 0xFF);
    EXPECT_EQ(quint8(silence[1]) & 0xFE, 0xFA);
    QBuffer unit(&silence);
    unit.open(QIODevice::ReadOnly);
    EXPECT_EQ(CountMpegFrames(unit), 0) << "one frame alone is no stream";
  }
}

}  // namespace
