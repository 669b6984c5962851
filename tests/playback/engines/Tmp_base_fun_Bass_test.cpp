#include "playback/engines/Tmp_base_fun_Bass.h"

#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"

#include "BassTestFiles.h"
#include "support/DiskAudio.h"
#include "support/ScriptedMessageBox.h"

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class BassAdapterTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(TestMp3s().vbr.isEmpty()); }
  void TearDown() override { BassShutdown(); }
  Tmp_base player;
};

struct PositionAndHeard {
  double positionMs;
  qint64 heardBytes;
};

// The position and the sound written so far, read while the device took no
// period: a thread put aside between the two reads would pair them wrongly.
PositionAndHeard readTogether(Tmp_base_fun_Bass &bass, const DiskAudio &disk) {
  for (;;) {
    const qint64 before = disk.size();
    const double position = bass.GetPositionMs();
    if (disk.size() == before) return {position, before};
  }
}

// The position moves at the speed against what the device plays (heard through
// SDL's disk driver), not against the clock, so a busy machine cannot skew it.
TEST_F(BassAdapterTest, SpeedBecomesTheTempoPercent) {
  DiskAudio disk;                                            // before the output opens
  constexpr qint64 kHeardBytesPerMs = 44100 * 2 * 2 / 1000;  // the output: 44.1 kHz, 16-bit stereo
  for (qint32 thousandths : {2000, 1000, 500}) {
    SCOPED_TRACE(thousandths);
    Tmp_base_fun_Bass bass(player);
    ASSERT_EQ(bass.OpenFile(TestMp3s().vbr), 0);
    bass.SetSpeed(thousandths);
    bass.Play();
    QElapsedTimer clock;
    clock.start();
    while (bass.GetPositionMs() == 0 && clock.elapsed() < 20000) QThread::msleep(2);
    const PositionAndHeard from = readTogether(bass, disk);
    while (disk.size() - from.heardBytes < 800 * kHeardBytesPerMs && clock.elapsed() < 60000)
      QThread::msleep(2);
    const PositionAndHeard to = readTogether(bass, disk);
    const double played = to.positionMs - from.positionMs;
    const double heardMs = double(to.heardBytes - from.heardBytes) / kHeardBytesPerMs;
    ASSERT_GT(heardMs, 0) << "nothing this process played reached the disk driver";
    EXPECT_NEAR(played / heardMs, thousandths / 1000.0, 0.1 * thousandths / 1000.0);
    EXPECT_TRUE(bass.IsPlaying());
    bass.Pause();
    EXPECT_TRUE(bass.IsPaused());
  }
}

TEST_F(BassAdapterTest, SetPositionsSeeksAndRecordsTheStop) {
  Tmp_base_fun_Bass bass(player);
  ASSERT_EQ(bass.OpenFile(TestMp3s().vbr), 0);
  EXPECT_EQ(bass.GetDurationMs(), 3000);
  EXPECT_EQ(bass.SetPositions(1, 1, 1200, 1800), 0);
  EXPECT_EQ(bass.GetPositionMs(), 1200);
  EXPECT_EQ(bass.GetPosition100ns(), 12000000);
  EXPECT_EQ(player.Marks().StopMs, 1800);
  EXPECT_EQ(bass.SetPositions(2, 0, 300, 0), 0);
  EXPECT_EQ(bass.GetPositionMs(), 1500) << "relative to the position";
  EXPECT_EQ(bass.SetPositions(0, 0, 100, 0), 0);
  EXPECT_EQ(bass.GetPositionMs(), 1500) << "no change";
  bass.Play();
  bass.Stop();
  EXPECT_FALSE(bass.IsPlaying());
  EXPECT_EQ(bass.GetPositionMs(), 0) << "the stream is closed";
}

TEST_F(BassAdapterTest, FailedOpenIsNegative) {
  ScriptedMessageBox box;
  Tmp_base_fun_Bass bass(player);
  EXPECT_LT(bass.OpenFile(TestMp3s().folder + "/missing.mp3"), 0);
  bass.Play();
  EXPECT_FALSE(bass.IsPlaying());
  EXPECT_EQ(bass.GetPositionMs(), 0);
}

}  // namespace
