/*
 * Checks two probes that examine a media file: one measures its duration in milliseconds, the
 * other tells whether a direct copy is possible and, if so, hands back one silent frame in a
 * matching format. The inputs are fixtures, or files cut and assembled from one fixture in a
 * temporary folder. Filters are set up once for the suite. Tests that need BASS start it
 * themselves, and TearDown shuts it down so that a held device does not reach the next test.
 */
#include "export/sentences/TDirectCopyProbe.h"
#include "export/sentences/TFmMplayer_DxGetDuration.h"

#include "export/mpeg/TMpegAudio_Frame.h"
#include "platform/bass/Bass.h"
#include "playback/engines/BassLoader.h"

#include "../convert/ConvertTestKit.h"
#include "SentenceLesson.h"
#include "support/MediaFixtures.h"
#include "support/OpenAudioDevices.h"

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
  // The tolerance of 27 ms used below is slightly wider than one frame of 1152 samples at 44.1
  // kHz, which lasts about 26.1 ms.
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

// Measuring is never heard: with the only output device held by a playing lesson
// (the tests' audio driver has one, as some systems do), a file is measured as
// before and no device of its own is opened.
TEST_F(TSourceProbesTest, MeasuresWhileALessonHoldsTheOnlyOutputDevice) {
  BassStartup();
  // The file stream is created for decoding only and the tempo stream plays it. BASS_FX_FREESOURCE
  // ties their lifetimes, so the single BASS_StreamFree at the end releases both.
  const HSTREAM playing = BASS_FX_TempoCreate(
      BASS_StreamCreateFile(MediaFixtures::file(Media::TonesMp3Cbr), 0, 0, BASS_STREAM_DECODE),
      BASS_FX_FREESOURCE);
  ASSERT_TRUE(BASS_ChannelPlay(playing, false));
  // This is the baseline for the count inside the loop: without one device already open, an
  // unchanged count would prove nothing.
  ASSERT_EQ(OpenAudioDevices(), 1);
  for (Media media : {Media::TonesWav, Media::VideoMp4}) {
    const QString path = MediaFixtures::file(media);
    SCOPED_TRACE(path.toStdString());
    TFmMplayer_DxGetDuration probe;
    EXPECT_NEAR(double(probe.GetDuration(path)), double(SentenceLesson::ProbeDurationMs(path)),
                27.0);
    EXPECT_EQ(OpenAudioDevices(), 1);
  }
  BASS_StreamFree(playing);
}

TEST_F(TSourceProbesTest, DirectCopyNeedsMoreThanFiveFrames) {
  QTemporaryDir dir;
  const QString mp3 = MediaFixtures::file(Media::TonesMp3Cbr);
  QFile whole(mp3);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray bytes = whole.readAll();
  // Writes the first size bytes of the fixture to a new file. The QFile closes when the lambda
  // returns, so the data is on disk before a probe opens the path.
  const auto cut = [&](const char *name, qsizetype size) {
    const QString path = dir.filePath(name);
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes.left(size));
    return path;
  };
  // A tag of 40 KB (a cover picture) before the frames.
  const QString tagged = dir.filePath("tagged.mp3");
  {
    QFile out(tagged);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    const qint64 body = 40000;
    // The length 6 is passed because the header contains zero bytes, which would end a plain C
    // string early.
    QByteArray tag("ID3\x03\x00\x00", 6);
    // An ID3v2 size holds seven bits per byte, highest first, and does not count the ten header
    // bytes. 40000 becomes 0, 2, 56, 64, as 2 * 16384 + 56 * 128 + 64 = 40000.
    for (int shift : {21, 14, 7, 0}) tag.append(char((body >> shift) & 0x7F));
    out.write(tag + QByteArray(body, '\0') + bytes);
  }
  // holdsDevice: the player of an MP3 lesson holds the sound device (BASS
  // started), as it does while the export dialog is open.
  struct Row {
    const char *name;
    QString path;
    bool holdsDevice;
    bool possible;
  };
  // At 418 bytes a frame, the short file has room for ten frames and is accepted; the "five
  // frames" file has 2190 bytes, five frames and 100 bytes of a sixth, and is refused.
  const Row rows[] = {
      {"MP3", mp3, false, true},
      {"MP3 while the player holds the sound device", mp3, true, true},
      {"MP3 behind a large tag", tagged, true, true},
      {"MP3 shorter than the head", cut("short.mp3", 10 * 418), false, true},
      {"MP3 in another container, through the converter",
       SentenceLesson::Make(dir.path(), SentenceLesson::Kind::Mp3InMpa, 8).media, false, true},
      {"five frames", cut("five.mp3", 5 * 418 + 100), false, false},
      {"WAV", MediaFixtures::file(Media::TonesWav), false, false},
      {"AAC video", MediaFixtures::file(Media::VideoMp4), false, false},
      {"garbage", MediaFixtures::file(Media::GarbageMp3), false, false},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    // The state is set for each row, so the result does not depend on what the row before left
    // running.
    if (row.holdsDevice)
      BassStartup();
    else
      BassShutdown();
    QByteArray silence;
    EXPECT_EQ(TDirectCopyProbe::ProbeDirectCopy(row.path, &silence), row.possible);
    if (!row.possible) {
      EXPECT_TRUE(silence.isEmpty());
      continue;
    }
    // One silent frame of the source's format: FF FB, 32 kbit/s, 44.1 kHz.
    ASSERT_GE(silence.size(), 4);
    EXPECT_EQ(quint8(silence[0]), 0xFF);
    // The mask drops the lowest bit, which only tells whether a checksum follows the header, so
    // both FA and FB pass.
    EXPECT_EQ(quint8(silence[1]) & 0xFE, 0xFA);
    QBuffer unit(&silence);
    unit.open(QIODevice::ReadOnly);
    EXPECT_EQ(CountMpegFrames(unit), 0) << "one frame alone is no stream";
  }
}

}  // namespace
