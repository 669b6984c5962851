/*
 * Measures generated MP3s and compares length, duration and byte positions with values worked out
 * from sample counts. A probe is given its source first, by name or as a window of an open device,
 * then measured, and then asked for results. BASS is shut down after each test, so the next one
 * starts it anew.
 */
#include "playback/engines/TBassGetDur.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/TBassGetDur_user.h"

#include "BassTestFiles.h"
#include "support/AudioFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TBassGetDurTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(TestMp3s().cbr.isEmpty() || TestMp3s().vbr.isEmpty()); }
  // Runs after a failed assertion too, so a test that hid the library cannot leave it hidden for
  // the next one.
  void TearDown() override {
    BassShutdown();
    SetBassLibraryPresent(true);
  }
};

TEST_F(TBassGetDurTest, MeasuresFiles) {
  struct Row {
    const char *name;
    QString path;
    qint64 lengthBytes, durationMs;
  };
  QFile text(TestMp3s().folder + "/note.txt");
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("not audio at all\n");
  text.close();
  // Lengths are decoded bytes at 2 per sample: 3 * 48000 * 2 = 288000 for 3 s. A source that
  // cannot be decoded measures as 0.
  const Row rows[] = {
      {"cbr", TestMp3s().cbr, 3 * 48000 * 2, 3000},
      {"vbr", TestMp3s().vbr, 3 * 44100 * 2, 3000},
      {"text", text.fileName(), 0, 0},
      {"missing", TestMp3s().folder + "/missing.mp3", 0, 0},
  };
  for (const Row &row : rows) {
    SCOPED_TRACE(row.name);
    TBassGetDur probe;
    probe.SetFileName(row.path);
    probe.Measure();
    EXPECT_EQ(probe.LengthBytes(), row.lengthBytes);
    EXPECT_EQ(probe.DurationMs(), row.durationMs);
    EXPECT_EQ(probe.Duration100ns(), row.durationMs * 10000);
  }
}

TEST_F(TBassGetDurTest, FilePositionOfATimeIsItsFrame) {
  TBassGetDur probe;
  probe.SetFileName(TestMp3s().cbr);
  probe.Measure();
  const qint64 dataOffset = Id3TagBytes(TestMp3s().cbr) + kCbrFrameBytes;
  ASSERT_EQ(probe.DataOffset(), dataOffset);
  // Rounded up, since a partly filled last frame still takes a whole one; this is also the limit
  // for times past the end.
  const qint64 frames = (3 * 48000 + kLameDelaySamples + 1151) / 1152;
  struct Row {
    qint64 ms, frame;
  };
  // A time maps to frame (ms * 48 + delay) / 1152. Frame 1 at 1 ms and frame 2 at 25 ms need a
  // delay of at least 1104 samples, and frame 0 at 0 ms needs less than 1152.
  for (const Row &row :
       {Row{0, 0}, Row{1, 1}, Row{24, 1}, Row{25, 2},
        Row{1500, (1500 * 48 + kLameDelaySamples) / 1152}, Row{3000, frames}, Row{99999, frames}}) {
    SCOPED_TRACE(row.ms);
    EXPECT_EQ(probe.StreamPosOfMs(row.ms), dataOffset + row.frame * kCbrFrameBytes);
  }
}

TEST_F(TBassGetDurTest, UserProbeReadsAWindowOfADevice) {
  QFile mp3(TestMp3s().vbr);
  ASSERT_TRUE(mp3.open(QIODevice::ReadOnly));
  const QByteArray bytes = mp3.readAll();
  QFile padded(TestMp3s().folder + "/padded.bin");
  ASSERT_TRUE(padded.open(QIODevice::WriteOnly));
  padded.write(QByteArray(1000, 'x') + bytes + QByteArray(1000, 'y'));
  padded.close();
  ASSERT_TRUE(padded.open(QIODevice::ReadOnly));

  TBassGetDur byName;
  byName.SetFileName(TestMp3s().vbr);
  byName.Measure();
  TBassGetFramePos windowed;
  windowed.SetStream(&padded);
  // Positions count from the window's start, not the device's: the 1000 bytes of padding must not
  // show up in the offsets compared below.
  windowed.SetWindow(1000, bytes.size());
  windowed.Measure();
  EXPECT_EQ(windowed.DurationMs(), 3000);
  EXPECT_EQ(windowed.DataOffset(), byName.DataOffset());
  for (qint64 ms : {0, 700, 2999})
    EXPECT_EQ(windowed.FilePosOfMs(ms), byName.StreamPosOfMs(ms)) << ms;

  QFile whole(TestMp3s().vbr);
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  EXPECT_EQ(BassStreamDurationMs(&whole), 3000);
}

TEST_F(TBassGetDurTest, WithoutTheLibraryEverythingIsZero) {
  SetBassLibraryPresent(false);
  TBassGetDur probe;
  probe.SetFileName(TestMp3s().cbr);
  probe.Measure();
  EXPECT_EQ(probe.LengthBytes(), 0);
  EXPECT_EQ(probe.DurationMs(), 0);
  EXPECT_EQ(probe.StreamPosOfMs(1000), -1);
  EXPECT_FALSE(BassStartedUp()) << "tried again on the next use";
  SetBassLibraryPresent(true);
  // The failed start is not remembered, so naming the file and measuring again is enough once the
  // library is back.
  probe.SetFileName(TestMp3s().cbr);
  probe.Measure();
  EXPECT_EQ(probe.DurationMs(), 3000);
}

}  // namespace
