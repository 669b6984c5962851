#include "playback/engines/Tmp_base_fun_Bass.h"

#include "playback/engines/BassLoader.h"
#include "playback/player/Tmp_base.h"

#include "BassTestFiles.h"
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

TEST_F(BassAdapterTest, SpeedBecomesTheTempoPercent) {
  struct Row {
    qint32 thousandths;
    qint32 minMs, maxMs;  // position after playing 500 ms of wall time
  };
  for (const Row &row : {Row{2000, 600, 1100}, Row{1000, 300, 560}, Row{500, 100, 290}}) {
    SCOPED_TRACE(row.thousandths);
    Tmp_base_fun_Bass bass(player);
    ASSERT_EQ(bass.OpenFile(TestMp3s().vbr), 0);
    bass.SetSpeed(row.thousandths);
    bass.Play();
    QElapsedTimer clock;
    clock.start();
    while (bass.GetPositionMs() == 0 && clock.elapsed() < 2000) QThread::msleep(2);
    const qint32 started = bass.GetPositionMs();
    QThread::msleep(500);
    const qint32 played = bass.GetPositionMs() - started;
    EXPECT_GE(played, row.minMs);
    EXPECT_LE(played, row.maxMs);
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
