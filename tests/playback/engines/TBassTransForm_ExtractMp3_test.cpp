/*
 * Copies time ranges out of a constant bit rate MP3 without re-encoding and compares them byte for
 * byte with the source file. The extract helper does the set-up in its required order, source,
 * range, block callback, and then runs the copy, recording each block as it arrives. Expected byte
 * ranges come from TBassGetDur, so the copier and the probe must agree on which frame a time
 * belongs to.
 */
#include "playback/engines/TBassTransForm_ExtractMp3.h"

#include "playback/engines/BassLoader.h"
#include "playback/engines/TBassGetDur.h"

#include "BassTestFiles.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct Copy {
  QByteArray bytes;
  QList<qint32> blockSizes;
  // One entry longer than blockSizes: the position before the copy, then one after each block.
  QList<qint32> positions;
  bool result = false;
};

// The default of -1 never equals a block count, so the copy then runs to the end of its range.
Copy extract(qint32 startMs, qint32 stopMs, int cancelAfterBlocks = -1) {
  TBassTransForm_ExtractMp3 copier;
  copier.SetFiles(TestMp3s().cbr, QString(), 1);
  copier.OpenSource();
  copier.SetRangeMs(startMs, stopMs);
  Copy copy;
  copier.SetBlockEvent([&](const char *block, qint32 length) {
    copy.bytes.append(block, length);
    copy.blockSizes.append(length);
    copy.positions.append(copier.GetPositionMs());
    // Stop is called from inside the callback, after the block was recorded, so the cancelling
    // block still counts as delivered.
    if (copy.blockSizes.size() == cancelAfterBlocks) copier.Stop();
    return true;
  });
  copy.positions.append(copier.GetPositionMs());
  copy.result = copier.DecodeRange();
  return copy;
}

class ExtractMp3Test : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(TestMp3s().cbr.isEmpty()); }
  void TearDown() override { BassShutdown(); }
};

TEST_F(ExtractMp3Test, CopiesTheFramesOfTheRange) {
  QFile file(TestMp3s().cbr);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray whole = file.readAll();
  TBassGetDur probe;
  probe.SetFileName(TestMp3s().cbr);
  probe.Measure();
  struct Row {
    const char *name;
    qint32 start, stop;
  };
  // The range runs from the start time's frame up to, but not including, the stop time's frame. At
  // 48 samples per ms and 1152 per frame, with the encoder delay added, 500 ms falls in frame 21
  // and 520 ms in frame 22, so one frame is copied.
  for (const Row &row :
       {Row{"a second", 1000, 2000}, Row{"from the start", 0, 2900}, Row{"one frame", 500, 520}}) {
    SCOPED_TRACE(row.name);
    const Copy copy = extract(row.start, row.stop);
    const qint64 from = probe.StreamPosOfMs(row.start);
    const qint64 to = probe.StreamPosOfMs(row.stop);
    EXPECT_TRUE(copy.result);
    EXPECT_EQ(copy.bytes, whole.mid(from, to - from));
    for (qint32 size : copy.blockSizes) EXPECT_LE(size, 10000);
    EXPECT_EQ(copy.positions.first(), 0) << "before the copy";
    // The final position is exactly the requested stop time, not the time of the frame boundary
    // where the bytes end.
    EXPECT_EQ(copy.positions.last(), row.stop) << "after the last block";
  }
}

TEST_F(ExtractMp3Test, EmptyOrReversedRangesCopyNothingAndFail) {
  for (auto [start, stop] : {std::pair{2000, 1000}, std::pair{1000, 1000}, std::pair{-1, -1}}) {
    SCOPED_TRACE(start);
    const Copy copy = extract(start, stop);
    EXPECT_FALSE(copy.result);
    EXPECT_TRUE(copy.bytes.isEmpty());
  }
}

TEST_F(ExtractMp3Test, StopsBetweenBlocksWhenCancelled) {
  const Copy copy = extract(0, 2900, 2);
  // Blocks are 10000 bytes except for a shorter last one, so two full blocks show that the copy
  // ended at the cancel and not at the end of the range.
  EXPECT_EQ(copy.blockSizes, (QList<qint32>{10000, 10000}));
}

TEST_F(ExtractMp3Test, MissingSourceCopiesNothing) {
  TBassTransForm_ExtractMp3 copier;
  copier.SetFiles(TestMp3s().folder + "/missing.mp3", QString(), 1);
  // 0 is the failure result here, and a decode tried anyway must return false.
  EXPECT_EQ(copier.OpenSource(), 0);
  copier.SetRangeMs(0, 1000);
  EXPECT_FALSE(copier.DecodeRange());
}

}  // namespace
