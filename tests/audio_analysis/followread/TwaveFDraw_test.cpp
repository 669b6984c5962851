#include "audio_analysis/followread/TwaveFDraw.h"

#include "audio_analysis/followread/WavFileKit.h"
#include "support/ToneBursts.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Pixels per 1000 s of a 500 px box showing 20 s.
constexpr qint64 kBoxPointsPerSecond = 500LL * 1000 * 1000 / 20000;

TEST(TwaveFDraw, TenSecondsAt16kHzGive640SamplesPerPixelAnd250Columns) {
  QTemporaryDir dir;
  const QString path = dir.filePath("ten.wav");
  const QByteArray pcm = SteadyPcm16(160000, 1000);
  ASSERT_TRUE(WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm));
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  EXPECT_EQ(reader.DataOffset(), 44);
  EXPECT_EQ(reader.Frames(), 160000);
  EXPECT_EQ(reader.DurationMs(), 10000);
  ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
  EXPECT_EQ(reader.SamplesPerPixel(), 640);
  EXPECT_EQ(reader.Count(), 250);
}

// The sampled byte is the high byte of the first channel, moved so 128 is
// the zero line; the clip level lands at three quarters of the box at gain 32.
TEST(TwaveFDraw, PeaksAreTheHighBytesAndScaleTheClipLevelToThreeQuarters) {
  QTemporaryDir dir;
  const QString path = dir.filePath("tone.wav");
  const ToneBursts tone = MakeToneBursts(16000, 1, 16, {2.0}, {}, PauseNoise::AcrossZero, 12000);
  ASSERT_TRUE(
      WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, tone.pcm.size())) + tone.pcm));
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  ASSERT_TRUE(reader.ReadPeaks(kBoxPointsPerSecond));
  ASSERT_EQ(reader.Count(), 50);
  EXPECT_EQ(reader.Largest(0), 12000 / 256 + 128);
  EXPECT_EQ(reader.Smallest(0), -12000 / 256 - 1 + 128);
  reader.PeakStats();
  EXPECT_EQ(reader.Stats().Largest, 174);
  EXPECT_EQ(reader.Stats().Clip, 174);
  reader.ScaleToHeight(100, 32);
  EXPECT_EQ(reader.Largest(0), 75);
  EXPECT_LT(reader.Smallest(0), 50);
}

TEST(TwaveFDraw, SilenceIsNotScaled) {
  QTemporaryDir dir;
  const QString path = dir.filePath("silent.wav");
  const QByteArray pcm = SteadyPcm16(32000, 0);
  ASSERT_TRUE(WriteFileBytes(path, WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size())) + pcm));
  TwaveFDraw reader;
  ASSERT_TRUE(reader.OpenWav(path));
  ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
  EXPECT_EQ(reader.Stats().Clip, 128);
  for (int i = 0; i < reader.Count(); ++i) {
    ASSERT_EQ(reader.Largest(i), 128);
    ASSERT_EQ(reader.Smallest(i), 128);
  }
}

// The file's own header decides where the data starts and which format it
// holds; a recording still being written takes the capture format given.
TEST(TwaveFDraw, HeadersOfEveryShape) {
  struct Row {
    const char *name;
    QByteArray head;
    bool recording;
    bool ready;
    qint64 dataOffset;
    qint64 frames;
  };
  const QByteArray pcm = SteadyPcm16(16000, 3000);
  const TWavHeaderRec plain = PcmHeaderFor(16000, 1, 16, pcm.size());
  const Row rows[] = {
      {"16-byte fmt", WavHeaderBytes(plain), false, true, 44, 16000},
      {"18-byte fmt", WavHeaderBytes(PcmHeaderFor(16000, 1, 16, pcm.size(), 18)), false, true, 46,
       16000},
      {"blank header while recording", QByteArray(44, '\0'), true, true, 44, 16000},
      {"blank header, not recording", QByteArray(44, '\0'), false, false, 44, 0},
  };
  QTemporaryDir dir;
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    const QString path = dir.filePath(QString::fromLatin1(row.name) + ".wav");
    ASSERT_TRUE(WriteFileBytes(path, row.head + pcm));
    TwaveFDraw reader;
    if (row.recording) reader.SetRecordingHeader(PcmHeaderFor(16000, 1, 16, 0));
    EXPECT_EQ(reader.OpenWav(path), row.ready);
    EXPECT_EQ(reader.Ready(), row.ready);
    if (!row.ready) continue;
    EXPECT_EQ(reader.DataOffset(), row.dataOffset);
    EXPECT_EQ(reader.Frames(), row.frames);
    ASSERT_TRUE(reader.Build(kBoxPointsPerSecond, 100, 64));
    EXPECT_EQ(reader.Count(), 25);
  }
}

TEST(TwaveFDraw, AnEmptyRecordingHasNoColumns) {
  QTemporaryDir dir;
  const QString path = dir.filePath("empty.wav");
  ASSERT_TRUE(WriteFileBytes(path, QByteArray(44, '\0')));
  TwaveFDraw reader;
  reader.SetRecordingHeader(PcmHeaderFor(16000, 1, 16, 0));
  ASSERT_TRUE(reader.OpenWav(path));
  EXPECT_EQ(reader.Frames(), 0);
  EXPECT_FALSE(reader.Build(kBoxPointsPerSecond, 100, 64));
  EXPECT_FALSE(reader.Built());
  EXPECT_FALSE(reader.OpenWav(dir.filePath("missing.wav")));
}

}  // namespace
